// The rules of audio sources: own clip and one-shots, Play, Stop, isPlaying over (unscaled) time,
// distance attenuation, deactivation and removal. Each test runs with and without a sound device.
#include <algorithm>

#include "engine/audio/tests/audio_test_support.h"

namespace hex {
namespace {

using testing::AudioWorldTest;
using testing::toneClip;

// The clips sounding on a source now, by name (own clip first).
std::vector<std::string> sounding(const AudioSource& s) {
    std::vector<std::string> names;
    for (const auto* v : s.voices())
        names.push_back(v->clip->assetName());
    return names;
}

class Source : public AudioWorldTest {
  protected:
    void SetUp() override {
        AudioWorldTest::SetUp();
        if (IsSkipped()) return;
        emitter = &world->createObject("Emitter");
        source = &emitter->add<AudioSource>();
        source->clip = ownClip;
    }
    // Runs frames for `seconds` of real time; the audio part hands its sounds to the device each frame.
    void run(double seconds) { world->advanceSeconds(seconds); }
    std::size_t deviceSounds() const {
        auto v = audio->deviceVoices();
        return std::size_t(std::count_if(v.begin(), v.end(), [](const DeviceVoice& d) { return d.playing; }));
    }

    std::shared_ptr<AudioClip> ownClip = toneClip("own", 1.0);
    std::shared_ptr<AudioClip> shortShot = toneClip("short", 0.5);
    std::shared_ptr<AudioClip> longShot = toneClip("long", 2.0);
    SceneObject* emitter = nullptr;
    AudioSource* source = nullptr;
};

TEST_P(Source, OneShotsBesideTheOwnClip) {
    source->Play();
    source->PlayOneShot(longShot);
    source->PlayOneShot(longShot);
    source->PlayOneShot(shortShot);
    run(0.1);
    EXPECT_EQ(sounding(*source), (std::vector<std::string>{"own", "long", "long", "short"}));
    if (withDevice()) {
        EXPECT_EQ(deviceSounds(), 4u);
    }

    run(1.2); // the own clip and the short one-shot have ended; the long ones still sound
    EXPECT_EQ(sounding(*source), (std::vector<std::string>{"long", "long"}));
    EXPECT_TRUE(source->isPlaying());

    run(0.8);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(sounding(*source).empty());
    if (withDevice()) {
        EXPECT_EQ(deviceSounds(), 0u);
    }
}

TEST_P(Source, PlayRestartsOnlyTheOwnClip) {
    source->PlayOneShot(longShot);
    source->Play();
    run(0.6);
    source->Play(); // restarted: it now ends 1 s from here, and the one-shot goes on
    run(0.1);
    EXPECT_EQ(sounding(*source), (std::vector<std::string>{"own", "long"}));
    if (withDevice()) {
        EXPECT_EQ(deviceSounds(), 2u);
    }

    run(0.7); // 1.4 s after the first Play: the first start would have ended by now
    EXPECT_EQ(sounding(*source), (std::vector<std::string>{"own", "long"}));
    run(0.3);
    EXPECT_EQ(sounding(*source), (std::vector<std::string>{"long"}));
}

TEST_P(Source, PlayWithoutAClip) {
    source->Play();
    source->clip = nullptr;
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(Source, StopSilencesAll) {
    source->loop = true;
    source->Play();
    source->PlayOneShot(longShot);
    run(0.1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    run(0.1);
    EXPECT_TRUE(sounding(*source).empty());
    if (withDevice()) {
        EXPECT_TRUE(audio->deviceVoices().empty());
    }
}

TEST_P(Source, IsPlayingFollowsTheClip) {
    source->Play();
    run(0.9);
    EXPECT_TRUE(source->isPlaying());
    run(0.15);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    run(10);
    EXPECT_TRUE(source->isPlaying());
    if (withDevice()) {
        ASSERT_EQ(audio->deviceVoices().size(), 1u);
        EXPECT_TRUE(audio->deviceVoices()[0].looping);
    }
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(Source, RunsOnUnscaledTime) {
    world->setTimeScale(0);
    source->PlayOneShot(shortShot);
    run(0.4);
    EXPECT_TRUE(source->isPlaying());
    if (withDevice()) {
        EXPECT_EQ(deviceSounds(), 1u);
    }
    run(0.2);
    EXPECT_FALSE(source->isPlaying()); // it ended although no scaled time passed
    EXPECT_EQ(world->time(), 0.0);

    source->loop = true;
    source->Play();
    run(5);
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(Source, HidingStopsForGood) {
    source->loop = true;
    source->Play();
    source->PlayOneShot(longShot);
    run(0.1);
    emitter->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play(); // an inactive source plays nothing
    run(0.1);
    if (withDevice()) {
        EXPECT_TRUE(audio->deviceVoices().empty());
    }

    emitter->setActive(true);
    run(0.1);
    EXPECT_FALSE(source->isPlaying());

    // Disabling the component alone stops it too.
    source->Play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(Source, PlayOnAwakeOnEachShow) {
    auto& other = world->createObject("Radio");
    other.setActive(false);
    auto& radio = other.add<AudioSource>();
    radio.clip = ownClip;
    radio.playOnAwake = true;
    EXPECT_FALSE(radio.isPlaying());
    other.setActive(true);
    EXPECT_TRUE(radio.isPlaying());
    run(1.1);
    EXPECT_FALSE(radio.isPlaying());
    other.setActive(false);
    other.setActive(true);
    EXPECT_TRUE(radio.isPlaying());
}

TEST_P(Source, RemovalSilences) {
    source->loop = true;
    source->Play();
    run(0.1);
    if (withDevice()) {
        EXPECT_EQ(deviceSounds(), 1u);
    }
    Ref<AudioSource> handle(source);
    world->removeNow(*emitter);
    EXPECT_EQ(handle.get(), nullptr);
    run(0.1);
    EXPECT_TRUE(audio->deviceVoices().empty());
}

INSTANTIATE_TEST_SUITE_P(Audio, Source, ::testing::Bool(), testing::deviceName);

// ---------------------------------------------------------------- 3D sound

struct DistanceCase {
    float distance, spatialBlend, volume, heard;
};

class Distance : public Source {
  protected:
    void SetUp() override {
        Source::SetUp();
        if (IsSkipped()) return;
        ears = &world->createObject("Camera");
        ears->add<AudioListener>();
        source->minDistance = 1;
        source->maxDistance = 50;
    }
    SceneObject* ears = nullptr;
};

TEST_P(Distance, VolumeFallsWithDistance) {
    const DistanceCase cases[] = {
        {0.5f, 1, 1, 1},                        // inside minDistance: full volume
        {1, 1, 1, 1},         {4, 1, 1, 0.25f}, // minDistance / distance
        {10, 1, 0.5f, 0.05f},                   // the source's volume scales it
        {100, 1, 1, 0.02f},                     // stops falling at maxDistance
        {100, 0, 1, 1},                         // a 2D source is heard the same everywhere
        {4, 0.5f, 1, 0.625f},                   // half way between the two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << ", blend " << c.spatialBlend);
        emitter->transform().setPosition({0, 0, c.distance});
        source->spatialBlend = c.spatialBlend;
        source->volume = c.volume;
        EXPECT_NEAR(source->audibleVolume(), c.heard, 1e-5);
    }
}

TEST_P(Distance, FollowsObjectAndListener) {
    source->spatialBlend = 1;
    source->loop = true;
    source->Play();
    emitter->transform().setPosition({3, 0, 4});
    run(0.02);
    EXPECT_NEAR(source->audibleVolume(), 0.2f, 1e-5);
    if (withDevice()) {
        const auto voices = audio->deviceVoices();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_NEAR(voices[0].gain, 0.2f, 1e-5);
        EXPECT_FALSE(voices[0].relativeToListener);
        EXPECT_NEAR(glm::distance(voices[0].position, Vec3(3, 0, 4)), 0, 1e-5); // engine coordinates kept
    }
    ears->transform().setPosition({3, 0, 2}); // the listener walks up to it
    run(0.02);
    EXPECT_NEAR(source->audibleVolume(), 0.5f, 1e-5);
    if (withDevice()) {
        EXPECT_NEAR(audio->deviceVoices()[0].gain, 0.5f, 1e-5);
    }
    audio->setMasterVolume(0.5f); // the player's volume scales what the device gets, not the source
    run(0.02);
    EXPECT_NEAR(source->audibleVolume(), 0.5f, 1e-5);
    if (withDevice()) {
        EXPECT_NEAR(audio->deviceVoices()[0].gain, 0.25f, 1e-5);
    }
}

TEST_P(Distance, LastListenerHears) {
    auto& second = world->createObject("SecurityCamera");
    second.transform().setPosition({0, 0, 10});
    second.add<AudioListener>();
    EXPECT_EQ(audio->listenerPose().position, Vec3(0, 0, 10));
    second.setActive(false);
    EXPECT_EQ(audio->listener(), ears->get<AudioListener>());
    ears->setActive(false);
    EXPECT_EQ(audio->listener(), nullptr);
    EXPECT_EQ(audio->listenerPose().position, Vec3(0)); // no listener: heard from the origin
}

INSTANTIATE_TEST_SUITE_P(Audio, Distance, ::testing::Bool(), testing::deviceName);

} // namespace
} // namespace hex
