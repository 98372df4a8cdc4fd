/*
 * Turns small text drawings into sprites and builds the sea creatures' animator controllers from
 * them. Each character of a drawing is looked up in a palette and painted on a canvas; the
 * canvases become the frames of clips, and the clips become states joined by triggers. The shark's
 * frames also pass through a water effect, and the turtle's drawings are painted once per layer
 * with a different palette. Controllers, egg and shadows are built on first request and kept in
 * function-local statics, so later calls hand out the same shared objects. The resting sprites are
 * read back from the finished controllers.
 */
#include "content/enemies/SeaCreatureArt.hpp"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/art/Clips.hpp"
#include "content/art/Palette.hpp"
#include "content/art/PixelTools.hpp"
#include "content/play/PixelCanvas.hpp"

namespace content::enemies::arte {

namespace {

using play::pixel::Filas;
using play::pixel::Lienzo;
using play::pixel::Paleta;
using play::pixel::Pintar;
using T = engine::AnimatorTransition;

// Makes only the shell of a controller: the caller must still add a state whose key equals
// `entrada`, and the transitions, before handing it out.
std::shared_ptr<engine::AnimatorController> Controlador(std::string nombre, std::string entrada) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = std::move(nombre);
    c->entry = std::move(entrada);
    return c;
}

// ---- Shark ------------------------------------------------------------------

const Paleta kPaletaTiburon{
    {'G', {52, 64, 84, 255}},    {'g', {104, 124, 146, 255}}, {'w', {236, 240, 244, 255}},
    {'e', {16, 16, 20, 255}},    {'t', {255, 255, 255, 255}}, {'m', {150, 30, 40, 255}},
};

const Filas kTiburon{
    "................................",
    "...................GG...........",
    "..................GggG..........",
    ".................GgggG..........",
    "................GggggG......GG..",
    ".........GGGGGGGgggggGGGGG.GggG.",
    "......GGGggggggggggggggggGGgggG.",
    "....GGggeggggggggggggggggggggG..",
    "...GgggggggggggggggggggggggGGgG.",
    "..GtGwwwwwwwwwwwwwwwwwwwwGG.GggG",
    "...GwwwwwwwwwwwwwwwwwwwwG....GGG",
    "....GGGwwwwGGwwwwwwwGGGG........",
    ".......GGGG..GGGGGGG............",
    "................................",
};

// The fin keeps the same rows as in the closed drawing, so switching between the two does not make
// it jump. The open mouth takes rows 9 to 11, which decides how high the water line may be in the
// attack frames.
const Filas kTiburonBoca{
    "................................",
    "...................GG...........",
    "..................GggG..........",
    ".................GgggG..........",
    "................GggggG......GG..",
    ".........GGGGGGGgggggGGGGG.GggG.",
    "...GG.GGGggggggggggggggggGGgggG.",
    "..GggGgeggggggggggggggggggggG...",
    ".GggggggggggggggggggggggggGGgG..",
    "Gtt.tGGGggggggggggggggggGG.GggG.",
    "Gmmmmmmmmwwwwwwwwwwwwww.G...GGG.",
    "Gtt.tGwwwwwwwwwwwwwwwwG.........",
    ".GGGGGwwwwGGwwwwwwwGGG..........",
    ".......GGGG..GGGGGGG............",
};

// The canvas is two rows taller than the 14-row drawings, which leaves room to shift them down.
constexpr int kAnchoTiburon = 32, kAltoTiburon = 16;
const engine::Color32 kAguaHonda = palette::kSeaDeep;
const engine::Color32 kEspuma = palette::kFoam;

// The drawing moved down by `dy`, with what falls below the water line seen
// through the water: darker, bluer and half clear. A line of foam where it cuts.
engine::SpriteRef EnElAgua(const std::string& nombre, const Filas& filas, int dy, int linea, int fase) {
    // `linea` is a canvas row, not a row of the drawing: with dy 3 and linea 9, drawing row 6 lies
    // on the water line and the eye, in row 7, is already under it. With dy 4 the last two rows
    // land on 16 and 17, past the canvas, and do not show.
    auto s = Lienzo(nombre, kAnchoTiburon, kAltoTiburon, kPixelesPorUnidad);
    Pintar(*s, filas, kPaletaTiburon, 0, dy);
    for (int y = linea; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            engine::Color32& c = s->pixels[static_cast<std::size_t>(y * s->width + x)];
            // Empty pixels stay empty; otherwise the tint would fill the sprite's whole lower part
            // with a block of water.
            if (c.a == 0) continue;
            c = art::Mix(c, kAguaHonda, 0.65f);
            // Set after the mix, so the submerged part has this one alpha whatever the mix gives.
            c.a = 130;
        }
    // Foam goes on after the tint, which starts on this same row and would darken it. It also
    // covers empty pixels, so the line runs past the body. Every fourth pixel is left out, and
    // `fase` moves the gaps: at x 4, 8, 12 with phase 0, at 6, 10, 14 with phase 2. A line equal
    // to the canvas height means no water at all, and the check keeps the writes inside the pixel
    // array.
    if (linea < s->height)
        for (int x = 3; x < s->width - 3; ++x)
            if ((x + fase) % 4 != 0) s->pixels[static_cast<std::size_t>(linea * s->width + x)] = kEspuma;
    return s;
}

// ---- Conch ------------------------------------------------------------------

const Paleta kPaletaCaracola{
    {'P', {176, 88, 96, 255}},  {'p', {244, 178, 168, 255}}, {'c', {255, 236, 208, 255}},
    {'b', {168, 150, 128, 255}}, {'e', {20, 20, 24, 255}},    {'x', {30, 30, 30, 255}},
};

const Filas kCaracolaCamina0{
    "................", "...........P....", "..........PpP...", ".........PpppP..", "........PppcppP.",
    ".......PpcpppPP.", "......PpcppcpP..", ".....PppcpcpppP.", "....PpppcccpppP.", "e..PPpppppppppP.",
    "b..PPPPPPPPPPP..", ".bbbbbbbbbbbbb..", "bbbbbbbbbbbbbbb.", "................",
};
// The foot still ends on row 12, but the tip of the shell drops from row 1 to row 2 and the eye
// rises from row 9 to row 8, so the conch stretches along without leaving the ground.
const Filas kCaracolaCamina1{
    "................", "................", "...........P....", "..........PpP...", ".........PpppP..",
    "........PppcppP.", ".......PpcpppPP.", "......PpcppcpP..", "e....PppcpcpppP.", "b...PpppcccpppP.",
    ".b.PPPPPPPPPPP..", "..bbbbbbbbbbbb..", ".bbbbbbbbbbbbbb.", "................",
};
// The foot ends one row higher than when walking, the eye is up at row 7 and the shell sits a
// column further back, so alternating this with a walking frame gives a lunge.
const Filas kCaracolaAtaca{
    "................", "............P...", "...........PpP..", "..........PpppP.", ".........PppcppP",
    "........PpcpppPP", ".......PpcppcpP.", "e.....PppcpcpppP", "bb...PpppcccpppP", ".bb.PPPPPPPPPPP.",
    "..bbbbbbbbbbbbb.", "bbbbbbbbbbbbbbb.", "................", "................",
};
const Filas kCaracolaMuerta{
    "................", "................", "................", "....PPPPPPPPP...", "...PpppcccpppP..",
    "..PppcpcpppP....", ".PPpcppcpP......", "..PPpcppPP......", "....PPPPP.......", "................",
    "..x.x...........", "...x............", "..x.x...........", "................",
};

engine::SpriteRef Caracola(const std::string& nombre, const Filas& filas) {
    auto s = Lienzo(nombre, 16, 14, kPixelesPorUnidad);
    Pintar(*s, filas, kPaletaCaracola);
    return s;
}

// ---- Turtle -----------------------------------------------------------------

// One drawing for all four layers: 'k' skin, 's' shell (and 'l', its pattern),
// 'c' cap; the rest is the plain top layer.
const Filas kGalapagoQuieto{
    "........................", "........................", "..................ccc...",
    ".................ccccc..", "......oooooooo..occcccc.", "....oossssssssoookkkkkoc",
    "...osslsslsslssokkkwekko", "..osssslsslsslsokkkwekko", "..osslsssssssslsokkkkkko",
    ".osssslsslsslssssokkkmko", ".ossslsslsslsslssookkko.", "okkoooooooooooooooo.ooo.",
    "okobbbbbbbbbbbbbbbo.....", ".o.okkko....okkko.......", "...okkko....okkko.......",
    "...oooo.....oooo........", "........................", "........................",
};
const Filas kGalapagoAtaca{
    "........................", "........................", "...................ccc..",
    "..................ccccc.", "......oooooooo...occcccc", "....oossssssssoo.okkkkko",
    "...osslsslsslssookkkweko", "..osssslsslsslsokkkkweko", "..osslsssssssslsokkkkkko",
    ".osssslsslsslssssokkoooo", ".ossslsslsslsslssookmmmo", "okkoooooooooooooooo.kkko",
    "okobbbbbbbbbbbbbbbo..ooo", ".o..okkko..okkko........", "....okkko..okkko........",
    "....oooo...oooo.........", "........................", "........................",
};
const Filas kGalapagoEscondido{
    "........................", "........................", "........................",
    "........................", "......oooooooo..........", "....oossssssssoo........",
    "...osslsslsslssoo.......", "..osssslsslsslssoccc....", "..osslssssssssllocccc...",
    ".osssslsslsslssssoccccc.", ".ossslsslsslsslsso......", ".oooooooooooooooooo.....",
    "..obbbbbbbbbbbbbbo......", "....okko....okko........", "....oooo....oooo........",
    "........................", "........................", "........................",
};

constexpr int kAnchoGalapago = 24, kAltoGalapago = 18;
const engine::Color32 kBlanco{255, 255, 255, 255};
const engine::Color32 kGrisClaro{226, 226, 226, 255};

// Picks out a layer by what its palette leaves out: a character with no entry is not painted. An
// 'l' is white in the shell layer and a see-through black in the top layer, so the pattern darkens
// whatever tint the shell is given.
const Paleta& PaletaDe(CapaGalapago capa) {
    // Indexed by the enum's value, so the order here and in NombreCapa must follow that of
    // CapaGalapago, and a new layer needs an entry in both.
    static const std::array<Paleta, 4> paletas{{
        {{'k', kGrisClaro}},
        {{'s', kBlanco}, {'l', kBlanco}},
        {{'c', kBlanco}},
        {{'o', {36, 40, 34, 255}}, {'e', {16, 16, 16, 255}}, {'w', {255, 255, 255, 255}},
         {'b', {248, 232, 188, 255}}, {'m', {200, 56, 64, 255}}, {'l', {0, 0, 0, 96}}},
    }};
    return paletas[static_cast<std::size_t>(capa)];
}

const char* NombreCapa(CapaGalapago capa) {
    static constexpr std::array<const char*, 4> nombres{"piel", "concha", "gorra", "normal"};
    return nombres[static_cast<std::size_t>(capa)];
}

engine::SpriteRef Galapago(CapaGalapago capa, const Filas& filas, const std::string& pose, int dy, float alfa = 1.f) {
    auto s = Lienzo(std::string("galapago ") + NombreCapa(capa) + " " + pose, kAnchoGalapago, kAltoGalapago,
                    kPixelesPorUnidad);
    Pintar(*s, filas, PaletaDe(capa), 0, dy);
    // Scales each pixel's own alpha instead of setting one value, so the layers keep their balance
    // when faint: at 0.35 a solid 255 becomes 89 and the shell pattern's 96 becomes 33.
    if (alfa < 1.f)
        for (auto& c : s->pixels) c.a = static_cast<std::uint8_t>(c.a * alfa);
    return s;
}

constexpr float kCuadroQuieto = 0.4f;
constexpr float kDuracionAtaque = 0.45f;
constexpr int kParpadeos = 8;
// Depends on kParpadeos: changing either one alone changes how long the blinking lasts.
constexpr float kCuadroDolor = 0.1025f;  // eight blinks: as long as a hit stops it (0.82 s)

// Every layer gets the same poses, frame times and transitions, so four animators triggered
// together stay in step and their pictures keep fitting over each other. A change of timing or
// shape must reach all four.
engine::AnimatorControllerRef ConstruirGalapago(CapaGalapago capa) {
    auto c = Controlador(std::string("galapago ") + NombreCapa(capa), "idle");
    // The second frame is the same drawing one pixel lower; its last row is blank, so nothing is
    // cut off.
    c->states["idle"] = Clip("idle", {Galapago(capa, kGalapagoQuieto, "quieto 0", 0),
                                      Galapago(capa, kGalapagoQuieto, "quieto 1", 1)}, kCuadroQuieto, true);
    c->states["ataca"] = Clip("ataca", {Galapago(capa, kGalapagoAtaca, "ataca", 0)}, kDuracionAtaque, false);
    const auto dolor = Galapago(capa, kGalapagoEscondido, "dolor", 0);
    const auto tenue = Galapago(capa, kGalapagoEscondido, "dolor tenue", 0, 0.35f);
    std::vector<engine::SpriteRef> cuadros;
    // Two sprites fill all eight frames: solid on even ones, faint on odd ones, ending faint just
    // before the return to idle.
    for (int i = 0; i < kParpadeos; ++i) cuadros.push_back(i % 2 == 0 ? dolor : tenue);
    c->states["damage"] = Clip("damage", std::move(cuadros), kCuadroDolor, false);
    // "damage" may interrupt an attack, but "ataca" starts only from idle, so a hurt turtle cannot
    // begin one until its blinking is over.
    c->transitions = {
        {T::Trigger, "*", "damage", "damage"},
        {T::Trigger, "idle", "ataca", "ataca"},
        {T::AtEnd, "ataca", "idle", ""},
        {T::AtEnd, "damage", "idle", ""},
    };
    return c;
}

}  // namespace

engine::AnimatorControllerRef ControladorTiburon() {
    static const engine::AnimatorControllerRef c = [] {
        auto ctl = Controlador("Tiburon", "nada");
        // The body bobs by one pixel while the water line stays on row 9, so it is the shark that
        // seems to move and not the sea.
        ctl->states["nada"] = Clip("nada", {EnElAgua("tiburon nada 0", kTiburon, 3, 9, 0),
                                            EnElAgua("tiburon nada 1", kTiburon, 4, 9, 2)}, 0.35f, true);
        // With the line at row 13 the open mouth stays dry in the first two frames; then the jaws
        // close and the shark sinks back. No transition leaves this state at its end, but its last
        // frame has the same height and water line as a swimming one.
        auto ataque = Clip("ataque", {EnElAgua("tiburon ataque 0", kTiburonBoca, 1, 13, 0),
                                      EnElAgua("tiburon ataque 1", kTiburonBoca, 0, 13, 1),
                                      EnElAgua("tiburon ataque 2", kTiburon, 1, 12, 2),
                                      EnElAgua("tiburon ataque 3", kTiburon, 4, 9, 3)}, 0.15f, false);
        // The name must match the one SonidoMordisco exposes in SeaCreatureContent.cpp, or the
        // bite has no sound.
        ataque.events = {{0.f, "SonarMordisco"}};
        ctl->states["ataque"] = std::move(ataque);
        // The water line is set at the canvas height, below the last row, so the thrown shark has
        // neither tint nor foam.
        ctl->states["volar"] = Clip("volar", {EnElAgua("tiburon volar", kTiburonBoca, 1, kAltoTiburon, 0)}, 1.f, true);
        ctl->transitions = {{T::Trigger, "*", "volar", "volar"}, {T::Trigger, "*", "ataque", "ataque"}};
        return ctl;
    }();
    return c;
}

// Takes the first frame of the entry state, so a renderer shows the right picture before its
// animator has run. The key must be kept equal to the state's name.
engine::SpriteRef ReposoTiburon() { return ControladorTiburon()->states.at("nada").frames.front(); }

engine::AnimatorControllerRef ControladorCaracola() {
    static const engine::AnimatorControllerRef c = [] {
        auto ctl = Controlador("Caracola", "camina");
        ctl->states["camina"] = Clip("camina", {Caracola("caracola camina 0", kCaracolaCamina0),
                                                Caracola("caracola camina 1", kCaracolaCamina1)}, 0.2f, true);
        // Repeats until the "camina" or "muere" trigger arrives; nothing ends it by itself.
        ctl->states["ataca"] = Clip("ataca", {Caracola("caracola ataca", kCaracolaAtaca),
                                              Caracola("caracola ataca 1", kCaracolaCamina0)}, 0.12f, true);
        ctl->states["muere"] = Clip("muere", {Caracola("caracola muere", kCaracolaMuerta)}, 1.f, false);
        ctl->transitions = {{T::Trigger, "*", "muere", "muere"},
                            {T::Trigger, "camina", "ataca", "ataca"},
                            {T::Trigger, "ataca", "camina", "camina"}};
        return ctl;
    }();
    return c;
}

engine::SpriteRef ReposoCaracola() { return ControladorCaracola()->states.at("camina").frames.front(); }

engine::AnimatorControllerRef ControladorGalapago(CapaGalapago capa) {
    static std::map<CapaGalapago, engine::AnimatorControllerRef> hechos;
    // A first request inserts an empty entry, which the next line fills through the reference.
    auto& c = hechos[capa];
    if (!c) c = ConstruirGalapago(capa);
    return c;
}

engine::SpriteRef ReposoGalapago(CapaGalapago capa) { return ControladorGalapago(capa)->states.at("idle").frames.front(); }

engine::SpriteRef Huevo() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("huevo", 6, 8, kPixelesPorUnidad);
        // The specks lie off centre, so the rolling can be seen.
        Pintar(*l, {"..oo..", ".owwo.", "owwswo", "owwwwo", "oswwwo", "owwwso", ".owwo.", "..oo.."},
               {{'o', {120, 100, 70, 255}}, {'w', {252, 246, 226, 255}}, {'s', {120, 160, 90, 255}}});
        return l;
    }();
    return s;
}

engine::SpriteRef Sombra(int ancho) {
    static std::map<int, engine::SpriteRef> hechas;
    auto& s = hechas[ancho];
    if (s) return s;
    // A third of the width, rounded down, but at least two rows: widths 14, 22 and 6 give heights
    // 4, 7 and 2.
    const int alto = std::max(2, ancho / 3);
    auto l = Lienzo("sombra " + std::to_string(ancho), ancho, alto, kPixelesPorUnidad);
    const float rx = ancho / 2.f, ry = alto / 2.f;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            // Measured from the pixel's centre and scaled so that the ellipse's edge is at 1. For
            // 14 by 4, the top row keeps x 2 to 11 and the second row all 14; at 6 by 2 every
            // pixel passes, so the egg's shadow is a plain rectangle.
            const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
            if (dx * dx + dy * dy <= 1.f) l->pixels[static_cast<std::size_t>(y * ancho + x)] = {0, 0, 0, 70};
        }
    s = l;
    return s;
}

}  // namespace content::enemies::arte
