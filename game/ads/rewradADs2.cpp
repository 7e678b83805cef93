#include "game/ads/rewradADs2.h"

#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(rewradADs2) {
    rewradADs2::describe(c, "_iOSAdUnitId", &rewradADs2::_iOSAdUnitId);
    c.field("LesDaysPourPlayerr", &rewradADs2::LesDaysPourPlayerr);
    c.op("PredreUnJourrrrrrrrrrrrrrrrrrrrr", &rewradADs2::PredreUnJourrrrrrrrrrrrrrrrrrrrr);
}

void rewradADs2::findReferences() {
    if (auto* d = world().findFirst<LesDaysPourPlayer>()) LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(d);
}

void rewradADs2::grant() {
    if (auto* d = need(LesDaysPourPlayerr, "LesDaysPourPlayerr")) d->IlTeResteCombienDeViee += 1;
}

void rewradADs2::PredreUnJourrrrrrrrrrrrrrrrrrrrr() {
    LoadAd();
    ShowAd();
}
