#pragma once
// The corridor scene of game/tests/data/witch_corridor.json (or witch_hiding.json, the same with the hiding
// places), loaded for the tests of the witch and of the days routine: handles on its pieces and the few moves
// the tests make (put the player somewhere, read a field as the console does).
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/player/Player.h"
#include "game/state/scriptJustPouDEuBool.h"
#include "game/witch/Enemy.h"
#include "game/witch/NafakEntreSalonEt.h"

namespace corridor {

using namespace hex;

// Any registered field, private ones included.
inline Value field(const Component& c, const std::string& name) {
    const FieldInfo* f = c.classInfo()->field(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->get(c) : Value();
}
inline double number(const Component& c, const std::string& name) {
    return field(c, name).asNumber();
}
inline bool flag(const Component& c, const std::string& name) {
    return field(c, name).asBool();
}
inline void set(Component& c, const std::string& name, const Value& v) {
    ResolveContext ctx;
    ctx.world = &c.world();
    ctx.findObject = [&c](std::string_view path) { return c.world().findPath(path); };
    const FieldInfo* f = c.classInfo()->field(name);
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(f->set(c, v, ctx), "") << name;
}

struct Corridor : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject* witch = nullptr;
    Enemy* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* anim = nullptr;
    SceneObject* body = nullptr; // the player's object
    Player* player = nullptr;
    LesDaysPourPlayer* days = nullptr;
    scriptJustPouDEuBool* flags = nullptr;
    // The scene loaded, in game/tests/data: the corridor, or the corridor with the hiding places.
    std::string sceneFile = "witch_corridor.json";

    // Loads the scene after a menu that leaves the cross-scene flags; `beforeFirstFrame` runs between the
    // load and the first frame (choose the difficulty, show the intro).
    template <class F> void load(F beforeFirstFrame) {
        w.system<Navigation>();
        ASSERT_EQ(w.loadSceneFile(std::string(HEX_TEST_DATA) + "/flags_only.json", "FlagsOnly"),
                  std::vector<std::string>{});
        w.advanceFrames(1);
        const auto errors = w.loadSceneFile(std::string(HEX_TEST_DATA) + "/" + sceneFile, "WitchCorridor");
        ASSERT_EQ(errors, std::vector<std::string>{});
        w.setFixedFrameTime(0.05);
        witch = w.findByName("Witch");
        enemy = witch->get<Enemy>();
        agent = witch->get<NavMeshAgent>();
        anim = witch->get<Animator>();
        body = w.findByName("Player");
        player = body->get<Player>();
        days = w.findFirst<LesDaysPourPlayer>();
        flags = w.findFirst<scriptJustPouDEuBool>();
        beforeFirstFrame();
        w.advanceFrames(1);
    }
    void load() {
        load([] {});
    }
    SceneObject& object(const std::string& path) {
        SceneObject* o = w.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // Puts the player's feet at (x, z) on the floor, facing her.
    void putPlayer(float x, float z) {
        body->transform().setPosition({x, 0.05f, z});
        w.advanceFrames(1);
    }
    Vec3 eye() { return object("Player/CameraHolder/PointEys").transform().position(); }
    float distance() const { return enemy->distanceEntreJoueurEtEnnemi; }
};

} // namespace corridor
