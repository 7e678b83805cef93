/*
 * Swaps the player's object for the opening camera at the start and back again in PlayerActive,
 * which then has the object carrying this script removed.
 */
#include "game/days/days1anim.h"

HEX_DESCRIBE(days1anim) {
    c.field("ccamera", &days1anim::ccamera).required();
    c.field("player", &days1anim::player).required();
    c.field("DesactiveObject", &days1anim::DesactiveObject).atLeast(4);
    c.op("PlayerActive", &days1anim::PlayerActive);
}

// PlayerActive does not show the hidden entries again, so something else has to. Entry 0 stays as
// it is.
void days1anim::Start() {
    // Entries 1 to 3; a list too short for them says so once and the missing ones are skipped.
    for (std::size_t i = 1; i <= 3; ++i)
        if (i >= DesactiveObject.size())
            reportMissing("DesactiveObject");
        else if (hex::SceneObject* o = need(DesactiveObject[i]))
            o->setActive(false);
    if (hex::SceneObject* cam = need(ccamera)) cam->setActive(true);
    if (hex::SceneObject* body = need(player)) body->setActive(false);
}

void days1anim::PlayerActive() {
    if (hex::SceneObject* cam = need(ccamera)) cam->setActive(false);
    if (hex::SceneObject* body = need(player)) body->setActive(true);
    world().removeAfter(object(), 1);
}
