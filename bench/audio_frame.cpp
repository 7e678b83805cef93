// The audio part's share of a frame: 40 sources on moving objects, each with its own looping clip and
// two one-shots, handed to the device (OpenAL Soft's silent null device) or timed without one.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace {

using namespace hex;

void BM_AudioFrameOf40Sources(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Audio::setDeviceWanted(state.range(0) != 0);
    World world{WorldOptions{.echoLog = false}};
    auto tone = AudioClip::fromSamples("tone", 8000, std::vector<std::int16_t>(8000 * 600, 1000));
    world.createObject("Camera").add<AudioListener>();
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = world.createObject("Emitter");
        o.transform().setPosition({float(i % 8), 0, float(i / 8)});
        auto& s = o.add<AudioSource>();
        s.clip = tone;
        s.loop = true;
        s.spatialBlend = 1;
        s.Play();
        s.PlayOneShot(tone);
        s.PlayOneShot(tone);
        objects.push_back(&o);
    }
    Audio& audio = world.system<Audio>();
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (SceneObject* o : objects) o->transform().setPosition({x, 0, o->transform().position().z});
        audio.frameEnd();
    }
    state.SetLabel(audio.hasDevice() ? "with device" : "without device");
    Audio::setDeviceWanted(true);
}
BENCHMARK(BM_AudioFrameOf40Sources)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
