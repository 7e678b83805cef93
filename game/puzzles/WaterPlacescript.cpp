#include "game/puzzles/WaterPlacescript.h"

HEX_DESCRIBE(WaterPlacescript) { c.field("PompeEauFoctione", &WaterPlacescript::PompeEauFoctione); }
