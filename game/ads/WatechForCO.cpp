/*
 * Describes a behaviour that has no fields and no operations.
 */
#include "game/ads/WatechForCO.h"

HEX_DESCRIBE(WatechForCO) {}
