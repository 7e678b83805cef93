/*
 * Plays a random witch voice whenever the conditions allow. Start finds the witch and the source,
 * then launches a coroutine that checks them frame by frame and rests after each voice.
 */
#include "game/ambience/scriptJouerLeSonBarbarita.h"

#include "game/witch/Enemy.h"

HEX_DESCRIBE(scriptJouerLeSonBarbarita) {
    c.field("audioSource", &scriptJouerLeSonBarbarita::audioSource);
    c.field("ScriptEnnemy", &scriptJouerLeSonBarbarita::ScriptEnnemy);
    c.field("Voix1", &scriptJouerLeSonBarbarita::Voix1).required();
    c.field("Voix2", &scriptJouerLeSonBarbarita::Voix2).required();
    c.field("Voix3", &scriptJouerLeSonBarbarita::Voix3).required();
    c.field("Voix4", &scriptJouerLeSonBarbarita::Voix4).required();
    c.op("PlayRandomVoice", &scriptJouerLeSonBarbarita::PlayRandomVoice);
}

void scriptJouerLeSonBarbarita::Start() {
    if (auto* e = world().findFirst<Enemy>()) ScriptEnnemy = hex::Ref<Enemy>(e);
    if (auto* s = object().get<hex::AudioSource>()) audioSource = hex::Ref<hex::AudioSource>(s);
    PlayVoicesAfterDelay(120);
}

hex::Sequence scriptJouerLeSonBarbarita::PlayVoicesAfterDelay(float delaySeconds) {
    co_await hex::wait(delaySeconds);
    for (;;) {
        Enemy* witch = need(ScriptEnnemy);
        hex::AudioSource* source = need(audioSource);
        if (witch && source && !witch->IsDetected && !witch->SorciereEstMort && !source->isPlaying()) {
            PlayRandomVoice();
            // Counted from the voice's start: one begun at 120 s allows the next just after 240 s.
            // A blocked check skips this wait and tries again next frame.
            co_await hex::wait(120);
        }
        co_await hex::nextFrame();
    }
}

void scriptJouerLeSonBarbarita::PlayRandomVoice() {
    const std::shared_ptr<hex::AudioClip>* voices[] = {&Voix1, &Voix2, &Voix3, &Voix4};
    // The upper bound is excluded, so the index is 0 to 3.
    const auto& clip = *voices[world().random().range(0, 4)];
    // With an empty clip nothing sounds, yet the coroutine still rests.
    if (auto* s = need(audioSource); s && clip) s->PlayOneShot(clip);
}
