#include "game/puzzles/PlaceCleEau.h"

HEX_DESCRIBE(PlaceCleEau) { c.field("OuvrirBrasEau", &PlaceCleEau::OuvrirBrasEau); }
