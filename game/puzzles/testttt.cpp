/*
 * Start draws one of four lists of places, and the shared apply moves each object in keys to the
 * position of the place with the same index.
 */
#include "game/puzzles/testttt.h"

#include "game/puzzles/parts.h"

HEX_DESCRIBE(testttt) {
    c.field("keys", &testttt::keys).atLeast(testttt::kItems);
    c.field("TransormKeysNem1", &testttt::TransormKeysNem1);
    c.field("TransormKeysNem2", &testttt::TransormKeysNem2);
    c.field("TransormKeysNem3", &testttt::TransormKeysNem3);
    c.field("TransormKeysNem4", &testttt::TransormKeysNem4);
}

void testttt::Start() {
    switch (world().random().range(0, 4)) {
    case 0:
        Propostion1();
        break;
    case 1:
        Propostion2();
        break;
    case 2:
        Propostion3();
        break;
    default:
        Propostion4();
        break;
    }
}

void testttt::Propostion1() {
    apply("1", TransormKeysNem1, "TransormKeysNem1");
}
void testttt::Propostion2() {
    apply("2", TransormKeysNem2, "TransormKeysNem2");
}
void testttt::Propostion3() {
    apply("3", TransormKeysNem3, "TransormKeysNem3");
}
void testttt::Propostion4() {
    apply("4", TransormKeysNem4, "TransormKeysNem4");
}

void testttt::apply(const char* number, const std::vector<hex::Ref<hex::Transform>>& places,
                    const char* field) {
    // Logged before the check for an empty list, so the draw can be read even when nothing moves.
    world().log().write(number);
    if (places.empty()) return;
    for (std::size_t i = 0; i < std::size_t(kItems); ++i) {
        const auto* item = puzzles::entry(*this, keys, i, "keys");
        const auto* place = puzzles::entry(*this, places, i, field);
        // A missing entry ends the loop: with no place at index 5, items 0 to 4 have moved and the
        // rest stay. An entry without its object skips only that item.
        if (!item || !place) return;
        hex::SceneObject* o = puzzles::piece(*this, *item, "keys");
        const hex::Transform* at = puzzles::piece(*this, *place, field);
        if (o && at) o->transform().setPosition(at->position());
    }
}
