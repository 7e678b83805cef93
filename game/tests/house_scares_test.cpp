// The jump-scares of the house: each shown as its catch shows it is her own head and hands before a camera
// of its own that takes the picture at once, lunging at it in about half a second and moving for all the
// time it stays on screen, lit red, with nothing of the house in its picture; shown again, it lunges anew.
// And each is heard: a loud scream starts in the very frame it shows, whatever shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/platform/user_settings.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/menus/BrightnessAndVolume.h"
#include "game/witch/Enemy.h"

namespace hex {
namespace {

struct Pose {
    Vec3 at;
    Quat turn;
};

Pose poseOf(const SceneObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

float degreesBetween(const Quat& a, const Quat& b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST(HouseScares, EachLungesAtItsOwnCameraAndShakes) {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(w.loadSceneNow("Game").empty());
    w.setFixedFrameTime(0.02);
    w.advanceSeconds(13); // past the intro: the player's camera draws the house
    for (const char* path :
         {"Interface/JumpScare", "Interface/JumpScareWardrobe", "Interface/JumpScarePrisonBed",
          "Interface/JumpScareDoubleBed", "Interface/JumpScareBloodBed", "Interface/JumpScareBox"}) {
        SCOPED_TRACE(path);
        SceneObject* scare = w.findPath(path);
        ASSERT_NE(scare, nullptr);
        const SceneObject* lens = scare->findPath("Set/Lens");
        const SceneObject* face = scare->findPath("Set/Face");
        const SceneObject* jaw = scare->findPath("Set/Face/Jaw");
        const SceneObject* red = scare->findPath("Set/RedLight");
        ASSERT_TRUE(lens && face && jaw && red);
        const Quat jawShut = jaw->transform().localRotation();
        for (int showing = 0; showing < 2; ++showing) {
            scare->setActive(true);
            w.advanceFrames(1);
            EXPECT_EQ(Camera::main(w), lens->get<Camera>()) << "its camera takes the picture";
            const float far = lens->get<Camera>()->farClipPlane;
            auto distance = [&] {
                return glm::distance(face->transform().position(), lens->transform().position());
            };
            EXPECT_GT(distance(), 1.0f) << "she comes from the dark (showing " << showing << ")";
            // In its picture: her, and nothing of the house within the camera's reach.
            for (const MeshRenderer* m : w.findAll<MeshRenderer>()) {
                const SceneObject& o = m->object();
                bool hers = false;
                for (const SceneObject* p = &o; p && !hers; p = p->parent())
                    hers = p == scare;
                if (hers || !o.activeInHierarchy()) continue;
                EXPECT_GT(glm::distance(o.transform().position(), lens->transform().position()), far + 10)
                    << o.path();
            }
            Pose last = poseOf(*face);
            float nearest = 1e9f;
            double t = 0.02;
            int still = 0;
            while (t < 2.0) {
                w.advanceFrames(5);
                t += 0.1;
                const Pose now = poseOf(*face);
                // Moving all the time: the lunge, then the shake.
                if (glm::distance(now.at, last.at) < 0.002f && degreesBetween(now.turn, last.turn) < 0.5f)
                    ++still;
                last = now;
                nearest = std::min(nearest, distance());
                if (std::fabs(t - 0.52) < 0.01) {
                    EXPECT_LT(distance(), 0.5f) << "her lunge is done in about half a second";
                    EXPECT_GT(degreesBetween(jaw->transform().localRotation(), jawShut), 20)
                        << "her mouth torn open";
                }
                // Lit red: the light reaches her face.
                const Light* light = red->get<Light>();
                EXPECT_LT(glm::distance(red->transform().position(), face->transform().position()),
                          light->range);
            }
            EXPECT_EQ(still, 0) << "tenths of a second in which she did not move";
            EXPECT_GT(nearest, lens->get<Camera>()->nearClipPlane + 0.15f)
                << "her face is not cut by the lens";
            scare->setActive(false);
            w.advanceFrames(1);
        }
    }
}

TEST(HouseScares, EachScreamsAsItShows) {
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(world.loadSceneNow("Game").empty());
    world.advanceFrames(2);
    Enemy* witch = world.findFirst<Enemy>();
    ASSERT_TRUE(witch);
    Audio& audio = world.system<Audio>();
    for (const char* field : {"JumpScarePricipal", "JumpScar", "JumpScaryLitPrison", "JumpScarSousDeuxLit",
                              "JumpScaryLitBlood", "JumpScaryBox"}) {
        SCOPED_TRACE(field);
        const Value ref = witch->classInfo()->field(field)->get(*witch);
        ASSERT_TRUE(ref.isString());
        SceneObject* scare = world.findPath(ref.asString().substr(1));
        ASSERT_TRUE(scare);
        ASSERT_FALSE(scare->activeInHierarchy());
        scare->setActive(true);
        const AudioSource* source = scare->get<AudioSource>();
        ASSERT_TRUE(source && source->isPlaying()) << "heard from the moment it shows";
        const auto voices = source->voices();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_EQ(voices[0]->startedAt, audio.now());
        int peak = 0;
        for (const auto s : voices[0]->clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GE(peak / 32768.0 * source->volume, 0.5) << "its peak at -6 dBFS or louder";
        EXPECT_LE(voices[0]->clip->duration(), 3.0) << "a sting, not a song";
        world.advanceFrames(1);
        scare->setActive(false);
    }
}

// Her picture covers the screen and the interface is left out under it, but not the captions: a player who
// reads the sounds reads her scream while she shows, and nothing else of the interface is drawn over her.
TEST(HouseScares, TheScreamsCaptionShowsOverHer) {
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(world.loadSceneNow("Game").empty());
    world.system<UserSettings>().setNumber(BrightnessAndVolume::kCaptionsKey, 1);
    world.advanceFrames(2);
    SceneObject* scare = world.findPath("Interface/JumpScare");
    ASSERT_TRUE(scare);
    scare->setActive(true);
    world.advanceFrames(3);
    const Camera* lens = Camera::main(world);
    ASSERT_TRUE(lens && lens->object().get<OverInterface>() && lens->coversWholeScreen());
    int overHer = 0, screams = 0;
    for (const DrawCommand& c : world.system<Ui>().drawList().commands) {
        overHer += c.overCameras;
        if (c.text == "[she screams]") {
            ++screams;
            EXPECT_TRUE(c.overCameras) << "the caption is drawn over her picture";
        }
    }
    EXPECT_GE(screams, 1);
    EXPECT_EQ(overHer, screams) << "the caption (and its shadow), nothing else of the interface";
}

} // namespace
} // namespace hex
