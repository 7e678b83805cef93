#pragma once
// Starts the advertising service once per run of the app, with the game identifier and the test-mode
// switch of the scene.
#include <string>

#include "engine/ads/ads.h"
#include "engine/core/world.h"

class AdsInitializer : public hex::Behaviour, public hex::AdsInitializationListener {
    HEX_CLASS(AdsInitializer)
  public:
    void Awake() override { InitializeAds(); }

    void InitializeAds();
    void OnInitializationComplete() override;
    void OnInitializationFailed(hex::AdsInitError error, const std::string& message) override;

  private:
    std::string _androidGameId;
    std::string _iOSGameId; // not read by this build
    bool _testMode = true;
    std::string _gameId;
};
