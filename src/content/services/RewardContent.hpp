#pragma once

namespace engine {
class Engine;
}

class BotonAnuncioRecompensado;
class GameManager;

namespace content::services {

// The reward card, beside the game-over panel and shown with it: the
// "Recompensa: " counter, the GET BONUS button that loads the rewarded advert
// (the control that calls BotonAnuncioRecompensado.LoadAd) and the WATCH +50
// button that shows it once it has loaded.
BotonAnuncioRecompensado& AddRewardRow(engine::Engine& e, GameManager& gm);

}  // namespace content::services
