/*
 * Keeps brightness, volume and the captions choice in the user settings and passes them on to the
 * renderer, the audio system and the labels. Start restores the saved values into the sliders;
 * Update then watches the sliders and saves and applies what changed. Start has to run first,
 * since Update compares against the values it stored.
 */
#include "game/menus/BrightnessAndVolume.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/platform/user_settings.h"
#include "engine/render/renderer.h"

HEX_DESCRIBE(BrightnessAndVolume) {
    c.field("brightness", &BrightnessAndVolume::brightness);
    c.field("volume", &BrightnessAndVolume::volume);
    c.field("firstStart", &BrightnessAndVolume::firstStart);
    c.field("mark", &BrightnessAndVolume::mark);
    c.field("captions", &BrightnessAndVolume::captions);
    c.op("Done", &BrightnessAndVolume::Done);
    c.op("ToggleCaptions", &BrightnessAndVolume::ToggleCaptions);
}

float BrightnessAndVolume::follow(const std::vector<hex::Ref<hex::Slider>>& sliders, float applied) {
    float value = applied;
    for (const auto& s : sliders)
        if (s && s->value != applied) {
            value = s->value;
            break;
        }
    for (const auto& s : sliders)
        if (s && s->value != value) s->setValue(value);
    return value;
}

// The curve on the picture, and the same on the first start's mark.
void BrightnessAndVolume::applyBrightness(float gamma) {
    auto& renderer = world().system<hex::Renderer>();
    renderer.setGamma(gamma);
    if (hex::Image* m = mark.get()) {
        // Uses the gamma read back from the renderer. At gamma 2, a channel of 0.25 becomes 0.5.
        const float inverse = 1.0f / renderer.gamma();
        m->color = {std::pow(markColor_.r, inverse), std::pow(markColor_.g, inverse),
                    std::pow(markColor_.b, inverse), markColor_.a};
    }
}

void BrightnessAndVolume::Start() {
    // The original color is kept because each change computes from it; starting from the current
    // color would add one curve on top of another.
    if (const hex::Image* m = mark.get()) markColor_ = m->color;
    auto& settings = world().system<hex::UserSettings>();
    // The sliders show what was kept (within their range), or what the scene gives the first of them.
    auto restore = [&](std::vector<hex::Ref<hex::Slider>>& sliders, const char* key, float& applied) {
        for (const auto& s : sliders)
            if (s) {
                s->setValue(float(settings.number(key, s->value)));
                // Read back from the slider, so a saved value outside its range is not applied as
                // it stands.
                applied = s->value;
                break;
            }
        for (const auto& s : sliders)
            if (s) s->setValue(applied);
    };
    restore(brightness, kBrightnessKey, appliedBrightness_);
    restore(volume, kVolumeKey, appliedVolume_);
    if (appliedBrightness_ >= 0) applyBrightness(appliedBrightness_);
    if (appliedVolume_ >= 0) world().system<hex::Audio>().setMasterVolume(appliedVolume_);
    // Done stores 1 under this key, which keeps the page closed at a later start.
    if (auto* page = firstStart.get())
        page->setActive(!settings.file().empty() && settings.number(kChosenKey, 0) == 0);
    showCaptions();
}

void BrightnessAndVolume::Update() {
    const float b = follow(brightness, appliedBrightness_);
    const float v = follow(volume, appliedVolume_);
    // Returns before touching the settings when no slider moved.
    if (b == appliedBrightness_ && v == appliedVolume_) return;
    auto& settings = world().system<hex::UserSettings>();
    if (b != appliedBrightness_) {
        settings.setNumber(kBrightnessKey, b);
        applyBrightness(b);
        appliedBrightness_ = b;
    }
    if (v != appliedVolume_) {
        settings.setNumber(kVolumeKey, v);
        world().system<hex::Audio>().setMasterVolume(v);
        appliedVolume_ = v;
    }
}

void BrightnessAndVolume::Done() {
    world().system<hex::UserSettings>().setNumber(kChosenKey, 1);
    if (auto* page = firstStart.get()) page->setActive(false);
}

void BrightnessAndVolume::ToggleCaptions() {
    auto& settings = world().system<hex::UserSettings>();
    // A missing entry counts as 0, so the first toggle turns captions on.
    settings.setNumber(kCaptionsKey, settings.number(kCaptionsKey, 0) != 0 ? 0 : 1);
    showCaptions();
}

void BrightnessAndVolume::showCaptions() {
    const bool on = world().system<hex::UserSettings>().number(kCaptionsKey, 0) != 0;
    for (const auto& label : captions)
        if (hex::Text* t = label.get()) t->text = on ? "On" : "Off";
}
