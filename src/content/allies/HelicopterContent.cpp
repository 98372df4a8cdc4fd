#include "content/allies/HelicopterContent.hpp"

#include <string>

#include "allies/Helicoptero.hpp"
#include "allies/heladera.hpp"
#include "allies/rancius.hpp"
#include "content/RefTo.hpp"
#include "content/allies/AllyArt.hpp"
#include "content/allies/AllyContent.hpp"
#include "content/allies/AllySounds.hpp"
#include "content/art/Clips.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/PlayerContent.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace content::allies {

namespace {

using engine::GameObject;

namespace helicoptero {
// 4 m/s: out from its launch point at x 11 to the turn at -13 in 6 s, back past
// 13 in 6.5 s more; long enough for the crewman to drop some 25 lifebuoys.
constexpr float kVelocidad = 4.f;
constexpr int kOrden = 30;                  // in the sky, over everything on the beach
constexpr float kCuadroRotor = 0.05f;
constexpr glm::vec3 kRancius{0.4f, -0.75f, 0.f};    // on the ladder under the door
constexpr glm::vec3 kLanzador{0.8f, -1.35f, 0.f};   // his hand, from the helicopter
// The crewman's clip: he holds a lifebuoy for two frames and lets it go on the
// third, once every 0.45 s.
constexpr float kCuadroRancius = 0.15f;
}  // namespace helicoptero

namespace heladera_ {
constexpr float kVelocidad = 1.2f;  // a stroll: 20 s across the beach
constexpr float kCuadroRuedas = 0.12f;
}  // namespace heladera_

engine::AnimatorControllerRef UnEstado(const char* nombre, engine::AnimationClip clip) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = nombre;
    c->entry = clip.name;
    c->states[clip.name] = std::move(clip);
    return c;
}

void Rancius(GameObject& helicoptero) {
    using namespace helicoptero;
    static const engine::AnimatorControllerRef ctl = [] {
        const auto& f = arte::Rancius();
        engine::AnimationClip clip = Clip("suelta", {f[0], f[0], f[1]}, kCuadroRancius);
        clip.events = {{2 * kCuadroRancius, "DispararNabo"}};
        return UnEstado("Rancius", std::move(clip));
    }();
    engine::Engine& e = helicoptero.engine();
    GameObject& o = e.CreateObject("rancius", &helicoptero.transform());
    o.transform().SetLocalPosition(kRancius);
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Rancius().front();
    sp.sortingOrder = -1;  // under the helicopter's body
    o.AddComponent<engine::Animator>().controller = ctl;
    auto& voz = o.AddComponent<engine::AudioSource>();
    GameObject& mano = e.CreateObject("LanzadorSalvavidas", &helicoptero.transform());
    mano.transform().SetLocalPosition(kLanzador);

    auto& r = o.AddComponent<rancius>();
    r.lanzador = mano.ref();
    r.salvavidas = play::kPlantillaSalvavidas;
    r.miAudio = RefTo(voz);
    r.miAudioClip = sonidos::Llamada();
}

void ConstruirHelicoptero(GameObject& root) {
    using namespace helicoptero;
    static const engine::AnimatorControllerRef ctl = UnEstado("Helicoptero", Clip("vuela", arte::Helicoptero(), kCuadroRotor));
    root.AddComponent<engine::SortingGroup>().sortingOrder = kOrden;
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Helicoptero().front();
    root.AddComponent<engine::Animator>().controller = ctl;
    auto& motor = root.AddComponent<engine::AudioSource>();
    Rancius(root);
    auto& h = root.AddComponent<Helicoptero>();
    h.velocidad = kVelocidad;
    h.miAudio = RefTo(motor);
    h.miAudioClip = sonidos::Rotor();
}

void ConstruirHeladera(GameObject& root) {
    using namespace heladera_;
    static const engine::AnimatorControllerRef ctl = UnEstado("Heladera", Clip("rueda", arte::Heladera(), kCuadroRuedas));
    root.AddComponent<engine::SortingGroup>();
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Heladera().front();
    root.AddComponent<engine::Animator>().controller = ctl;
    auto& tonada = root.AddComponent<engine::AudioSource>();
    tonada.clip = sonidos::Campanilla();
    tonada.playOnCreate = true;
    root.AddComponent<heladera>().velocidad = kVelocidad;
}

}  // namespace

void RegisterHelicopterAndCartTemplates(engine::Engine& engine) {
    engine.templates().Add(play::kPlantillaHelicoptero, ConstruirHelicoptero);
    engine.templates().Add(kPlantillaHeladera, ConstruirHeladera);
}

}  // namespace content::allies
