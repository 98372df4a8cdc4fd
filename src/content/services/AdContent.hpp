#pragma once

#include <vector>

#include "platform/Ref.hpp"
#include "platform/ads/HouseAdScreen.hpp"

namespace engine {
class Behaviour;
class Engine;
class GameObject;
}  // namespace engine

class EjemploAdInterstitial;

namespace content::services {

// The placements our advertising service knows and the house adverts it shows;
// also the run line's advert counts.
void RegisterAdverts(engine::Engine& engine, bool tactil = false);
// The house adverts: tips for the game, naming the keys or, in the phone layout, the buttons.
std::vector<engine::HouseAdvert> Anuncios(bool tactil);  // the tips name the phone's buttons when tactil

// A scene's advertising start (IniciarAds, with the game's identifiers).
void AddAdsStart(engine::Engine& e);

// The play scene's adverts: its start, the interstitial on the object named
// "AdManager" (loaded on start; the run manager shows and loads through it, and
// the player's pause shows it) and the reward row of the game-over panel. After
// the run manager, before the player.
void AddPlayAdverts(engine::Engine& e);

// The interstitial an object carries, as a reference the player and the run manager keep.
engine::Ref<engine::Behaviour> Intersticial(engine::GameObject& o);

}  // namespace content::services
