// PLACEHOLDER until the witch lands (see Enemy.h).
#include "game/witch/Enemy.h"

HEX_DESCRIBE(Enemy) {
    c.field("IsDetected", &Enemy::IsDetected);
    c.field("SorciereEstMort", &Enemy::SorciereEstMort);
}
