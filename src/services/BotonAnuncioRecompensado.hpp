#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/ads/AdService.hpp"
#include "platform/ui/UI.hpp"

// The reward button of the play scene: a rewarded advert watched to the end adds
// 50 to the run manager's reward counter. The button works once an advert has
// loaded (each load adds one more click handler); a show that does not complete
// leaves it spent for the rest of this object's life.
class BotonAnuncioRecompensado : public engine::Behaviour,
                                 public engine::AdLoadListener,
                                 public engine::AdShowListener {
public:
    engine::Ref<engine::Button> _showAdButton;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";  // not read: every device uses the Android one

private:
    std::string _adUnitId;  // the one in use

public:
    engine::Ref<engine::Text> Testeo;            // not read
    engine::Ref<engine::GameObject> gameManager;  // carries the run manager

private:
    bool showAd = false;  // a show was started and has not completed

public:
    static constexpr int kRecompensa = 50;

    BotonAnuncioRecompensado();
    void OnCreate() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& placement, engine::AdShowError error, const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placement, engine::AdCompletion state) override;

    bool mostrando() const { return showAd; }
    const std::string& adUnitId() const { return _adUnitId; }
};
