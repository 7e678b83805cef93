/*
 * Ties the interstitial to the day counter: Start() in the base class calls findReferences(), and
 * ShowAd() calls askedToShow() after handing the request to the service.
 */
#include "game/ads/InterstitialAdUnit.h"

#include "game/ads/AdsManager.h"
#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(InterstitialAdUnit) {
    InterstitialAdUnit::describe(c, "_iOsAdUnitId", &InterstitialAdUnit::_iOsAdUnitId);
    c.field("LesDaysPourPlayerr", &InterstitialAdUnit::LesDaysPourPlayerr);
    c.field("AdsManagerr", &InterstitialAdUnit::AdsManagerr);
}

void InterstitialAdUnit::findReferences() {
    // An object found in the world replaces the scene's reference; otherwise the existing one is
    // kept.
    if (auto* d = world().findFirst<LesDaysPourPlayer>()) LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(d);
    if (auto* m = world().findFirst<AdsManager>()) AdsManagerr = hex::Ref<AdsManager>(m);
}

void InterstitialAdUnit::askedToShow() {
    // The day comes with the request, never past four.
    if (auto* d = need(LesDaysPourPlayerr)) d->giveDay();
}
