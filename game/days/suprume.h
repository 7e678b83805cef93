#pragma once
// The days counter on screen: the count of days left, as a number.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

class LesDaysPourPlayer;

class suprume : public hex::Behaviour {
    HEX_CLASS(suprume)
  public:
    hex::Ref<hex::Text> text;
    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;

    void Update() override;
};
