#include "content/TitleScene.hpp"

#include <string>

#include "content/MenuWidgets.hpp"
#include "content/art/Banana.hpp"
#include "content/art/Scenery.hpp"
#include "content/MusicContent.hpp"
#include "content/services/LeaderboardContent.hpp"
#include "content/services/AdContent.hpp"
#include "content/services/CreditContent.hpp"
#include "content/OptionsContent.hpp"
#include "flow/Ajustes.hpp"
#include "flow/LevelManager.hpp"
#include "flow/MusicManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"
#include "presentation/MenuOpciones.hpp"
#include "presentation/secuenciaTitulo.hpp"

namespace content {

namespace {

// Everything a designer may want to change on the title screen.
namespace titulo {
constexpr float kTiempo = 0.35f;  // seconds each half of the lights stays lit
constexpr float kTiempoCalmo = 2.f;  // the same with reduced motion: a slow swap, no flicker

constexpr const char* kNombre = "LIFEGUARD";
constexpr const char* kLema = "Save the swimmers. Mind the sharks.";
constexpr const char* kJugar = "PLAY";
constexpr const char* kSalir = "QUIT";
constexpr const char* kOpciones = "OPTIONS";

const engine::Color kNombreColor{0.93f, 0.3f, 0.17f};
const engine::Color kSombra{0.11f, 0.09f, 0.15f, 0.85f};
constexpr float kCaidaSombra = 5.f;  // pixels the name's shadow falls down and right
const engine::Color kLemaColor{1.f, 1.f, 1.f};
const engine::Color kBotonJugar{0.93f, 0.33f, 0.2f};
const engine::Color kBotonSalir{0.2f, 0.42f, 0.62f};
const engine::Color kBotonOpciones{0.28f, 0.55f, 0.4f};
const engine::Color kBotonTexto{1.f, 1.f, 1.f};

constexpr float kAncho = engine::kLogicalWidth;
constexpr float kEscalaFondo = kAncho / Scenery::kWidth;  // the backdrop's pixels stay square
constexpr float kSeparacionLuces = 48.f;
constexpr float kEscalaLuz = 2.5f;      // screen pixels per pixel of the banana
constexpr float kAlturaLuces = -290.f;  // from the top of the screen

const Place kSitioNombre{{0.5f, 1.f}, {0.f, -95.f}, {1000.f, 130.f}};
const Place kSitioLema{{0.5f, 1.f}, {0.f, -205.f}, {1000.f, 40.f}};
const Place kSitioJugar{{0.5f, 0.f}, {0.f, 300.f}, {300.f, 84.f}};
const Place kSitioSalir{{0.5f, 0.f}, {130.f, 180.f}, {220.f, 64.f}};
const Place kSitioOpciones{{0.5f, 0.f}, {-130.f, 180.f}, {220.f, 64.f}};
const Place kSitioOnline{{1.f, 0.f}, {-150.f, 60.f}, {220.f, 64.f}};
const TextLook kLetraNombre{110, kNombreColor};
const TextLook kLetraLema{30, kLemaColor};
const TextLook kLetraJugar{44, kBotonTexto};
const TextLook kLetraSalir{32, kBotonTexto};

// The first-run card, bottom left, clear of the buttons in the middle and at the
// right and of the beach's edge.
const Place kSitioTarjeta{{0.f, 0.f}, {205.f, 200.f}, {370.f, 330.f}};
const engine::Color kFondoTarjeta{0.98f, 0.96f, 0.89f, 0.94f};
const Place kTextoTarjeta{{0.5f, 1.f}, {0.f, -140.f}, {350.f, 270.f}};
const TextLook kLetraTarjeta{14, {0.11f, 0.09f, 0.15f, 1.f}};
const Place kSitioEntendido{{0.5f, 0.f}, {0.f, 30.f}, {170.f, 44.f}};
}  // namespace titulo

using engine::Color;
using engine::Engine;
using engine::GameObject;

// The sea fills the screen; the sky sits on top of it and the beach along the bottom.
void Fondo(Engine& e, GameObject& canvas) {
    using namespace titulo;
    const Color natural{1, 1, 1, 1};
    auto alto = [](const engine::SpriteRef& s) { return s->height * kEscalaFondo; };
    auto mar = Scenery::Sea(), cielo = Scenery::Sky(), playa = Scenery::Beach();
    MakeImage(e, canvas, "Mar", {{0.5f, 0.5f}, {0.f, 0.f}, {kAncho, alto(mar)}}, natural, mar);
    MakeImage(e, canvas, "Cielo", {{0.5f, 1.f}, {0.f, -alto(cielo) / 2}, {kAncho, alto(cielo)}}, natural, cielo);
    MakeImage(e, canvas, "Playa", {{0.5f, 0.f}, {0.f, alto(playa) / 2}, {kAncho, alto(playa)}}, natural, playa);
}

// The row of lights: each dim banana holds its lit one, which the sequence switches.
secuenciaTitulo& Luces(Engine& e, GameObject& canvas) {
    using namespace titulo;
    auto& secuencia = e.CreateObject("Titulo").AddComponent<secuenciaTitulo>();
    const Ajustes* ajustes = Ajustes::De(e);
    secuencia.tiempo = ajustes && ajustes->movimientoReducido ? kTiempoCalmo : kTiempo;
    const auto encendida = Banana::Lit(), apagada = Banana::Dim();
    const glm::vec2 tamano = glm::vec2(encendida->width, encendida->height) * kEscalaLuz;
    const float ancho = kSeparacionLuces * (secuenciaTitulo::kLuces - 1) + tamano.x;
    auto& fila = MakePanel(e, canvas, "Guirnalda", {{0.5f, 1.f}, {0.f, kAlturaLuces}, {ancho, tamano.y}});
    for (int i = 0; i < secuenciaTitulo::kLuces; ++i) {
        const Place sitio{{0.f, 0.5f}, {tamano.x / 2 + kSeparacionLuces * i, 0.f}, tamano};
        auto& casquillo = MakeImage(e, fila, "Casquillo" + std::to_string(i), sitio, Color{}, apagada);
        auto& luz = MakeImage(e, casquillo.gameObject(), "platanito" + std::to_string(i),
                              {{0.5f, 0.5f}, {0.f, 0.f}, tamano}, Color{}, encendida);
        luz.gameObject().SetActive(false);  // the sequence lights the first half on start
        secuencia.platanito.push_back(luz.gameObject().ref());
    }
    return secuencia;
}

// Until a first run, the how-to-play card waits beside the buttons (it takes
// nothing from them); GOT IT puts it away.
void TarjetaPrimeraVez(Engine& e, GameObject& canvas, const Ajustes& a) {
    using namespace titulo;
    auto& fondo = MakeImage(e, canvas, "TarjetaPrimeraVez", kSitioTarjeta, kFondoTarjeta);
    GameObject& tarjeta = fondo.gameObject();
    auto& texto = MakeText(e, tarjeta, "Texto", kTextoTarjeta, TextoComoJugar(a, a.TactilEnUso(), true), kLetraTarjeta);
    texto.align = engine::TextAlign::Left;
    auto& entendido = MakeButton(e, tarjeta, "BotonEntendido", kSitioEntendido, kBotonJugar, "GOT IT", kLetraSalir);
    engine::Ref<GameObject> ref = tarjeta.ref();
    entendido.onClick.AddListener([ref] {
        if (GameObject* t = ref.get()) t->SetActive(false);
    });
}

void Construir(Engine& e) {
    using namespace titulo;
    e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    auto& canvas = MakeCanvas(e);
    Fondo(e, MakeBackdropCanvas(e));
    // The title is one composition: at a bigger UI size it grows as far as the
    // screen lets it, as a whole. The options and the windows sit over it.
    auto& portada = MakePanel(e, canvas, "Portada", {{0.5f, 0.5f}, {0.f, 0.f}, {kAncho, engine::kLogicalHeight}});
    KeepOnScreen(portada);
    Place sombra = kSitioNombre;
    sombra.offset += glm::vec2(kCaidaSombra, -kCaidaSombra);
    MakeText(e, portada, "SombraNombre", sombra, kNombre, {kLetraNombre.fontSize, kSombra});
    MakeText(e, portada, "Nombre", kSitioNombre, kNombre, kLetraNombre);
    MakeText(e, portada, "Lema", kSitioLema, kLema, kLetraLema);
    auto& secuencia = Luces(e, portada);

    auto& musica = AddMusicManager(e, "MusicaTitulo", "music_title");
    auto& menu = e.CreateObject("LevelManager").AddComponent<LevelManager>();
    menu.titulo = secuencia.gameObject().ref();

    // Each button clicks, then leaves; the click is cut short by the change of scene.
    auto& jugar = MakeButton(e, portada, "BotonJugar", kSitioJugar, kBotonJugar, kJugar, kLetraJugar);
    jugar.onClick.AddListener([&e] {
        if (Ajustes* a = Ajustes::De(e)) a->MarcarComoJugarVisto();  // a run starts: no card from now on
    });
    jugar.onClick.AddPersistent(musica, "SonidoBoton");
    jugar.onClick.AddPersistent(menu, "PararCoroutina_escenaJuego");
    auto& salir = MakeButton(e, portada, "BotonSalir", kSitioSalir, kBotonSalir, kSalir, kLetraSalir);
    salir.onClick.AddPersistent(musica, "SonidoBoton");
    salir.onClick.AddPersistent(menu, "PararCoroutina_quitarJuego");
    services::AddOnlineLeaderboard(e, canvas, portada, kSitioOnline);

    services::AddAdsStart(e);
    services::AddCredits(e, portada, jugar);
    // Keys and a gamepad work the title too; the options and, until a first run,
    // the how-to-play card sit over it.
    canvas.AddComponent<engine::Menu>();
    MenuOpciones& opciones = AddMenuOpciones(e, canvas);
    auto& botonOpciones = MakeButton(e, portada, "BotonOpciones", kSitioOpciones, kBotonOpciones, kOpciones, kLetraSalir);
    botonOpciones.onClick.AddPersistent(musica, "SonidoBoton");
    botonOpciones.onClick.AddPersistent(opciones, "Abrir");
    if (const Ajustes* a = Ajustes::De(e); a && !a->comoJugarVisto) TarjetaPrimeraVez(e, portada, *a);
}

}  // namespace

void RegisterTitleScene(Engine& engine) { engine.scenes().Add(0, "Titulo", Construir); }

}  // namespace content
