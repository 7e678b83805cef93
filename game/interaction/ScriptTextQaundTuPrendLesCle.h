#pragma once
// The pick-up notice: the name of the item in hand, written on screen whenever it changes and faded
// out (fully visible for a moment, then transparent over a few seconds). Nothing carried: no text.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/interaction/Taking.h"

class ScriptTextQaundTuPrendLesCle : public hex::Behaviour {
    HEX_CLASS(ScriptTextQaundTuPrendLesCle)
  public:
    void Start() override;
    void Update() override;

    // The label of an item by index ("" for -1, nothing carried).
    static std::string_view label(int item);

  private:
    hex::Sequence FadeTextSequence();
    bool fading() const { return fadeSequence.running(); }
    void setOpacity(float a);

    hex::Ref<hex::Text> ttext;
    hex::Ref<hex::SceneObject> textObject;
    hex::Ref<Taking> take;
    float fadeDuration = 3;
    float displayTime = 0.2f;
    hex::Sequence fadeSequence;
    hex::Color originalColor{1, 1, 1, 1};
};
