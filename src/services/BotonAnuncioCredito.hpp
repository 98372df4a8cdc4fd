#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/ads/AdService.hpp"
#include "platform/ui/UI.hpp"

// The insert-credit button beside PLAY: a rewarded advert watched to the end
// puts one credit in (CreditManager). Loaded on start and again by the credit
// manager after every change of the credits; each load adds one more click
// handler, and nothing guards a second show (the service refuses it while one
// is up).
class BotonAnuncioCredito : public engine::Behaviour, public engine::AdLoadListener, public engine::AdShowListener {
public:
    engine::Ref<engine::Button> _showAdButton;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";  // not read: every device uses the Android one

private:
    std::string _adUnitId;  // the one in use

public:
    BotonAnuncioCredito();
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& placement, engine::AdShowError error, const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placement, engine::AdCompletion state) override;

    const std::string& adUnitId() const { return _adUnitId; }
};
