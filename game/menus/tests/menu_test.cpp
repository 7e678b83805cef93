// The main menu and its shop, played through the menu's own buttons: prices and the wallet, purchases
// without coins, the coin display, the difficulty starts, a fresh wallet on every visit, and a menu reached
// from the pause menu (time scale 0) that holds its sequences until a game starts.
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/animation/animator.h"
#include "engine/platform/browser.h"
#include "engine/ui/widgets.h"
#include "game/ads/RewardedAdUnit.h"
#include "game/menus/BrightnessAndVolume.h"
#include "game/menus/StartGame.h"
#include "game/tests/allocations.h"
#include "game/tests/scene_fixture.h"

namespace game_test {
namespace {

struct MenuTest : SceneTest {
    StartGame* menu = nullptr;
    scriptJustPouDEuBool* flags = nullptr;
    void SetUp() override {
        load("Menu");
        menu = world.findFirst<StartGame>();
        flags = world.findFirst<scriptJustPouDEuBool>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(flags, nullptr);
    }
    void openShop() { ASSERT_TRUE(press("Menu/Play")); }
    std::string coins() { return at("Menu/Shop/Coins/Label").get<hex::Text>()->text; }
    bool green(const std::string& path) {
        const hex::Color c = at(path).get<hex::Image>()->color;
        return c.r == 0 && c.g == 1 && c.b == 0 && c.a == 1;
    }
    bool flag(const std::string& path, const char* name) {
        return at(path).get<hex::Animator>()->GetBool(name);
    }
};

TEST_F(MenuTest, ThePricesComeOutOfTheWallet) {
    EXPECT_FALSE(shown("Menu/Shop"));
    openShop();
    EXPECT_TRUE(shown("Menu/Shop/Coins"));
    EXPECT_TRUE(shown("Menu/Shop/Play"));
    EXPECT_TRUE(shown("Menu/Shop/Advert"));
    EXPECT_EQ(coins(), "10 co");

    press("Menu/Shop/EyeWarning");
    EXPECT_EQ(menu->money, 9);
    EXPECT_TRUE(green("Menu/Shop/EyeWarning"));
    EXPECT_TRUE(flags->TuAsAcheterEys);
    press("Menu/Shop/Legendary");
    EXPECT_EQ(menu->money, 7);
    EXPECT_TRUE(green("Menu/Shop/Legendary"));
    EXPECT_TRUE(flags->TuAsAcheterMusluman);
    EXPECT_FALSE(shown("Menu/Shop/Difficulties"));
    press("Menu/Shop/Difficulty");
    EXPECT_EQ(menu->money, 5);
    EXPECT_TRUE(shown("Menu/Shop/Difficulties"));
    press("Menu/Shop/EyeWarning"); // a second eye warning costs a coin and changes nothing else
    EXPECT_EQ(menu->money, 4);
    EXPECT_EQ(coins(), "4 co");
    EXPECT_FALSE(flags->BabyMode || flags->NormalMode || flags->HardMode) << "buying chooses no difficulty";
}

TEST_F(MenuTest, NotEnoughCoins) {
    struct Case {
        int money;
        const char* button;
        const char* pose;
        int left; // coins after the press
    };
    const Case cases[] = {
        {1, "Menu/Shop/Legendary", "MuslumOn", 1},   {1, "Menu/Shop/Difficulty", "difcltyOn", 1},
        {0, "Menu/Shop/EyeWarning", "EysOn", 0},     {0, "Menu/Shop/Legendary", "MuslumOn", 0},
        {0, "Menu/Shop/Difficulty", "difcltyOn", 0}, {1, "Menu/Shop/EyeWarning", "EysOn", 0},
    };
    openShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.money));
        seconds(0.5); // the last press poses are back
        menu->money = c.money;
        const bool eyeBefore = flags->TuAsAcheterEys;
        press(c.button);
        EXPECT_EQ(menu->money, c.left);
        EXPECT_TRUE(flag(c.button, c.pose)) << "the press pose plays anyway";
        EXPECT_TRUE(at("MenuScripts").get<hex::AudioSource>()->isPlaying()) << "and the click";
        if (c.left == c.money) {
            EXPECT_FALSE(green(c.button));
            EXPECT_EQ(flags->TuAsAcheterEys, eyeBefore);
        }
    }
    EXPECT_FALSE(flags->TuAsAcheterMusluman);
    EXPECT_TRUE(flags->TuAsAcheterEys) << "the last coin bought the eye warning";
    EXPECT_FALSE(shown("Menu/Shop/Difficulties"));
    seconds(0.4);
    EXPECT_FALSE(flag("Menu/Shop/Legendary", "MuslumOn")) << "0.3 s later every pose is reset";
}

TEST_F(MenuTest, TheDisplayIsWrittenOnlyWhileTheShopIsOpen) {
    menu->money = 12;
    frames(2);
    EXPECT_EQ(coins(), "10 co") << "closed: nothing is written";
    openShop();
    EXPECT_EQ(coins(), "12 co");
}

// Each start: the flags it leaves, the picture it shows before the house comes, the time scale.
TEST_F(MenuTest, TheStartsOfTheHouse) {
    struct Case {
        const char* button; // under Menu/Shop
        const char* operation;
        bool baby, normal, hard;
        const char* loading; // none: the loading image is the shop's backdrop and goes with the shop
    };
    const Case cases[] = {
        {"Play", "StartGameeOne", false, true, false, nullptr},
        {"Difficulties/Baby", "BabyMode", true, false, false, "Menu/LoadingFull"},
        {"Difficulties/Normal", "NormalMode", false, true, false, nullptr},
        {"Difficulties/Hard", "HardMode", false, false, true, "Menu/LoadingFull"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (bool byButton : {false, true}) {
            load("Menu");
            menu = world.findFirst<StartGame>();
            openShop();
            press("Menu/Shop/Difficulty");
            world.setTimeScale(0); // a pause left over from the pause menu
            if (byButton) {
                press(std::string("Menu/Shop/") + c.button);
            } else {
                // The steps after the request still run in the menu: look before the frame ends.
                menu->classInfo()->operation(c.operation)->call(*menu, nullptr, nullptr);
                if (c.loading) {
                    EXPECT_TRUE(shown(c.loading));
                }
                EXPECT_FALSE(shown("Menu/Shop"));
                EXPECT_EQ(world.pendingScene(), "Game");
                frames(1);
            }
            EXPECT_EQ(world.activeScene().name(), "Game");
            EXPECT_EQ(world.timeScale(), 1.0f);
            EXPECT_EQ(flags->BabyMode, c.baby);
            EXPECT_EQ(flags->NormalMode, c.normal);
            EXPECT_EQ(flags->HardMode, c.hard);
        }
    }
}

TEST_F(MenuTest, PlainPlayKeepsDifficulty) {
    flags->HardMode = true; // chosen for the last game, which ended at the end image
    openShop();
    press("Menu/Shop/Play");
    EXPECT_EQ(world.activeScene().name(), "Game");
    EXPECT_TRUE(flags->HardMode);
    EXPECT_TRUE(flags->NormalMode);
}

TEST_F(MenuTest, EveryVisitOfTheMenuBringsAFreshWallet) {
    openShop();
    press("Menu/Shop/EyeWarning");
    menu->money += 3; // as if adverts had paid
    press("Menu/Shop/Play");
    load("Menu");
    menu = world.findFirst<StartGame>();
    EXPECT_EQ(menu->money, 10);
    EXPECT_TRUE(flags->TuAsAcheterEys) << "the purchase went with the flags";
    EXPECT_FALSE(green("Menu/Shop/EyeWarning")) << "but the new menu's button starts as it was stored";
}

TEST_F(MenuTest, PausedMenuHoldsSequences) {
    world.setTimeScale(0); // the house was left through the pause menu
    openShop();
    press("Menu/Shop/Advert");
    press("Menu/Shop/EyeWarning");
    seconds(5);
    EXPECT_TRUE(shown("Menu/Shop/AdvertNotice")) << "the notice stays";
    EXPECT_TRUE(flag("Menu/Shop/EyeWarning", "EysOn")) << "and the press pose";
    EXPECT_TRUE(flag("Menu/Shop/Advert", "watchpubbuttonOn"));
    press("Menu/Shop/Play");
    EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(MenuTest, TheVideoPageAndQuitting) {
    std::vector<std::string> opened;
    hex::setWebPageLauncher([&](const std::string& address, std::string&) {
        opened.push_back(address);
        return true;
    });
    press("Menu/Video");
    hex::setWebPageLauncher({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], menu->videoPage);
    EXPECT_TRUE(opened[0].starts_with("https://"));
    EXPECT_TRUE(at("Menu/Shop/Backdrop").activeSelf()) << "the loading image is shown";
    EXPECT_FALSE(shown("Menu/Shop/Backdrop")) << "but it is the shop's backdrop: the menu stays usable";

    menu->videoPage = "javascript:alert(1)"; // a bad address in the scene is refused, never run
    menu->WatchVideo();
    EXPECT_TRUE(
        logged("Browser: refused to open \"javascript:alert(1)\": only http and https addresses are opened"));

    EXPECT_FALSE(world.quitRequested());
    press("Menu/Quit");
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(MenuTest, StepsAtRestAllocateNothing) {
    openShop();
    seconds(2); // the advert service is up, the placement loaded
    auto* sliders = world.findFirst<BrightnessAndVolume>();
    auto steps = [&] {
        for (int i = 0; i < 50; ++i) {
            menu->Update();
            sliders->Update();
        }
    };
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u);
    // The advert service with an answer waiting (a load asked for), and with an advert counting down.
    auto& ads = world.system<hex::Ads>();
    world.findFirst<RewardedAdUnit>()->LoadAd();
    EXPECT_EQ(test_support::allocationsDuring([&] {
                  for (int i = 0; i < 50; ++i)
                      ads.frameBegin();
              }),
              0u);
    seconds(1.1);
    ads.show("Rewarded_Android", *world.findFirst<RewardedAdUnit>());
    frames(1);
    EXPECT_EQ(test_support::allocationsDuring([&] {
                  for (int i = 0; i < 5; ++i)
                      ads.frameBegin();
              }),
              0u);
}

} // namespace
} // namespace game_test
