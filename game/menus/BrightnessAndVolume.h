#pragma once
// The player's picture and sound: a brightness slider (a curve over the 3D picture, so the fog and the
// lights keep their look and the interface its colours), a master volume slider and the captions' toggle
// (off until the player turns them on; see Captions), in the menu and in the pause panel. All are kept in
// the player's settings file. The house is dark by design and screens differ, so the first start shows the
// brightness page with a reference mark that should be barely visible (the mark is of the interface: it
// gets the same curve here); its Done button records that the brightness was chosen. Runs without a
// settings file (headless, tests) never show that page.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

class BrightnessAndVolume : public hex::Behaviour {
    HEX_CLASS(BrightnessAndVolume)
  public:
    // The sliders of each (a page may show its own copy: they follow each other).
    std::vector<hex::Ref<hex::Slider>> brightness; // the curve's gamma: 1 leaves the picture as drawn
    std::vector<hex::Ref<hex::Slider>> volume;     // 0..1
    hex::Ref<hex::SceneObject> firstStart;         // the brightness page of the first start (menu only)
    hex::Ref<hex::Image> mark;                     // its reference mark, brightened as the picture is
    std::vector<hex::Ref<hex::Text>> captions;     // the captions toggles' labels, "On" or "Off"

    // Closes the first-start page and remembers that the brightness was chosen.
    void Done();
    // Turns the captions on or off (the toggle's button).
    void ToggleCaptions();

    void Start() override;
    void Update() override;

    static constexpr const char* kBrightnessKey = "brightness";
    static constexpr const char* kVolumeKey = "volume";
    static constexpr const char* kChosenKey = "brightnessChosen";
    static constexpr const char* kCaptionsKey = "captions"; // 1: on, 0 or missing: off

  private:
    void showCaptions();
    // The value the player just moved one of `sliders` to (the others follow it), or `applied`.
    static float follow(const std::vector<hex::Ref<hex::Slider>>& sliders, float applied);
    void applyBrightness(float gamma);
    float appliedBrightness_ = -1;
    hex::Color markColor_{}; // the mark's own colour, before the curve
    float appliedVolume_ = -1;
};
