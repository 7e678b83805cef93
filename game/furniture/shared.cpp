/*
 * Adds a clip to whatever the source is sounding, unless the rule turns it away for a busy source
 * or unset clip.
 */
#include "game/furniture/shared.h"

namespace furniture {

void playOnce(hex::AudioSource& source, const std::shared_ptr<hex::AudioClip>& clip, SoundRule rule) {
    switch (rule) {
    case SoundRule::Always:
        break;
    case SoundRule::IfSilent:
        if (source.isPlaying()) return;
        break;
    case SoundRule::IfSilentAndSet:
        if (source.isPlaying() || !clip) return;
        break;
    }
    source.PlayOneShot(clip);
}

} // namespace furniture
