#pragma once
// A cue of the scene: each time its object is shown, `delay` seconds later (of scaled game time) it calls
// one operation without arguments of `target`, as a button would. Hidden again before then, it calls
// nothing. The house's black image after a wardrobe search carries one that hands over to the days
// routine's wake-up.
#include <string>

#include "engine/core/world.h"

class CallWhenShown : public hex::Behaviour {
    HEX_CLASS(CallWhenShown)
  public:
    hex::Ref<hex::Component> target;
    std::string operation;
    float delay = 1;

    void onEnable() override;

  private:
    hex::Sequence callLater();
    void call();
};
