// The audio part's share of a frame: 40 sources on moving objects, each with its own looping clip and
// two one-shots, handed to the device (OpenAL Soft's silent null device) or timed without one; and the
// same in a house of 25 reverb zones with half the sources easing in and out of a wall's muffle (a new
// filter for each every frame, the worst case) while the listener walks through the zones.
#include <cmath>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace {

using namespace hex;

void BM_AudioFrameOf40Sources(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Audio::setDeviceWanted(state.range(0) != 0);
    const bool rooms = state.range(0) == 2;
    World world{WorldOptions{.echoLog = false}};
    auto tone = AudioClip::fromSamples("tone", 8000, std::vector<std::int16_t>(8000 * 600, 1000));
    SceneObject& ears = world.createObject("Camera");
    ears.add<AudioListener>();
    if (rooms)
        for (int i = 0; i < 25; ++i) {
            SceneObject& z = world.createObject("Room");
            z.transform().setPosition({float(i % 5) * 4, 1.5f, float(i / 5) * 4});
            auto& zone = z.add<ReverbZone>();
            zone.size = {4.2f, 3, 4.2f};
            zone.kind = ReverbKind(1 + i % 5);
        }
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
    int frame = 0;
    for (auto _ : state) {
        x += 0.01f;
        ++frame;
        for (SceneObject* o : objects)
            o->transform().setPosition({x, 0, o->transform().position().z});
        if (rooms) {
            ears.transform().setPosition({std::fmod(x, 20.0f), 1.4f, 8});
            const float muffle = float(frame % 50) / 50;
            for (std::size_t i = 0; i < objects.size(); i += 2)
                objects[i]->get<AudioSource>()->muffle = muffle;
        }
        audio.frameEnd();
    }
    state.SetLabel(!audio.hasDevice() ? "without device"
                   : rooms ? (audio.hasEfx() ? "with device, rooms and muffles" : "with device, no EFX")
                           : "with device");
    Audio::setDeviceWanted(true);
}
BENCHMARK(BM_AudioFrameOf40Sources)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
