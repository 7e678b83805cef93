// The days routine in the corridor: the opening, a catch's wake-up to the second, the hour cards by the
// count, the end image and its controls, the camera turned toward the witch, and a catch that arrives
// while a wake-up still runs.
#include "game/tests/corridor.h"

#include <algorithm>
#include <functional>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/widgets.h"
#include "game/common/drawing.h"

namespace corridor {
namespace {

// Where she is expected after a wake-up, within 0.1, as long as the scene has its WitchStart
// object.
const Vec3 kWitchStart{-16.87f, -0.076f, -43.94f};

// Starts at a count of four: the opening then shows no hour, and the first catch leaves 3, which
// gives the "3 am" card.
struct Days : Corridor {
    void SetUp() override {
        load([&] { days->IlTeResteCombienDeViee = 4; });
        // Keep her out of the way: a wall between them, and she stays where she is.
        agent->isStopped = true;
        object("Wall").setActive(true);
        putPlayer(0, 20);
    }
    std::string card() { return object("UI/BlackCard/Label").get<Text>()->text; }
    // Looks at the image component's own switch, not at whether its object is active as shown() is
    // used for.
    bool useImage() { return object("UI/Use").get<Image>()->enabled(); }
    // Runs to `seconds` after `t0` (scene time).
    void until(double t0, double seconds) {
        // Scene time is a sum of frame steps and may end a hair under the target; the slack of
        // 1e-6 keeps that from costing one frame more. A moment already past runs no frame.
        while (w.time() < t0 + seconds - 1e-6)
            w.advanceFrames(1);
    }
    struct Step {
        double at;
        std::function<void()> check;
    };
    // Each time counts from t0, not from the step before, so the steps must be in rising order: a
    // step out of order would be checked late, at the time already reached.
    void timeline(double t0, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            until(t0, s.at);
            SCOPED_TRACE("at " + std::to_string(s.at) + " s");
            s.check();
        }
    }
};

// Without the set-up of Days, so that the test can load the house itself with the intro switched
// on.
struct Opening : Corridor {};

TEST_F(Opening, IntroHandsOverToPlayer) {
    load([&] {
        object("Intro").setActive(true);
        days->IlTeResteCombienDeViee = 3;
    });
    EXPECT_FALSE(body->activeSelf()) << "the player's object is off during the intro";
    EXPECT_TRUE(shown("Cameras/IntroCamera"));
    // These three stand in the intro's entries 1 to 3, which its Start hides.
    for (const char* off : {"UI/Crouch", "UI/Drop", "UI/Prompt"})
        EXPECT_FALSE(shown(off)) << off;
    EXPECT_TRUE(shown("UI/IntroTitle")) << "entry 0 is not touched";
    EXPECT_FALSE(object("UI/Use").get<Image>()->enabled());
    w.advanceSeconds(9.0);
    EXPECT_TRUE(object("UI/Use").get<Image>()->enabled());
    EXPECT_TRUE(shown("UI/BlackCard"));
    EXPECT_EQ(object("UI/BlackCard/Label").get<Text>()->text, "3 am") << "a start count of 3";
    EXPECT_TRUE(shown("UI/Crouch"));
    EXPECT_TRUE(object("GameScripts").get<AudioSource>()->isPlaying()) << "the boom";
    w.advanceSeconds(3.0);
    EXPECT_FALSE(shown("UI/BlackCard"));
    EXPECT_FALSE(shown("Cameras/IntroCamera"));
    EXPECT_TRUE(body->activeSelf());
    // The handover came at 9 + 3 = 12 s and ordered the removal with a delay of 1 s, so it is due
    // at 13 s; the check at 13.1 s leaves a small margin.
    w.advanceSeconds(1.1);
    EXPECT_EQ(w.findPath("Intro"), nullptr) << "the intro's object goes 1 s later";
}

// Four has no hour to announce, but the rest of that moment of the opening, the use image and the
// crouch button, must come all the same.
TEST_F(Days, ACountOfFourOpensWithoutACard) {
    until(0, 9.1);
    EXPECT_TRUE(useImage());
    EXPECT_FALSE(shown("UI/BlackCard"));
    EXPECT_TRUE(shown("UI/Crouch"));
}

TEST_F(Days, ACatchInTheOpenRunsItsWakeUpToTheSecond) {
    // The opening ends at 12 s; starting later keeps its steps from changing what the wake-up's
    // timeline checks.
    until(0, 13); // after the opening
    const double t0 = w.time();
    // The test calls the catch directly, so it hides her itself. Without this the check at 17.55 s
    // would pass even if nothing drew her again.
    game::setDrawing(game::renderersBelow(*witch), false); // as her catch leaves her
    days->AttakEstFaite();
    Transform* holder = player->CameraHolder.get();
    // The checks sit 0.05 s after each moment so that the frame that acts on it has run. The step
    // at 0 runs no frame at all: it sees what AttakEstFaite does within the call.
    timeline(t0, {
                     {0,
                      [&] {
                          EXPECT_FALSE(shown("Canvas/Joystick"));
                          // She is parked far outside the house until she is put back at 15.5 s.
                          EXPECT_LT(witch->transform().position().x, -1100);
                          EXPECT_FALSE(player->CanWalk);
                          EXPECT_FALSE(player->CanLook);
                          EXPECT_TRUE(days->ok);
                          EXPECT_FALSE(useImage());
                      }},
                     {2.05,
                      [&] {
                          EXPECT_TRUE(shown("UI/BlackCard"));
                          // The label is blank during the blackout, so no earlier hour can be read
                          // on it; the new one is written at 15 s.
                          EXPECT_EQ(card(), "");
                      }},
                     {3.05,
                      [&] {
                          EXPECT_FALSE(body->activeSelf());
                          EXPECT_FALSE(shown("UI/JumpScare"));
                          EXPECT_TRUE(shown("Cameras/cameraPourRien"));
                          EXPECT_NEAR(body->transform().position().z, 20, 1e-3) << "at the wake-up point";
                          EXPECT_EQ(days->IlTeResteCombienDeViee, 3);
                      }},
                     {6.05,
                      [&] {
                          EXPECT_FALSE(shown("UI/BlackCard"));
                          EXPECT_TRUE(shown("Cameras/CameraAnimatinDeSeReve"));
                      }},
                     {15.05,
                      [&] {
                          EXPECT_TRUE(body->activeSelf());
                          EXPECT_FALSE(shown("Cameras/CameraAnimatinDeSeReve"));
                          EXPECT_FALSE(shown("Cameras/cameraPourRien"));
                          EXPECT_TRUE(player->CanLook);
                          EXPECT_FALSE(player->CanWalk);
                          EXPECT_FALSE(days->ok);
                          EXPECT_TRUE(shown("UI/BlackCard"));
                          EXPECT_EQ(card(), "3 am");
                          EXPECT_TRUE(useImage());
                          EXPECT_TRUE(shown("UI/Crouch"));
                      }},
                     {15.55,
                      [&] {
                          EXPECT_NEAR(glm::distance(witch->transform().position(), kWitchStart), 0, 0.1);
                          EXPECT_TRUE(player->CanWalk);
                          EXPECT_TRUE(shown("Canvas/Joystick"));
                          EXPECT_FALSE(witch->findPath("Body")->get<MeshRenderer>()->enabled())
                              << "drawn again only at 17.5 s";
                      }},
                     {17.55,
                      [&] {
                          EXPECT_TRUE(shown("UI/Days")) << "text1";
                          EXPECT_TRUE(witch->findPath("Body")->get<MeshRenderer>()->enabled());
                          EXPECT_FALSE(days->wakeUpRunning());
                          // A yaw left over from the turn toward her would keep his view at an
                          // angle to his body.
                          EXPECT_NEAR(holder->localEulerAngles().y, 0, 1e-3);
                      }},
                     {18.05, [&] { EXPECT_FALSE(shown("UI/BlackCard")); }},
                 });
}

// The wake-up camera's motion ends where he stands up; his own camera takes over facing the same way
// (level), and keeps facing it, rather than the way he faced when caught.
TEST_F(Days, HeGetsUpFacingWhereTheWakeUpEnded) {
    until(0, 13);
    // Look holds yaw in x and pitch in y. Both start away from the expected 135 and 0, so a
    // heading merely kept from before the catch fails the test.
    player->Look = Vec2(20, 10);
    w.advanceFrames(2);
    // The pitch of 6 must be dropped when he gets up; only the yaw of 135 is carried over.
    object("Cameras/CameraAnimatinDeSeReve").transform().setRotation(math::euler(6, 135, 0));
    const double t0 = w.time();
    days->AttakEstFaite();
    until(t0, 15.05);
    const Vec3 view = player->CameraHolder->transformDirection(math::kForward);
    // Yaw may be stored whole turns away, such as -225 or 495, which both wrap to 135.
    EXPECT_NEAR(math::wrap360(player->Look.x), 135, 0.01);
    EXPECT_NEAR(player->Look.y, 0, 1e-4);
    EXPECT_NEAR(math::wrap360(body->transform().eulerAngles().y), 135, 0.01);
    EXPECT_NEAR(view.y, 0, 1e-3) << "level";
    // Yaw is measured from +z toward +x: at 135 degrees x is about 0.707 and z about -0.707, and
    // atan2(x, z) gives 135 again.
    EXPECT_NEAR(glm::degrees(std::atan2(view.x, view.z)), 135, 0.05);
    until(t0, 17.5); // walking again, the camera holder reset once more
    EXPECT_NEAR(math::wrap360(body->transform().eulerAngles().y), 135, 0.01) << "no jump back";
}

TEST_F(Days, CardsCountDownToEndImage) {
    until(0, 13);
    struct Case {
        int left;
        const char* card;
    };
    for (const Case& c : {Case{3, "3 am"}, Case{2, "2 am"}, Case{1, "1 am"}, Case{0, ""}}) {
        const double t0 = w.time();
        days->MortSousLesLit();
        // Hidden anew in each round, so that seeing it at 15.05 s proves this round's card brought
        // it back.
        object("UI/Crouch").setActive(false);
        until(t0, 15.05);
        EXPECT_EQ(days->IlTeResteCombienDeViee, c.left);
        EXPECT_EQ(shown("UI/BlackCard"), c.left > 0) << c.left;
        if (c.left > 0) {
            EXPECT_EQ(card(), c.card);
        }
        EXPECT_EQ(shown("UI/Crouch"), c.left > 0) << "the crouch button comes back with each card";
        EXPECT_EQ(shown("UI/TheEnd"), c.left == 0);
        // A round must be over before the next begins: the wake-up runs until 17.5 s and would
        // ignore a further catch, and the card goes at 18 s.
        until(t0, 18.1);
    }
    // Only the count is changed, with no call to the routine, which must take the end image away
    // by itself.
    days->IlTeResteCombienDeViee = 1; // a day given back by an advert
    w.advanceFrames(2);
    EXPECT_FALSE(shown("UI/TheEnd"));
    days->IlTeResteCombienDeViee = 7;
    w.advanceFrames(2);
    EXPECT_EQ(days->IlTeResteCombienDeViee, 4) << "kept within 0..4";
}

// Unlike a catch in the open, this one neither freezes him, turns his camera nor moves her at
// once; from the wake-up on both end alike, with her at her start.
TEST_F(Days, UnderBedWitchReturnsToStart) {
    until(0, 13);
    const Vec3 before = witch->transform().position();
    const double t0 = w.time();
    days->MortSousLesLit();
    until(t0, 1);
    EXPECT_FALSE(days->ok);
    EXPECT_TRUE(player->CanWalk);
    EXPECT_EQ(witch->transform().position(), before);
    until(t0, 15.55);
    EXPECT_NEAR(glm::distance(witch->transform().position(), kWitchStart), 0, 0.1);
}

TEST_F(Days, WithoutARestartPointSheStartsWhereSheStood) {
    const Vec3 atLoad{0, 0, 0}; // the corridor's witch
    w.removeNow(object("WitchStart"));
    until(0, 13);
    // Two rounds, because the fallback is used in both while the log may mention it only once.
    for (int i = 0; i < 2; ++i) {
        const double t0 = w.time();
        days->MortSousLesLit();
        // Moved after the call, so that the place she had at load can be told apart from where she
        // stands during the wake-up.
        witch->transform().setPosition(Vec3(0, 0, 2)); // she walked on meanwhile
        until(t0, 18.1);
        EXPECT_NEAR(glm::distance(witch->transform().position(), atLoad), 0, 0.1);
    }
    const auto& lines = w.log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "LesDaysPourPlayer on GameScripts: PointDepartEnnemy is not set; the witch starts "
                         "again where she stood at load"),
              1);
}

TEST_F(Days, WhileACatchIsShownTheCameraTurnsTowardHer) {
    until(0, 13);
    days->AttakEstFaite();
    // Late enough for the turn to be finished, and still before the screen goes black at 2 s.
    w.advanceSeconds(1.5);
    // Along the reverse of her measure, from his eye point toward her head, wherever she has been put.
    const Vec3 toHer = glm::normalize(object("Witch/Head").transform().position() - eye());
    // A dot product of 0.999 between unit vectors allows about 2.6 degrees of error.
    EXPECT_GT(glm::dot(player->CameraHolder->forward(), toHer), 0.999f);
    EXPECT_FALSE(player->CanLook) << "he cannot turn away";
}

TEST_F(Days, ASecondCatchDuringAWakeUpIsIgnoredAsAWhole) {
    until(0, 13);
    const double t0 = w.time();
    days->AttakEstFaite();
    until(t0, 16); // she is back at her start, he walks and looks again; the wake-up still runs
    // Had the wake-up ended, the next call would be a proper new catch and the checks below would
    // mean nothing.
    ASSERT_TRUE(days->wakeUpRunning());
    days->AttakEstFaite();
    EXPECT_TRUE(player->CanLook);
    EXPECT_TRUE(player->CanWalk);
    EXPECT_FALSE(days->ok);
    EXPECT_TRUE(shown("Canvas/Joystick"));
    EXPECT_NEAR(glm::distance(witch->transform().position(), kWitchStart), 0, 0.1) << "not parked again";
    // A second wake-up begun at 16 s would take its day at 19 s and end at 33.5 s, so by 40 s any
    // trace of it would show in the count.
    until(t0, 40);
    EXPECT_EQ(days->IlTeResteCombienDeViee, 3) << "one day taken";
    EXPECT_TRUE(player->CanLook);
}

TEST_F(Days, EndImageControlsAndHome) {
    flags->TuAsAcheterEys = true;
    flags->TuAsAcheterMusluman = true;
    flags->HardMode = true;
    days->pubbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb();
    EXPECT_TRUE(object("GameScripts").get<AudioSource>()->isPlaying());
    EXPECT_TRUE(shown("UI/Crouch"));
    days->GoHomeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee();
    EXPECT_FALSE(flags->TuAsAcheterEys);
    EXPECT_FALSE(flags->TuAsAcheterMusluman);
    // Going home clears the two purchase flags but must leave the chosen mode alone.
    EXPECT_TRUE(flags->HardMode);
    EXPECT_TRUE(shown("UI/BlackCard"));
    // No frame has run since the call, so the menu is only requested here and the house is still
    // loaded for the checks above.
    EXPECT_EQ(w.pendingScene(), "Menu");
}

TEST_F(Days, TheCounterShowsTheDaysLeft) {
    // The label is written in the counter's Update, so a frame has to pass before each reading.
    w.advanceFrames(1);
    EXPECT_EQ(object("Counter").get<Text>()->text, "4");
    days->IlTeResteCombienDeViee = 2;
    w.advanceFrames(1);
    EXPECT_EQ(object("Counter").get<Text>()->text, "2");
}

} // namespace
} // namespace corridor
