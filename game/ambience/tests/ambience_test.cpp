// The music's cycle (a minute of silence, then 195 s on and 300 s off) and the witch's voices, held while
// anything sounds on their source, while she sees the player and while she is dead.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "game/ambience/RapTousi.h"
#include "game/ambience/scriptJouerLeSonBarbarita.h"
#include "game/witch/Enemy.h"

namespace {

struct AmbienceTest : ::testing::Test {
    hex::World w{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    std::shared_ptr<hex::AudioClip> clip(const char* name) {
        std::string error;
        auto c = w.system<hex::Audio>().clip(name, error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    // Runs to `t` seconds since the start (frames of 0.05 s).
    void until(double t) { w.advanceSeconds(t - w.clock().time); }
};

TEST_F(AmbienceTest, MusicCycle) {
    w.setFixedFrameTime(0.05);
    auto& o = w.createObject("Music");
    auto& source = o.add<hex::AudioSource>();
    source.clip = clip("music_dark_ambient");
    source.loop = true;
    o.add<RapTousi>();
    struct Moment {
        double at;
        bool playing;
    };
    const Moment moments[] = {{59.9, false},  {60.1, true},  {254.9, true}, {255.1, false},
                              {554.9, false}, {555.1, true}, {749.9, true}, {750.1, false}};
    for (const Moment& m : moments) {
        until(m.at);
        EXPECT_EQ(source.isPlaying(), m.playing) << "at " << m.at << " s";
    }
}

struct VoicesTest : AmbienceTest {
    Enemy* witch = nullptr;
    hex::AudioSource* source = nullptr;
    void SetUp() override {
        w.setFixedFrameTime(0.05);
        // The witch only as the fields the voices read (her own steps are switched off here).
        witch = &w.createObject("Witch").add<Enemy>();
        witch->setEnabled(false);
        auto& o = w.createObject("Voices");
        source = &o.add<hex::AudioSource>();
        auto& v = o.add<scriptJouerLeSonBarbarita>();
        for (const char* field : {"Voix1", "Voix2", "Voix3", "Voix4"}) {
            hex::ResolveContext ctx{&w};
            const std::string name = std::string("witch_voice_") + field[4];
            ASSERT_EQ(v.classInfo()->field(field)->set(v, hex::Value(name), ctx), "");
        }
    }
    // Runs until a voice sounds (or `limit`); returns when, since the start.
    double nextVoice(double limit) {
        while (w.clock().time < limit) {
            w.advanceFrames(1);
            for (const auto* voice : source->voices())
                if (voice->clip->assetName().starts_with("witch_voice_")) return w.clock().time;
        }
        return -1;
    }
};

TEST_F(VoicesTest, After120sAnd120sApart) {
    const double first = nextVoice(200);
    EXPECT_NEAR(first, 120, 0.11);
    source->Stop();
    const double second = nextVoice(400);
    EXPECT_GE(second, first + 120);
    EXPECT_NEAR(second, first + 120, 0.11);
}

TEST_F(VoicesTest, HeldBack) {
    struct Case {
        const char* what;
        std::function<void(bool)> hold; // true: hold the voices back; false: let them go
    };
    const Case cases[] = {
        {"a sound on the source",
         [&](bool on) {
             if (on)
                 source->PlayOneShot(clip("music_dark_ambient")); // three minutes long
             else
                 source->Stop();
         }},
        {"she sees the player", [&](bool on) { witch->IsDetected = on; }},
        {"she is dead", [&](bool on) { witch->SorciereEstMort = on; }},
    };
    double last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double free = last + 120; // when the next voice could come
        until(free - 1);
        source->Stop();
        c.hold(true);
        EXPECT_EQ(nextVoice(free + 30), -1) << "held back for 30 s past its time";
        c.hold(false);
        last = nextVoice(free + 60);
        EXPECT_NEAR(last, free + 30, 0.11) << "then on the first free frame";
    }
}

TEST_F(VoicesTest, EachOfTheFourVoicesIsChosen) {
    w.advanceFrames(1); // it takes its source before its first frame
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        w.findFirst<scriptJouerLeSonBarbarita>()->PlayRandomVoice();
        for (const auto* v : source->voices())
            heard.insert(v->clip->assetName());
        source->Stop();
    }
    EXPECT_EQ(heard,
              (std::set<std::string>{"witch_voice_1", "witch_voice_2", "witch_voice_3", "witch_voice_4"}));
}

} // namespace
