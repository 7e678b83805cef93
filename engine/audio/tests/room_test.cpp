// The rooms' reverb and the muffling of sounds behind walls: which reverb zone the listener is in (kept in
// a doorway where two zones meet, dry outside them), and what reaches the device: the room's reverb only
// for sounds placed in the world, a muffled sound filtered (with EFX) or lowered (without).
#include "engine/audio/tests/audio_test_support.h"

namespace hex {
namespace {

using testing::AudioWorldTest;
using testing::toneClip;

class Rooms : public AudioWorldTest {
  protected:
    void SetUp() override {
        AudioWorldTest::SetUp();
        if (IsSkipped()) return;
        ears = &world->createObject("Ears");
        ears->add<AudioListener>();
        // Two rooms side by side along X that share 0.2 of a doorway, and a cupboard inside the first.
        zone("Hall", {0, 1.5f, 0}, {4.2f, 3, 4}, ReverbKind::Hall);
        zone("Bathroom", {4, 1.5f, 0}, {4.2f, 3, 4}, ReverbKind::Tiled);
        zone("Cupboard", {-1, 1, 1}, {1, 2, 1}, ReverbKind::Room);
    }
    ReverbZone& zone(const std::string& name, Vec3 at, Vec3 size, ReverbKind kind) {
        SceneObject& o = world->createObject(name);
        o.transform().setPosition(at);
        auto& z = o.add<ReverbZone>();
        z.size = size;
        z.kind = kind;
        return z;
    }
    ReverbKind roomAt(Vec3 p) {
        ears->transform().setPosition(p);
        world->advanceFrames(1);
        return audio->reverbNow();
    }
    SceneObject* ears = nullptr;
};

TEST_P(Rooms, TheListenersZone) {
    struct Step {
        Vec3 at;
        ReverbKind heard;
        const char* why;
    };
    const Step walk[] = {
        {{0, 1.4f, -1}, ReverbKind::Hall, "in the hall"},
        {{2.05f, 1.4f, 0}, ReverbKind::Hall, "in the doorway, coming from the hall"},
        {{3, 1.4f, 0}, ReverbKind::Tiled, "in the bathroom"},
        {{1.95f, 1.4f, 0}, ReverbKind::Tiled, "in the doorway, coming from the bathroom"},
        {{-1, 1.4f, 1}, ReverbKind::Room, "the cupboard inside the hall: the smaller zone"},
        {{-1, 1.4f, -1}, ReverbKind::Hall, "out of the cupboard"},
        {{0, 1.4f, 9}, ReverbKind::Dry, "outside every zone"},
        {{0, 3.5f, 0}, ReverbKind::Dry, "above the hall's ceiling"},
    };
    for (const Step& s : walk)
        EXPECT_EQ(roomAt(s.at), s.heard) << s.why;
}

TEST_P(Rooms, AZoneThatGoesLetsGo) {
    ASSERT_EQ(roomAt({-1, 1.4f, 1}), ReverbKind::Room);
    world->findByName("Cupboard")->setActive(false);
    EXPECT_EQ(roomAt({-1, 1.4f, 1}), ReverbKind::Hall);
    ASSERT_EQ(audio->zoneNow(), world->findByName("Hall")->get<ReverbZone>());
}

INSTANTIATE_TEST_SUITE_P(Audio, Rooms, ::testing::Bool(), testing::deviceName);

// Only a device is given sounds.
using RoomsOnADevice = Rooms;

TEST_P(RoomsOnADevice, WhatTheDeviceIsGiven) {
    roomAt({0, 1.4f, 0});
    auto clip = toneClip("tone", 5);
    auto source = [&](const char* name, float blend, float muffle) {
        SceneObject& o = world->createObject(name);
        o.transform().setPosition({0.5f, 1.4f, 0});
        auto& s = o.add<AudioSource>();
        s.clip = clip;
        s.spatialBlend = blend;
        s.muffle = muffle;
        s.Play();
        return &s;
    };
    source("Placed", 1, 0);
    source("Flat", 0, 0);
    source("Behind a wall", 1, 1);
    world->advanceFrames(1);
    const auto voices = audio->deviceVoices(); // in the order they began
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].roomReverb, audio->hasEfx()) << "a placed sound goes into the room's reverb";
    EXPECT_FALSE(voices[1].roomReverb) << "a flat sound (music, the interface) stays dry";
    EXPECT_FLOAT_EQ(voices[0].muffle, 0);
    EXPECT_FLOAT_EQ(voices[2].muffle, 1);
    if (audio->hasEfx())
        EXPECT_FLOAT_EQ(voices[2].gain, voices[0].gain) << "with EFX the filter muffles it";
    else
        EXPECT_LT(voices[2].gain, voices[0].gain * 0.6f) << "without EFX it is only lowered";

    // The muffle follows the source from frame to frame.
    world->findByName("Behind a wall")->get<AudioSource>()->muffle = 0.3f;
    world->advanceFrames(1);
    EXPECT_NEAR(audio->deviceVoices()[2].muffle, 0.3f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Audio, RoomsOnADevice, ::testing::Values(true), testing::deviceName);

} // namespace
} // namespace hex
