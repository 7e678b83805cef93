#include "game/puzzles/LesCadna.h"

HEX_DESCRIBE(LesCadna) { c.field("YesYouCan", &LesCadna::YesYouCan); }
