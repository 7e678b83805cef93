// Sound clips: reading WAV files, refusing bad ones with a clear message, finding clips by name, and
// scene files that declare sources with clips.
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "engine/audio/tests/audio_test_support.h"
#include "engine/core/scene_file.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

// The defaults describe a valid clip: 800 mono samples of 16 bits, so 1600 bytes of data lasting
// 0.1 s. Each test overrides just the fields it is about.
struct WavShape {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 8000;
    std::uint32_t samples = 800;
};

// Low byte first, as WAV stores its numbers: 0x1234 becomes 34 12.
void put16(std::string& b, std::uint16_t v) {
    b += char(v & 0xff), b += char(v >> 8);
}
// The low half goes first, which keeps all four bytes in little-endian order.
void put32(std::string& b, std::uint32_t v) {
    put16(b, std::uint16_t(v)), put16(b, std::uint16_t(v >> 16));
}

// The bytes of a WAV file of that shape, with an extra chunk before the format as some tools write.
std::string wavBytes(const WavShape& s) {
    // With each data byte 0x10, a 16-bit sample reads as 0x1010 in either byte order.
    std::string fmt, data(std::size_t(s.samples) * s.channels * s.bits / 8, '\x10');
    put16(fmt, s.format), put16(fmt, s.channels), put32(fmt, s.rate);
    // Bytes per second, then bytes per sample frame: 16000 and 2 for the defaults. The order of
    // these calls is the layout of the format chunk.
    put32(fmt, s.rate * s.channels * s.bits / 8), put16(fmt, std::uint16_t(s.channels * s.bits / 8)),
        put16(fmt, s.bits);
    std::string body = "WAVE";
    // The size field says 3 although 4 bytes follow: RIFF chunks start at even offsets and the
    // padding byte is not counted. A reader that forgets to skip it looks for the next chunk one
    // byte too early.
    body += "LIST", put32(body, 3), body += "abc", body += '\0'; // odd size: padded
    body += "fmt ", put32(body, std::uint32_t(fmt.size())), body += fmt;
    // The data chunk comes last, so tests can shorten or remove it by cutting the end of the file.
    body += "data", put32(body, std::uint32_t(data.size())), body += data;
    std::string file = "RIFF";
    // The RIFF size counts what follows the size field, "WAVE" included, but not the first 8
    // bytes.
    put32(file, std::uint32_t(body.size()));
    return file + body;
}

class ClipFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("hex-audio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "sounds");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path write(const std::string& name, const std::string& bytes) {
        const auto file = root / "sounds" / (name + ".wav");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    fs::path root;
};

TEST_F(ClipFiles, AMonoPcmFileGivesItsSamplesAndDuration) {
    std::string error;
    auto clip = AudioClip::fromFile(write("beep", wavBytes({.rate = 8000, .samples = 4000})), "beep", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->assetName(), "beep");
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->samples().size(), 4000u);
    // 4000 samples at 8000 Hz last 0.5 s.
    EXPECT_DOUBLE_EQ(clip->duration(), 0.5);
    EXPECT_EQ(clip->samples()[0], 0x1010);
}

TEST_F(ClipFiles, BadFilesAreRefusedSayingWhatIsWrong) {
    std::string cut = wavBytes({});
    // The header still promises 1600 bytes, but 1500 are left.
    cut.resize(cut.size() - 100);
    std::string noData = wavBytes({});
    // Takes off the 1600 data bytes and the 8 bytes of chunk name and size, so the file ends after
    // its format chunk.
    noData.resize(noData.size() - 1600 - 8);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"stereo", wavBytes({.channels = 2}), "has 2 channels; sound clips are mono"},
        {"eightbit", wavBytes({.bits = 8}), "has 8-bit samples"},
        {"float", wavBytes({.format = 3, .bits = 32}), "is not PCM (format 3)"},
        {"rate", wavBytes({.rate = 0}), "unusable sample rate of 0 Hz"},
        {"empty", wavBytes({.samples = 0}), "holds no sound"},
        {"cut", cut, "is cut short: its data chunk holds 1600 bytes but only 1500 follow"},
        {"nodata", noData, "has no data chunk"},
        {"text", "just some text, not a sound", "is not a WAV file"},
        {"nothing", "", "is not a WAV file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto file = write(c.name, c.bytes);
        EXPECT_EQ(AudioClip::fromFile(file, c.name, error), nullptr);
        // The message must name both the clip and its file, besides the cause checked below.
        EXPECT_NE(error.find(std::string("sound clip \"") + c.name + "\": " + file.string()),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(ClipFiles, ClipsLoadOnceByName) {
    write("door", wavBytes({}));
    World world(WorldOptions{.assetRoot = root, .echoLog = false});
    std::string error;
    auto first = AudioClip::loadAsset(world, "door", error);
    ASSERT_TRUE(first) << error;
    // The same pointer, not just an equal clip; `first` keeps the clip alive between the two
    // loads.
    EXPECT_EQ(AudioClip::loadAsset(world, "door", error), first);

    EXPECT_EQ(AudioClip::loadAsset(world, "dor", error), nullptr);
    EXPECT_EQ(error,
              "no sound clip named \"dor\" (looked for " + (root / "sounds" / "dor.wav").string() + ")");

    // Names that are empty, hold a path separator or a control character, or start with a dot are
    // refused.
    for (const char* bad : {"", "../door", "sub/door", ".hidden", "door\\x", "door\n"}) {
        SCOPED_TRACE(bad);
        // Cleared so that a message left from the case before cannot satisfy the check below.
        error.clear();
        EXPECT_EQ(AudioClip::loadAsset(world, bad, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ClipFiles, SceneDeclaresSourcesAndClips) {
    write("creak", wavBytes({}));
    std::ofstream(root / "scene.json") << R"({
      "scene": "Test",
      "objects": [
        {"name": "Camera", "components": [{"class": "AudioListener"}]},
        {"name": "Door", "position": [2, 0, 0], "components": [
          {"class": "AudioSource", "clip": "creak", "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]},
        {"name": "Radio", "components": [{"class": "AudioSource", "clip": "creak", "loop": true, "playOnAwake": true, "volume": 0.4}]}
      ]})";
    World world(WorldOptions{.assetRoot = root, .echoLog = false});
    const auto errors = world.loadSceneFile(root / "scene.json", "Test");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* door = world.findByName("Door")->get<AudioSource>();
    auto* radio = world.findByName("Radio")->get<AudioSource>();
    ASSERT_TRUE(door && radio);
    // Both sources name "creak" and share one clip object.
    EXPECT_EQ(door->clip, radio->clip);
    EXPECT_FLOAT_EQ(door->minDistance, 2);
    EXPECT_FALSE(door->isPlaying());
    // playOnAwake has started the radio during loading, before any frame has run.
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_FLOAT_EQ(radio->audibleVolume(), 0.4f);
    EXPECT_NE(world.system<Audio>().listener(), nullptr);
}

TEST_F(ClipFiles, MissingClipInASceneIsNamed) {
    std::ofstream(root / "scene.json") << R"({"objects": [
        {"name": "Door", "components": [{"class": "AudioSource", "clip": "no_such_sound"}]}]})";
    World world(WorldOptions{.assetRoot = root, .echoLog = false});
    const auto errors = world.loadSceneFile(root / "scene.json", "Test");
    // Stops the test here on another count, since the checks below read errors[0]. That one
    // message must lead from the object to the field to the missing clip.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Door"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("AudioSource.clip"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no sound clip named \"no_such_sound\""), std::string::npos) << errors[0];
}

} // namespace
} // namespace hex
