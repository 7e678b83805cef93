// The house's own sound round the behaviours: the room tone of the listener's floor, creaks and knocks at
// seeded random times that leave the game's own random draws alone, the whispers carried to her side and
// the music lowered under them, and her sounds muffled while a wall or a shut door stands in the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/ambience/HouseAmbience.h"
#include "game/ambience/WallMuffle.h"

namespace {

// Each test gets its own world with a fixed seed and 0.05 s frames, so a second is twenty frames
// and the fades land on the same values in each run. SetUp places the one listener, which the
// tests move with listenAt.
struct HouseSound : ::testing::Test {
    hex::World w{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .seed = 7, .echoLog = false}};
    hex::SceneObject* ears = nullptr;
    void SetUp() override {
        w.setFixedFrameTime(0.05);
        ears = &w.createObject("Ears");
        ears->add<hex::AudioListener>();
    }
    hex::AudioSource& source(const std::string& name, float volume = 1) {
        auto& s = w.createObject(name).add<hex::AudioSource>();
        s.volume = volume;
        return s;
    }
    // A clip that fails to load fails the test with the loader's message, but the test runs on
    // with a null pointer, since EXPECT_TRUE does not return.
    std::shared_ptr<hex::AudioClip> clip(const char* name) {
        std::string error;
        auto c = w.system<hex::Audio>().clip(name, error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    void listenAt(hex::Vec3 p) { ears->transform().setPosition(p); }
};

TEST_F(HouseSound, RoomToneFollowsTheFloor) {
    auto& amb = w.createObject("Ambience").add<HouseAmbience>();
    std::vector<hex::AudioSource*> tones;
    for (const char* n : {"Basement", "Ground", "Upper"}) {
        tones.push_back(&source(n, 0));
        amb.roomTones.emplace_back(tones.back());
    }
    // Levels run from the lowest floor up, in the order of roomTones, so floorNow indexes both.
    // Standing ears are 1.4 above a level: -0.076 + 1.4 = 1.324 on the ground floor. Crouched ears
    // at 0.424 are only 0.5 above it and must still count as that floor.
    amb.floorLevels = {-2.876f, -0.076f, 2.724f};
    amb.toneVolume = 0.1f;
    amb.toneFadeSeconds = 1;
    // Puts the first creak or knock far beyond the end of the test.
    amb.firstNoiseAfter = 1e6f;
    struct Case {
        hex::Vec3 ears;
        int floor;
        const char* why;
    };
    const Case cases[] = {
        {{0, 1.324f, 0}, 1, "standing on the ground floor"},
        {{0, 0.424f, 0}, 1, "crouched on the ground floor"},
        {{0, 4.124f, 0}, 2, "upstairs"},
        {{0, -1.476f, 0}, 0, "in the basement"},
        {{0, -8, 0}, 0, "below every floor: the lowest"},
    };
    for (const Case& c : cases) {
        listenAt(c.ears);
        // Longer than the 1 s fade, so the tone of the previous case has reached 0 and the new one
        // its full 0.1 before the volumes are compared.
        w.advanceSeconds(1.2);
        EXPECT_EQ(amb.floorNow, c.floor) << c.why;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(tones[i]->volume, i == c.floor ? 0.1f : 0.0f) << c.why << ", floor " << i;
    }
}

// A run of the ambience's creaks and knocks: what it played, where and when.
struct Noise {
    std::string clip;
    hex::Vec3 at;
    double time;
};

// Runs 120 s of a separate world so that two runs share no state and can differ only by their
// seed. gameDrawAfter, when given, receives what the world's own generator would draw next.
std::vector<Noise> noisesOf(std::uint64_t seed, std::uint64_t* gameDrawAfter = nullptr) {
    hex::World w{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .seed = seed, .echoLog = false}};
    w.setFixedFrameTime(0.05);
    w.createObject("Ears").add<hex::AudioListener>();
    auto& amb = w.createObject("Ambience").add<HouseAmbience>();
    auto& noises = w.createObject("Noises").add<hex::AudioSource>();
    amb.noises = hex::Ref<hex::AudioSource>(&noises);
    std::string error;
    for (const char* c : {"creak_1", "creak_2", "creak_3"})
        amb.creaks.push_back(w.system<hex::Audio>().clip(c, error));
    for (const char* c : {"knock_1", "knock_2"})
        amb.knocks.push_back(w.system<hex::Audio>().clip(c, error));
    amb.houseMin = {-5, -3, -4};
    amb.houseMax = {5, 5, 4};
    std::vector<Noise> heard;
    while (w.clock().time < 120) {
        w.advanceFrames(1);
        // A voice stays in the list for as long as it sounds, so the same noise is seen on many
        // frames. Only a start later than the last one recorded is new, which stores each noise
        // once, with the position the source had on that frame.
        for (const auto* v : noises.voices())
            if (heard.empty() || v->startedAt > heard.back().time)
                heard.push_back({v->clip->assetName(), noises.transform().position(), v->startedAt});
    }
    if (gameDrawAfter) *gameDrawAfter = w.random().peek();
    return heard;
}

TEST(HouseNoises, SeededApartAndInTheHouse) {
    std::uint64_t drawAfter = 0;
    const auto a = noisesOf(7, &drawAfter);
    const auto b = noisesOf(7);
    const auto c = noisesOf(8);
    // The bounds come to 12 and 31 noises: 120 / 10, and 120 / 4 plus one for a noise at either
    // end of the span. The fatal check also guards the front() calls below against an empty list.
    ASSERT_GE(a.size(), 120u / 10) << "one at least every 10 s";
    EXPECT_LE(a.size(), 120u / 4 + 1) << "none closer than 4 s";
    EXPECT_NEAR(a.front().time, 2.5, 0.06) << "the first soon after the start";
    // Fatal, because the loop reads b with the indices of a.
    ASSERT_EQ(a.size(), b.size());
    bool knocks = false, creaks = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].clip, b[i].clip) << "a seed plays the same noises";
        EXPECT_EQ(a[i].at, b[i].at);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(a[i].at[k], hex::Vec3(-5, -3, -4)[k]) << "inside the house";
            EXPECT_LE(a[i].at[k], hex::Vec3(5, 5, 4)[k]) << "inside the house";
        }
        knocks = knocks || a[i].clip.starts_with("knock_");
        creaks = creaks || a[i].clip.starts_with("creak_");
    }
    EXPECT_TRUE(knocks && creaks) << "both kinds are heard";
    // c.front() is reached only when the sizes are equal, so c is then known to hold at least 12
    // noises.
    EXPECT_TRUE(a.size() != c.size() || a.front().at != c.front().at) << "another seed, another house";
    // The game's own generator is left where it was: the key sets and the layouts do not change.
    EXPECT_EQ(drawAfter, hex::Random(7).peek());
}

TEST_F(HouseSound, WhispersFromHerSideOverTheMusic) {
    auto& amb = w.createObject("Ambience").add<HouseAmbience>();
    auto& voices = source("Voices");
    auto& music = source("Music", 0.5f);
    music.clip = clip("music_dark_ambient");
    music.loop = true;
    music.Play();
    hex::SceneObject& witch = w.createObject("Witch");
    witch.transform().setPosition({10, 0, 0});
    amb.voices = hex::Ref<hex::AudioSource>(&voices);
    amb.music = hex::Ref<hex::AudioSource>(&music);
    amb.witch = hex::Ref<hex::SceneObject>(&witch);
    amb.firstNoiseAfter = 1e6f;
    listenAt({0, 1.6f, 0});
    w.advanceFrames(2);
    // Her mouth is taken as 1.6 above her position, level with the ears here, so the source sits 2
    // units along x at height 1.6.
    EXPECT_LT(hex::math::distance(voices.transform().position(), hex::Vec3(2, 1.6f, 0)), 1e-4f)
        << "2 units toward her mouth";
    witch.transform().setPosition({0.5f, 0, 0});
    w.advanceFrames(1);
    EXPECT_LT(hex::math::distance(voices.transform().position(), hex::Vec3(0.5f, 1.6f, 0)), 1e-4f)
        << "no farther than she is";
    witch.transform().setPosition({6, 2.8f, 8});
    w.advanceFrames(1);
    // Distance is measured across the floor only: (6, 8) is 10 long, its direction (0.6, 0.8)
    // times 2 gives x 1.2 and z 1.6, and the height is 2.8 + 1.6 = 4.4.
    EXPECT_LT(hex::math::distance(voices.transform().position(), hex::Vec3(1.2f, 4.4f, 1.6f)), 1e-4f)
        << "upstairs: near across the floor, at her height";
    witch.transform().setPosition({-1000, -1000, -1000}); // parked far away after a catch
    w.advanceFrames(1);
    // The limit counts from the ears' height of 1.6, not from the floor.
    EXPECT_NEAR(voices.transform().position().y, 1.6f - 1.5f * amb.storey, 1e-4f)
        << "no lower than a storey and a half";

    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    voices.PlayOneShot(clip("witch_voice_1"));
    w.advanceSeconds(1);
    // The lowered level is a share of the music source's own 0.5, so the ambience has to remember
    // that volume to bring it back afterwards.
    EXPECT_NEAR(music.volume, 0.5f * amb.musicUnderVoices, 1e-5) << "lowered under the whisper";
    w.advanceSeconds(5); // the voice has ended
    EXPECT_FLOAT_EQ(music.volume, 0.5f) << "and back";
}

// Sets the wall between the witch and the ears at z 5. Its box is 2.6 high around y 1.3, so it
// reaches from 0 to 2.6, well above the ears at 1.4.
struct MuffleTest : HouseSound {
    hex::SceneObject* wall = nullptr;
    hex::AudioSource* steps = nullptr;
    hex::AudioSource* whisper = nullptr;
    WallMuffle* muffle = nullptr;
    void SetUp() override {
        // First, because it creates the listener that listenAt moves.
        HouseSound::SetUp();
        listenAt({0, 1.4f, 5});
        hex::SceneObject& her = w.createObject("Witch");
        steps = &her.add<hex::AudioSource>();
        her.add<hex::CapsuleCollider>(); // her own body: the ray passes through it
        whisper = &source("Voices");
        muffle = &her.add<WallMuffle>();
        muffle->sources = {hex::Ref<hex::AudioSource>(steps), hex::Ref<hex::AudioSource>(whisper)};
        // Matched to sources by index: full muffling for the steps, half for the whispers.
        muffle->shares = {1, 0.5f};
        wall = &w.createObject("Wall");
        wall->transform().setPosition({0, 1.3f, 2.5f});
        wall->add<hex::BoxCollider>().size = {4, 2.6f, 0.15f};
    }
};

TEST_F(MuffleTest, BehindAWallAndInTheOpen) {
    w.advanceSeconds(0.5);
    EXPECT_TRUE(muffle->blocked);
    EXPECT_FLOAT_EQ(steps->muffle, 1);
    EXPECT_FLOAT_EQ(whisper->muffle, 0.5f) << "the whispers take half";

    wall->setActive(false); // the door opens
    // Two frames: long enough to notice the opening, too short for the muffling to have eased out
    // fully.
    w.advanceSeconds(0.1);
    EXPECT_GT(steps->muffle, 0) << "it eases";
    w.advanceSeconds(0.5);
    EXPECT_FALSE(muffle->blocked);
    EXPECT_FLOAT_EQ(steps->muffle, 0);
    EXPECT_FLOAT_EQ(whisper->muffle, 0);
}

TEST_F(MuffleTest, BodiesAndZonesDoNotMuffle) {
    struct Case {
        const char* layer;
        bool trigger;
        bool muffles;
    };
    // The first case shows that this wall does block, so the later ones differ by layer or trigger
    // alone. The last returns to the Default layer to test the trigger flag by itself.
    const Case cases[] = {{"Default", false, true},
                          {"Player", false, false},
                          {"Props", false, false},
                          {"IngoreDetect", false, false},
                          {"Default", true, false}};
    for (const Case& c : cases) {
        wall->layer = hex::LayerMask::layerNumber(c.layer);
        wall->get<hex::BoxCollider>()->isTrigger = c.trigger;
        w.advanceSeconds(0.5);
        EXPECT_EQ(muffle->blocked, c.muffles) << c.layer << (c.trigger ? " zone" : "");
    }
}

} // namespace
