// PLACEHOLDER until the days routine lands (see LesDaysPourPlayer.h).
#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(LesDaysPourPlayer) { c.field("IlTeResteCombienDeViee", &LesDaysPourPlayer::IlTeResteCombienDeViee); }
