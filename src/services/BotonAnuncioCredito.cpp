/*
 * Carries one advert from loading to its credit. LoadAd asks the service, OnAdLoaded hooks up the
 * button and switches it on, a click leads to ShowAd, and OnShowComplete hands the credit to
 * CreditManager. Results come back through the listener methods, and _adUnitId tells this button's
 * placement from others.
 */
#include "services/BotonAnuncioCredito.hpp"

#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "services/CreditManager.hpp"

BotonAnuncioCredito::BotonAnuncioCredito() {
    Expose("LoadAd", [this] { LoadAd(); });
    Expose("ShowAd", [this] { ShowAd(); });
}

void BotonAnuncioCredito::OnCreate() {
    _adUnitId = _androidAdUnitId;
    // Off at first; OnAdLoaded switches it on.
    if (auto* b = _showAdButton.get()) b->interactable = false;
}

void BotonAnuncioCredito::OnStart() { LoadAd(); }

void BotonAnuncioCredito::OnDestroy() {
    // Clears the button's whole listener list, not just the handlers added here.
    if (auto* b = _showAdButton.get()) b->onClick.RemoveAllListeners();
}

void BotonAnuncioCredito::LoadAd() {
    log().Info("Cargando Anuncio: {}", _adUnitId);
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Load(_adUnitId, engine::AsListener<engine::AdLoadListener>(*this));
}

void BotonAnuncioCredito::OnAdLoaded(const std::string& placement) {
    log().Info("Anuncios cargados: {}", placement);
    if (placement != _adUnitId) return;
    if (auto* b = _showAdButton.get()) {
        // The handler holds a Ref instead of a bare this and asks it at each click, doing nothing
        // if it comes back null.
        engine::Ref<BotonAnuncioCredito> self(std::static_pointer_cast<BotonAnuncioCredito>(shared_from_this()));
        b->onClick.AddListener([self] {
            if (auto* s = self.get()) s->ShowAd();
        });
        b->interactable = true;
    }
}

void BotonAnuncioCredito::ShowAd() {
    if (auto* b = _showAdButton.get()) b->interactable = false;
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Show(_adUnitId, engine::AsListener<engine::AdShowListener>(*this));
}

void BotonAnuncioCredito::OnShowComplete(const std::string& placement, engine::AdCompletion state) {
    // An advert that ended in another state, or one for another placement, earns nothing.
    if (placement != _adUnitId || state != engine::AdCompletion::Completed) return;
    log().Info("Rewarded advert completed: +1 credit");
    RunTally::Contar(engine(), "ads", "credits");
    if (CreditManager* c = CreditManager::Instance()) c->AnadirCredito();
}

void BotonAnuncioCredito::OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error,
                                           const std::string& message) {
    log().Info("Error al cargar el módulo de anuncios {}: {} - {}", placement, engine::Name(error), message);
    // Failures to load and to show add to the same counter.
    RunTally::Contar(engine(), "ads", "failures");
}

void BotonAnuncioCredito::OnShowFailure(const std::string& placement, engine::AdShowError error,
                                        const std::string& message) {
    log().Info("Error al mostrar Ad Unit {}: {} - {}", placement, engine::Name(error), message);
    RunTally::Contar(engine(), "ads", "failures");
}
