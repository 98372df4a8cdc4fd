#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/ads/AdService.hpp"

// Starts the advertising service when its object comes into being, with the
// game identifier of the device's store (iPhone or Android).
class IniciarAds : public engine::Behaviour, public engine::AdInitListener {
public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;

private:
    std::string _gameId;  // the one in use

public:
    void OnCreate() override { InitializeAds(); }
    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdInitError error, const std::string& message) override;

    const std::string& gameId() const { return _gameId; }
};
