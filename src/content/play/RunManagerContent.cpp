#include "content/play/RunManagerContent.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/MenuWidgets.hpp"
#include "content/art/PixelTools.hpp"
#include "content/RefTo.hpp"
#include "content/play/JoystickContent.hpp"
#include "content/play/PauseMenuContent.hpp"
#include "content/art/Palette.hpp"
#include "content/art/PixelMap.hpp"
#include "content/audio/Sounds.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/UI.hpp"

namespace content::play {

namespace {

using engine::Color;
using engine::Color32;
namespace pal = content::palette;

// Everything a designer tunes on the run's HUD, in one place. Places are in
// logical pixels of the 1280 x 720 screen: anchor (0..1, bottom left), offset, size.
namespace hud {

constexpr float kTiempoInicial = 180.f;  // the same three minutes as a revival

// Sounds in the run manager's clip list, by its indices.
const std::array<const char*, 6> kClips = {"warning", "pause", "resume", "pickup", "pickup", "pickup"};

const Color kPanelFondo = Color32{28, 24, 38, 170};
const Color kDigitos = pal::kBananaLight;
const Color kTextoClaro = pal::kWhite;
const Color kRotulo = Color32{190, 200, 220, 255};

// Top left: what the run has earned.
const Place kPanelScore{{0.f, 1.f}, {172.f, -46.f}, {312.f, 68.f}};
const Place kRotuloScore{{0.f, 1.f}, {44.f, -13.f}, {80.f, 20.f}};
const Place kTextoScore{{0.5f, 0.5f}, {22.f, -4.f}, {250.f, 56.f}};
const Place kPanelSaved{{0.f, 1.f}, {126.f, -108.f}, {220.f, 44.f}};
constexpr int kFuenteScore = 44, kFuenteRotulo = 16, kFuenteSaved = 28;

// Top centre: the clock, the one thing that can end a life by itself; its own
// warnings right under it, every other banner under those.
const Place kPanelContador{{0.5f, 1.f}, {0.f, -46.f}, {200.f, 72.f}};
const Color kFondoContador = Color32{28, 24, 38, 200};  // under the clock's own translucent colours
constexpr int kFuenteContador = 50;
const Place kAvisoReloj{{0.5f, 1.f}, {0.f, -112.f}, {480.f, 44.f}};
const Place kAvisoEvento{{0.5f, 1.f}, {0.f, -168.f}, {520.f, 52.f}};
constexpr int kFuenteAviso = 28;
// Why a life went, right under the event banners (where "YOU LOST A LIFE!" shows).
const Place kCausa{{0.5f, 1.f}, {0.f, -218.f}, {360.f, 40.f}};
const Color kFondoCausa = Color32{28, 24, 38, 215};
const Color kTextoCausa = Color32{255, 214, 120, 255};
constexpr int kFuenteCausa = 24;

struct Aviso {
    const char* texto;
    Color32 fondo;
    bool delReloj;  // sits under the clock
};
const std::array<Aviso, 9> kAvisos = {{
    {"HURRY UP! UNDER 30 SECONDS", {255, 42, 0, 190}, true},
    {"TIME UP!", {200, 20, 20, 220}, true},
    {"BACK IN ACTION!", {20, 150, 90, 210}, false},
    {"YOU LOST A LIFE!", {200, 20, 20, 210}, false},
    {"+TIME! BACK TO 3:00", {36, 150, 196, 210}, false},
    {"+1 HEALTH", {220, 60, 110, 210}, false},
    {"SHIELD ON!", {90, 110, 230, 210}, false},
    {"+1 LIFE!", {230, 120, 30, 210}, false},
    {"RESCUE HELICOPTER ON ITS WAY!", {60, 160, 60, 210}, false},
}};

// Top right: lives (lifebuoys) and, under them, health (five hearts of two points);
// the pause button in the corner beyond them.
const Place kPanelVida{{1.f, 1.f}, {-212.f, -62.f}, {236.f, 108.f}};
constexpr float kIconoVida = 40.f, kPasoVida = 48.f;
const glm::vec2 kPrimeraVida{-48.f, 24.f};  // within kPanelVida, from its centre
constexpr float kCorazon = 36.f, kPasoCorazon = 42.f;
const glm::vec2 kPrimerCorazon{-84.f, -24.f};
const Color kCorazonVacio = Color32{255, 255, 255, 255};
const Place kPausa{{1.f, 1.f}, {-48.f, -48.f}, {64.f, 64.f}};

// The top row side by side: the score's panel from the left edge, the clock in
// the middle, the lives' panel from the right edge, a small gap between each. A
// bigger UI size is held down to what keeps that row apart.
constexpr float kHuecoFila = 4.f;
float AnchoFilaSuperior() {
    const float izquierda = kPanelScore.offset.x + kPanelScore.size.x / 2;
    const float derecha = -kPanelVida.offset.x + kPanelVida.size.x / 2;
    return 2 * (std::max(izquierda, derecha) + kHuecoFila) + kPanelContador.size.x;
}

// Phone layout: the joystick bottom left (JoystickContent), the throws and the
// jump in a tight fan in the bottom-right corner, where a thumb rests, away from
// the counters at the top. The swimmers are in the sea along the bottom half, so
// the buttons are kept small and see-through: what is behind them still shows.
const Place kSaltar{{1.f, 0.f}, {-84.f, 84.f}, {120.f, 120.f}};
const Place kPlatano{{1.f, 0.f}, {-222.f, 64.f}, {100.f, 100.f}};
const Place kSalvavidas{{1.f, 0.f}, {-104.f, 214.f}, {100.f, 100.f}};
// The helicopter is called seldom: its button sits on the sand at the right,
// under the lives (196 pixels from the top), where no swimmer ever is.
const Place kHelicoptero{{1.f, 0.f}, {-64.f, 720.f - 196.f}, {92.f, 92.f}};
// The four sit in one group in the bottom-right corner. They are sized for a
// thumb, not for reading: a bigger UI size leaves them as they are (grown, the
// HELI button would meet the lives above it and the BUOY button below it).
const Place kGrupoDerecha{{1.f, 0.f}, {-150.f, 300.f}, {300.f, 600.f}};
const Color kColorHelicoptero = Color32{120, 220, 120, 170};
const Color kColorSaltar = Color32{140, 212, 236, 150};
const Color kColorPlatano = Color32{255, 218, 40, 150};
const Color kColorSalvavidas = Color32{236, 70, 60, 150};
constexpr int kFuenteBotonTactil = 21;  // "BANANA" fits inside its circle; 11 pixels tall on a phone of 390 lines
const Color kColorPausa = Color32{255, 255, 255, 170};
const Color kTextoBoton = pal::kInk;
constexpr int kFuenteBoton = 24;

// The game-over panel, in the middle of the screen.
const Place kPanelGameOver{{0.5f, 0.5f}, {0.f, -30.f}, {640.f, 460.f}};  // clear of the clock and its banners
const Color kFondoGameOver = Color32{14, 78, 148, 235};
constexpr int kMenuGameOver = 10;
const Place kTituloGameOver{{0.5f, 1.f}, {0.f, -50.f}, {600.f, 70.f}};
constexpr int kFuenteTitulo = 60;
const Place kTextoScoreGO{{0.5f, 1.f}, {0.f, -118.f}, {600.f, 46.f}};
const Place kTextoMaxScoreGO{{0.5f, 1.f}, {0.f, -176.f}, {600.f, 70.f}};
const Place kTextoSavedGO{{0.5f, 1.f}, {0.f, -250.f}, {600.f, 46.f}};
const Place kTextoMaxSavedGO{{0.5f, 1.f}, {0.f, -308.f}, {600.f, 70.f}};
constexpr int kFuenteGameOver = 36;  // the game over sets 36 or 39 itself
const Color kRecordGameOver = pal::kBananaLight;
const Place kReintentar{{0.5f, 0.f}, {-140.f, 54.f}, {240.f, 68.f}};
const Place kSalir{{0.5f, 0.f}, {140.f, 54.f}, {240.f, 68.f}};
const Color kColorReintentar = Color32{64, 196, 120, 255};
const Color kColorSalir = Color32{200, 200, 210, 255};
constexpr int kFuenteBotonGO = 32;

// The score and saved panels pulse on every change: green for good, red for bad;
// texts take the colour, panels a darker shade of it so the text stays readable.
constexpr float kDuracionPulso = 0.35f;
constexpr float kSombraPulso = 0.45f;
const Color kPulsoBien = Color32{120, 255, 140, 255};
const Color kPulsoMal = Color32{255, 90, 80, 255};

}  // namespace hud

// Tints an Image and a Text on its object for a moment; the HUD's pulse clips
// call it by their events.
class PulsoHud : public engine::Behaviour {
public:
    PulsoHud() {
        Expose("PulsoBien", [this] { Tenir(hud::kPulsoBien); });
        Expose("PulsoMal", [this] { Tenir(hud::kPulsoMal); });
        Expose("PulsoFin", [this] { Restaurar(); });
    }
    void OnCreate() override {
        if (auto* i = gameObject().GetComponent<engine::Image>()) imagen_ = i->color;
        if (auto* t = gameObject().GetComponent<engine::Text>()) texto_ = t->color;
    }

private:
    void Tenir(Color c) {
        const float k = hud::kSombraPulso;
        if (auto* i = gameObject().GetComponent<engine::Image>()) i->color = Color(c.r * k, c.g * k, c.b * k, imagen_.a);
        if (auto* t = gameObject().GetComponent<engine::Text>()) t->color = c;
    }
    void Restaurar() {
        if (auto* i = gameObject().GetComponent<engine::Image>()) i->color = imagen_;
        if (auto* t = gameObject().GetComponent<engine::Text>()) t->color = texto_;
    }
    Color imagen_, texto_;
};

// A controller with an idle state and one short pulse per trigger.
engine::AnimatorControllerRef Pulsos(std::string nombre, const char* bien, const char* mal) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = std::move(nombre);
    c->entry = "Reposo";
    c->states["Reposo"] = engine::AnimationClip{"Reposo", {}, 1.f, true, {}};
    for (auto [trigger, metodo] : {std::pair{bien, "PulsoBien"}, std::pair{mal, "PulsoMal"}}) {
        c->states[trigger] =
            engine::AnimationClip{trigger, {}, hud::kDuracionPulso, false, {{0.f, metodo}, {hud::kDuracionPulso, "PulsoFin"}}};
        c->transitions.push_back({engine::AnimatorTransition::Trigger, "*", trigger, trigger, 0});
        c->transitions.push_back({engine::AnimatorTransition::AtEnd, trigger, "Reposo", "", 0});
    }
    return c;
}

// In real time, so a pulse started just before a pause or the game over still ends.
void Pulsante(engine::GameObject& o, engine::AnimatorControllerRef controlador) {
    o.AddComponent<PulsoHud>();
    auto& a = o.AddComponent<engine::Animator>();
    a.controller = std::move(controlador);
    a.unscaledTime = true;
}

// A filled disc, white with a grey rim, for round buttons and the joystick (tinted by the Image).
engine::SpriteRef Disco(std::string nombre, int diametro) {
    auto s = art::Blank(std::move(nombre), diametro, diametro);
    const float r = diametro / 2.f;
    for (int y = 0; y < diametro; ++y)
        for (int x = 0; x < diametro; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            if (d <= r) s->pixels[static_cast<std::size_t>(y * diametro + x)] = d > r - 3 ? pal::kFrameShade : pal::kWhite;
        }
    return s;
}

engine::SpriteRef Corazon(const char* nombre, Color32 relleno, Color32 brillo) {
    return PixelMap::Make(nombre,
                          {"..kkk.kkk..", ".krrrkrrrk.", "krwrrrrrrrk", "krwrrrrrrrk", "krrrrrrrrrk", ".krrrrrrrk.",
                           "..krrrrrk..", "...krrrk...", "....krk....", ".....k....."},
                          {{'k', pal::kInk}, {'r', relleno}, {'w', brillo}});
}

// An empty heart is its outline only, so full and empty differ by shape as well
// as colour (a half heart is full on its left, hollow on its right).
engine::SpriteRef CorazonVacio() {
    return PixelMap::Make("hud_corazon_vacio",
                          {"..kkk.kkk..", ".kwwwkwwwk.", "kw.......wk", "kw.......wk", "kw.......wk", ".kw.....wk.",
                           "..kw...wk..", "...kw.wk...", "....kwk....", ".....k....."},
                          {{'k', pal::kInk}, {'w', Color32{200, 196, 210, 255}}});
}

engine::SpriteRef Flotador() {
    return PixelMap::Make("hud_vida",
                          {"....kkkk....", "..kkwwrrkk..", ".kwwwwrrrrk.", ".kwwkkkkrrk.", "kwwk....krrk",
                           "kwwk....krrk", "krrk....kwwk", "krrk....kwwk", ".krrkkkkwwk.", ".krrrrwwwwk.",
                           "..kkrrwwkk..", "....kkkk...."},
                          {{'k', pal::kInk}, {'w', pal::kWhite}, {'r', Color32{226, 44, 44, 255}}});
}

engine::Image& Icono(engine::Engine& e, engine::GameObject& padre, std::string nombre, glm::vec2 centro, float lado,
                     engine::SpriteRef sprite) {
    return MakeImage(e, padre, std::move(nombre), {{0.5f, 0.5f}, centro, {lado, lado}}, Color(1, 1, 1, 1),
                     std::move(sprite));
}

engine::GameObject& Canvas(engine::Engine& e) {
    if (engine::GameObject* c = e.Find("Canvas"); c && !c->transform().parent()) return *c;
    return MakeCanvas(e);
}

engine::AudioSource& Fuente(engine::Engine& e, engine::GameObject& padre, std::string nombre) {
    return e.CreateObject(std::move(nombre), &padre.transform()).AddComponent<engine::AudioSource>();
}

engine::Button& Boton(engine::Engine& e, engine::GameObject& padre, const char* nombre, const Place& p, Color color,
                      const char* rotulo, GameManager& gm, const char* metodo, engine::SpriteRef sprite = nullptr,
                      int fuente = hud::kFuenteBoton) {
    engine::Button& b = MakeButton(e, padre, nombre, p, color, rotulo, {fuente, hud::kTextoBoton});
    if (auto* i = b.gameObject().GetComponent<engine::Image>()) i->sprite = std::move(sprite);
    b.onClick.AddPersistent(gm, metodo);
    return b;
}

void Marcadores(engine::Engine& e, engine::GameObject& canvas, GameManager& gm) {
    using namespace hud;
    engine::Image& score = MakeImage(e, canvas, "PanelScore", kPanelScore, kPanelFondo);
    Pulsante(score.gameObject(), Pulsos("PanelScore", "efecto", "malEfecto"));
    gm.panelScore = score.gameObject().ref();
    MakeText(e, score.gameObject(), "RotuloScore", kRotuloScore, "SCORE",
             {kFuenteRotulo, kRotulo});
    engine::Text& digitos = MakeText(e, score.gameObject(), "TextoScore", kTextoScore, "00000000",
                                     {kFuenteScore, kDigitos});
    digitos.monospace = true;
    gm.textoScore = RefTo(digitos);

    auto pulsosSaved = Pulsos("Saved", "bien", "mal");
    engine::Image& saved = MakeImage(e, canvas, "PanelSaved", kPanelSaved, kPanelFondo);
    Pulsante(saved.gameObject(), pulsosSaved);
    gm.panelSaved = saved.gameObject().ref();
    engine::Text& textoSaved = MakeText(e, saved.gameObject(), "TextoSaved", {{0.5f, 0.5f}, {0.f, 0.f}, kPanelSaved.size},
                                        "SAVED: 0", {kFuenteSaved, kTextoClaro});
    Pulsante(textoSaved.gameObject(), pulsosSaved);
    gm.textoSaved = RefTo(textoSaved);
}

void Reloj(engine::Engine& e, engine::GameObject& canvas, GameManager& gm) {
    using namespace hud;
    MakeImage(e, canvas, "FondoContador", kPanelContador, kFondoContador);
    engine::Image& panel = MakeImage(e, canvas, "PanelContador", kPanelContador, Color32{18, 255, 0, 105});
    gm.panelTextoContador = panel.gameObject().ref();
    engine::Text& texto = MakeText(e, panel.gameObject(), "TextoContador", {{0.5f, 0.5f}, {0.f, 0.f}, kPanelContador.size},
                                   GameManager::TextoContador(kTiempoInicial), {kFuenteContador, Color32{0, 255, 8, 255}});
    texto.monospace = true;
    gm.textoContador = RefTo(texto);
    gm.tiempoQueQueda = kTiempoInicial;

    for (std::size_t i = 0; i < kAvisos.size(); ++i) {
        const Aviso& a = kAvisos[i];
        engine::Image& fondo =
            MakeImage(e, canvas, "Aviso" + std::to_string(i), a.delReloj ? kAvisoReloj : kAvisoEvento, a.fondo);
        const Place& p = a.delReloj ? kAvisoReloj : kAvisoEvento;
        MakeText(e, fondo.gameObject(), "Texto", {{0.5f, 0.5f}, {0.f, 0.f}, p.size}, a.texto,
                 {kFuenteAviso, kTextoClaro});
        gm.aviso_gb.push_back(fondo.gameObject().ref());
    }
    engine::Image& causa = MakeImage(e, canvas, "CausaVidaPerdida", kCausa, kFondoCausa);
    gm.textoCausaVidaPerdida = RefTo(MakeText(e, causa.gameObject(), "Texto", {{0.5f, 0.5f}, {0.f, 0.f}, kCausa.size},
                                              GameManager::kCausaSalud, {kFuenteCausa, kTextoCausa}));
    gm.causaVidaPerdida = causa.gameObject().ref();
    causa.gameObject().SetActive(false);
}

void VidaYSalud(engine::Engine& e, engine::GameObject& canvas, GameManager& gm) {
    using namespace hud;
    engine::Image& panel = MakeImage(e, canvas, "PanelVida", kPanelVida, kPanelFondo);
    auto flotador = Flotador();
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 centro = kPrimeraVida + glm::vec2(i * kPasoVida, 0.f);
        gm.vida_gb.push_back(Icono(e, panel.gameObject(), "Vida" + std::to_string(i), centro, kIconoVida, flotador)
                                 .gameObject()
                                 .ref());
    }
    auto vacio = CorazonVacio();
    auto lleno = Corazon("hud_corazon", Color32{230, 40, 70, 255}, Color32{255, 190, 200, 255});
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 centro = kPrimerCorazon + glm::vec2(i * kPasoCorazon, 0.f);
        Icono(e, panel.gameObject(), "HuecoSalud" + std::to_string(i), centro, kCorazon, vacio).color = kCorazonVacio;
        engine::Image& corazon = Icono(e, panel.gameObject(), "Salud" + std::to_string(i), centro, kCorazon, lleno);
        corazon.fill = engine::ImageFill::Horizontal;  // half a heart is one point
        gm.salud_gb.push_back(corazon.gameObject().ref());
    }
}

void Controles(engine::Engine& e, engine::GameObject& canvas, GameManager& gm, bool smartphone) {
    using namespace hud;
    auto disco = Disco("hud_disco", 64);
    engine::Button& pausa = Boton(e, canvas, "BotonPausa", kPausa, kColorPausa, "II", gm, "Pausa", disco);
    gm.boton_gb.push_back(pausa.gameObject().ref());

    // The phone's controls; the keyboard has keys for all of them but the pause.
    engine::GameObject& derecha = MakePanel(e, canvas, "BotonesTactiles", kGrupoDerecha);
    derecha.GetComponent<engine::RectTransform>()->keepDesignSize = true;
    engine::Button& saltar =
        Boton(e, derecha, "BotonSaltar", kSaltar, kColorSaltar, "JUMP", gm, "Saltar", disco, kFuenteBotonTactil);
    engine::Button& platano = Boton(e, derecha, "BotonPlatano", kPlatano, kColorPlatano, "BANANA", gm, "LanzarPlatano",
                                    disco, kFuenteBotonTactil);
    engine::Button& salvavidas = Boton(e, derecha, "BotonSalvavidas", kSalvavidas, kColorSalvavidas, "BUOY", gm,
                                       "LanzarSalvavidas", disco, kFuenteBotonTactil);
    engine::Button& helicoptero = Boton(e, derecha, "BotonHelicoptero", kHelicoptero, kColorHelicoptero, "HELI", gm,
                                        "LlamarHelicoptero", disco, kFuenteBotonTactil);
    engine::GameObject& joystick = AddJoystickTactil(e, canvas, disco);
    for (engine::GameObject* o :
         {&saltar.gameObject(), &platano.gameObject(), &salvavidas.gameObject(), &helicoptero.gameObject(), &joystick}) {
        o->SetActive(smartphone);
        gm.boton_gb.push_back(o->ref());
    }
}

void PanelGameOver(engine::Engine& e, engine::GameObject& canvas, GameManager& gm) {
    using namespace hud;
    engine::Image& panel = MakeImage(e, canvas, "PanelGameOver", kPanelGameOver, kFondoGameOver);
    panel.raycastTarget = true;  // nothing under the panel takes a press
    panel.gameObject().GetComponent<engine::RectTransform>()->sortingOrder = 100;
    engine::GameObject& p = panel.gameObject();
    KeepOnScreen(p);  // with the buttons and the reward card around it
    p.AddComponent<engine::Menu>().order = kMenuGameOver;  // TRY AGAIN and QUIT with keys and a gamepad too
    gm.panelGameOver = p.ref();
    MakeText(e, p, "Titulo", kTituloGameOver, "GAME OVER", {kFuenteTitulo, kRecordGameOver});
    gm.textoScore_gOver = RefTo(MakeText(e, p, "TextoScore", kTextoScoreGO, "", {kFuenteGameOver, kTextoClaro}));
    gm.textoMaxScore_gOver = RefTo(MakeText(e, p, "TextoMaxScore", kTextoMaxScoreGO, "", {kFuenteGameOver, kRecordGameOver}));
    gm.textoSaved_gOver = RefTo(MakeText(e, p, "TextoSaved", kTextoSavedGO, "", {kFuenteGameOver, kTextoClaro}));
    gm.textoMaxSaved_gOver = RefTo(MakeText(e, p, "TextoMaxSaved", kTextoMaxSavedGO, "", {kFuenteGameOver, kRecordGameOver}));
    engine::Button& reintentar = MakeButton(e, p, "BotonTryAgain", kReintentar, kColorReintentar, "TRY AGAIN",
                                            {kFuenteBotonGO, kTextoBoton});
    reintentar.onClick.AddPersistent(gm, "IntentarDeNuevo");
    gm.botonTryAgain = RefTo(reintentar);
    engine::Button& salir = MakeButton(e, p, "BotonSalir", kSalir, kColorSalir, "QUIT", {kFuenteBotonGO, kTextoBoton});
    salir.onClick.AddPersistent(gm, "QuitarAplicacion");
}

}  // namespace

void AddRunManagerAndHud(engine::Engine& e, bool smartphone) {
    engine::GameObject& canvas = Canvas(e);
    if (auto* scaler = canvas.GetComponent<engine::CanvasScaler>()) scaler->contentWidth = hud::AnchoFilaSuperior();
    engine::GameObject& objeto = e.CreateObject("GameManager");
    GameManager& gm = objeto.AddComponent<GameManager>();
    for (const char* clip : hud::kClips) gm.audio_.push_back(Sound(clip));
    gm.miAudio = RefTo(Fuente(e, objeto, "GameManagerAudio"));
    gm.miAudio2 = RefTo(Fuente(e, objeto, "GameManagerAudio2"));

    Marcadores(e, canvas, gm);
    Reloj(e, canvas, gm);
    VidaYSalud(e, canvas, gm);
    Controles(e, canvas, gm, smartphone);
    PanelGameOver(e, canvas, gm);
    // The adverts (AdManager, anuncioIntersticial, recompensa) come from the scene's
    // advert content; the online leaderboard plugs in later (enviarLeaderboard).
    AddMenuPausa(e, canvas, gm);
}

}  // namespace content::play
