/*
 * Draws the swimmers from character grids and turns them into animation controllers, one for each
 * pair of figure and part. The parts share a canvas size and a water line, so their sprites line
 * up when stacked. Controlador is the way in: it looks in a cache and, on a miss, has Construir
 * make four clips, whose frames Cuadro paints by shifting one grid and cutting it at the water.
 * Reposo takes its still image from the same cached controller. The two bar sprites are separate
 * and are each built once.
 */
#include "content/play/SwimmerArt.hpp"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/play/PixelCanvas.hpp"

namespace content::play::swimmer_art {

namespace {

using pixel::Filas;
using pixel::Paleta;

// No drawing uses 'r': Cuadro fetches it with at() for the red ripple, so the entry has to stay
// even though the grids never mention it.
const Paleta kPaleta{
    {'X', {255, 255, 255, 255}}, {'x', {196, 196, 196, 255}},  // tinted by the colour ranges
    {'s', {250, 206, 164, 255}}, {'S', {222, 168, 126, 255}},  // skin
    {'e', {40, 30, 35, 255}},    {'m', {196, 70, 70, 255}},    {'g', {30, 30, 44, 255}},
    {'b', {110, 70, 40, 255}},   {'w', {225, 248, 255, 220}}, {'W', {170, 230, 245, 160}},
    {'o', {235, 250, 255, 230}}, {'r', {214, 52, 52, 210}},
};

// One figure's drawings: each part in the swimming pose and with the arms up.
struct Dibujo {
    // Also the width of each row in the grids. A grid may have fewer rows than this; the rows left
    // out at the bottom stay empty.
    int lado;        // square canvas, in pixels
    // The cut applies after a part has been shifted. The bodies have one row below the line at
    // rest, hidden until the saved pose lifts the figure by a pixel: the child's row 12 then moves
    // to row 11 and shows, so no gap opens above the water.
    int lineaAgua;   // rows from here down are under water
    Filas cabeza, cuerpo, normal, cuerpoArriba, normalArriba;
    // Starts one row above lineaAgua and runs two rows past its top edge: rows 11 to 13 for the
    // child, whose line is 12.
    Filas onda;      // the ripple, drawn where the water is and never moved
};

// A child with armbands: 16 x 16, a unit high.
const Dibujo kNino{
    16, 12,
    {"................",
     "......XXXX......",
     "....XXXXXXXX....",
     "...XXXXXXXXXX...",
     "...XXxXXXXxXX...",
     "...XX......XX...",
     "...X........X..."},
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "................",
     "..XX.XXXXXX.XX..",
     "..XX.XXXXXX.XX.."},
    {"................", "................", "................", "................",
     "....ssssssss....",
     "....ssssssss....",
     "....sessssse....",
     "....ssssssss....",
     "....sssmmsss....",
     ".....ssssss.....",
     "..s...SSSS...s..",
     "..s.s......s.s..",
     "....s......s...."},
    {"................", "................", "................", "................", "................",
     ".XX..........XX.",
     ".XX..........XX.",
     "................", "................", "................", "................",
     ".....XXXXXX.....",
     ".....XXXXXX....."},
    {"................",
     ".s............s.",
     ".s............s.",
     ".s..ssssssss..s.",
     ".s..ssssssss..s.",
     "....ssssssss....",
     "....sessssse....",
     "..s.ssssssss.s..",
     "..s.ssmmmmss.s..",
     "...s.ssssss.s...",
     "....s.SSSS.s....",
     "....s......s....",
     "....s......s...."},
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "................",
     "...wwwwwwwwwww..",
     "..wW.........Ww.",
     "...WWWWWWWWWWW.."},
};

// Willy: a grown man with a cap, sunglasses and a moustache; 20 x 20.
const Dibujo kWilly{
    20, 15,
    {"....................",
     "......XXXXXXXX......",
     ".....XXXXXXXXXX.....",
     "....XXXXXXXXXXXX....",
     "....XXxxxxxxxxXX....",
     "..XXXXXXXXXXXXXXXX.."},
    {"....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................",
     "..XXXX.XXXXXX.XXXX..",
     ".XXXXXXXXXXXXXXXXXX.",
     ".XXXXXXXXXXXXXXXXXX."},
    {"....................", "....................", "....................", "....................",
     "....................",
     "....................",
     ".....ssssssssss.....",
     ".....sggggsgggs.....",
     ".....sggg.s.ggs.....",
     ".....ssssSSssss.....",
     ".....sbbbbbbbbs.....",
     "......sssmmsss......",
     ".......ssssss.......",
     "..ss....SSSS....ss..",
     "....................",
     "...................."},
    {"....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................",
     "......XXXXXXXX......",
     ".....XXXXXXXXXX.....",
     ".....XXXXXXXXXX....."},
    {"....................",
     ".ss..............ss.",
     ".ss..............ss.",
     ".ss..............ss.",
     "..ss............ss..",
     "..ss............ss..",
     "...ss.ssssssssss.ss.",
     "...ss.sggggsgggs.s..",
     "....s.sggg.s.ggs.s..",
     "....s.ssssSSssss.s..",
     "....s.sbbbbbbbbs.s..",
     "....ss.sssmmmss.ss..",
     ".....ss.ssssss.ss...",
     "......ss.SSSS.ss....",
     "....................",
     "...................."},
    {"....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "....................",
     "...wwwwwwwwwwwwwww..",
     "..wW.............Ww.",
     "...WWWWWWWWWWWWWWW.."},
};

const Dibujo& De(Figura f) { return f == Figura::Nino ? kNino : kWilly; }

// The head has a single drawing for both poses. The result refers into the figure's constant
// drawing, so nothing is copied.
const Filas& Filas_(const Dibujo& d, Parte p, bool brazosArriba) {
    switch (p) {
        case Parte::Cabeza: return d.cabeza;
        case Parte::Cuerpo: return brazosArriba ? d.cuerpoArriba : d.cuerpo;
        case Parte::Normal: return brazosArriba ? d.normalArriba : d.normal;
    }
    // Reached only by a value that has no case above; it gives the return that the compiler
    // expects after the switch.
    return d.normal;
}

// One frame: the part moved by (dx, dy) and cut at the water line; the face part
// also carries the ripple (in red when a shark has it) and, when sinking, bubbles.
engine::SpriteRef Cuadro(Figura f, Parte p, bool brazosArriba, int dx, int dy, bool rojo, int burbujas,
                         const std::string& nombre) {
    const Dibujo& d = De(f);
    auto s = pixel::Lienzo(nombre, d.lado, d.lado, kPixelesPorUnidad);
    pixel::Pintar(*s, Filas_(d, p, brazosArriba), kPaleta, dx, dy, d.lineaAgua);
    if (p == Parte::Normal) {
        // A copy, because the shared palette must keep its pale ripple for the other frames.
        Paleta onda = kPaleta;
        if (rojo) onda['w'] = onda['W'] = kPaleta.at('r');
        // Painted without the shift or the water line: the ripple stays put while the figure
        // sinks, and a cut would remove its lower rows.
        pixel::Pintar(*s, d.onda, onda);
        for (int b = 0; b < burbujas; ++b) {
            const int x = d.lado / 2 - 4 + (b * 5) % 9, y = d.lineaAgua - 2 - (b * 3) % 4;
            pixel::Pintar(*s, {"o"}, kPaleta, x, y);
        }
    }
    return s;
}

// Key of the controller cache; the defaulted comparison supplies the ordering that std::map needs.
struct Clave {
    Figura f;
    Parte p;
    auto operator<=>(const Clave&) const = default;
};

constexpr float kCuadroNada = 0.35f, kCuadroSalvado = 0.22f;
// Ten frames of 0.04 s make 0.4 s, so changing either constant alone changes how long both final
// clips last.
constexpr int kCuadrosFinal = 10;
constexpr float kCuadroFinal = 0.04f;  // the sinking clip lasts as long as a lost swimmer stays

engine::AnimationClip Clip(std::string nombre, bool bucle, float duracion) {
    engine::AnimationClip c;
    c.name = std::move(nombre);
    c.loop = bucle;
    c.frameDuration = duracion;
    return c;
}

// Frame counts and durations do not depend on the part, so the layers of one figure stay in step
// as long as they are triggered together.
engine::AnimatorControllerRef Construir(Figura f, Parte p) {
    const std::string base = std::string(f == Figura::Nino ? "nino" : "willy") +
                             (p == Parte::Cabeza ? "Cabeza" : p == Parte::Cuerpo ? "Cuerpo" : "Normal");
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = base;
    c->entry = "nada";

    auto nada = Clip("nada", true, kCuadroNada);
    nada.frames = {Cuadro(f, p, false, 0, 0, false, 0, base + " nada 0"),
                   Cuadro(f, p, false, 0, 1, false, 0, base + " nada 1")};
    auto salvado = Clip("salvado", true, kCuadroSalvado);
    // Rows count downwards, so -1 lifts the figure a pixel, where the swimming clip dips it by
    // one.
    salvado.frames = {Cuadro(f, p, true, 0, 0, false, 0, base + " salvado 0"),
                      Cuadro(f, p, true, 0, -1, false, 0, base + " salvado 1")};
    auto hundido = Clip("hundido", false, kCuadroFinal);
    auto tiburon = Clip("tiburon", false, kCuadroFinal);
    for (int i = 0; i < kCuadrosFinal; ++i) {
        const std::string n = std::to_string(i);
        hundido.frames.push_back(Cuadro(f, p, false, 0, i, false, i / 3, base + " hundido " + n));
        // Shakes a pixel to each side and sinks twice as fast. At i = 9 the shift is 18 rows,
        // which puts either figure wholly under and leaves just the red ripple.
        tiburon.frames.push_back(Cuadro(f, p, false, i % 2 == 0 ? -1 : 1, i * 2, true, 0, base + " tiburon " + n));
    }
    // These keys must match the entry state, the transition targets and the lookup in Reposo. The
    // local clips are emptied by the moves, so they cannot be used after this.
    c->states.emplace("nada", std::move(nada));
    c->states.emplace("salvado", std::move(salvado));
    c->states.emplace("hundido", std::move(hundido));
    c->states.emplace("tiburon", std::move(tiburon));
    using T = engine::AnimatorTransition;
    // No transition leads back to "nada": once a swimmer is saved, sunk or taken, the controller
    // does not return to swimming by itself.
    c->transitions = {{T::Trigger, "*", "salvado", "seSalva"},
                      {T::Trigger, "*", "hundido", "seHunde"},
                      {T::Trigger, "*", "tiburon", "tiburon"}};
    return c;
}

}  // namespace

engine::AnimatorControllerRef Controlador(Figura f, Parte p) {
    static std::map<Clave, engine::AnimatorControllerRef> hechos;
    // Indexing inserts an empty entry for a new pair, which the next line fills. Later callers
    // share that same controller, so a change made through one reference shows in all.
    auto& c = hechos[{f, p}];
    if (!c) c = Construir(f, p);
    return c;
}

// The first call for a pair builds its whole controller, not just this frame.
engine::SpriteRef Reposo(Figura f, Parte p) { return Controlador(f, p)->states.at("nada").frames.front(); }

engine::SpriteRef SegmentoBarra() {
    static const engine::SpriteRef s = [] {
        auto l = pixel::Lienzo("segmento barra", 3, 2, kPixelesPorUnidad);
        // Painted in the white that takes a tint, so one sprite can serve for differently coloured
        // bars.
        pixel::Pintar(*l, {"XXX", "XXX"}, kPaleta);
        return l;
    }();
    return s;
}

engine::SpriteRef MarcoBarra() {
    static const engine::SpriteRef s = [] {
        auto l = pixel::Lienzo("marco barra", 17, 4, kPixelesPorUnidad);
        // The inside is 15 by 2 pixels, room for five 3 by 2 segments side by side. The 'b' here
        // is this palette's own near-black, not the brown in kPaleta.
        pixel::Pintar(*l, {"bbbbbbbbbbbbbbbbb", "b...............b", "b...............b", "bbbbbbbbbbbbbbbbb"},
                      {{'b', {30, 24, 20, 230}}});
        return l;
    }();
    return s;
}

}  // namespace content::play::swimmer_art
