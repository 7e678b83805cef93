// PLACEHOLDER until the days routine lands (see LesDaysPourPlayer.h).
#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(LesDaysPourPlayer) {
    c.field("ok", &LesDaysPourPlayer::ok);
    c.field("IlTeResteCombienDeViee", &LesDaysPourPlayer::IlTeResteCombienDeViee);
}
