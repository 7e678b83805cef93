// The witch in a corridor: her patrol, her sight (the latch, the range by crouching, what ends her frame
// early, the safe tunnel), the chase, close pursuit and catch with their strict thresholds, the difficulty
// modes, and the special item's burn.
#include "game/tests/corridor.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "game/days/suprume.h"
#include "game/interaction/Taking.h"
#include "game/tests/allocations.h"
#include "game/witch/musuluan.h"

namespace corridor {
namespace {

struct Witch : Corridor {
    // She stays where she is (her agent keeps its path but does not move), facing north along +Z.
    void holdStill() { agent->isStopped = true; }
    // One frame with her agent's speed marked, to see whether the chase set it.
    bool chasedThisFrame() {
        agent->speed = 0.5f;
        w.advanceFrames(1);
        return agent->speed != 0.5f;
    }
    SceneObject& wall(const std::string& tag) {
        SceneObject& o = object("Wall");
        o.tag = tag;
        o.setActive(true);
        return o;
    }
};

TEST_F(Witch, WalksHerRouteFromPointOneAndStandsAtEachPoint) {
    load([&] { set(*enemy, "waitTime", Value(1.0)); });
    EXPECT_EQ(number(*enemy, "currentPatrolIndex"), 1) << "the index is advanced before use";
    EXPECT_NEAR(agent->destination().z, 4, 1e-3);
    putPlayer(0, 34); // in the safe tunnel: she never sees him
    // Frames of 0.3 s: the stand begins in the frame of arrival, which counts 0.3 already; 1 s is
    // reached at the fourth frame (1.2), not the third (0.9).
    w.setFixedFrameTime(0.3);
    for (int i = 0; i < 100 && !flag(*enemy, "isWaiting"); ++i)
        w.advanceFrames(1);
    ASSERT_TRUE(flag(*enemy, "isWaiting"));
    EXPECT_EQ(agent->speed, 0);
    EXPECT_NEAR(number(*enemy, "waitTimer"), 0.3, 1e-6);
    w.advanceFrames(1);
    EXPECT_TRUE(anim->GetBool("Wait"));
    int frames = 1;
    for (; frames < 100 && flag(*enemy, "isWaiting"); ++frames)
        w.advanceFrames(1);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(agent->speed, 1) << "walks on at patrol pace";
    EXPECT_NEAR(agent->destination().z, 8, 1e-3);
    // After the last point the route starts again at point 0.
    w.advanceSeconds(6);
    EXPECT_EQ(number(*enemy, "currentPatrolIndex"), 0);
}

TEST_F(Witch, SeesFromBehindLatchEveryFive) {
    load();
    holdStill();
    putPlayer(0, -4); // behind her, 4 away
    EXPECT_TRUE(enemy->IsDetected);
    EXPECT_TRUE(enemy->DetectedRapide);
    EXPECT_GE(enemy->angleDevantEnnemi, 90);
    EXPECT_FALSE(chasedThisFrame());
    // The timer started with the sighting drops the latch after 5 s; the next frame sets it again.
    int drops = 0;
    for (int i = 0; i < 230; ++i) { // 11.5 s
        w.advanceFrames(1);
        if (!enemy->IsDetected) {
            ++drops;
            w.advanceFrames(1);
            EXPECT_TRUE(enemy->IsDetected);
        }
    }
    EXPECT_EQ(drops, 2);
}

TEST_F(Witch, ChaseRangeEightOrFiveCrouched) {
    load();
    holdStill();
    putPlayer(0, 6);
    EXPECT_TRUE(enemy->IsDetected);
    EXPECT_TRUE(chasedThisFrame()) << "6 is within 8";
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(anim->speed, 1);
    player->Shift(); // crouch: his eye point goes down with the camera holder
    EXPECT_TRUE(chasedThisFrame()) << "this frame still measures against 8";
    EXPECT_EQ(enemy->RangeDetected, 5);
    EXPECT_TRUE(enemy->DetectedRapide) << "seen at his crouched height";
    EXPECT_FALSE(chasedThisFrame()) << "beyond 5";
    player->Shift();
    w.advanceFrames(1);
    EXPECT_TRUE(chasedThisFrame());
}

TEST_F(Witch, CatchPursuitAndChaseAreStrict) {
    load();
    holdStill();
    // A stand-in for the player: an eye point at her own height straight ahead, inside a small body
    // tagged "Player", at distances that are exact in floating point.
    body->setActive(false);
    SceneObject& target = w.createObject("TestEye");
    target.tag = "Player";
    auto& box = target.add<BoxCollider>();
    box.size = {0.4f, 0.4f, 0.4f};
    box.refresh();
    set(*enemy, "eyePlayer", Value("@TestEye"));
    const Vec3 at(0, witch->transform().position().y, 0);
    witch->transform().setPosition(at);
    auto measureAt = [&](float d) {
        target.transform().setPosition(at + Vec3(0, 0, d));
        enemy->DetectedRapide = false;
        w.advanceFrames(1); // the sight flags of this frame decide the next one
        EXPECT_EQ(distance(), d);
    };
    struct Case {
        float d;
        bool caught, pursued, chased;
    };
    for (const Case& c :
         {Case{8, false, false, false}, Case{7.99f, false, false, true}, Case{3, false, false, true},
          Case{2.99f, false, true, true}, Case{1.8f, false, true, true}}) {
        measureAt(c.d);
        agent->setDestination(at + Vec3(0, 0, -1));
        const bool chased = chasedThisFrame();
        EXPECT_EQ(chased, c.chased) << c.d;
        EXPECT_EQ(glm::distance(agent->destination(), target.transform().position()) < 0.01f,
                  c.pursued || c.chased)
            << c.d;
        EXPECT_EQ(shown("UI/JumpScare"), c.caught) << c.d;
    }
    measureAt(1.79f);
    w.advanceFrames(1);
    EXPECT_TRUE(shown("UI/JumpScare")) << "caught within 1.8";
    EXPECT_TRUE(days->ok);
    EXPECT_LT(witch->transform().position().x, -1000) << "parked far away";
    EXPECT_FALSE(witch->findPath("Body")->get<MeshRenderer>()->enabled()) << "and not drawn";
    for (const char* entry : {"Canvas/Joystick", "UI/Drop", "UI/Use", "UI/Crouch", "UI/Special", "UI/Days"})
        EXPECT_FALSE(shown(entry)) << entry;
}

TEST_F(Witch, AnotherColliderEndsTheSightOrClearsItByItsTag) {
    load();
    holdStill();
    putPlayer(0, 9);
    EXPECT_TRUE(enemy->DetectedRapide);
    struct Case {
        const char* tag;
        bool kept;
    };
    for (const Case& c : {Case{"Zliz", true}, Case{"BoxHoldPassment", true}, Case{"Untagged", false}}) {
        enemy->IsDetected = true;
        enemy->DetectedRapide = true;
        enemy->RangeDetected = 8;
        object("Tunnel").get<NafakEntreSalonEt>()->PlayerDansGrote = true;
        player->isCrouching = true;
        wall(c.tag);
        w.advanceFrames(1);
        EXPECT_EQ(enemy->DetectedRapide, c.kept) << c.tag;
        EXPECT_EQ(enemy->IsDetected, c.kept) << c.tag << ": the tunnel clears it only when the frame runs on";
        EXPECT_EQ(enemy->RangeDetected, c.kept ? 8 : 5) << c.tag;
        player->isCrouching = false;
        object("Tunnel").get<NafakEntreSalonEt>()->PlayerDansGrote = false;
    }
}

TEST_F(Witch, InTheTunnelSheNeverSeesHimAndHeCannotStandUp) {
    load();
    holdStill();
    putPlayer(0, 34);
    w.advanceFrames(2);
    EXPECT_TRUE(object("Tunnel").get<NafakEntreSalonEt>()->PlayerDansGrote);
    EXPECT_FALSE(shown("UI/Crouch"));
    for (int i = 0; i < 20; ++i) {
        w.advanceFrames(1);
        EXPECT_FALSE(enemy->IsDetected);
        EXPECT_FALSE(enemy->DetectedRapide);
    }
    putPlayer(0, 26);
    w.advanceFrames(2);
    EXPECT_TRUE(shown("UI/Crouch"));
    EXPECT_TRUE(enemy->IsDetected) << "out of the tunnel she sees him again";
}

TEST_F(Witch, BabyModeNeverChases) {
    load([&] { flags->BabyMode = true; });
    holdStill();
    putPlayer(0, 1.2f);
    EXPECT_TRUE(enemy->DetectedRapide);
    object("Witch/Head").transform().setEulerAngles({0, 60, 0});
    EXPECT_FALSE(chasedThisFrame());
    w.advanceSeconds(2);
    EXPECT_FALSE(shown("UI/JumpScare"));
    EXPECT_FALSE(days->ok);
    EXPECT_NEAR(math::angle(object("Witch/Head").transform().rotation(), witch->transform().rotation()), 0,
                0.5);
}

TEST_F(Witch, HardModeIsDarkFromTheStartAndFaster) {
    load([&] { flags->HardMode = true; });
    RenderSettings& fog = RenderSettings::of(w);
    Camera* cam = object("Player/CameraHolder/Camera").get<Camera>();
    EXPECT_TRUE(fog.fogEnabled);
    EXPECT_EQ(fog.fogStart, 5);
    EXPECT_EQ(fog.fogEnd, 7);
    EXPECT_EQ(cam->farClipPlane, 7);
    holdStill();
    putPlayer(0, 5);
    EXPECT_TRUE(chasedThisFrame());
    EXPECT_EQ(agent->speed, 3);
    EXPECT_FLOAT_EQ(anim->speed, 2.3f);
    EXPECT_TRUE(fog.fogEnabled) << "the chase leaves the dark fog on";
}

TEST_F(Witch, TheFirstChaseOfNormalModeClearsTheViewOnce) {
    load([&] { flags->NormalMode = true; });
    RenderSettings& fog = RenderSettings::of(w);
    fog.fogEnabled = true;
    Camera* cam = object("Player/CameraHolder/Camera").get<Camera>();
    holdStill();
    putPlayer(0, 5);
    EXPECT_TRUE(chasedThisFrame());
    EXPECT_FALSE(fog.fogEnabled);
    EXPECT_EQ(cam->farClipPlane, 18);
    fog.fogEnabled = true;
    cam->farClipPlane = 16;
    EXPECT_TRUE(chasedThisFrame());
    EXPECT_TRUE(fog.fogEnabled) << "only once";
    EXPECT_EQ(cam->farClipPlane, 16);
}

TEST_F(Witch, HerHeadTurnsTowardHimOnlyAboutTheVertical) {
    load();
    holdStill();
    putPlayer(-2, 5);
    w.advanceSeconds(2);
    const Vec3 e = object("Witch/Head").transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 0.01) << "the pitch stays at rest with the default clamp";
    const Vec3 toEye = eye() - object("Witch/Head").transform().position();
    EXPECT_NEAR(e.y, math::wrap360(std::atan2(toEye.x, toEye.z) * math::kRad2Deg), 1);
}

TEST_F(Witch, SpecialItemBurnsAndBanishes) {
    load();
    holdStill();
    putPlayer(0, 2.5f);
    MeshRenderer* inHand = object("Player/Special item in hand").get<MeshRenderer>();
    enemy->UseMusumain();
    EXPECT_TRUE(enemy->SorciereEstMort);
    EXPECT_TRUE(shown("Witch/Fire"));
    EXPECT_TRUE(shown("Witch/Sparks"));
    EXPECT_TRUE(anim->GetBool("DieEnemy"));
    EXPECT_EQ(inHand->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(number(*enemy, "useCount"), 1);
    bool logged = false;
    for (const auto& l : w.log().lines())
        logged |= l == "Enemy Died";
    EXPECT_TRUE(logged);
    // Dead, she neither chases nor catches, though he stands in reach.
    agent->isStopped = false;
    putPlayer(0, 1.2f);
    EXPECT_FALSE(chasedThisFrame());
    w.advanceSeconds(4.7);
    EXPECT_FALSE(shown("UI/JumpScare"));
    EXPECT_TRUE(witch->findPath("Body")->get<MeshRenderer>()->enabled());
    w.advanceSeconds(0.4);
    EXPECT_FALSE(shown("Witch/Sparks"));
    EXPECT_FALSE(witch->findPath("Body")->get<MeshRenderer>()->enabled());
    EXPECT_LT(witch->transform().position().y, -999);
    enemy->UseMusumain(); // spent without effect while she is dead
    EXPECT_EQ(number(*enemy, "useCount"), 2);
    w.advanceSeconds(30);
    EXPECT_FALSE(shown("Witch/Fire"));
    EXPECT_TRUE(witch->findPath("Body")->get<MeshRenderer>()->enabled());
    EXPECT_FALSE(anim->GetBool("DieEnemy"));
    EXPECT_TRUE(enemy->SorciereEstMort);
    w.advanceSeconds(1);
    EXPECT_FALSE(enemy->SorciereEstMort);
    EXPECT_EQ(inHand->color, (Color{1, 1, 1, 1}));
    EXPECT_LT(witch->transform().position().y, -999) << "alive again, but far away until a wake-up";
    enemy->UseMusumain();
    enemy->UseMusumain();
    EXPECT_EQ(number(*enemy, "useCount"), 3) << "a fourth press does nothing";
}

TEST_F(Witch, TheSpecialItemsButtonShowsWhileSheCanBeBurnt) {
    load();
    holdStill();
    Taking* taking = w.findFirst<Taking>();
    struct Case {
        const char* what;
        bool carried;
        float away;
        bool wall;
        int uses;
        bool shown;
    };
    for (const Case& c :
         {Case{"carried, near, seen", true, 4, false, 0, true}, Case{"beyond 6", true, 6.2f, false, 0, false},
          Case{"not carried", false, 4, false, 0, false}, Case{"out of sight", true, 4, true, 0, false},
          Case{"two uses spent", true, 4, false, 2, true},
          Case{"three uses spent", true, 4, false, 3, false}}) {
        taking->TakeMusilimun = c.carried;
        set(*enemy, "useCount", Value(c.uses));
        object("Wall").setActive(c.wall);
        object("Wall").transform().setPosition({0, 1, 2});
        const float h = eye().y - body->transform().position().y;
        putPlayer(0, std::sqrt(c.away * c.away - h * h));
        w.advanceFrames(2);
        EXPECT_EQ(shown("UI/Special"), c.shown) << c.what << " (at " << distance() << ")";
    }
    taking->TakeMusilimun = true;
    set(*enemy, "useCount", Value(0));
    enemy->UseMusumain();
    w.advanceFrames(2);
    EXPECT_FALSE(shown("UI/Special")) << "not while she burns";
}

TEST_F(Witch, StepsAtRestAllocateNothing) {
    load();
    putPlayer(0, 14); // beyond her range, in her sight: she sees him and walks on
    auto* days = w.findFirst<LesDaysPourPlayer>();
    auto* counter = object("Counter").get<suprume>();
    auto* glow = w.findFirst<musuluan>();
    w.advanceFrames(2);
    auto steps = [&] {
        for (int i = 0; i < 30; ++i) {
            enemy->Update();
            enemy->FixedUpdate();
            anim->LateUpdate();
            days->FixedUpdate();
            counter->Update();
            glow->Update();
        }
    };
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u) << "walking her route";
    set(*enemy, "waitTime", Value(1000.0));
    w.advanceSeconds(6);
    ASSERT_TRUE(flag(*enemy, "isWaiting"));
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u) << "standing at a point";
}

TEST_F(Witch, HerSightPassesThroughHerOwnBody) {
    load();
    holdStill();
    // Her body raised a little off her feet: a ray from her feet to his eye now starts outside it and
    // goes up through it.
    auto* body_ = witch->get<CapsuleCollider>();
    body_->center = {0, 1.0f, 0};
    body_->refresh();
    putPlayer(0, 1.5f);
    w.advanceFrames(1);
    ASSERT_TRUE(enemy->IsDetected);
    EXPECT_TRUE(enemy->DetectedRapide);
}

} // namespace
} // namespace corridor
