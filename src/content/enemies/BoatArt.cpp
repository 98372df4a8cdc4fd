/*
 * Draws the boat, its monkeys and the fruit they throw, pixel by pixel, with no image files. The
 * boat comes as three pictures on equal canvases, so they line up when laid over each other at one
 * position. The monkey comes as three layers, each with its own controller; these share states,
 * frame counts and timings, so the same triggers keep them in step. Pictures and controllers are
 * made on first request and then shared by every caller.
 */
#include "content/enemies/BoatArt.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/art/PixelTools.hpp"
#include "content/play/PixelCanvas.hpp"

namespace content::enemies::boat_art {

namespace {

namespace pixel = content::play::pixel;
using pixel::Filas;
using pixel::Paleta;
using engine::Color32;

// The dinghy: 56 x 24 pixels, 3.5 m long; ends rise, the keel is round.
constexpr int kAncho = 56, kAlto = 24;
// Rows count downwards from the top of the canvas, so raising an edge means subtracting.
constexpr int kBorda = 11;         // the near gunwale's row amidships
constexpr int kSubidaPuntas = 5;   // how far the ends rise above it
constexpr int kQuilla = 21;        // the keel's lowest row
constexpr int kCurvaQuilla = 8;    // how far it comes up at the ends
constexpr int kLineaAgua = 18;     // rows from here down sit in the water

constexpr Color32 kTinta{40, 28, 24, 255};
constexpr Color32 kMadera{196, 140, 84, 255};
constexpr Color32 kMaderaClara{226, 178, 112, 255};
constexpr Color32 kMaderaOscura{120, 78, 44, 255};
constexpr Color32 kBorde{92, 58, 34, 255};
constexpr Color32 kAguaCasco{120, 110, 100, 150};  // the hull seen through the water
constexpr Color32 kEspuma{236, 248, 255, 230};
constexpr Color32 kBlanco{255, 255, 255, 255};

// Distance of a column from the middle, from nearly 0 to nearly 1. The added half takes the
// pixel's centre and makes both halves mirror each other: columns 0 and 55 both give 27.5 / 28 =
// 0.98, columns 27 and 28 both 0.02.
float Lado(int x) { return std::abs((static_cast<float>(x) + 0.5f) - kAncho / 2.f) / (kAncho / 2.f); }
// The hull's top row in a column. The fourth power keeps the middle flat and lifts only the ends:
// column 14 gives 0.48, a rise of 0.27 that rounds to 0 and stays on row 11, while column 0 rises
// 4.65, rounded to 5, to row 6.
int Arriba(int x) { return kBorda - static_cast<int>(std::lround(kSubidaPuntas * std::pow(Lado(x), 4.f))); }
// The hull's bottom row. A lower power bends sooner, which makes the keel round: column 14 is
// already one row up, at 20, and column 0 is at 13.
int Abajo(int x) { return kQuilla - static_cast<int>(std::lround(kCurvaQuilla * std::pow(Lado(x), 2.5f))); }

// Overwrites the pixel without blending, so whatever is drawn later wins. Positions off the canvas
// are ignored.
void Poner(engine::Sprite& s, int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    s.pixels[static_cast<std::size_t>(y * s.width + x)] = c;
}

// All three boat pictures must come from here, since an equal size is what keeps them aligned.
std::shared_ptr<engine::Sprite> Lienzo(const char* nombre) {
    return pixel::Lienzo(nombre, kAncho, kAlto, kPixelesPorUnidad);
}

}  // namespace

engine::SpriteRef LanchaFondo() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("lancha fondo");
        // The far gunwale, two rows above the near one, and the benches' tops.
        for (int x = 3; x < kAncho - 3; ++x) {
            // The third row painted, y + 2, is the near gunwale's own row, so no gap shows between
            // this picture and the hull.
            const int y = Arriba(x) - 2;
            Poner(*l, x, y, kTinta);
            Poner(*l, x, y + 1, kMaderaOscura);
            Poner(*l, x, y + 2, kMaderaOscura);
        }
        // Drawn after the gunwale because row 10 replaces its dark wood at the three benches.
        for (int b : {14, 27, 40})
            for (int x = b; x < b + 3; ++x) Poner(*l, x, kBorda - 1, kMaderaClara);
        return l;
    }();
    return s;
}

// The hull's near side, filled column by column between the two curves, with the foam painted over
// it last.
engine::SpriteRef LanchaCasco() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("lancha casco");
        for (int x = 0; x < kAncho; ++x) {
            const int arriba = Arriba(x), abajo = Abajo(x);
            for (int y = arriba; y <= abajo; ++y) {
                // The order of these tests matters: the ink outline wins over the border, the
                // border over the planks, and the planks over the odd light grain.
                Color32 c = kMadera;
                // Planks are counted from the column's own top, so they follow the curve of the
                // hull: amidships they fall on rows 15 and 19.
                if (y == arriba || y == abajo || x == 0 || x == kAncho - 1) c = kTinta;
                else if (y == arriba + 1) c = kBorde;
                else if ((y - arriba) % 4 == 0) c = kMaderaOscura;  // the planks
                else if ((art::Scatter(x, y) & 15u) == 0) c = kMaderaClara;
                // Tints the part under water. The keel rises to row 13 at the ends, so they stay
                // clear of row 18 and keep their plain wood.
                if (y >= kLineaAgua && c.a == 255) c = art::Mix(c, kAguaCasco, 0.55f);
                Poner(*l, x, y, c);
            }
        }
        // Foam where the hull meets the water, a little past both ends.
        for (int x = 0; x < kAncho; ++x)
            if ((art::Scatter(x, kLineaAgua) & 3u) != 0) Poner(*l, x, kLineaAgua, kEspuma);
        return l;
    }();
    return s;
}

engine::SpriteRef LanchaFranja() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("lancha franja");
        for (int x = 1; x < kAncho - 1; ++x) {
            const int arriba = Arriba(x);
            // Leaves the ink and border rows visible above the stripe. Amidships it covers rows 13
            // to 15, and it rises with the gunwale towards the ends.
            for (int y = arriba + 2; y <= arriba + 4; ++y)
                if (y < Abajo(x) && y < kLineaAgua) Poner(*l, x, y, kBlanco);
        }
        return l;
    }();
    return s;
}

namespace {

// Monkeys: 12 x 14 pixels. 'b' fur, 'f' face, 'e' eyes, 'm' mouth, 'X' and 'x'
// white and grey (tinted), 'w' dizzy eyes.
constexpr int kMonoAncho = 12, kMonoAlto = 14;

// The one palette for all monkey layers. '.' has no entry and marks a clear pixel.
const Paleta kPaletaMono{
    {'b', {118, 74, 40, 255}}, {'B', {86, 52, 28, 255}}, {'f', {236, 196, 146, 255}}, {'e', {30, 22, 20, 255}},
    {'m', {168, 60, 60, 255}}, {'X', {255, 255, 255, 255}}, {'x', {200, 200, 200, 255}},
    {'w', {250, 250, 250, 255}}, {'k', {40, 28, 24, 255}},
};

// Thirteen rows on a canvas of fourteen, so the frame shifted one down still keeps its feet.
const Filas kBaseQuieto{
    "............", "............", "............",
    "...bbbbbb...",
    "..bbbbbbbb..",
    ".bbffffffbb.",
    ".bfeffffefb.",
    "..bffmmffb..",
    "...bffffb...",
    "..bbbbbbbb..",
    ".bb......bb.",
    ".bb......bb.",
    ".ff......ff.",
};
// The empty top row leaves room for the hands when this frame is drawn one row higher.
const Filas kBaseBrazosArriba{
    "............",
    "ff........ff",
    "bb........bb",
    "bb.bbbbbb.bb",
    ".bbbbbbbbbb.",
    ".bbffffffbb.",
    ".bfeffffefb.",
    "..bffmmffb..",
    "...bffffb...",
    "..bbbbbbbb..",
};
// The head stays on the rows it has in the other poses, so shirt and hat fit without change.
const Filas kBaseLanza{
    "............", "............", "............",
    "...bbbbbb...",
    "..bbbbbbbb..",
    ".bbffffffbb.",
    ".bfeffffefb.",
    "..bffmmffb..",
    "...bfmmfb...",
    "..bbbbbbbbbf",
    ".bb......bbb",
    ".bb.........",
    ".ff.........",
};
// The raised arms again, with dizzy eyes and an open mouth.
const Filas kBaseMareado{
    "............",
    "ff........ff",
    "bb........bb",
    "bb.bbbbbb.bb",
    ".bbbbbbbbbb.",
    ".bbffffffbb.",
    ".bfwffffwfb.",
    "..bffmmffb..",
    "...bfmmfb...",
    "..bbbbbbbb..",
};
// Starts on row 9, the shoulders' row in every base pose.
const Filas kCamisa{
    "............", "............", "............", "............", "............", "............",
    "............", "............", "............",
    "...XXXXXX...",
    "..XxxxxxxX..",
    "..XXXXXXXX..",
    "..XxxxxxxX..",
    "..XXXXXXXX..",
};
const Filas kSombrero{
    "....XXXX....",
    "...XXXXXX...",
    "..xxxxxxxx..",
};
// The two holes in its second row, at columns 3 and 8 of row 6, lie over the eyes of an unshifted
// base frame.
const Filas kMascara{
    "............", "............", "............", "............", "............",
    "..XXXXXXXX..",
    ".XX.XXXX.XXx",
    "..........xx",
};

// One frame on a fresh canvas, with the drawing moved `dy` rows down, or up when negative. Small
// bobs are made this way without drawing new rows.
engine::SpriteRef Cuadro(const Filas& filas, int dy, const std::string& nombre) {
    auto l = pixel::Lienzo(nombre, kMonoAncho, kMonoAlto, kPixelesPorUnidad);
    pixel::Pintar(*l, filas, kPaletaMono, 0, dy);
    return l;
}

constexpr float kCuadroQuieto = 0.4f;
// The second frame ends at 0.24 s, so the fruit leaves just as the throwing pose appears.
constexpr float kCuadroAtaca = 0.12f;  // three frames; the pineapple leaves at 0.23 s
constexpr float kCuadroMuere = 0.08f;

engine::AnimationClip Clip(std::string nombre, bool bucle, float duracion, std::vector<engine::SpriteRef> cuadros) {
    engine::AnimationClip c;
    c.name = std::move(nombre);
    c.loop = bucle;
    c.frameDuration = duracion;
    c.frames = std::move(cuadros);
    return c;
}

// Builds one layer's controller. For a layer to stay on the monkey, each of its frames needs the
// offset of the base frame with the same number: a base "quieto" of 0 and 1 goes with a shirt at 0
// and 1.
engine::AnimatorControllerRef Construir(CapaMono capa) {
    const char* n = capa == CapaMono::Sombrero ? "mono sombrero" : capa == CapaMono::Cuerpo ? "mono cuerpo" : "mono base";
    const std::string base = n;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = base;
    c->entry = "quieto";
    std::vector<engine::SpriteRef> quieto, ataca, muere;
    switch (capa) {
        case CapaMono::Base:
            quieto = {Cuadro(kBaseQuieto, 0, base + " quieto 0"), Cuadro(kBaseQuieto, 1, base + " quieto 1")};
            ataca = {Cuadro(kBaseBrazosArriba, 0, base + " ataca 0"), Cuadro(kBaseBrazosArriba, -1, base + " ataca 1"),
                     Cuadro(kBaseLanza, 0, base + " ataca 2")};
            muere = {Cuadro(kBaseMareado, 0, base + " muere 0"), Cuadro(kBaseQuieto, -1, base + " muere 1")};
            break;
        case CapaMono::Cuerpo:
            quieto = {Cuadro(kCamisa, 0, base + " quieto 0"), Cuadro(kCamisa, 1, base + " quieto 1")};
            ataca = {Cuadro(kCamisa, 0, base + " ataca 0"), Cuadro(kCamisa, -1, base + " ataca 1"),
                     Cuadro(kCamisa, 0, base + " ataca 2")};
            muere = {Cuadro(kCamisa, 0, base + " muere 0"), Cuadro(kCamisa, -1, base + " muere 1")};
            break;
        case CapaMono::Sombrero:
            // The hat sits on the head's top row and jumps off it as the monkey dies.
            quieto = {Cuadro(kSombrero, 1, base + " quieto 0"), Cuadro(kSombrero, 2, base + " quieto 1")};
            ataca = {Cuadro(kSombrero, 1, base + " ataca 0"), Cuadro(kSombrero, 0, base + " ataca 1"),
                     Cuadro(kSombrero, 1, base + " ataca 2")};
            muere = {Cuadro(kSombrero, -2, base + " muere 0"), Cuadro(kSombrero, -4, base + " muere 1")};
            break;
    }
    c->states["quieto"] = Clip("quieto", true, kCuadroQuieto, std::move(quieto));
    // Must not loop, because the return to "quieto" waits for this clip's end. "muere" loops, and
    // no transition leads from it to another state.
    c->states["ataca"] = Clip("ataca", false, kCuadroAtaca, std::move(ataca));
    c->states["muere"] = Clip("muere", true, kCuadroMuere, std::move(muere));
    using T = engine::AnimatorTransition;
    // Death first: a throw that falls due while dying leaves the pose alone.
    c->transitions = {{T::Trigger, "*", "muere", "muere"},
                      {T::Trigger, "quieto", "ataca", "ataca"},
                      {T::AtEnd, "ataca", "quieto", ""}};
    return c;
}

// Fruit: 10 x 14 pixels.
const Paleta kPaletaFruta{
    {'g', {60, 170, 60, 255}}, {'G', {30, 110, 40, 255}}, {'y', {250, 200, 50, 255}}, {'Y', {206, 140, 30, 255}},
    {'o', {244, 150, 40, 255}}, {'O', {190, 96, 24, 255}}, {'c', {120, 76, 40, 255}}, {'C', {80, 48, 24, 255}},
    {'k', {40, 28, 24, 255}}, {'d', {40, 26, 16, 255}},
};

// The body uses just 'y' and 'Y' inside its outline, so swapping those two colours makes another
// pineapple from the same rows.
const Filas kPina{
    "..g..g..g.",
    "...gGgGg..",
    "..gGgggG..",
    "...gGgG...",
    "....gg....",
    "..kkkkkk..",
    ".kyYyYyYk.",
    ".kYyYyYyk.",
    ".kyYyYyYk.",
    ".kYyYyYyk.",
    ".kyYyYyYk.",
    ".kYyYyYyk.",
    "..kyYyYk..",
    "...kkkk...",
};

// Uses 'K', which the common palette lacks; `Frutas` adds it before painting.
const Filas kCoco{
    "..........", "..........", "..........", "..........",
    "...kkkk...",
    "..kcCccCk.",
    ".kcccCcccK",
    ".kcdcdcCck",
    ".kcccdcccK",
    ".kCcccccCk",
    ".kcCcccCck",
    "..kcccCck.",
    "...kkkk...",
    "..........",
};

engine::SpriteRef Fruta(const Filas& filas, const Paleta& paleta, const char* nombre) {
    auto l = pixel::Lienzo(nombre, 10, 14, kPixelesPorUnidad);
    pixel::Pintar(*l, filas, paleta, 0, 0);
    return l;
}

}  // namespace

// One controller per layer, kept for the whole run. Looking up a new layer inserts an empty
// reference, which the next line notices and fills. Every monkey gets the same object, so altering
// it would alter them all.
engine::AnimatorControllerRef ControladorMono(CapaMono capa) {
    static std::map<CapaMono, engine::AnimatorControllerRef> hechos;
    auto& c = hechos[capa];
    if (!c) c = Construir(capa);
    return c;
}

// The still picture of a layer at rest; it builds the controller if nobody has asked for it yet.
engine::SpriteRef ReposoMono(CapaMono capa) { return ControladorMono(capa)->states.at("quieto").frames.front(); }

engine::SpriteRef MascaraMono() {
    static const engine::SpriteRef s = Cuadro(kMascara, 0, "mono mascara");
    return s;
}

// The list's order is fixed: pineapple, riper pineapple, coconut. Code that picks by index depends
// on it. The returned reference stays valid because the list is static.
const std::vector<engine::SpriteRef>& Frutas() {
    static const std::vector<engine::SpriteRef> v = [] {
        Paleta madura = kPaletaFruta;  // a riper pineapple, orange all over
        // Works on a copy, so the common palette keeps its yellow for the plain pineapple. `at` is
        // used for reading because the source map is constant.
        madura['y'] = kPaletaFruta.at('o');
        madura['Y'] = kPaletaFruta.at('O');
        Paleta coco = kPaletaFruta;
        coco['K'] = kPaletaFruta.at('k');
        return std::vector<engine::SpriteRef>{Fruta(kPina, kPaletaFruta, "pina"), Fruta(kPina, madura, "pina madura"),
                                              Fruta(kCoco, coco, "coco")};
    }();
    return v;
}

}  // namespace content::enemies::boat_art
