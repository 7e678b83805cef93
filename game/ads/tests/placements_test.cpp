// The advert placements in the menu and the house, through the buttons that ask for them: exactly one coin
// or one day for an advert watched to the end, nothing for a skipped one or for another placement, the
// interstitial's day at the request, the exact log lines of failed loads and shows, and answers that
// arrive after their scene was left.
#include <limits>
#include <string>

#include "engine/ads/ads.h"
#include "engine/animation/animator.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InterstitialAdUnit.h"
#include "game/ads/RewardedAdUnit.h"
#include "game/ads/rewradADs2.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/menus/Setting.h"
#include "game/menus/StartGame.h"
#include "game/tests/scene_fixture.h"

namespace game_test {
namespace {

struct AdvertTest : SceneTest {
    void mode(hex::AdsMode m) { world.system<hex::Ads>().setMode(m); }
    bool advertShown() { return world.findByName("Advert(Clone)") != nullptr; }
    // The house's days routine, or a stand-in holding the count when the house has none.
    LesDaysPourPlayer& days() {
        if (auto* d = world.findFirst<LesDaysPourPlayer>()) return *d;
        return world.createObject("Days").add<LesDaysPourPlayer>();
    }
    void house(int daysLeft) {
        load("Menu");
        seconds(1); // the service is up
        load("Game");
        LesDaysPourPlayer& d = days();
        d.IlTeResteCombienDeViee = daysLeft;
        world.findFirst<rewradADs2>()->LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(&d);
        world.findFirst<InterstitialAdUnit>()->LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(&d);
        seconds(1.1); // both placements loaded
    }
};

TEST_F(AdvertTest, CoinWatchedNoneSkipped) {
    load("Menu");
    seconds(1.6); // the service is up and the menu's placement loaded
    StartGame* menu = world.findFirst<StartGame>();
    ASSERT_TRUE(press("Menu/Play"));
    ASSERT_TRUE(press("Menu/Shop/Advert"));
    EXPECT_TRUE(shown("Menu/Shop/AdvertNotice"));
    EXPECT_TRUE(advertShown());
    EXPECT_TRUE(shown("Advert(Clone)/Test")) << "the scene asks for test mode";
    seconds(4.5);
    EXPECT_EQ(menu->money, 10) << "nothing before the end";
    seconds(1);
    EXPECT_EQ(menu->money, 11);
    EXPECT_FALSE(advertShown());
    seconds(10); // the reload 5 s after the show, and more frames
    EXPECT_EQ(menu->money, 11) << "exactly one coin";

    ASSERT_TRUE(press("Menu/Shop/Advert"));
    ASSERT_TRUE(advertShown());
    ASSERT_TRUE(press("Advert(Clone)/Close"));
    seconds(6);
    EXPECT_EQ(menu->money, 11) << "a skipped advert pays nothing";
}

TEST_F(AdvertTest, OnlyACompletedShowOfItsOwnPlacementPays) {
    load("Menu");
    auto* unit = world.findFirst<RewardedAdUnit>();
    StartGame* menu = world.findFirst<StartGame>();
    unit->OnShowComplete("Interstitial_Android", hex::AdsCompletion::Completed);
    unit->OnShowComplete("Rewarded_Android", hex::AdsCompletion::Skipped);
    EXPECT_EQ(menu->money, 10);
    unit->OnShowComplete("Rewarded_Android", hex::AdsCompletion::Completed);
    EXPECT_EQ(menu->money, 11);
}

TEST_F(AdvertTest, TheWalletStopsAtItsTop) {
    // A menu whose wallet starts at the most it holds (a scene's start value): a watched advert leaves it
    // there instead of wrapping it round to a debt.
    load("Menu");
    StartGame* menu = world.findFirst<StartGame>();
    menu->money = std::numeric_limits<int>::max();
    world.findFirst<RewardedAdUnit>()->OnShowComplete("Rewarded_Android", hex::AdsCompletion::Completed);
    EXPECT_EQ(menu->money, std::numeric_limits<int>::max());
}

TEST_F(AdvertTest, TheEndImagesAdvertGivesOneDay) {
    house(0);
    seconds(0.1);
    ASSERT_TRUE(shown("Interface/TheEnd"));
    ASSERT_TRUE(press("Interface/TheEnd/Advert"));
    ASSERT_TRUE(advertShown());
    seconds(5.5);
    EXPECT_EQ(days().IlTeResteCombienDeViee, 1);
    EXPECT_FALSE(shown("Interface/TheEnd")) << "the end image goes with the day";
    seconds(6);
    EXPECT_EQ(days().IlTeResteCombienDeViee, 1) << "exactly one day";
}

TEST_F(AdvertTest, TheInterstitialGivesItsDayAtTheRequest) {
    house(2);
    seconds(14); // the pause button
    ASSERT_TRUE(press("Interface/PauseButton"));
    ASSERT_TRUE(press("Interface/PausePanel/Advert"));
    EXPECT_EQ(days().IlTeResteCombienDeViee, 3) << "at once, before the advert is seen";
    EXPECT_TRUE(logged("Showing Ad: Interstitial_Android"));
    ASSERT_TRUE(press("Advert(Clone)/Close")); // skipped: the day stays
    seconds(1);
    EXPECT_EQ(days().IlTeResteCombienDeViee, 3);
    EXPECT_TRUE(advertShown() == false);
    EXPECT_EQ(world.timeScale(), 0.0f) << "the house is still paused behind it";

    world.log().clear();
    ASSERT_TRUE(press("Interface/PausePanel/Advert")); // not loaded again yet: the show fails, the day comes
    frames(2);
    EXPECT_EQ(days().IlTeResteCombienDeViee, 4);
    EXPECT_TRUE(logged("Error showing Ad Unit Interstitial_Android: NotReady - the placement is not loaded"));
    // At four days, still paused (no physics step runs to clamp it): the count never reads five.
    ASSERT_TRUE(press("Interface/PausePanel/Advert"));
    EXPECT_EQ(days().IlTeResteCombienDeViee, 4);
    world.findFirst<rewradADs2>()->OnShowComplete("Rewarded_Android", hex::AdsCompletion::Completed);
    EXPECT_EQ(days().IlTeResteCombienDeViee, 4);
}

TEST_F(AdvertTest, AWatchedInterstitialLoadsAgain) {
    house(3);
    world.findFirst<InterstitialAdUnit>()->ShowAd();
    world.log().clear();
    seconds(5.2);
    EXPECT_EQ(count("Loading Ad: Interstitial_Android"), 2)
        << "one for the completed show, one scheduled 5 s after it";
}

// The exact lines of failed loads and shows, for both kinds of placement.
TEST_F(AdvertTest, FailureLines) {
    mode(hex::AdsMode::NoFill);
    house(3);
    world.findFirst<rewradADs2>()->ShowAd();
    world.findFirst<InterstitialAdUnit>()->ShowAd();
    frames(2);
    for (const char* line : {
             "Error loading Ad Unit Rewarded_Android: NoFill - no advert is available for this placement",
             "Error loading Ad Unit: Interstitial_Android - NoFill - no advert is available for this "
             "placement",
             "Error showing Ad Unit Rewarded_Android: NotReady - the placement is not loaded",
             "Error showing Ad Unit Interstitial_Android: NotReady - the placement is not loaded",
         })
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_EQ(days().IlTeResteCombienDeViee, 4) << "only the interstitial's day, at the request";
}

TEST_F(AdvertTest, OfflineTheStartUpAndEveryLoadFail) {
    mode(hex::AdsMode::Offline);
    load("Menu");
    seconds(1.1);
    EXPECT_TRUE(logged("Ads initialization failed: Offline - no network connection"));
    EXPECT_TRUE(logged("Error loading Ad Unit Rewarded_Android: Offline - no network connection"));
    world.findFirst<RewardedAdUnit>()->ShowAd();
    frames(1);
    EXPECT_TRUE(
        logged("Error showing Ad Unit Rewarded_Android: NotInitialized - the ad service is not initialised"));
    EXPECT_EQ(world.findFirst<StartGame>()->money, 10);
}

TEST_F(AdvertTest, AnswersAfterSceneLeft) {
    load("Menu");
    ASSERT_TRUE(press("Menu/Play"));
    ASSERT_TRUE(press("Menu/Shop/Play")); // before the menu's first load has answered
    ASSERT_EQ(world.activeScene().name(), "Game");
    seconds(2);
    EXPECT_EQ(
        count("Ads: the \"load completed\" callback for Rewarded_Android was dropped: its listener is gone"),
        1);

    // The menu reached right after an interstitial: the advert stays over it, its answer goes nowhere.
    days().IlTeResteCombienDeViee = 3;
    world.findFirst<InterstitialAdUnit>()->LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(&days());
    world.findFirst<InterstitialAdUnit>()->ShowAd();
    world.findFirst<Setting>()->Menu();
    frames(1);
    ASSERT_EQ(world.activeScene().name(), "Menu");
    EXPECT_TRUE(advertShown());
    seconds(5.5);
    EXPECT_EQ(count("Ads: the \"show completed\" callback for Interstitial_Android was dropped: its listener "
                    "is gone"),
              1);
    EXPECT_EQ(world.findFirst<StartGame>()->money, 10);
}

TEST_F(AdvertTest, HouseButtonMenuGone) {
    house(3);
    seconds(14);
    ASSERT_TRUE(press("Interface/PauseButton"));
    world.setTimeScale(1); // let the notice's sequences run
    ASSERT_TRUE(press("Interface/PausePanel/WatchAdvert"));
    EXPECT_TRUE(shown("Interface/AdvertNotice"));
    EXPECT_TRUE(at("Interface/PausePanel/WatchAdvert").get<hex::Animator>()->GetBool("onnnnnnnnn"));
    EXPECT_EQ(count("AdsManager on Ads: the placement RewardedAdUnit is gone (its scene was unloaded); the "
                    "advert is skipped"),
              1);
    EXPECT_FALSE(advertShown());
    seconds(2.1);
    EXPECT_FALSE(shown("Interface/AdvertNotice"));
    seconds(2);
    EXPECT_TRUE(logged("AdsManager on Ads: the placement RewardedAdUnit is gone (its scene was unloaded); "
                       "the reload is skipped"));
}

TEST_F(AdvertTest, ASecondPlacementOfAClassRemovesItself) {
    load("Menu");
    hex::Ref<RewardedAdUnit> copy(&world.createObject("Second").add<RewardedAdUnit>());
    frames(1);
    EXPECT_FALSE(copy) << "gone with its object";
    EXPECT_EQ(RewardedAdUnit::Instace.get(), world.findFirst<RewardedAdUnit>());
}

} // namespace
} // namespace game_test
