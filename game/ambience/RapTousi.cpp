/*
 * Drives one audio source from an endless coroutine that Start launches once.
 */
#include "game/ambience/RapTousi.h"

HEX_DESCRIBE(RapTousi) {
    c.field("audioSource", &RapTousi::audioSource);
    c.field("isPlaying", &RapTousi::isPlaying);
}

void RapTousi::Start() {
    if (auto* s = object().get<hex::AudioSource>()) audioSource = hex::Ref<hex::AudioSource>(s);
    PlayMusicAfterDelay();
}

hex::Sequence RapTousi::PlayMusicAfterDelay() {
    co_await hex::wait(60);
    for (;;) {
        // Follows the cycle, not the source: it turns true even when there is no source to play.
        isPlaying = true;
        if (auto* s = need(audioSource)) s->Play();
        co_await hex::wait(195);
        if (auto* s = need(audioSource)) s->Stop();
        isPlaying = false;
        co_await hex::wait(300);
    }
}
