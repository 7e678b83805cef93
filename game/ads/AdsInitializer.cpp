/*
 * Starts the ad service with the Android identifier and registers this object as its listener, so
 * that the service's answer, success or failure, ends up as one log line.
 */
#include "game/ads/AdsInitializer.h"

HEX_DESCRIBE(AdsInitializer) {
    c.field("_androidGameId", &AdsInitializer::_androidGameId);
    c.field("_iOSGameId", &AdsInitializer::_iOSGameId);
    c.field("_testMode", &AdsInitializer::_testMode);
    c.field("_gameId", &AdsInitializer::_gameId);
    c.op("InitializeAds", &AdsInitializer::InitializeAds);
}

void AdsInitializer::InitializeAds() {
    _gameId = _androidGameId;
    auto& ads = world().system<hex::Ads>();
    // InitializeAds is also registered as an operation, so it can run again after Awake; a service
    // already running must not be initialised twice.
    if (ads.isInitialized() || !ads.isSupported()) return;
    ads.initialize(_gameId, _testMode, *this);
}

void AdsInitializer::OnInitializationComplete() {
    world().log().write("Ads initialization complete.");
}

void AdsInitializer::OnInitializationFailed(hex::AdsInitError error, const std::string& message) {
    world().log().write("Ads initialization failed: " + std::string(hex::errorName(error)) + " - " + message);
}
