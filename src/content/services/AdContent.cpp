/*
 * Sets up the game's advertising in two stages. RegisterAdverts gives the house advert service its
 * placements and tips and declares the advert counters of the run tally; AddAdsStart and
 * AddPlayAdverts then build the objects of a scene. In the play scene the interstitial is handed
 * to the run manager, so the GameManager object has to exist before AddPlayAdverts is called.
 */
#include "content/services/AdContent.hpp"

#include "content/art/Banana.hpp"
#include "content/RefTo.hpp"
#include "content/play/PlayerArt.hpp"
#include "content/services/RewardContent.hpp"
#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "services/EjemploAdInterstitial.hpp"
#include "services/IniciarAds.hpp"

namespace content::services {

namespace {

// The game's identifiers with the advertising service, one per store.
constexpr const char* kIdAndroid = "lifeguard-android";
constexpr const char* kIdIOS = "lifeguard-ios";
// Our own house adverts have no live inventory to keep test traffic out of, and
// a "TEST ADVERT" tag would only puzzle players.
constexpr bool kModoPrueba = false;

using engine::Color32;

}  // namespace

// Tips for the game, with its own art; the phone layout's name its buttons.
std::vector<engine::HouseAdvert> Anuncios(bool tactil) {
    namespace arte = content::play::arte;
    // Each entry is filled by position: title, text, picture and two colours. Both texts of a tip
    // describe the same move, so a change to one usually needs the same change in the other.
    return {
        {"SAVE THE SWIMMERS!",
         tactil ? "BUOY throws a lifebuoy: it flies up from where you stand and drops onto what is below you, so "
                  "walk above a swimmer first. Every rescue is 100 points."
                : "A lifebuoy (X) flies up from where you stand and drops onto what is below you, so walk above a "
                  "swimmer first. Every rescue is 100 points.",
         arte::Salvavidas(), Color32{14, 78, 148, 255}, Color32{255, 244, 150, 255}},
        {"BANANAS BEAT SHARKS",
         tactil ? "Drag the stick to face the danger and press BANANA before it reaches anyone in the water. Hit "
                  "the bullfighter for a bag of power-ups!"
                : "Face the danger (A or D) and throw a banana (Z) before it reaches anyone in the water. Hit the "
                  "bullfighter for a bag of power-ups!",
         arte::Platano(), Color32{196, 74, 28, 255}, Color32{255, 236, 140, 255}},
        {"JUMP OUT OF TROUBLE",
         tactil ? "JUMP: conches and turtles on the sand can't touch you in the air. Too many swimmers? HELI "
                  "calls the rescue helicopter, one at a time."
                : "Press C to jump: conches and turtles on the sand can't touch you in the air. Too many "
                  "swimmers? H calls the rescue helicopter, one at a time.",
         arte::Jugador().salta, Color32{22, 120, 84, 255}, Color32{236, 248, 255, 255}},
    };
}

void RegisterAdverts(engine::Engine& engine, bool tactil) {
    // The counters are declared before the service is looked for, so an engine with a tally but no
    // advert service still gets all four of them.
    if (auto* tally = RunTally::De(engine))
        for (const char* kind : {"interstitials", "rewards", "credits", "failures"}) tally->Declare("ads", kind);
    auto* ads = engine.GetSubsystem<engine::HouseAdService>();
    if (!ads) return;
    ads->AddPlacement("Interstitial_Android", engine::AdFormat::Interstitial);
    ads->AddPlacement("Interstitial_iOS", engine::AdFormat::Interstitial);
    ads->AddPlacement("Rewarded_Android", engine::AdFormat::Rewarded);
    ads->AddPlacement("Rewarded_iOS", engine::AdFormat::Rewarded);
    // The list is a temporary that lives until the loop ends, so its adverts can be moved out
    // instead of copied.
    for (auto& a : Anuncios(tactil)) ads->AddAdvert(std::move(a));
}

void AddAdsStart(engine::Engine& e) {
    auto& inicio = e.CreateObject("IniciarAds").AddComponent<IniciarAds>();
    inicio._androidGameId = kIdAndroid;
    inicio._iOSGameId = kIdIOS;
    inicio._testMode = kModoPrueba;
}

void AddPlayAdverts(engine::Engine& e) {
    AddAdsStart(e);
    engine::GameObject& objeto = e.CreateObject("AdManager");
    objeto.AddComponent<EjemploAdInterstitial>().cargarAlEmpezar = true;
    // Without a GameManager the start and the interstitial object are still made, but no manager
    // receives them and no reward row is added.
    if (engine::GameObject* o = e.Find("GameManager"))
        if (auto* gm = o->GetComponent<GameManager>()) {
            gm->AdManager = objeto.ref();
            // Intersticial looks the component up on the object, so it has to be added before this
            // line; otherwise the reference would be empty.
            gm->anuncioIntersticial = Intersticial(objeto);
            AddRewardRow(e, *gm);
        }
}

// Gives an empty reference when the object carries no interstitial, so whoever keeps it has to
// check before use.
engine::Ref<engine::Behaviour> Intersticial(engine::GameObject& o) {
    auto* a = o.GetComponent<EjemploAdInterstitial>();
    return a ? engine::Ref<engine::Behaviour>(RefTo(*a)) : engine::Ref<engine::Behaviour>();
}

}  // namespace content::services
