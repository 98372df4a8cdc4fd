/*
 * Paints each picture pixel by pixel into a Lienzo, a small grid of colours, and has Hacer turn
 * the finished grid into a sprite. Figura draws the man from the angles of a Pose; Tenido,
 * Transparente and Tumbado take such a grid and give back a changed copy, and Silueta derives the
 * ring that ConSilueta attaches as the highlight. Painting replaces what was there, so call order
 * decides what is in front, and outlines come after the shapes they surround. The public functions
 * keep sprites in static locals: the first call paints, later calls share them.
 */
#include "content/play/PlayerArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace content::play::arte {

namespace {

using engine::Color32;

// Pixels per unit of each picture: the size it is drawn at.
constexpr float kPixelesJugador = 12.f;  // in the player's own units (it is drawn at half size)
constexpr float kPixelesSombra = 16.f;
constexpr float kPixelesArrojadizo = 24.f;
constexpr float kPixelesCorazon = 28.f;
// The bubble's 36 pixel canvas is 2.4 units across at this scale, which Escudo also uses to turn
// its pivot offset from units into pixels.
constexpr float kPixelesEscudo = 15.f;
// The revival's figure with reduced motion: steadily half see-through instead of blinking.
constexpr int kAlfaResucitaCalmo = 150;

// The lifeguard's colours.
constexpr Color32 kPiel{236, 178, 122, 255};
constexpr Color32 kPielSombra{204, 142, 92, 255};
constexpr Color32 kPelo{92, 56, 30, 255};
// The lifebuoy's red.
constexpr Color32 kRojo{222, 40, 38, 255};
constexpr Color32 kRojoOscuro{158, 24, 24, 255};
// The vest and shorts: a hot magenta that no creature, swimmer or the bullfighter
// (who keeps the red) wears, so the lifeguard is told apart at a glance.
constexpr Color32 kChaleco{226, 18, 170, 255};
constexpr Color32 kChalecoOscuro{150, 8, 112, 255};
// His outline and the ring at his feet, drawn over everyone.
constexpr Color32 kResalte{255, 96, 222, 255};
constexpr Color32 kResalteBorde{255, 255, 255, 255};
constexpr Color32 kBlanco{252, 250, 246, 255};
constexpr Color32 kGafas{28, 30, 44, 255};
constexpr Color32 kContorno{48, 26, 18, 255};
constexpr Color32 kSilbato{250, 214, 40, 255};

constexpr Color32 kPlatano{252, 222, 64, 255};
constexpr Color32 kPlatanoSombra{214, 172, 30, 255};
constexpr Color32 kPlatanoPunta{96, 66, 24, 255};
constexpr Color32 kCorazon{232, 36, 64, 255};
constexpr Color32 kCorazonBrillo{255, 150, 170, 255};
// Both bubble colours are see-through, so what is behind the shield stays visible.
constexpr Color32 kBurbuja{120, 220, 255, 70};
constexpr Color32 kBurbujaBorde{190, 245, 255, 190};

// A grid of colours stored row by row, with (0, 0) at the top left and y growing downward. It
// copies by value, so a helper that takes one as a parameter can change it without touching the
// caller's.
struct Lienzo {
    int ancho, alto;
    std::vector<Color32> px;
    // Each pixel starts with alpha 0, which the helpers below read as "nothing drawn here".
    Lienzo(int w, int h) : ancho(w), alto(h), px(static_cast<std::size_t>(w * h), Color32{0, 0, 0, 0}) {}

    // No range check: callers loop inside the canvas or ask Dentro first.
    Color32& At(int x, int y) { return px[static_cast<std::size_t>(y * ancho + x)]; }
    bool Dentro(int x, int y) const { return x >= 0 && y >= 0 && x < ancho && y < alto; }
    // Pixels outside the canvas are dropped, so shapes may run over the edge.
    void Punto(int x, int y, Color32 c) {
        if (Dentro(x, y)) At(x, y) = c;
    }
    // Asks `dentro` about the centre of each pixel, hence the 0.5, so shapes are given in
    // continuous coordinates. The colour replaces the old one, alpha included, without blending;
    // painting with a clear colour therefore erases.
    template <class F>
    void Pintar(F&& dentro, Color32 c) {
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x)
                if (dentro(x + 0.5f, y + 0.5f)) At(x, y) = c;
    }
    void Disco(float cx, float cy, float r, Color32 c) {
        Pintar([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    void Elipse(float cx, float cy, float rx, float ry, Color32 c) {
        Pintar([&](float x, float y) { return std::pow((x - cx) / rx, 2.f) + std::pow((y - cy) / ry, 2.f) <= 1; }, c);
    }
    // Both corners are included: (12, 28) to (20, 33) fills 9 by 6 pixels.
    void Rect(int x0, int y0, int x1, int y1, Color32 c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Punto(x, y, c);
    }
    // A stroke with round ends.
    void Trazo(float x0, float y0, float x1, float y1, float r, Color32 c) {
        // A pixel is inside when it lies within r of the nearest point of the segment. t is how
        // far along that point is; clamping it to 0..1 gives the round ends, and a segment of no
        // length becomes a disc.
        Pintar([&](float x, float y) {
            const float dx = x1 - x0, dy = y1 - y0;
            const float len2 = dx * dx + dy * dy;
            float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.f, 1.f);
            const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            return ex * ex + ey * ey <= r * r;
        }, c);
    }
    // Dark pixels around everything drawn so far.
    void Contorno(Color32 c) {
        // The outline goes into a copy while the tests read the old pixels. Written in place, each
        // new dark pixel would count as drawn for the next one and the outline would spread across
        // the canvas.
        std::vector<Color32> nuevo = px;
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) {
                if (At(x, y).a != 0) continue;
                bool junto = false;
                // Only the four side neighbours count, so the line stays thin at corners.
                // Neighbours of alpha 100 or less are ignored, so faint areas get no outline.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (Dentro(x + dx, y + dy) && At(x + dx, y + dy).a > 100) junto = true;
                if (junto) nuevo[static_cast<std::size_t>(y * ancho + x)] = c;
            }
        px = std::move(nuevo);
    }
};

// Takes the canvas by value and moves its pixels into the sprite. The pivot is a fraction of the
// canvas, its y measured from the bottom; a null `resalte` means the picture has no highlight.
engine::SpriteRef Hacer(const std::string& nombre, Lienzo l, float pixelesPorUnidad, glm::vec2 pivote = {0.5f, 0.5f},
                        engine::SpriteRef resalte = nullptr) {
    auto s = std::make_shared<engine::Sprite>();
    s->highlight = std::move(resalte);
    s->name = nombre;
    s->width = l.ancho;
    s->height = l.alto;
    s->pixels = std::move(l.px);
    s->pixelsPerUnit = pixelesPorUnidad;
    s->pivot = pivote;
    return s;
}

// Angles in degrees: 0 points down, 90 forward (to the right), 180 up.
glm::vec2 Direccion(float grados) {
    // Sine goes to x and cosine to y because canvas y grows downward. Negative angles swing
    // backward: -40 gives about (-0.64, 0.77), behind and down.
    const float a = grados * 3.14159265f / 180.f;
    return {std::sin(a), std::cos(a)};
}

// Limb angles as Direccion reads them. The defaults are the standing pose, so Figura({}) draws it
// and the other poses name only what differs.
struct Pose {
    float brazoDelante = 8, brazoDetras = -8;
    float piernaDelante = 4, piernaDetras = -4;
    float flexion = 0;  // how much the legs are drawn up, in pixels (a jump)
    int respiro = 0;    // the upper body one pixel lower
};

// 32 x 48 pixels; the feet touch the bottom row.
constexpr int kAncho = 32, kAlto = 48;
// Pivot: 2.31 units above the feet.
constexpr glm::vec2 kPivote{0.5f, 2.31f * kPixelesJugador / kAlto};

// Paints from far to near: back arm, back leg, front leg, clothes, head, front arm. A part moved
// earlier in this order would be covered by the later ones.
Lienzo Figura(const Pose& p) {
    Lienzo l(kAncho, kAlto);
    // Added to the parts from the shoulders up, while hips and legs keep their place, so breathing
    // never shifts the feet.
    const float r = static_cast<float>(p.respiro);
    // The hip is at y 32, so a straight leg ends near 45.5 and its 1.9 radius fills down to row
    // 46, which leaves row 47 for the outline. A flexion of 3 shortens the leg to 10.5.
    const float largoPierna = 13.5f - p.flexion;
    const float largoBrazo = 10.5f;
    auto extremo = [](glm::vec2 desde, float grados, float largo) { return desde + Direccion(grados) * largo; };

    const glm::vec2 hombroDetras{13.f, 17.f + r}, hombroDelante{19.5f, 17.f + r};
    const glm::vec2 caderaDetras{14.5f, 32.f}, caderaDelante{17.5f, 32.f};

    glm::vec2 mano = extremo(hombroDetras, p.brazoDetras, largoBrazo);
    // The limbs on the far side use the shaded skin, which sets them apart from the near ones
    // where they cross.
    l.Trazo(hombroDetras.x, hombroDetras.y, mano.x, mano.y, 1.6f, kPielSombra);
    glm::vec2 pie = extremo(caderaDetras, p.piernaDetras, largoPierna);
    l.Trazo(caderaDetras.x, caderaDetras.y, pie.x, pie.y, 1.9f, kPielSombra);
    pie = extremo(caderaDelante, p.piernaDelante, largoPierna);
    l.Trazo(caderaDelante.x, caderaDelante.y, pie.x, pie.y, 1.9f, kPiel);

    // Shorts, then the vest with its white cross.
    l.Rect(12, 28, 20, 33, kChaleco);
    l.Rect(12, 28, 20, 28, kChalecoOscuro);
    // The top edge follows the breath, row 15 or 16, but the bottom stays at row 28, so no gap
    // opens above the shorts.
    l.Rect(12, static_cast<int>(15 + r), 20, 28, kChaleco);
    l.Rect(15, static_cast<int>(19 + r), 17, static_cast<int>(19 + r), kBlanco);
    l.Rect(16, static_cast<int>(18 + r), 16, static_cast<int>(20 + r), kBlanco);
    l.Rect(14, static_cast<int>(13 + r), 18, static_cast<int>(15 + r), kPiel);

    // Head: face, hair on top and at the back, sunglasses looking forward.
    const float cy = 8.5f + r;
    l.Disco(16.5f, cy, 5.4f, kPiel);
    // The hair is cut from the same disc as the face: everything more than 1.5 above the centre,
    // plus a strip at the back that reaches lower. What remains in front is the face.
    l.Pintar([&](float x, float y) {
        const float dx = x - 16.5f, dy = y - cy;
        return dx * dx + dy * dy <= 5.4f * 5.4f && (dy < -1.5f || (dx < -2.5f && dy < 2.f));
    }, kPelo);
    l.Rect(17, static_cast<int>(7 + r), 21, static_cast<int>(8 + r), kGafas);
    // The nose: the head ends at x 21.9, so column 22 sticks out just past it.
    l.Punto(22, static_cast<int>(10 + r), kPielSombra);

    // The whistle on its cord.
    l.Punto(18, static_cast<int>(16 + r), kBlanco);
    l.Punto(19, static_cast<int>(17 + r), kSilbato);

    // The near arm comes after vest and head, so a raised arm, as in the throw, stays visible in
    // front of them.
    mano = extremo(hombroDelante, p.brazoDelante, largoBrazo);
    l.Trazo(hombroDelante.x, hombroDelante.y, mano.x, mano.y, 1.6f, kPiel);
    l.Contorno(kContorno);
    return l;
}

// Moves red, green and blue towards `tinte` by the fraction `mezcla`, which must stay within 0 to
// 1 for the result to fit a byte. Green 178 towards 40 at 0.55 gives 178 - 75.9, rounded to 102.
// Alpha is kept, so the shape does not change.
Lienzo Tenido(Lienzo l, Color32 tinte, float mezcla) {
    for (Color32& c : l.px) {
        if (c.a == 0) continue;
        auto m = [mezcla](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * mezcla));
        };
        c = {m(c.r, tinte.r), m(c.g, tinte.g), m(c.b, tinte.b), c.a};
    }
    return l;
}

// Lowers alpha to at most `alfa` and never raises it. It is applied after the outline so that the
// outline fades too; at an alpha such as 80, Contorno would find nothing solid enough to surround.
Lienzo Transparente(Lienzo l, std::uint8_t alfa) {
    for (Color32& c : l.px)
        if (c.a != 0) c.a = std::min(c.a, alfa);
    return l;
}

// Only a two-pixel ring round the figure (light inside, white outside), the rest
// clear: drawn over the creatures that cover him, it shows where he is and which
// way he stands without hiding them.
Lienzo Silueta(const Lienzo& figura) {
    Lienzo l(figura.ancho, figura.alto);
    // Outside the canvas counts as empty. Any alpha above 0 counts as full, so a faded figure gets
    // the same ring as the solid one.
    auto lleno = [&](const Lienzo& de, int x, int y) { return de.Dentro(x, y) && de.px[static_cast<std::size_t>(y * de.ancho + x)].a > 0; };
    // Reads one canvas and writes another, so a single call adds a ring exactly one pixel wide.
    auto anillo = [&](const Lienzo& de, Lienzo& a, Color32 c) {
        for (int y = 0; y < de.alto; ++y)
            for (int x = 0; x < de.ancho; ++x) {
                if (lleno(de, x, y)) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (lleno(de, x + dx, y + dy)) {
                        a.At(x, y) = c;
                        break;
                    }
            }
    };
    anillo(figura, l, kResalte);
    // The second ring must go round the first, so the figure and its first ring are merged into a
    // helper canvas. Only the rings are written to `l`, and the figure's own area stays clear.
    Lienzo conAnillo = figura;
    for (std::size_t i = 0; i < l.px.size(); ++i)
        if (l.px[i].a) conAnillo.px[i] = l.px[i];
    anillo(conAnillo, l, kResalteBorde);
    return l;
}

// `s` with `calmo` as its look when motion is reduced (a copy when renamed: the
// same picture used elsewhere keeps its own look).
engine::SpriteRef ConCalma(const engine::SpriteRef& s, engine::SpriteRef calmo, const std::string& nombre = {}) {
    // The copy keeps the pixels, scale, pivot and highlight of `s`, which must not be null.
    // Setting `calm` on the original would change it for everyone who shares it.
    auto copia = std::make_shared<engine::Sprite>(*s);
    if (!nombre.empty()) copia->name = nombre;
    copia->calm = std::move(calmo);
    return copia;
}

// A picture with its outline as its highlight.
engine::SpriteRef ConSilueta(const std::string& nombre, const Lienzo& l, float pixelesPorUnidad, glm::vec2 pivote) {
    // The silhouette gets the same canvas size, scale and pivot as the picture, so the two line up
    // when one is drawn over the other.
    return Hacer(nombre, l, pixelesPorUnidad, pivote, Hacer(nombre + "_silueta", Silueta(l), pixelesPorUnidad, pivote));
}

// The standing figure turned a quarter, lying along the bottom of a square canvas.
Lienzo Tumbado(const Lienzo& de_pie) {
    // The square side equals the standing figure's height, so kPivote keeps the same height in
    // pixels for both.
    Lienzo l(kAlto, kAlto);
    for (int y = 0; y < de_pie.alto; ++y)
        for (int x = 0; x < de_pie.ancho; ++x) {
            // Head to the left, feet to the right, back on the ground.
            const int nx = y;
            // With a 32 pixel wide figure this is 12 + x: column 0 goes to row 12 and column 31 to
            // row 43, leaving four empty rows at the bottom.
            const int ny = kAlto - 1 - (de_pie.ancho - 1 - x) - 4;
            l.Punto(nx, ny, de_pie.px[static_cast<std::size_t>(y * de_pie.ancho + x)]);
        }
    return l;
}

// Fills the heart curve (u² + v² - 1)³ - u²v³ <= 0. `s` is its size in pixels and must not be 0:
// on the middle line the heart reaches from s above the centre to s below it, rows 4 to 16 for cy
// 10 and s 6.
void Corazon(Lienzo& l, float cx, float cy, float s, Color32 c) {
    l.Pintar([&](float x, float y) {
        const float u = (x - cx) / s, v = -(y - cy) / s;  // v up
        const float a = u * u + v * v - 1;
        return a * a * a - u * u * v * v * v <= 0;
    }, c);
}

}  // namespace

// The poses are drawn on the first call, and the reference stays valid until the program ends.
const Socorrista& Jugador() {
    static const Socorrista s = [] {
        Socorrista j;
        j.quieto[0] = ConSilueta("socorrista_quieto0", Figura({}), kPixelesJugador, kPivote);
        j.quieto[1] = ConSilueta("socorrista_quieto1", Figura({.brazoDelante = 12, .brazoDetras = -12, .respiro = 1}),
                            kPixelesJugador, kPivote);
        // The two running frames swap the limbs, and in each the arm swings against the leg on its
        // side: front arm -40 with front leg 32, then 40 with -26.
        j.corre[0] = ConSilueta("socorrista_corre0",
                           Figura({.brazoDelante = -40, .brazoDetras = 40, .piernaDelante = 32, .piernaDetras = -30}),
                           kPixelesJugador, kPivote);
        j.corre[1] = ConSilueta("socorrista_corre1",
                           Figura({.brazoDelante = 40, .brazoDetras = -40, .piernaDelante = -26, .piernaDetras = 28}),
                           kPixelesJugador, kPivote);
        j.lanza = ConSilueta("socorrista_lanza", Figura({.brazoDelante = 150, .brazoDetras = -30, .piernaDelante = 18,
                                                    .piernaDetras = -14}), kPixelesJugador, kPivote);
        j.salta = ConSilueta("socorrista_salta", Figura({.brazoDelante = 165, .brazoDetras = -165, .piernaDelante = 40,
                                                    .piernaDetras = -24, .flexion = 3}), kPixelesJugador, kPivote);
        // Kept as a canvas because it is used twice, plain and tinted. The flash then changes only
        // the colours and not the shape.
        const Lienzo golpe = Figura({.brazoDelante = 125, .brazoDetras = -125, .piernaDelante = 12, .piernaDetras = -12});
        j.golpeado = ConSilueta("socorrista_golpeado", golpe, kPixelesJugador, kPivote);
        j.golpeadoRojo = ConCalma(
            ConSilueta("socorrista_golpeado_rojo", Tenido(golpe, {255, 40, 40, 255}, 0.55f), kPixelesJugador, kPivote),
            j.golpeado);
        const Lienzo tendido = Tumbado(Figura({.brazoDelante = 170, .brazoDetras = 175, .piernaDelante = 2,
                                               .piernaDetras = -2}));
        j.tendido = ConSilueta("socorrista_tendido", tendido, kPixelesJugador, kPivote);
        const engine::SpriteRef calmo =
            ConSilueta("socorrista_resucita_calmo", Transparente(Figura({}), kAlfaResucitaCalmo), kPixelesJugador, kPivote);
        // Without the renamed copy, the ordinary standing picture would also turn half see-through
        // when motion is reduced.
        j.resucita = ConCalma(j.quieto[0], calmo, "socorrista_resucita");
        j.fantasma = ConCalma(ConSilueta("socorrista_fantasma", Transparente(Figura({}), 80), kPixelesJugador, kPivote),
                              calmo);
        return j;
    }();
    return s;
}

engine::SpriteRef Sombra() {
    static const engine::SpriteRef s = [] {
        Lienzo l(40, 10);
        // The smaller ellipse replaces the middle of the larger one and does not add to it: alpha
        // is 100 in the core and 70 around it.
        l.Elipse(20, 5, 19.5f, 4.5f, {0, 0, 0, 70});
        l.Elipse(20, 5, 13.f, 3.f, {0, 0, 0, 100});
        // The mark at his feet: a ring in his colour, drawn over everyone.
        Lienzo marca(40, 10);
        marca.Pintar([](float x, float y) {
            // d is a squared distance, so the lower limit 0.55 means about 0.74 of the radius: the
            // ring runs from roughly 14.5 to 19.5 pixels sideways.
            const float d = std::pow((x - 20) / 19.5f, 2.f) + std::pow((y - 5) / 4.5f, 2.f);
            return d <= 1.f && d >= 0.55f;
        }, kResalte);
        return Hacer("sombra_socorrista", l, kPixelesSombra, {0.5f, 0.5f}, Hacer("marca_socorrista", marca, kPixelesSombra));
    }();
    return s;
}

engine::SpriteRef Platano() {
    static const engine::SpriteRef s = [] {
        Lienzo l(14, 14);
        l.Disco(7, 7, 5.5f, kPlatano);
        // A clear disc bites into the yellow one and leaves a crescent.
        l.Disco(9, 4.5f, 5.f, {0, 0, 0, 0});
        // Shades the outer rim. The last test repeats the bite, otherwise this colour would fill
        // part of it again.
        l.Pintar([&](float x, float y) {
            const float d = std::hypot(x - 7, y - 7);
            return d <= 5.5f && d > 4.2f && std::hypot(x - 9, y - 4.5f) > 5.f;
        }, kPlatanoSombra);
        l.Punto(2, 5, kPlatanoPunta);
        l.Punto(11, 11, kPlatanoPunta);
        l.Contorno(kPlatanoPunta);
        return Hacer("platano", l, kPixelesArrojadizo);
    }();
    return s;
}

engine::SpriteRef Salvavidas() {
    static const engine::SpriteRef s = [] {
        Lienzo l(18, 18);
        l.Pintar([](float x, float y) {
            const float d = std::hypot(x - 9, y - 9);
            return d <= 8.5f && d >= 4.2f;
        }, kBlanco);
        // Four red quarters between the white bands.
        l.Pintar([](float x, float y) {
            const float d = std::hypot(x - 9, y - 9);
            // Adding 180 brings the angle to 0..360. Shifting by 22.5 centres the 45 degree
            // sectors on 0, 45, 90 and so on, and the even ones are red: 10 gives sector 0, 45
            // gives 1 (white), 350 gives 8. Sectors 0 and 8 are both even, so the red band across
            // the seam is whole.
            const float a = std::atan2(y - 9, x - 9) * 180.f / 3.14159265f + 180.f;
            return d <= 8.5f && d >= 4.2f && static_cast<int>((a + 22.5f) / 45.f) % 2 == 0;
        }, kRojo);
        // This also outlines the hole, whose pixels are clear too.
        l.Contorno(kRojoOscuro);
        return Hacer("salvavidas", l, kPixelesArrojadizo);
    }();
    return s;
}

engine::SpriteRef Salpicadura() {
    static const engine::SpriteRef s = [] {
        Lienzo l(22, 12);
        l.Elipse(11, 8, 8.f, 3.f, kPlatano);
        for (auto [x, y, r] : {std::tuple{3.f, 5.f, 1.6f}, {19.f, 4.f, 1.5f}, {7.f, 3.f, 1.2f}, {15.f, 2.f, 1.3f}})
            l.Disco(x, y, r, kPlatano);
        l.Elipse(11, 8, 5.f, 1.6f, kPlatanoSombra);
        l.Contorno(kPlatanoPunta);
        return Hacer("salpicadura_platano", l, kPixelesArrojadizo);
    }();
    return s;
}

engine::SpriteRef CorazonRoto(int etapa) {
    static const std::array<engine::SpriteRef, 3> s = [] {
        std::array<engine::SpriteRef, 3> out;
        constexpr int kAnchoC = 26, kAltoC = 18;
        constexpr float cx = 13, cy = 10, tam = 6.f;
        // The crack's column for a row: 13 for two rows, 14 for the next two, and so on. The crack
        // and the split both use it, so the heart breaks along the line shown before.
        auto grieta = [](int y) { return 13 + ((y / 2) % 2 == 0 ? 0 : 1); };
        for (int e = 0; e < 3; ++e) {
            Lienzo l(kAnchoC, kAltoC);
            if (e < 2) {
                Corazon(l, cx, cy, tam, kCorazon);
                l.Disco(cx - 3, cy - 4, 1.3f, kCorazonBrillo);
                if (e == 1)  // a zigzag crack down the middle
                    for (int y = 3; y < 17; ++y) l.Punto(grieta(y), y, {70, 10, 20, 255});
            } else {
                // The whole heart is drawn apart and its pixels are copied over. Shifting inside
                // one canvas would read pixels that had already moved.
                Lienzo entero(kAnchoC, kAltoC);
                Corazon(entero, cx, cy, tam, kCorazon);
                // The two halves drift apart by three pixels each, the left one dropping a little.
                for (int y = 0; y < kAltoC; ++y)
                    for (int x = 0; x < kAnchoC; ++x) {
                        const Color32 c = entero.At(x, y);
                        if (c.a == 0) continue;
                        const bool izquierda = x < grieta(y);
                        l.Punto(izquierda ? x - 3 : x + 3, y + (izquierda ? 1 : 0), c);
                    }
            }
            // Outlining after the split gives the torn edges a dark border too.
            l.Contorno({90, 10, 24, 255});
            out[static_cast<std::size_t>(e)] = Hacer("corazon_roto" + std::to_string(e), l, kPixelesCorazon);
        }
        return out;
    }();
    // Out of range stages go to the nearest one: -1 gives the whole heart, 7 the split one.
    return s[static_cast<std::size_t>(std::clamp(etapa, 0, 2))];
}

engine::SpriteRef CorazonUp(int etapa) {
    static const std::array<engine::SpriteRef, 3> s = [] {
        std::array<engine::SpriteRef, 3> out;
        // Stages 1 and 2 are the same size, and the last differs only in its alpha.
        const float tamano[3] = {4.5f, 6.f, 6.f};
        for (int e = 0; e < 3; ++e) {
            Lienzo l(20, 18);
            Corazon(l, 10, 10, tamano[e], kCorazon);
            l.Rect(9, 6, 11, 12, kBlanco);  // the plus
            l.Rect(7, 8, 13, 10, kBlanco);
            l.Contorno({90, 10, 24, 255});
            // Fading comes last so that heart, plus and outline all thin out together.
            if (e == 2) l = Transparente(l, 110);
            out[static_cast<std::size_t>(e)] = Hacer("corazon_up" + std::to_string(e), l, kPixelesCorazon);
        }
        return out;
    }();
    return s[static_cast<std::size_t>(std::clamp(etapa, 0, 2))];
}

engine::SpriteRef Escudo(int fase) {
    static const std::array<engine::SpriteRef, 5> s = [] {
        std::array<engine::SpriteRef, 5> out;
        constexpr int kLado = 36;
        constexpr float kCentro = kLado / 2.f, kRadio = 17.f;
        // The bubble's centre sits at the middle of the body, a little below the player's pivot.
        const glm::vec2 pivote{0.5f, 0.5f + 0.16f * kPixelesEscudo / kLado};
        for (int f = 0; f < 5; ++f) {
            Lienzo l(kLado, kLado);
            Color32 dentro = kBurbuja, borde = kBurbujaBorde;
            if (f == 4) {
                dentro.a = 25;
                borde.a = 80;
            }
            l.Disco(kCentro, kCentro, kRadio, dentro);
            // The rim replaces the outer 1.5 pixels of the fill, so the two see-through colours do
            // not add up.
            l.Pintar([&](float x, float y) {
                const float d = std::hypot(x - kCentro, y - kCentro);
                return d <= kRadio && d >= kRadio - 1.5f;
            }, borde);
            if (f < 4) {
                // A glint that travels round the rim.
                const float a = (f * 90.f + 135.f) * 3.14159265f / 180.f;
                // The sine is subtracted because y grows downward: phase 0 at 135 degrees is the
                // upper left, and each phase moves the glint a quarter turn counter-clockwise.
                l.Disco(kCentro + std::cos(a) * (kRadio - 4), kCentro - std::sin(a) * (kRadio - 4), 2.2f,
                        {255, 255, 255, 200});
            }
            out[static_cast<std::size_t>(f)] = Hacer("escudo" + std::to_string(f), l, kPixelesEscudo, pivote);
        }
        return out;
    }();
    return s[static_cast<std::size_t>(std::clamp(fase, 0, 4))];
}

}  // namespace content::play::arte
