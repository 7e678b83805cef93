#include "game/puzzles/sebella.h"

HEX_DESCRIBE(sebella) { c.field("IlEsRempli", &sebella::IlEsRempli); }
