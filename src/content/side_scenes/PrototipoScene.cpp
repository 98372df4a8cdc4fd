/*
 * Builds a small test scene in which a figure slides inside a walled box, picks up cards and makes
 * them fire. RegisterPrototipoScene stores the card and shot templates and the scene's builder;
 * Construir then lays out the camera, two rings of boxes, the card spawners, the figure and the
 * help line. The parts find one another by template name and by tag, so those strings are part of
 * the wiring. Movement, picking up and firing are left to the components attached here.
 */
#include "content/side_scenes/PrototipoScene.hpp"

#include <initializer_list>

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "content/side_scenes/PrototipoArt.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UI.hpp"
#include "side_scenes/ComportamientoDisparo.hpp"
#include "side_scenes/ComportamientoSprite.hpp"
#include "side_scenes/ControladorCircle.hpp"
#include "side_scenes/DispararObjeto.hpp"
#include "side_scenes/InstanciadorSprite.hpp"
#include "side_scenes/JugadorSprite.hpp"
#include "side_scenes/RecogeDatosSprite.hpp"
#include "side_scenes/TrabajandoOffset.hpp"

namespace content {

namespace {

using engine::GameObject;

// These names link the registered templates to the spawners and to the card's shot, so
// registration and use share the constants.
constexpr const char* kPlantillaCarta = "DatoSprite";
constexpr const char* kPlantillaDisparo = "DisparoPrototipo";

// The figure: one unit across, a touch quicker than its walk of 0.1 a second by
// default, so a slide across the box takes about two seconds.
constexpr float kVelocidadFigura = 4.f;
constexpr float kRadioFigura = 0.5f;
// The box the figure is held in reaches x ±3.9 and y ±2.8 (the figure's centre);
// the walls' inner faces stand a little inside the figure's edge there, so it
// touches each wall it is held against.
constexpr float kGrosorMuro = 0.4f;
// At x 3.9 the figure's edge is at 3.9 + 0.5 = 4.4, which is 0.1 past the face at 4.3; at y 2.8 it
// is at 3.3, past 3.2. Change the radius, the reach or these faces together, or the figure stops
// short of the walls.
constexpr float kCaraMuroX = 4.3f, kCaraMuroY = 3.2f;
// Shot removers, beyond the walls.
constexpr float kFueraX = 6.f, kFueraY = 4.6f;
// The cards, where the figure's slides cross them.
const std::initializer_list<glm::vec2> kCartas{{0.f, 2.f}, {-2.6f, -1.7f}, {2.6f, -1.7f}};
const engine::Color kTonoCarta = engine::Color32{120, 170, 230, 255};  // white once picked up
constexpr float kRadioDisparo = 0.15f;

const engine::Color kFondo{0.1f, 0.1f, 0.14f};
constexpr const char* kAyuda = "Arrow keys: slide. Touch a card to pick it up; each wall you touch makes a card fire.";

// Makes a box centred on a point, with a collider of the full size given. An invisible one has the
// collider but no sprite, which is what the shot removers use.
GameObject& Caja(engine::Engine& e, const char* nombre, const char* tag, glm::vec2 centro, glm::vec2 tamano,
                 bool visible) {
    GameObject& o = e.CreateObject(nombre);
    o.tag = tag;
    o.transform().SetPosition({centro, 0.f});
    o.AddComponent<engine::BoxCollider>().size = tamano;
    if (visible) {
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.sprite = side_scenes::Muro();
        s.drawMode = engine::SpriteDrawMode::Sliced;
        s.size = tamano;
    }
    return o;
}

// Fills in a card from an empty root; the spawners ask for it by its template name.
void Carta(GameObject& root) {
    root.tag = "datoSprite";
    auto& s = root.AddComponent<engine::SpriteRenderer>();
    s.sprite = side_scenes::Carta();
    s.color = kTonoCarta;
    root.AddComponent<engine::BoxCollider>();
    root.AddComponent<TrabajandoOffset>();
    // The mark is a child of the card, so it moves with it, and the card's behaviour gets a
    // reference to it below.
    GameObject& marca = root.engine().CreateObject("sensibleADisparo", &root.transform());
    auto& m = marca.AddComponent<engine::SpriteRenderer>();
    m.sprite = side_scenes::Marca();
    // Drawing order runs from the mark at 1 through shots at 2 to the figure at 3.
    m.sortingOrder = 1;
    auto& c = root.AddComponent<ComportamientoSprite>();
    c.Disparo = kPlantillaDisparo;
    c.sensibleADisparo = marca.ref();
    root.AddComponent<DispararObjeto>();
    root.AddComponent<RecogeDatosSprite>();
}

void Disparo(GameObject& root) {
    auto& s = root.AddComponent<engine::SpriteRenderer>();
    s.sprite = side_scenes::Disparo();
    s.sortingOrder = 2;
    // Kinematic, so forces and gravity do not move the shot; its motion has to come from code.
    root.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
    auto& c = root.AddComponent<engine::CircleCollider>();
    c.radius = kRadioDisparo;
    c.SetTrigger(true);
    root.AddComponent<ComportamientoDisparo>();
}

void Construir(engine::Engine& e) {
    if (auto* physics = e.GetSubsystem<engine::PhysicsWorld>()) physics->SetGravity({0.f, 0.f});
    auto& camara = e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camara.orthographicSize = 4.6f;
    camara.backgroundColor = kFondo;

    // Each wall runs past the inner faces by its thickness at both ends: 8.6 + 0.8 = 9.4 long
    // across and 6.4 + 0.8 = 7.2 down. They overlap at the corners and leave no gap.
    const float largoX = 2.f * kCaraMuroX + 2.f * kGrosorMuro, largoY = 2.f * kCaraMuroY + 2.f * kGrosorMuro;
    // Centres lie half a thickness behind the inner faces: 4.3 + 0.2 = 4.5 and 3.2 + 0.2 = 3.4.
    const float cx = kCaraMuroX + kGrosorMuro / 2.f, cy = kCaraMuroY + kGrosorMuro / 2.f;
    // Wall tags start with a capital and remover tags do not. That letter is the whole difference
    // between the two sets, so keep the case when renaming.
    Caja(e, "MuroArriba", "Arriba", {0.f, cy}, {largoX, kGrosorMuro}, true);
    Caja(e, "MuroAbajo", "Abajo", {0.f, -cy}, {largoX, kGrosorMuro}, true);
    Caja(e, "MuroDerecha", "Derecha", {cx, 0.f}, {kGrosorMuro, largoY}, true);
    Caja(e, "MuroIzquierda", "Izquierda", {-cx, 0.f}, {kGrosorMuro, largoY}, true);
    // The removers are one unit thick and start outside the walls: at y 4.1 against an outer wall
    // face at 3.6, and at x 5.5 against 4.7. They also overlap at the corners, so the ring is
    // closed.
    Caja(e, "FueraArriba", "arriba", {0.f, kFueraY}, {2.f * kFueraX, 1.f}, false);
    Caja(e, "FueraAbajo", "abajo", {0.f, -kFueraY}, {2.f * kFueraX, 1.f}, false);
    Caja(e, "FueraDerecha", "derecha", {kFueraX, 0.f}, {1.f, 2.f * kFueraY}, false);
    Caja(e, "FueraIzquierda", "izquierda", {-kFueraX, 0.f}, {1.f, 2.f * kFueraY}, false);

    // A spawner, not a card, is placed at each point; it is given the template's name.
    for (glm::vec2 p : kCartas) {
        GameObject& lugar = e.CreateObject("InstanciadorSprite");
        lugar.transform().SetPosition({p, 0.f});
        lugar.AddComponent<InstanciadorSprite>().sprite = kPlantillaCarta;
    }

    GameObject& figura = e.CreateObject("Figura");
    auto& s = figura.AddComponent<engine::SpriteRenderer>();
    s.sprite = side_scenes::Figura();
    s.sortingOrder = 3;
    figura.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
    auto& c = figura.AddComponent<engine::CircleCollider>();
    c.radius = kRadioFigura;
    c.SetTrigger(true);
    figura.AddComponent<ControladorCircle>().velocidad = kVelocidadFigura;
    figura.AddComponent<JugadorSprite>();

    auto& canvas = MakeCanvas(e);
    // The line spans the screen at the design's size: a bigger UI size keeps it whole on it.
    KeepOnScreen(MakeText(e, canvas, "Ayuda", {{0.5f, 1.f}, {0.f, -30.f}, {1240.f, 40.f}}, kAyuda, {24, {1, 1, 1, 1}})
                     .gameObject());
}

}  // namespace

// Nothing is built here: the three functions are handed over to be called later, so the scene can
// be registered before any of its objects exist.
void RegisterPrototipoScene(engine::Engine& engine) {
    engine.templates().Add(kPlantillaCarta, Carta);
    engine.templates().Add(kPlantillaDisparo, Disparo);
    engine.scenes().Add(kPrototipoSceneIndex, kPrototipoSceneName, Construir);
}

}  // namespace content
