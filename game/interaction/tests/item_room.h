#pragma once
// The carried-item tests' room (item_room.json): a floor, the player facing north, the interface, the
// thirteen items parked out of reach, Taking and the pick-up notice on "GameScripts" (which faces east).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/widgets.h"
#include "game/interaction/ScriptTextQaundTuPrendLesCle.h"
#include "game/interaction/Taking.h"
#include "game/interaction/probe_ray.h"
#include "game/player/Player.h"

namespace items_test {

using namespace hex;

// The models of the items, by item index, as the room and the house name them.
inline const char* const kModels[Taking::kItemCount] = {
    "Fuse",         "Screwdriver",  "Water key",  "Pump switch",    "Washbasin key", "Prison key", "Hammer",
    "Special item", "Stone square", "Stone ring", "Stone triangle", "Scissors",      "Pail"};

struct ItemRoom : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    Taking* taking = nullptr;
    Player* player = nullptr;
    Camera* cam = nullptr;

    // Loads the room; `beforeFirstFrame` may add to it before any behaviour's first frame.
    void load() {
        const auto file = std::filesystem::path(__FILE__).parent_path() / "item_room.json";
        const auto errors = w.loadSceneFile(file, "ItemRoom");
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(w.loadWarnings().empty()) << w.loadWarnings().front();
        w.setFixedFrameTime(0.02); // one physics step a frame
        taking = w.findFirst<Taking>();
        player = w.findFirst<Player>();
        cam = w.findPath("Player/CameraHolder/Camera")->get<Camera>();
    }
    void SetUp() override {
        load();
        w.advanceFrames(1);
    }

    SceneObject* item(int i) const { return w.findPath(std::string("Items/") + kModels[i]); }
    SceneObject* hand(int i) const {
        return w.findPath(std::string("Player/Hand/") + kModels[i] + " in hand");
    }
    SceneObject* copy(int i) const { return w.findByName(Taking::copyName(i)); }
    SceneObject& dropButton() const { return *w.findPath("Interface/Drop"); }
    Text& noticeText() const { return *w.findPath("Interface/PickUpNotice")->get<Text>(); }
    // How many carried-item flags are set.
    int flagsSet() const {
        int n = 0;
        for (const FieldInfo& f : taking->classInfo()->fields)
            if (f.name.rfind("Take", 0) == 0 && f.get(*taking).isBool()) n += f.get(*taking).asBool();
        return n;
    }

    // Turns the view (yaw, pitch down) and lets the player apply it.
    void look(float yaw, float pitch) {
        player->Look = {yaw, pitch};
        w.advanceFrames(1);
    }
    // Puts a thing on the probe ray, `distance` ahead of the camera.
    void putInView(SceneObject& o, float distance = 0.8f) {
        o.transform().setPosition(interaction::probeRay(*cam).at(distance));
        w.advanceFrames(1);
    }
    // Takes item i from its starting place.
    void takeFromStart(int i) {
        putInView(*item(i));
        taking->Take();
    }
};

} // namespace items_test
