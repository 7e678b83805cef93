/*
 * One press sets off overlapping work: a sound, the notice run by text(), the menu's rewarded
 * advert, and a later reload run by GoHome(). The last two methods are coroutines, so the press
 * returns at their first wait.
 */
#include "game/ads/AdsManager.h"

#include "game/ads/RewardedAdUnit.h"

HEX_DESCRIBE(AdsManager) {
    c.field("audioSource", &AdsManager::audioSource);
    c.field("effectButton", &AdsManager::effectButton).required();
    c.field("textwait", &AdsManager::textwait).required();
    c.field("anim", &AdsManager::anim).required();
    c.op("ShowAdsPlzzzzzzzzzzzzzzzzzzzzzzzzzzzz", &AdsManager::ShowAdsPlzzzzzzzzzzzzzzzzzzzzzzzzzzzz);
}

void AdsManager::Start() {
    if (auto* t = need(textwait)) t->setActive(false);
    // An AudioSource on this object replaces the one set in the scene; without one, the scene's
    // reference stays.
    if (auto* s = object().get<hex::AudioSource>()) audioSource = hex::Ref<hex::AudioSource>(s);
}

void AdsManager::ShowAdsPlzzzzzzzzzzzzzzzzzzzzzzzzzzzz() {
    if (auto* s = need(audioSource); s && effectButton) s->PlayOneShot(effectButton);
    text();
    if (auto* ads = livePlacement<RewardedAdUnit>(*this, "the advert")) {
        // The load answers later, so the show right after it depends on an advert loaded earlier.
        ads->LoadAd();
        ads->ShowAd();
    }
    GoHome();
}

hex::Sequence AdsManager::text() {
    if (auto* t = need(textwait)) t->setActive(true);
    if (auto* a = need(anim)) a->SetBool("onnnnnnnnn", true);
    co_await hex::wait(1);
    // References are resolved again after each wait, because their objects may have gone
    // meanwhile.
    if (auto* a = need(anim)) a->SetBool("onnnnnnnnn", false);
    co_await hex::wait(1);
    if (auto* t = need(textwait)) t->setActive(false);
}

hex::Sequence AdsManager::GoHome() {
    co_await hex::wait(3);
    co_await hex::wait(1);
    if (auto* ads = livePlacement<RewardedAdUnit>(*this, "the reload")) ads->LoadAd();
}
