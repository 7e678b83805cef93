#include "game/ambience/Captions.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/object.h"
#include "engine/platform/user_settings.h"
#include "game/menus/BrightnessAndVolume.h"

HEX_DESCRIBE(Captions) {
    c.field("text", &Captions::text).required();
    c.field("holdSeconds", &Captions::holdSeconds);
    c.field("loudEnough", &Captions::loudEnough);
    c.field("mostLines", &Captions::mostLines);
}

namespace {

// The sounds that tell the player something, by the start of their clip's name, most urgent first; the
// joiner goes before the direction ("footsteps above", "a door creaks, left"), none: never a direction.
struct CaptionWords {
    std::string_view clip;
    std::string_view words;
    const char* joiner;
};
constexpr CaptionWords kCaptionWords[] = {
    {"scare_scream", "she screams", nullptr},
    {"scream", "she screams", nullptr},
    {"witch_voice", "whispers", " "},
    {"witch_footstep", "footsteps", " "},
    {"door_wood_close", "a door shuts", ", "},
    {"garage_door_close", "a door shuts", ", "},
    {"cabinet_close", "a door shuts", ", "},
    {"door_", "a door creaks", ", "},
    {"garage_door", "a door creaks", ", "},
    {"cabinet_open", "a door creaks", ", "},
    {"picture_knock", "something falls", ", "},
    {"impact_", "something falls", ", "},
    {"knock_", "a knock", " "},
    {"creak_", "the floor creaks", ", "},
    {"gunshot", "a gunshot", nullptr},
};
constexpr const char* kDirections[] = {"", "above", "below", "ahead", "behind", "left", "right"};

int kindOf(std::string_view clip) {
    for (std::size_t i = 0; i < std::size(kCaptionWords); ++i)
        if (clip.starts_with(kCaptionWords[i].clip)) return int(i);
    return -1;
}

// Where `at` is from the ears: another floor first (a source stands at the feet of what makes it, the ears
// 1.4 above their floor), then the side it is on; nothing within a step.
int directionOf(const hex::ListenerPose& ears, const hex::Vec3& at) {
    const hex::Vec3 d = at - ears.position;
    if (d.y > 1.3f) return 1;
    if (d.y < -2.0f) return 2;
    const hex::Vec3 flat(d.x, 0, d.z);
    if (glm::length(flat) < 1.0f) return 0;
    hex::Vec3 forward(ears.forward.x, 0, ears.forward.z);
    if (glm::length(forward) < 1e-4f) forward = hex::Vec3(0, 0, 1);
    forward = glm::normalize(forward);
    const hex::Vec3 right(forward.z, 0, -forward.x); // left-handed, Y up
    const float ahead = glm::dot(flat, forward), side = glm::dot(flat, right);
    const float angle = hex::math::atan2(side, ahead) * hex::math::kRad2Deg;
    if (std::abs(angle) <= 40) return 3;
    if (std::abs(angle) >= 130) return 4;
    return angle < 0 ? 5 : 6;
}

void append(std::string& out, int kind, int direction) {
    const CaptionWords& w = kCaptionWords[kind];
    out += '[';
    out += w.words;
    if (w.joiner && direction > 0) {
        out += w.joiner;
        out += kDirections[direction];
    }
    out += ']';
}

} // namespace

std::string Captions::captionOf(const std::string& clip, const hex::ListenerPose& ears, const hex::Vec3& at,
                                bool placed) {
    const int kind = kindOf(clip);
    if (kind < 0) return {};
    std::string out;
    append(out, kind, placed ? directionOf(ears, at) : 0);
    return out;
}

void Captions::Start() {
    caption_.reserve(256);
    if (hex::Text* t = text.get()) {
        t->text.clear();
        t->text.reserve(caption_.capacity()); // a new caption is copied in without a new block
    }
}

void Captions::hear(int kind, int direction, double now) {
    for (int i = 0; i < count_; ++i)
        if (lines_[i].kind == kind && lines_[i].direction == direction) {
            lines_[i].heardAt = now;
            return;
        }
    if (count_ == kMostLines) return;
    lines_[count_++] = Line{kind, direction, now};
    changed_ = true;
}

void Captions::LateUpdate() {
    const bool on = world().system<hex::UserSettings>().number(BrightnessAndVolume::kCaptionsKey, 0) != 0;
    if (!on) {
        if (wasOn_) {
            count_ = 0;
            changed_ = true;
            show();
        }
        wasOn_ = false;
        return;
    }
    wasOn_ = true;
    hex::Audio& audio = world().system<hex::Audio>();
    const double now = audio.now();
    const hex::ListenerPose ears = audio.listenerPose();
    for (const hex::AudioSource* s : audio.sources()) {
        if (!s->isPlaying() || s->audibleVolumeAt(ears.position) < loudEnough) continue;
        const bool placed = s->spatialBlend >= 0.5f;
        s->forEachVoice([&](const hex::AudioSource::Voice& v) {
            if (!v.soundingAt(now)) return;
            const int kind = kindOf(v.clip->assetName());
            if (kind >= 0) hear(kind, placed ? directionOf(ears, s->transform().position()) : 0, now);
        });
    }
    // Lines whose sound has been gone a while go.
    const int before = count_;
    count_ = int(std::remove_if(lines_, lines_ + count_,
                                [&](const Line& l) { return now - l.heardAt > holdSeconds; }) -
                 lines_);
    if (count_ != before) changed_ = true;
    show();
}

void Captions::show() {
    if (!changed_) return;
    changed_ = false;
    // The most urgent first, then in the order they came: an insertion sort keeps that order and, unlike
    // std::stable_sort, takes no buffer from the heap (the few lines change while the game runs).
    for (int i = 1; i < count_; ++i)
        for (int j = i; j > 0 && lines_[j - 1].kind > lines_[j].kind; --j)
            std::swap(lines_[j - 1], lines_[j]);
    caption_.clear();
    for (int i = 0; i < std::min(count_, mostLines); ++i) {
        if (i > 0) caption_ += '\n';
        append(caption_, lines_[i].kind, lines_[i].direction);
    }
    if (hex::Text* t = text.get()) t->text = caption_;
}
