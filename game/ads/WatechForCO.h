#pragma once
// A behaviour of the menu's advert button that does nothing of its own.
#include "engine/core/world.h"

class WatechForCO : public hex::Behaviour {
    HEX_CLASS(WatechForCO)
};
