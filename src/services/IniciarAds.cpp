/*
 * Picks the game identifier for the device and hands it to the advertising service with this
 * object as listener, so success or failure arrives through the two callbacks.
 */
#include "services/IniciarAds.hpp"

#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"

void IniciarAds::InitializeAds() {
    _gameId = engine().isIPhone() ? _iOSGameId : _androidGameId;
    if (engine::AdService* ads = engine::Ads(engine()))
        ads->Initialize(_gameId, _testMode, engine::AsListener<engine::AdInitListener>(*this));
}

void IniciarAds::OnInitializationComplete() { log().Info("Advertising service initialised."); }

void IniciarAds::OnInitializationFailed(engine::AdInitError error, const std::string& message) {
    log().Info("Advertising service failed to initialise: {} - {}", engine::Name(error), message);
    // Shares the "failures" count with failed advert loads and shows.
    RunTally::Contar(engine(), "ads", "failures");
}
