/*
 * Watches the index of the carried item and, when its label differs from the text on screen,
 * writes the new label and fades it out. Update makes the comparison and starts FadeTextSequence,
 * which waits, then lowers the opacity step by step through setOpacity. Start has to run first,
 * since it records the colour that setOpacity builds on.
 */
#include "game/interaction/ScriptTextQaundTuPrendLesCle.h"

#include <algorithm>

namespace {

// By item index, in the order of the carried-item flags.
constexpr std::string_view kLabels[Taking::kItemCount] = {
    "Fuse",   "Screwdriver", "Key to water system", "water pump switch", "Fauct key",           "Prison key",
    "Hammer", "Legendary",   "The stone square",    "The stone ring",    " The stone triangle", "Scissors",
    "Pail"};

} // namespace

HEX_DESCRIBE(ScriptTextQaundTuPrendLesCle) {
    c.field("ttext", &ScriptTextQaundTuPrendLesCle::ttext).required();
    c.field("textObject", &ScriptTextQaundTuPrendLesCle::textObject).required();
    c.field("take", &ScriptTextQaundTuPrendLesCle::take).required();
    c.field("fadeDuration", &ScriptTextQaundTuPrendLesCle::fadeDuration);
    c.field("displayTime", &ScriptTextQaundTuPrendLesCle::displayTime);
    c.property("fadeSequence", &ScriptTextQaundTuPrendLesCle::fading); // true while a fade runs
    c.field("originalColor", &ScriptTextQaundTuPrendLesCle::originalColor);
}

// An index outside 0 to kItemCount - 1 gives an empty view, which Update takes as nothing to show.
std::string_view ScriptTextQaundTuPrendLesCle::label(int item) {
    return item >= 0 && item < Taking::kItemCount ? kLabels[item] : std::string_view();
}

void ScriptTextQaundTuPrendLesCle::Start() {
    if (hex::SceneObject* o = need(textObject)) o->setActive(false);
    if (hex::Text* t = need(ttext)) {
        originalColor = t->color;
        originalColor.a = 1;
        t->color = originalColor;
    }
}

void ScriptTextQaundTuPrendLesCle::Update() {
    hex::Text* text = need(ttext);
    const Taking* taking = need(take);
    if (!text || !taking) return;
    const std::string_view now = label(taking->carriedIndex());
    if (!now.empty())
        if (hex::SceneObject* o = need(textObject)) o->setActive(true);
    // Without this return the fade would start again on each frame.
    if (text->text == now) return;
    text->text = now;
    fadeSequence.stop(); // the newest name is the one that fades
    fadeSequence = FadeTextSequence();
}

void ScriptTextQaundTuPrendLesCle::setOpacity(float a) {
    if (hex::Text* t = ttext.get()) {
        t->color = originalColor;
        t->color.a = a;
    }
}

hex::Sequence ScriptTextQaundTuPrendLesCle::FadeTextSequence() {
    // Shown again by the next frame step while an item is carried; stays hidden when the label emptied.
    if (hex::SceneObject* o = textObject.get()) o->setActive(false);
    co_await hex::wait(displayTime);
    float elapsed = 0;
    // With fadeDuration 3, an elapsed time of 1.5 gives opacity 0.5. A duration of 0 skips the
    // loop, so nothing is divided by zero.
    while (elapsed < fadeDuration) {
        setOpacity(std::max(0.0f, 1 - std::min(1.0f, elapsed / fadeDuration)));
        elapsed += world().deltaTime();
        co_await hex::nextFrame();
    }
    // The last step of the loop still leaves some opacity, so the end value is set outright.
    setOpacity(0);
}
