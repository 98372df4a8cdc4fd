#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/ads/AdService.hpp"

// The interstitial advert: the run manager shows one every few lost lives and
// loads the next, the player's pause shows one. Reached by the method names
// "LoadAd" and "ShowAd"; what the service answers is only logged.
class EjemploAdInterstitial : public engine::Behaviour, public engine::AdLoadListener, public engine::AdShowListener {
public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";

private:
    std::string _adUnitId;  // the one in use

public:
    // The instance the run manager and the player use loads its first advert on
    // start, so it is ready before the first show.
    bool cargarAlEmpezar = false;

    EjemploAdInterstitial();
    void OnCreate() override;
    void OnStart() override;

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string&) override {}
    void OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& placement, engine::AdShowError error, const std::string& message) override;
    void OnShowStart(const std::string&) override;
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, engine::AdCompletion) override {}

    const std::string& adUnitId() const { return _adUnitId; }
};
