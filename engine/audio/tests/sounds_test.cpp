// The game's own sounds under assets/sounds: every clip loads as a sound clip and is clearly audible,
// and the music is a long piece.
#include <algorithm>
#include <cstdlib>

#include "engine/audio/tests/audio_test_support.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

TEST(GameSounds, EveryClipLoadsAndIsAudible) {
    Audio::setDeviceWanted(false);
    World world(WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
    std::size_t clips = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(HEX_ASSET_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        auto clip = AudioClip::loadAsset(world, name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->duration(), 0.05);
        int peak = 0;
        for (auto s : clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << "too quiet to be heard"; // about -20 dB below full scale
        ++clips;
    }
    EXPECT_GT(clips, 0u);

    std::string error;
    auto music = AudioClip::loadAsset(world, "music_dark_ambient", error);
    ASSERT_TRUE(music) << error;
    EXPECT_GE(music->duration(), 120.0) << "the music is a long piece";
    Audio::setDeviceWanted(true);
}

} // namespace
} // namespace hex
