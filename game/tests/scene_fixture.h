#pragma once
// A world on the game's assets, with the player's own ways in: load a scene, tap an on-screen element as a
// finger would, run seconds of frames, read the log.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace game_test {

struct SceneTest : ::testing::Test {
    hex::World world{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};

    void load(const std::string& scene) {
        const auto errors = world.loadSceneNow(scene);
        ASSERT_TRUE(errors.empty()) << errors.front();
        world.advanceFrames(1);
    }
    void seconds(double s) { world.advanceSeconds(s); }
    void frames(int n) { world.advanceFrames(n); }
    hex::SceneObject& at(const std::string& path) {
        hex::SceneObject* o = world.findPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : world.createObject("missing " + path);
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // A finger taps the middle of an element (as the console's press does); false when it is not on screen.
    bool press(const std::string& path) {
        hex::SceneObject& o = at(path);
        if (!o.activeInHierarchy()) return false;
        frames(1);
        const hex::Rect r = world.system<hex::Ui>().screenRect(o);
        if (r.w <= 0 || r.h <= 0) return false;
        const hex::Vec2 middle(r.x + r.w / 2, r.y + r.h / 2);
        auto& input = world.system<hex::Input>();
        input.touchDown(90, middle);
        frames(1);
        input.touchUp(90, middle);
        frames(1);
        return true;
    }
    bool logged(const std::string& line) { return world.log().contains(line); }
    int count(const std::string& line) {
        int n = 0;
        for (const auto& l : world.log().lines())
            n += l == line;
        return n;
    }
};

} // namespace game_test
