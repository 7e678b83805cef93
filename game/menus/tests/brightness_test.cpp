// The player's brightness, volume and captions: the first start's brightness page, the sliders and the
// captions' toggle of the menu and of the pause panel kept in the settings file, applied to the picture and
// the sound; runs without a file neither show the page nor write anything.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/user_settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "game/menus/BrightnessAndVolume.h"
#include "game/tests/scene_fixture.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

struct BrightnessTest : SceneTest {
    fs::path file =
        fs::temp_directory_path() / ("hex_brightness_" + std::to_string(::getpid())) / "settings.json";
    void TearDown() override { fs::remove_all(file.parent_path()); }
    hex::Slider& slider(const std::string& path) { return *at(path).get<hex::Slider>(); }
    float gamma() { return world.system<hex::Renderer>().gamma(); }
    float volume() { return world.system<hex::Audio>().masterVolume(); }
    // A finger drags a slider to a share of its width.
    void drag(const std::string& path, float share) {
        frames(1);
        const hex::Rect r = world.system<hex::Ui>().screenRect(at(path));
        auto& input = world.system<hex::Input>();
        input.touchDown(91, {r.x + 2, r.y + r.h / 2});
        frames(1);
        input.touchMove(91, {r.x + r.w * share, r.y + r.h / 2});
        frames(1);
        input.touchUp(91, {r.x + r.w * share, r.y + r.h / 2});
        frames(1);
    }
};

TEST_F(BrightnessTest, FirstStartPage) {
    world.system<hex::UserSettings>().open(file);
    load("Menu");
    ASSERT_TRUE(shown("Menu/FirstStart"));
    EXPECT_TRUE(shown("Menu/FirstStart/Mark"));
    drag("Menu/FirstStart/Brightness", 0.75f); // 0.6 .. 2.2
    EXPECT_NEAR(gamma(), 1.8f, 0.05f);
    EXPECT_NEAR(slider("Menu/PictureAndSound/Brightness").value, gamma(), 1e-5)
        << "the menu's slider follows";
    // The curve lifts the 3D picture only; the mark, of the interface, is given the same in its colour.
    EXPECT_NEAR(at("Menu/FirstStart/Mark").get<hex::Image>()->color.r, std::pow(0.045f, 1 / gamma()), 1e-4);
    ASSERT_TRUE(press("Menu/FirstStart/Done"));
    EXPECT_FALSE(shown("Menu/FirstStart"));
    drag("Menu/PictureAndSound/Volume", 0.5f);
    EXPECT_NEAR(volume(), 0.5f, 0.02f);
    frames(40); // written within half a second
    const float kept = gamma();

    // The next run: no page, the sliders where the player left them, the picture and sound as well.
    hex::World next{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    next.system<hex::UserSettings>().open(file);
    ASSERT_TRUE(next.loadSceneNow("Menu").empty());
    next.advanceFrames(1);
    EXPECT_FALSE(next.findPath("Menu/FirstStart")->activeSelf());
    EXPECT_NEAR(next.findPath("Menu/PictureAndSound/Brightness")->get<hex::Slider>()->value, kept, 1e-5);
    EXPECT_NEAR(next.system<hex::Renderer>().gamma(), kept, 1e-5);
    EXPECT_NEAR(next.system<hex::Audio>().masterVolume(), 0.5f, 0.02f);
    ASSERT_TRUE(next.loadSceneNow("Game").empty());
    next.advanceFrames(1);
    EXPECT_NEAR(next.findPath("Interface/PausePanel/Brightness")->get<hex::Slider>()->value, kept, 1e-5)
        << "the pause panel shows the same";
}

TEST_F(BrightnessTest, ABadFileStartsFromTheDefaults) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{\"brightness\": \"very\", \"volume\": 7}";
    world.system<hex::UserSettings>().open(file);
    load("Menu");
    EXPECT_TRUE(shown("Menu/FirstStart"));
    EXPECT_EQ(slider("Menu/PictureAndSound/Brightness").value, 1.0f);
    EXPECT_EQ(slider("Menu/PictureAndSound/Volume").value, 1.0f) << "kept within the slider's range";
    EXPECT_EQ(gamma(), 1.0f);
}

TEST_F(BrightnessTest, WithoutAFileNothingIsShownOrWritten) {
    load("Menu");
    EXPECT_FALSE(shown("Menu/FirstStart"));
    load("Game");
    seconds(14.1);
    ASSERT_TRUE(press("Interface/PauseButton"));
    drag("Interface/PausePanel/Volume", 0.25f);
    EXPECT_NEAR(volume(), 0.25f, 0.02f) << "while paused, too";
    EXPECT_NEAR(world.system<hex::UserSettings>().number("volume", 1), 0.25f, 0.02f);
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(BrightnessTest, CaptionsToggleIsKept) {
    world.system<hex::UserSettings>().open(file);
    load("Menu");
    ASSERT_TRUE(press("Menu/FirstStart/Done"));
    const std::string label = "Menu/PictureAndSound/Captions/Label";
    EXPECT_EQ(at(label).get<hex::Text>()->text, "Off") << "off at the first start";
    ASSERT_TRUE(press("Menu/PictureAndSound/Captions"));
    EXPECT_EQ(at(label).get<hex::Text>()->text, "On");
    frames(40);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"captions\": 1"), std::string::npos) << text;

    // The next run's house shows them on, and its pause panel turns them off again for the run after.
    hex::World next{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    next.system<hex::UserSettings>().open(file);
    ASSERT_TRUE(next.loadSceneNow("Game").empty());
    next.advanceFrames(1);
    EXPECT_EQ(next.findPath("Interface/PausePanel/Captions/Label")->get<hex::Text>()->text, "On");
    next.findPath("Interface/PausePanel/Captions")->get<hex::Button>()->Press();
    EXPECT_EQ(next.findPath("Interface/PausePanel/Captions/Label")->get<hex::Text>()->text, "Off");
    EXPECT_EQ(next.system<hex::UserSettings>().number(BrightnessAndVolume::kCaptionsKey, -1), 0);
}

} // namespace
} // namespace game_test
