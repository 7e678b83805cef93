/*
 * Registers one console command that turns the audio state into text. Every call asks the world
 * for its Audio system again and formats what it finds. Only a reference to the world is kept, so
 * the world must outlive the command.
 */
#include "engine/audio/audio_commands.h"

#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/core/codec.h"
#include "engine/core/console.h"
#include "engine/core/object.h"

namespace hex {

namespace {

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

std::string kindName(ReverbKind kind) {
    return FieldCodec<ReverbKind>::write(kind).asString();
}

} // namespace

void addAudioCommands(Console& console, World& world) {
    console.addCommand("sound", "sound [clock]", [&world](const std::vector<std::string>& w) {
        Audio& audio = world.system<Audio>();
        if (w.size() == 1 && w[0] == "clock") {
            CommandResult r;
            r.output = seconds(audio.deviceClock());
            return r;
        }
        // Reached by any other words, "clock extra" included.
        if (!w.empty()) return CommandResult::failure("usage: sound [clock]");
        CommandResult r;
        r.output = "device: " + audio.outputDescription() + "\n";
        const ReverbZone* zone = audio.zoneNow();
        // The room's kind is printed even when no reverb can be heard; the dry note appears only
        // with a device that lacks EFX.
        r.output += "room: " + kindName(audio.reverbNow()) +
                    (zone ? " (" + zone->object().path() + ")" : std::string()) +
                    (audio.hasEfx() || !audio.hasDevice() ? "" : ", heard dry: no EFX") + "\n";
        r.output += "clock: " + seconds(audio.deviceClock());
        for (const AudioSource* s : audio.sources()) {
            s->forEachVoice([&](const AudioSource::Voice& v) {
                // Ended voices can stay on a source until they are dropped, so each is tested
                // here.
                if (!v.soundingAt(audio.now())) return;
                char line[96];
                std::snprintf(line, sizeof line, " heard %.2f muffle %.2f%s", s->audibleVolume(), s->muffle,
                              v.loop ? " loop" : "");
                // Path and clip name are appended outside the fixed buffer, so long ones are not
                // cut.
                r.output += '\n';
                r.output += s->object().path();
                r.output += ": ";
                r.output += v.clip->assetName();
                r.output += line;
            });
        }
        return r;
    });
}

} // namespace hex
