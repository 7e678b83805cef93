#pragma once
// Shared set-up of the audio tests: a world with its audio part, with or without a sound device, and
// in-memory clips of exact lengths.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace hex::testing {

// A clip of `seconds` of a quiet tone at 8 kHz.
inline std::shared_ptr<AudioClip> toneClip(const std::string& name, double seconds) {
    const int rate = 8000;
    std::vector<std::int16_t> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t((i / 8) % 2 ? 2000 : -2000);
    return AudioClip::fromSamples(name, rate, std::move(samples));
}

// The parameter says whether the world has a sound device (OpenAL's silent "null" device) or none.
class AudioWorldTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0); // never make noise on a developer's speakers
        Audio::setDeviceWanted(GetParam());
        world = std::make_unique<World>(WorldOptions{.echoLog = false});
        audio = &world->system<Audio>();
        if (GetParam() && !audio->hasDevice()) GTEST_SKIP() << audio->outputDescription();
    }
    void TearDown() override {
        world.reset();
        Audio::setDeviceWanted(true);
    }
    bool withDevice() const { return GetParam(); }

    std::unique_ptr<World> world;
    Audio* audio = nullptr;
};

inline std::string deviceName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Device" : "NoDevice";
}

} // namespace hex::testing
