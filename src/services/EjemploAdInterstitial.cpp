/*
 * Requests and shows a full-screen advert through the platform's advertising service, and counts
 * the outcomes in the run's tally. OnCreate settles the ad unit for the device, so it must run
 * before LoadAd or ShowAd sends that id. Both pass this object as listener, and the service's
 * answers come back through the callbacks.
 */
#include "services/EjemploAdInterstitial.hpp"

#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"

EjemploAdInterstitial::EjemploAdInterstitial() {
    Expose("LoadAd", [this] { LoadAd(); });
    Expose("ShowAd", [this] { ShowAd(); });
}

void EjemploAdInterstitial::OnCreate() { _adUnitId = engine().isIPhone() ? _iOsAdUnitId : _androidAdUnitId; }

void EjemploAdInterstitial::OnStart() {
    if (cargarAlEmpezar) LoadAd();
}

void EjemploAdInterstitial::LoadAd() {
    log().Info("Cargando Anuncio: {}", _adUnitId);
    // Without an advertising service the request ends here, with only the log line written.
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Load(_adUnitId, engine::AsListener<engine::AdLoadListener>(*this));
}

void EjemploAdInterstitial::ShowAd() {
    log().Info("Mostrando Anuncio: {}", _adUnitId);
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Show(_adUnitId, engine::AsListener<engine::AdShowListener>(*this));
}

void EjemploAdInterstitial::OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error,
                                             const std::string& message) {
    log().Info("Error al cargar el módulo de anuncios: {} - {} - {}", placement, engine::Name(error), message);
    RunTally::Contar(engine(), "ads", "failures");
}

void EjemploAdInterstitial::OnShowFailure(const std::string& placement, engine::AdShowError error,
                                          const std::string& message) {
    log().Info("Error al mostrar Ad Unit {}: {} - {}", placement, engine::Name(error), message);
    RunTally::Contar(engine(), "ads", "failures");
}

// Counted when an advert starts, so one that is not watched to the end counts too.
void EjemploAdInterstitial::OnShowStart(const std::string&) { RunTally::Contar(engine(), "ads", "interstitials"); }
