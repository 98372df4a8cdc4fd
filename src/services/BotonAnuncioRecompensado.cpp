/*
 * Runs a rewarded advert and pays its reward to the GameManager found on the linked object. There
 * is no start step here, so LoadAd has to be called from elsewhere, directly or by its exposed
 * name. OnAdLoaded then enables the button, a click reaches ShowAd, and OnShowComplete pays. The
 * showAd flag ties the last two together: ShowAd sets it and a completed show clears it.
 */
#include "services/BotonAnuncioRecompensado.hpp"

#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"

BotonAnuncioRecompensado::BotonAnuncioRecompensado() {
    Expose("LoadAd", [this] { LoadAd(); });
    Expose("ShowAd", [this] { ShowAd(); });
}

void BotonAnuncioRecompensado::OnCreate() {
    // Set before any load or show, since the callbacks compare their placement with it.
    _adUnitId = _androidAdUnitId;
    if (auto* b = _showAdButton.get()) b->interactable = false;
}

void BotonAnuncioRecompensado::OnDestroy() {
    if (auto* b = _showAdButton.get()) b->onClick.RemoveAllListeners();
}

void BotonAnuncioRecompensado::LoadAd() {
    log().Info("Cargando Anuncio: {}", _adUnitId);
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Load(_adUnitId, engine::AsListener<engine::AdLoadListener>(*this));
}

void BotonAnuncioRecompensado::OnAdLoaded(const std::string& placement) {
    log().Info("Anuncios cargados: {}", placement);
    if (placement != _adUnitId) return;
    if (auto* b = _showAdButton.get()) {
        engine::Ref<BotonAnuncioRecompensado> self(std::static_pointer_cast<BotonAnuncioRecompensado>(shared_from_this()));
        // Each load adds a handler, so after two loads one click calls ShowAd twice.
        b->onClick.AddListener([self] {
            if (auto* s = self.get()) s->ShowAd();
        });
        b->interactable = true;
    }
}

void BotonAnuncioRecompensado::ShowAd() {
    // Lets just the first of several handlers through: it sets showAd, and the next one returns
    // here.
    if (showAd) return;
    if (auto* b = _showAdButton.get()) b->interactable = false;
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Show(_adUnitId, engine::AsListener<engine::AdShowListener>(*this));
    showAd = true;
}

void BotonAnuncioRecompensado::OnShowComplete(const std::string& placement, engine::AdCompletion state) {
    // Pays only for a show started here, of this placement and watched to the end.
    if (!showAd || placement != _adUnitId || state != engine::AdCompletion::Completed) return;
    log().Info("Rewarded advert completed: +{} reward", kRecompensa);
    RunTally::Contar(engine(), "ads", "rewards");
    // Looked up on the linked object; without it or its GameManager no reward is added.
    if (auto* o = gameManager.get())
        if (auto* gm = o->GetComponent<GameManager>()) gm->Recompensa(kRecompensa);
    // Lets ShowAd work again, so a further advert can be shown.
    showAd = false;
}

void BotonAnuncioRecompensado::OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error,
                                                const std::string& message) {
    log().Info("Error al cargar el módulo de anuncios {}: {} - {}", placement, engine::Name(error), message);
    RunTally::Contar(engine(), "ads", "failures");
}

void BotonAnuncioRecompensado::OnShowFailure(const std::string& placement, engine::AdShowError error,
                                             const std::string& message) {
    log().Info("Error al mostrar Ad Unit {}: {} - {}", placement, engine::Name(error), message);
    RunTally::Contar(engine(), "ads", "failures");
}
