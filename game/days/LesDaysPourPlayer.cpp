#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(LesDaysPourPlayer) {
    c.field("ok", &LesDaysPourPlayer::ok);
}
