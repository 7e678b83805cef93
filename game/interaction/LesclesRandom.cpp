/*
 * Registers four key-set references and, at start, switches each set on or off by comparing its
 * position with one drawn index.
 */
#include "game/interaction/LesclesRandom.h"

#include <string_view>

HEX_DESCRIBE(LesclesRandom) {
    c.field("LesCles1", &LesclesRandom::LesCles1).required();
    c.field("LesCles2", &LesclesRandom::LesCles2).required();
    c.field("LesCles3", &LesclesRandom::LesCles3).required();
    c.field("LesCles4", &LesclesRandom::LesCles4).required();
    c.field("lesCles", &LesclesRandom::lesCles);
}

void LesclesRandom::Start() {
    lesCles = {LesCles1, LesCles2, LesCles3, LesCles4};
    static constexpr std::string_view names[] = {"LesCles1", "LesCles2", "LesCles3", "LesCles4"};
    const int drawn = world().random().range(0, int(lesCles.size()));
    // With drawn = 2, only i = 2 gets true; an unset reference is passed over and the rest still
    // switch.
    for (std::size_t i = 0; i < lesCles.size(); ++i)
        if (hex::SceneObject* set = need(lesCles[i], names[i])) set->setActive(int(i) == drawn);
}
