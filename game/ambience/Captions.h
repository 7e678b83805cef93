#pragma once
// Captions for the sounds that matter, while the player's setting asks for them (off by default; the
// settings page's toggle, BrightnessAndVolume::kCaptionsKey): one line per sound, with where it comes
// from, "[footsteps above]", "[a door creaks, left]", "[whispers behind]", "[she screams]". A line stays
// `holdSeconds` after its sound has ended (so steps do not blink), and sounds quieter at the listener than
// `loudEnough` are left out. Which clips matter and their words are the table kCaptionWords (Captions.cpp).
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

class Captions : public hex::Behaviour {
    HEX_CLASS(Captions)
  public:
    hex::Ref<hex::Text> text;
    float holdSeconds = 1.2f;
    float loudEnough = 0.03f;
    int mostLines = 3;

    void Start() override;
    void LateUpdate() override;

    // The caption of a sound: its words and, for a placed source, where it is from the listener
    // ("above", "below", "ahead", "behind", "left", "right", or nothing within a step). "" for a clip
    // that has no caption.
    static std::string captionOf(const std::string& clip, const hex::ListenerPose& ears, const hex::Vec3& at,
                                 bool placed);

  private:
    struct Line {
        int kind = -1;
        int direction = 0;
        double heardAt = 0;
    };
    static constexpr int kMostLines = 8;
    void hear(int kind, int direction, double now);
    void show();

    Line lines_[kMostLines];
    int count_ = 0;
    bool changed_ = false;
    bool wasOn_ = false;
    std::string caption_;
};
