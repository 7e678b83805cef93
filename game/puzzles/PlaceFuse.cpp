#include "game/puzzles/PlaceFuse.h"

HEX_DESCRIBE(PlaceFuse) { c.field("FuseAaSaPlace", &PlaceFuse::FuseAaSaPlace); }
