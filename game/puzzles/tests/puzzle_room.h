#pragma once
// The puzzles' room (puzzle_room.json): the house's puzzles on a bare floor, wired as the house wires them,
// with the player, the interface, Taking and the days routine. Helpers read what sounds on an object's
// source, what is shown, and move the player about.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/interaction/Taking.h"

namespace puzzles_test {

using namespace hex;

struct PuzzleRoom : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    Taking* taking = nullptr;

    void SetUp() override {
        const auto file = std::filesystem::path(__FILE__).parent_path() / "puzzle_room.json";
        const auto errors = w.loadSceneFile(file, "PuzzleRoom");
        ASSERT_TRUE(errors.empty()) << errors.front();
        // The days routine has no witch behaviour here; nothing else may be missing.
        for (const auto& warning : w.loadWarnings())
            EXPECT_NE(warning.find("Ennemyy"), std::string::npos) << warning;
        w.setFixedFrameTime(0.02); // one physics step a frame
        taking = w.findFirst<Taking>();
        beforeFirstFrame();
        w.advanceFrames(1);
    }
    // Changes to the room before any behaviour's first frame.
    virtual void beforeFirstFrame() {}

    SceneObject& at(const std::string& path) const {
        SceneObject* o = w.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool exists(const std::string& path) const { return w.findPath(path) != nullptr; }
    bool shown(const std::string& path) const { return exists(path) && at(path).activeInHierarchy(); }
    template <class T> T& behaviour(const std::string& path) const { return *at(path).get<T>(); }
    bool flag(const std::string& path, const char* name) const {
        return at(path).get<Animator>()->GetBool(name);
    }

    // The clips sounding on the object's source now, by name, the own clip first.
    std::vector<std::string> sounding(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto* v : at(path).get<AudioSource>()->voices())
            names.push_back(v->clip->assetName());
        return names;
    }
    int sounds(const std::string& path, const std::string& clip) const {
        const auto s = sounding(path);
        return int(std::count(s.begin(), s.end(), clip));
    }

    SceneObject& player() const { return at("Player"); }
    void putPlayer(const Vec3& p) {
        player().transform().setPosition(p);
        w.advanceFrames(1);
    }
    void seconds(double s) { w.advanceSeconds(s); }
    // Runs frames until `t` seconds of scene time have passed since `t0`.
    void until(double t0, double t) {
        while (w.time() < t0 + t - 1e-6)
            w.advanceFrames(1);
    }
};

} // namespace puzzles_test
