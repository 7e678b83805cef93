#include "game/puzzles/CablePige.h"

HEX_DESCRIBE(CablePige) { c.field("TuAsDejaUtuliseLeMgas", &CablePige::TuAsDejaUtuliseLeMgas); }
