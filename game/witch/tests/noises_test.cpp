// Noises in the witch's corridor: she runs to the latest one, counts as there within one unit of it
// (inclusive) or at the end of a path that cannot reach it, still runs to them in baby mode and hears
// nothing while dead; the falling picture is heard only when its first sound has ended and goes 20 s
// after; of the things that land, only the picture and the blinking light call her.
#include "game/tests/corridor.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ambience/BlinkingLight.h"
#include "game/common/ZoneRelay.h"
#include "game/witch/Noises.h"
#include "game/witch/musuluan.h"

namespace corridor {
namespace {

std::shared_ptr<AudioClip> clip(const std::string& name, double seconds) {
    return AudioClip::fromSamples(name, 1000, std::vector<std::int16_t>(std::size_t(seconds * 1000), 100));
}

struct Noises : Corridor {
    void SetUp() override {
        load([&] { set(*enemy, "waitTime", Value(1000.0)); });
        putPlayer(0, 34); // in the safe tunnel: she never sees him
    }
    bool following() { return flag(*enemy, "IlYaQuelqueChoseTombe"); }
    // Frames until she no longer follows a noise (at most `seconds`); the time it took.
    double untilArrived(double seconds) {
        const double t0 = w.time();
        while (following() && w.time() < t0 + seconds)
            w.advanceFrames(1);
        return w.time() - t0;
    }
    std::string lastLine() { return w.log().lines().empty() ? "" : w.log().lines().back(); }
    // A thing with a box, a rigid body and a source, carrying the behaviour of class `cls`, at `at`.
    SceneObject& faller(const std::string& cls, const Vec3& at) {
        SceneObject& o = w.createObject(cls + " thing");
        o.transform().setPosition(at);
        auto& box = o.add<BoxCollider>();
        box.size = {0.3f, 0.05f, 0.3f};
        box.refresh();
        o.add<Rigidbody>();
        o.add<AudioSource>();
        const ClassInfo* info = Registry::instance().find(cls);
        o.attach(info->create(), info);
        return o;
    }
    void concreteAt(const Vec3& at) {
        SceneObject& slab = w.createObject("Slab");
        slab.tag = "Concrete";
        slab.transform().setPosition(at);
        auto& box = slab.add<BoxCollider>();
        box.size = {2, 0.1f, 2};
        box.refresh();
    }
};

TEST_F(Noises, SheRunsToTheLatestNoiseAndStandsThere) {
    enemy->CheckPlaceSound({0, 0, 20});
    EXPECT_TRUE(following());
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(anim->speed, 1);
    w.advanceSeconds(1);
    enemy->CheckPlaceSound({0, 0, 12});
    EXPECT_NEAR(agent->destination().z, 12, 1e-4) << "the second replaces the first";
    untilArrived(20);
    ASSERT_FALSE(following());
    EXPECT_LE(glm::distance(witch->transform().position(), Vec3(0, 0, 12)), 1.0f);
    EXPECT_NO_THROW((void)std::stod(lastLine())) << "the distance, a bare number: " << lastLine();
    w.advanceSeconds(1);
    EXPECT_TRUE(flag(*enemy, "isWaiting")) << "she stands at the spot like at a patrol point";
    w.advanceSeconds(2);
    EXPECT_LT(witch->transform().position().z, 12.5f);
}

TEST_F(Noises, ArrivalWithinOneUnit) {
    agent->isStopped = true;
    const Vec3 at = witch->transform().position();
    for (float away : {1.01f, 1.0f}) {
        enemy->CheckPlaceSound(at + Vec3(0, 0, away));
        w.advanceFrames(1);
        EXPECT_EQ(following(), away > 1.0f) << away;
    }
    EXPECT_EQ(lastLine(), "1");
}

TEST_F(Noises, ANoiseSheCannotReachCountsOnceHerPathHasEnded) {
    // Off the corridor's floor, 7 units east of its edge: her path ends at the edge.
    enemy->CheckPlaceSound({10, 0, 10});
    const double took = untilArrived(30);
    EXPECT_FALSE(following()) << "after " << took << " s";
    EXPECT_GT(std::stod(lastLine()), 6.0) << "written with the distance still to go";
    w.advanceFrames(2);
    EXPECT_TRUE(flag(*enemy, "isWaiting")) << "her patrol goes on from there";
}

TEST_F(Noises, BabyModeStillRunsAndTheDeadWitchIsDeaf) {
    flags->BabyMode = true;
    enemy->CheckPlaceSound({0, 0, 12});
    EXPECT_TRUE(following());
    EXPECT_EQ(agent->speed, 2);
    untilArrived(20);
    EXPECT_FALSE(following());
    enemy->SorciereEstMort = true;
    const Vec3 before = agent->destination();
    enemy->CheckPlaceSound({0, 0, 2});
    EXPECT_FALSE(following());
    EXPECT_EQ(agent->destination(), before);
}

TEST_F(Noises, PictureHeardAfterSoundFor20s) {
    for (double sound : {3.0, 0.1}) {
        SCOPED_TRACE(sound);
        TearDown();
        SetUp();
        SceneObject& picture = faller("tableau1", {-2, 1.5f, 20});
        auto& t = *picture.get<tableau1>();
        t.EffectTobleTableau = clip("fall", sound);
        SceneObject& zone = w.createObject("Picture zone");
        zone.transform().setPosition({-2, 0.7f, 18});
        auto& box = zone.add<BoxCollider>();
        box.isTrigger = true;
        box.size = {1.5f, 1.4f, 1.5f};
        box.refresh();
        set(zone.add<ZoneRelay>(), "receiver", Value("@tableau1 thing"));
        w.advanceSeconds(1);
        EXPECT_NEAR(picture.transform().position().y, 1.5f, 1e-4) << "it hangs";
        putPlayer(-2, 18);
        EXPECT_TRUE(picture.get<AudioSource>()->isPlaying());
        w.advanceSeconds(1.5);
        EXPECT_LT(picture.transform().position().y, 0.2f) << "it fell";
        EXPECT_EQ(following(), sound < 1) << "a landing while its sound plays is not heard";
        w.advanceSeconds(18.3); // about 19.3 s after its landing
        EXPECT_NE(w.findByName("tableau1 thing"), nullptr);
        w.advanceSeconds(1.5);
        EXPECT_EQ(w.findByName("tableau1 thing") == nullptr, sound < 1);
    }
}

TEST_F(Noises, OnlyThePictureAndTheBlinkingLightCallHer) {
    struct Case {
        const char* cls;
        const char* clipField;
        bool onConcrete;
        bool calls;
    };
    for (const Case& c :
         {Case{"tableau1", "", false, true}, Case{"BlinkingLight", "collisionWoodSound", false, true},
          Case{"BlinkingLight", "collisionZlizSound", true, true}, Case{"dropwood", "DropSound", true, false},
          Case{"EffectDrop", "collisionSound", false, false},
          Case{"EffectDrop", "collisionSound", true, false},
          Case{"musuluan", "collisionSound", true, false}}) {
        SCOPED_TRACE(std::string(c.cls) + (c.onConcrete ? " on concrete" : " on wood"));
        TearDown();
        SetUp();
        if (c.onConcrete) concreteAt({-2, 0.05f, 20});
        SceneObject& o = faller(c.cls, {-2, 0.8f, 20});
        auto* b = dynamic_cast<Behaviour*>(o.components().back().get());
        if (auto* t = dynamic_cast<tableau1*>(b)) t->EffectTobleTableau = clip("knock", 0.1);
        if (auto* light = dynamic_cast<BlinkingLight*>(b)) {
            light->collisionWoodSound = clip("knock", 0.1);
            light->collisionZlizSound = clip("knock", 0.1);
            set(*light, "PngLight", Value("@" + o.name));
        }
        if (auto* d = dynamic_cast<dropwood*>(b)) d->DropSound = clip("knock", 0.1);
        if (auto* d = dynamic_cast<EffectDrop*>(b)) d->collisionSound = clip("knock", 0.1);
        if (auto* m = dynamic_cast<musuluan*>(b)) m->collisionSound = clip("knock", 0.1);
        w.advanceFrames(1);
        if (auto* rb = o.get<Rigidbody>()) rb->isKinematic = false; // the picture is let go
        bool knocked = false;
        for (int i = 0; i < 40; ++i) {
            w.advanceFrames(1);
            knocked = knocked || o.get<AudioSource>()->isPlaying();
        }
        EXPECT_TRUE(knocked);
        EXPECT_EQ(following(), c.calls);
    }
}

} // namespace
} // namespace corridor
