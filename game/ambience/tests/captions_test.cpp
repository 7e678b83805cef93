// Captions of the sounds that matter: the words and where the sound comes from, shown only while the
// player's setting is on (off by default), held a moment after the sound ends, the most urgent first.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/user_settings.h"
#include "engine/ui/widgets.h"
#include "game/ambience/Captions.h"
#include "game/menus/BrightnessAndVolume.h"

namespace {

TEST(Captions, WordsAndDirection) {
    // The listener at the origin looking along +Z (north), his ears 1.4 above his floor at y 0.
    hex::ListenerPose ears;
    ears.position = {0, 1.4f, 0};
    struct Case {
        const char* clip;
        hex::Vec3 at;
        bool placed;
        const char* caption;
    };
    const Case cases[] = {
        {"witch_footstep_2", {1, 2.8f, 3}, true, "[footsteps above]"},
        {"witch_footstep_1", {0, -2.8f, 0}, true, "[footsteps below]"},
        {"witch_footstep_3", {0, 0, 4}, true, "[footsteps ahead]"}, // her feet on his floor are not "below"
        {"door_wood_open", {-3, 0, 0.5f}, true, "[a door creaks, left]"},
        {"door_creak_long", {3, 0, -0.5f}, true, "[a door creaks, right]"},
        {"door_wood_close_2", {3, 0, 0}, true, "[a door shuts, right]"},
        {"witch_voice_4", {0.2f, 1.6f, -2}, true, "[whispers behind]"},
        {"witch_voice_1", {0, 0, 0}, false, "[whispers]"},
        {"scare_scream", {0, 0, 0}, false, "[she screams]"},
        {"scream", {-5, 0, 0}, true, "[she screams]"},                 // never a direction: she is upon him
        {"impact_wood_1", {0.3f, 0, 0.3f}, true, "[something falls]"}, // within a step: no side
        {"creak_2", {0, 0, -3}, true, "[the floor creaks, behind]"},
        {"knock_1", {0, 4.2f, 6}, true, "[a knock above]"},
        {"footstep_wood_1", {0, 0, 0}, true, ""}, // his own steps tell him nothing
        {"music_dark_ambient", {0, 0, 0}, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Captions::captionOf(c.clip, ears, c.at, c.placed), c.caption) << c.clip;

    ears.forward = {1, 0, 0}; // turned east: what was on his right is ahead
    EXPECT_EQ(Captions::captionOf("door_wood_open", ears, {3, 0, 0}, true), "[a door creaks, ahead]");
}

struct CaptionsOnScreen : ::testing::Test {
    hex::World w{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    hex::Text* text = nullptr;
    hex::AudioSource* steps = nullptr;
    hex::AudioSource* scare = nullptr;
    void SetUp() override {
        w.setFixedFrameTime(0.05);
        w.createObject("Ears").add<hex::AudioListener>();
        auto& label = w.createObject("Captions");
        text = &label.add<hex::Text>();
        label.add<Captions>().text = hex::Ref<hex::Text>(text);
        hex::SceneObject& her = w.createObject("Witch");
        her.transform().setPosition({-4, 0, 0});
        steps = &her.add<hex::AudioSource>();
        steps->spatialBlend = 1;
        steps->minDistance = 1.5f;
        scare = &w.createObject("Scare").add<hex::AudioSource>();
    }
    std::shared_ptr<hex::AudioClip> clip(const char* name) {
        std::string error;
        auto c = w.system<hex::Audio>().clip(name, error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    void captionsOn(bool on) {
        w.system<hex::UserSettings>().setNumber(BrightnessAndVolume::kCaptionsKey, on ? 1 : 0);
    }
};

TEST_F(CaptionsOnScreen, OnlyWhenTurnedOn) {
    steps->PlayOneShot(clip("witch_footstep_1"));
    w.advanceFrames(2);
    EXPECT_EQ(text->text, "") << "off by default";
    captionsOn(true);
    w.advanceFrames(1);
    EXPECT_EQ(text->text, "[footsteps left]");
    captionsOn(false);
    w.advanceFrames(1);
    EXPECT_EQ(text->text, "");
}

TEST_F(CaptionsOnScreen, HeldThenGoneUrgentFirst) {
    captionsOn(true);
    steps->PlayOneShot(clip("witch_footstep_1")); // 0.82 s
    w.advanceFrames(1);
    scare->PlayOneShot(clip("scare_scream")); // 1.8 s
    w.advanceFrames(1);
    EXPECT_EQ(text->text, "[she screams]\n[footsteps left]");
    w.advanceSeconds(1.5); // the steps ended 0.6 s ago: still held
    EXPECT_EQ(text->text, "[she screams]\n[footsteps left]");
    w.advanceSeconds(1); // and now gone
    EXPECT_EQ(text->text, "[she screams]");
    w.advanceSeconds(2);
    EXPECT_EQ(text->text, "");

    steps->volume = 0.01f; // too faint to matter
    steps->PlayOneShot(clip("witch_footstep_2"));
    w.advanceFrames(2);
    EXPECT_EQ(text->text, "");
}

} // namespace
