// The advertising service: answers come later on the main loop, the house advert runs its countdown in
// real time and ends as completed or skipped, each failure mode gives its failures, and answers to a
// listener that has gone reach nobody.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/ads/advert_screen.h"
#include "engine/core/scene_file.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"

using namespace hex;

namespace {

// Writes down every answer it gets, as one short line each.
class AdsProbe : public Behaviour,
                 public AdsInitializationListener,
                 public AdsLoadListener,
                 public AdsShowListener {
  public:
    // Answers are kept in arrival order and the tests mostly compare the whole list, so a missing,
    // extra or reordered answer fails them.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("ready"); }
    void OnInitializationFailed(AdsInitError e, const std::string& m) override {
        heard.push_back("init failed " + std::string(errorName(e)) + " - " + m);
    }
    void OnAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, AdsLoadError e, const std::string& m) override {
        heard.push_back("load failed " + p + " " + std::string(errorName(e)) + " - " + m);
    }
    void OnShowFailure(const std::string& p, AdsShowError e, const std::string& m) override {
        heard.push_back("show failed " + p + " " + std::string(errorName(e)) + " - " + m);
    }
    void OnShowStart(const std::string& p) override { heard.push_back("started " + p); }
    void OnShowClick(const std::string& p) override { heard.push_back("clicked " + p); }
    void OnShowComplete(const std::string& p, AdsCompletion c) override {
        heard.push_back("completed " + p + " " + std::string(completionName(c)));
    }
};

// The advert runs 3 seconds here instead of the component's default 5, which the waits in the
// tests below rely on. "Test" starts inactive, so finding it active proves that the service
// switched it on.
constexpr const char* kAdvert = R"({"templates": {"Advert": {
  "components": [{"class": "Canvas", "sortOrder": 100},
                 {"class": "AdvertScreen", "countdown": "@./Countdown:Text", "testBadge": "@./Test", "seconds": 3}],
  "children": [
    {"name": "Body", "components": [{"class": "Image", "raycastTarget": true},
                                    {"class": "Button", "target": "@.:AdvertScreen", "operation": "Click"}]},
    {"name": "Countdown", "components": [{"class": "UiRect", "size": [300, 60]}, {"class": "Text"}]},
    {"name": "Test", "active": false},
    {"name": "Close", "components": [{"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "size": [80, 80], "offset": [-60, -60]},
                                     {"class": "Image", "raycastTarget": true},
                                     {"class": "Button", "target": "@.:AdvertScreen", "operation": "Close"}]}]}},
  "objects": []})";

// Members are built in the order they are declared, so world has to stay first: the references
// after it are all obtained from it.
struct AdsTest : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    Ui& ui = world.system<Ui>();
    Ads& ads = world.system<Ads>();
    AdsProbe& probe = world.createObject("Probe").add<AdsProbe>();

    // Copies the parsed templates into the world, because a show looks its template up there by
    // name and fails when it finds none. The check is an EXPECT since gtest's fatal ASSERT cannot
    // be used in a constructor.
    AdsTest() {
        SceneParser parser(world, world.templates());
        SceneDocument doc;
        EXPECT_TRUE(parser.parseText(kAdvert, "advert", doc));
        for (auto& [name, t] : doc.templates)
            world.templates().add(name, t);
    }
    void seconds(double s) { world.advanceSeconds(s); }
    bool logged(const std::string& line) { return world.log().contains(line); }
    // Looked up afresh on each call, so nullptr means that no advert is on screen at that moment.
    SceneObject* advert() const { return world.findByName("Advert(Clone)"); }
    // Two seconds cover the start-up and the load that waits for it in the normal mode. The list
    // is cleared at the end, so a test sees just the answers to what it does next. A failed ASSERT
    // leaves this helper only; the calling test runs on.
    void startAndLoad(const std::string& placement) {
        ads.initialize("game-1", true, probe);
        ads.load(placement, probe);
        seconds(2);
        ASSERT_TRUE(ads.ready(placement));
        probe.heard.clear();
    }
    // Presses the centre of the object's screen rectangle: x 100 and width 80 give 140. A frame
    // runs before the rectangle is read, and the touch goes down and up in separate frames so that
    // each is processed by itself.
    void press(const char* path) {
        SceneObject* o = world.findPath(path);
        ASSERT_NE(o, nullptr) << path;
        world.advanceFrames(1);
        const Rect r = ui.screenRect(*o);
        Input& in = world.system<Input>();
        in.touchDown(3, {r.x + r.w / 2, r.y + r.h / 2});
        world.advanceFrames(1);
        in.touchUp(3, {r.x + r.w / 2, r.y + r.h / 2});
        world.advanceFrames(1);
    }
};

TEST_F(AdsTest, AnswersComeLaterOnTheMainLoop) {
    ads.initialize("game-1", false, probe);
    ads.load("Rewarded_Android", probe);
    EXPECT_TRUE(probe.heard.empty()) << "nothing is answered inside the call";
    EXPECT_FALSE(ads.isInitialized());
    // The two waits bracket the start-up: no answer after 0.4 s, "ready" by 0.6 s.
    seconds(0.4);
    EXPECT_TRUE(probe.heard.empty());
    seconds(0.2);
    EXPECT_EQ(probe.heard, std::vector<std::string>{"ready"});
    EXPECT_TRUE(ads.isInitialized());
    seconds(1.0);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"ready", "loaded Rewarded_Android"}))
        << "loads wait for the start-up";
    EXPECT_TRUE(
        logged("Ads: starting the local advert service for game \"game-1\" (test mode off, mode ok)"));
    EXPECT_TRUE(logged("Ads: the service is ready"));
}

TEST_F(AdsTest, WatchedToTheEndCompletesInRealTime) {
    startAndLoad("Rewarded_Android");
    world.setTimeScale(0); // a paused game still shows its advert
    ads.show("Rewarded_Android", probe);
    ASSERT_NE(advert(), nullptr);
    EXPECT_TRUE(world.findPath("Advert(Clone)/Test")->activeSelf()) << "test mode shows the badge";
    auto* countdown = world.findPath("Advert(Clone)/Countdown")->get<Text>();
    EXPECT_EQ(countdown->text, "Reward in 3");
    // The start of a show is also answered later, so one frame has to pass before the probe has
    // heard it.
    world.advanceFrames(1);
    EXPECT_EQ(probe.heard, std::vector<std::string>{"started Rewarded_Android"});
    // A scene change does not take the advert away.
    world.keepAcrossLoads(probe.object());
    // The stream is a temporary that closes at the end of its statement, so the scene is fully
    // written before it is loaded. The probe's object was kept above because it must outlive the
    // scene change to hear the completion.
    const auto file = std::filesystem::temp_directory_path() / "hex_ads_elsewhere.json";
    std::ofstream(file) << R"({"scene": "Elsewhere", "objects": []})";
    ASSERT_TRUE(world.loadSceneFile(file, "Elsewhere").empty());
    std::filesystem::remove(file);
    ASSERT_NE(advert(), nullptr);
    seconds(1.2);
    // About 1.8 of the 3 seconds are left, and the text shows 2: the countdown rounds up. It moves
    // although the time scale is 0.
    EXPECT_EQ(countdown->text, "Reward in 2");
    EXPECT_FALSE(ads.ready("Rewarded_Android")) << "shown once: the next show needs a load";
    // Brings the total to over 3.2 seconds, past the 3 that the template sets.
    seconds(2);
    EXPECT_EQ(probe.heard.back(), "completed Rewarded_Android Completed");
    EXPECT_EQ(advert(), nullptr);
    EXPECT_TRUE(logged("Ads: the advert for Rewarded_Android was watched to the end"));
}

TEST_F(AdsTest, ClosedEarlyIsSkippedAndAClickIsReported) {
    startAndLoad("Rewarded_Android");
    ads.show("Rewarded_Android", probe);
    // Each press takes three frames, so both land well before the countdown ends and the close
    // counts as a skip.
    press("Advert(Clone)/Body");
    press("Advert(Clone)/Close");
    seconds(0.1);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"started Rewarded_Android", "clicked Rewarded_Android",
                                                     "completed Rewarded_Android Skipped"}));
    EXPECT_EQ(advert(), nullptr);
    // Waits beyond the full 3 seconds to prove that the closed advert's countdown does not
    // complete the show a second time.
    seconds(5);
    EXPECT_EQ(probe.heard.size(), 3u) << "nothing more comes after the close";
}

TEST_F(AdsTest, ShowsThatCannotRunFail) {
    // This show comes before any start-up. Whatever it answers is dropped by the clear in
    // startAndLoad, so the list compared below begins with the three shows after it.
    ads.show("Rewarded_Android", probe);
    world.advanceFrames(1);
    startAndLoad("Rewarded_Android");
    ads.show("Interstitial_Android", probe);
    ads.show("Rewarded_Android", probe);
    ads.show("Rewarded_Android", probe);
    world.advanceFrames(1);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{
                               "show failed Interstitial_Android NotReady - the placement is not loaded",
                               "started Rewarded_Android",
                               "show failed Rewarded_Android AlreadyShowing - another advert is showing"}));
    // The 4 seconds let the running 3-second advert end first; otherwise the last show would meet
    // AlreadyShowing. That advert used up the load, so the placement is loaded again, and 1.1
    // seconds suffice because the service is already started.
    ads.setAdvertTemplate("Missing");
    seconds(4);
    ads.load("Rewarded_Android", probe);
    seconds(1.1);
    probe.heard.clear();
    ads.show("Rewarded_Android", probe);
    world.advanceFrames(1);
    EXPECT_EQ(probe.heard,
              std::vector<std::string>{
                  "show failed Rewarded_Android Internal - no advert template named \"Missing\""});
}

// Each failure mode: what the start-up, a load and a show then answer.
TEST_F(AdsTest, FailureModes) {
    // The list in heard is everything the probe gets from one initialize, one load and one show,
    // in that order.
    struct Case {
        AdsMode mode;
        double settle; // seconds until the load has answered
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {AdsMode::Ok, 2, {"ready", "loaded P", "started P"}},
        {AdsMode::NoFill,
         2,
         {"ready", "load failed P NoFill - no advert is available for this placement",
          "show failed P NotReady - the placement is not loaded"}},
        {AdsMode::Offline,
         2,
         {"init failed Offline - no network connection", "load failed P Offline - no network connection",
          "show failed P NotInitialized - the ad service is not initialised"}},
        {AdsMode::Slow, 9.5, {"ready", "loaded P", "started P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)));
        // Each mode gets a world of its own, so no start-up, load or log carries over, and the
        // mode is set before initialize is called.
        World w{WorldOptions{.echoLog = false}};
        w.system<Ui>();
        Ads& a = w.system<Ads>();
        a.setMode(c.mode);
        SceneParser parser(w, w.templates());
        SceneDocument doc;
        ASSERT_TRUE(parser.parseText(kAdvert, "advert", doc));
        for (auto& [name, t] : doc.templates)
            w.templates().add(name, t);
        auto& p = w.createObject("Probe").add<AdsProbe>();
        a.initialize("game-1", true, p);
        a.load("P", p);
        // At 8 seconds the start-up (3 s) is over but the load (6 s more, so 9 s in all) is not.
        // The early show therefore fails, and its answer is taken off again so that the final
        // comparison still fits the table.
        if (c.mode == AdsMode::Slow) {
            w.advanceSeconds(2);
            EXPECT_FALSE(a.isInitialized()) << "the slow start-up takes 3 s";
            w.advanceSeconds(6);
            EXPECT_EQ(p.heard, std::vector<std::string>{"ready"}) << "and the load another 6 s";
            a.show("P", p);
            w.advanceFrames(1);
            EXPECT_EQ(p.heard.back(), "show failed P NotReady - the placement is not loaded");
            p.heard.pop_back();
        }
        w.advanceSeconds(c.settle);
        a.show("P", p);
        w.advanceFrames(1);
        EXPECT_EQ(p.heard, c.heard);
    }
}

TEST_F(AdsTest, GoneListenerDropped) {
    ads.initialize("game-1", false, probe);
    seconds(1);
    auto& other = world.createObject("Other").add<AdsProbe>();
    // The service is already started, so just the load is pending when its listener is removed.
    // Clearing the log afterwards lets the test demand exactly one line, the one about the dropped
    // callback.
    ads.load("Rewarded_Android", other);
    world.removeNow(other.object());
    world.log().clear();
    seconds(1.5);
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0],
              "Ads: the \"load completed\" callback for Rewarded_Android was dropped: its listener is gone");
    EXPECT_TRUE(ads.ready("Rewarded_Android")) << "the service itself still learns of the load";
}

TEST_F(AdsTest, AStartWithoutGameIdentifierFails) {
    ads.initialize("", false, probe);
    // The load is still held until the start-up has failed, and then reports NotInitialized,
    // unlike the offline mode, where it repeats the Offline error.
    ads.load("P", probe);
    seconds(2);
    EXPECT_EQ(probe.heard,
              (std::vector<std::string>{"init failed InvalidArgument - no game identifier was given",
                                        "load failed P NotInitialized - the ad service is not initialised"}));
    EXPECT_FALSE(ads.isInitialized());
}

} // namespace
