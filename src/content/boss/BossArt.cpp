/*
 * Draws the boss, its arms, its offspring and their effects in code, one sprite per pose. A figure
 * starts as numbers for its pose, becomes a Forma silhouette with shade levels, and from that come
 * two layers of equal size: a base with the outline and face, whose inside is mostly clear, and a
 * grey mask with the shading. Flash poses get a filled base instead and are linked to the resting
 * pose as their calm look. The public functions draw a sprite on the first request and keep it in
 * a function-level static, so later calls share it.
 */
#include "content/boss/BossArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "content/art/PixelTools.hpp"

namespace content::boss_art {

namespace {

using engine::Color32;

constexpr float kPi = 3.14159265f;

// Looks shared by the figures.
constexpr Color32 kLinea{34, 22, 44, 255};
constexpr Color32 kOjo{250, 250, 240, 255};
constexpr Color32 kPupila{20, 16, 24, 255};
constexpr Color32 kBoca{70, 10, 30, 255};
constexpr Color32 kGarganta{200, 40, 60, 255};
constexpr Color32 kDiente{255, 255, 240, 255};
constexpr Color32 kVentosa{246, 196, 206, 255};
constexpr Color32 kMancha{20, 10, 30, 70};
constexpr Color32 kDestello{255, 255, 255, 235};
// Shade levels of a mask: lit, middle, shade.
constexpr std::array<Color32, 4> kTonosMascara{{{0, 0, 0, 0}, {255, 255, 255, 255}, {222, 222, 222, 255}, {176, 176, 184, 255}}};

// A silhouette with a shade level per pixel (0 outside), row 0 at the top.
struct Forma {
    int w, h;
    // Levels run from 0 to 3 and a higher level is darker, which is what lets Sombrear combine
    // them with a plain maximum.
    std::vector<std::uint8_t> v;
    Forma(int w_, int h_) : w(w_), h(h_), v(static_cast<std::size_t>(w_ * h_), 0) {}
    // Anything beyond the canvas counts as outside, so a silhouette cut off by an edge still gets
    // an outline along that edge.
    bool Dentro(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && v[Idx(x, y)] != 0; }
    std::size_t Idx(int x, int y) const { return static_cast<std::size_t>(y * w + x); }
    // Fills an ellipse; with `soloDentro`, only pixels already inside change.
    void Elipse(float cx, float cy, float rx, float ry, std::uint8_t tono, bool soloDentro = false) {
        // The box is clipped to the canvas here because the write below has no bounds check. The
        // extra margin covers the truncation to int; the exact test is made per pixel.
        for (int y = std::max(0, static_cast<int>(cy - ry - 1)); y < std::min(h, static_cast<int>(cy + ry + 2)); ++y)
            for (int x = std::max(0, static_cast<int>(cx - rx - 1)); x < std::min(w, static_cast<int>(cx + rx + 2)); ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy > 1.f) continue;
                // Keeps shading from enlarging the silhouette, since any non-zero level counts as
                // body for the outline and the mask.
                if (soloDentro && !Dentro(x, y)) continue;
                v[Idx(x, y)] = tono;
            }
    }
    void Disco(float cx, float cy, float r, std::uint8_t tono, bool soloDentro = false) {
        Elipse(cx, cy, r, r, tono, soloDentro);
    }
    // Rows from `desde` down take at least shade `tono`.
    void Sombrear(int desde, std::uint8_t tono) {
        // Only darkens: a pixel already at 3 stays 3 when `tono` is 2, and pixels outside stay 0.
        // That is why shading can follow the feet without lightening them.
        for (int y = std::max(0, desde); y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (v[Idx(x, y)] != 0) v[Idx(x, y)] = std::max(v[Idx(x, y)], tono);
    }
};

std::shared_ptr<engine::Sprite> Lienzo(const std::string& nombre, int w, int h) {
    return art::Blank(nombre, w, h, kPixelesPorUnidad);
}

// Ignores points off the canvas, so the shape helpers need no clipping. It replaces the pixel,
// alpha included, and doesn't blend: a translucent colour painted over a solid one leaves a
// translucent pixel, so the order of painting matters.
void Poner(engine::Sprite& s, int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    s.pixels[static_cast<std::size_t>(y * s.width + x)] = c;
}

void Disco(engine::Sprite& s, float cx, float cy, float r, Color32 c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) Poner(s, x, y, c);
        }
}

void Elipse(engine::Sprite& s, float cx, float cy, float rx, float ry, Color32 c) {
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.f) Poner(s, x, y, c);
        }
}

void Linea(engine::Sprite& s, float x0, float y0, float x1, float y1, float grosor, Color32 c) {
    // Steps of at most half a pixel leave no gaps between the discs. From (24, 29) to (32, 31) the
    // length is about 8.25, which gives 17 + 1 = 18 steps and 19 discs. The added 1 also avoids
    // dividing by zero when both ends coincide.
    const int pasos = static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0) * 2)) + 1;
    for (int i = 0; i <= pasos; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pasos);
        Disco(s, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, grosor / 2, c);
    }
}

engine::SpriteRef Mascara(const Forma& f, const std::string& nombre) {
    auto s = Lienzo(nombre, f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) s->pixels[f.Idx(x, y)] = kTonosMascara[std::min<std::size_t>(f.v[f.Idx(x, y)], 3)];
    return s;
}

// The outline of a silhouette: its pixels that touch the outside.
std::shared_ptr<engine::Sprite> Contorno(const Forma& f, const std::string& nombre) {
    // The line takes the silhouette's own border pixels, looking at four neighbours, so base and
    // mask cover the same area. The inside stays clear.
    auto s = Lienzo(nombre, f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            if (f.Dentro(x, y) && (!f.Dentro(x - 1, y) || !f.Dentro(x + 1, y) || !f.Dentro(x, y - 1) || !f.Dentro(x, y + 1)))
                s->pixels[f.Idx(x, y)] = kLinea;
    return s;
}

// A flash: the silhouette in white over everything.
std::shared_ptr<engine::Sprite> Relleno(const Forma& f, const std::string& nombre) {
    // Starting from the outline keeps the dark edge; pixels inside that still have alpha 0 are the
    // ones to fill.
    auto s = Contorno(f, nombre);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            if (f.Dentro(x, y) && s->pixels[f.Idx(x, y)].a == 0) s->pixels[f.Idx(x, y)] = kDestello;
    return s;
}

// ---- The monster's body ----

constexpr int kCuerpoW = 64, kCuerpoH = 48;

// `bote` moves the whole body down by that many pixels, and `ola` swaps which of the lower discs
// are raised.
Forma FormaCuerpo(int bote, int ola) {
    Forma f(kCuerpoW, kCuerpoH);
    f.Elipse(32, 20.f + bote, 27, 17, 1);
    for (int i = 0; i < 7; ++i) {
        // With `ola` 0 the even discs sit one row up and the odd ones one row down; with 1 they
        // trade places, which makes the lower edge ripple between poses.
        const float onda = ((i + ola) % 2 == 0) ? -1.f : 1.f;
        f.Disco(8.f + 8.f * i, 36.f + bote + onda, 4.6f, 3);
    }
    // With `bote` 0, rows 27 to 32 become at least 2 and rows from 33 down become 3. The discs
    // were drawn at 3, so their tops above row 33 keep the dark shade.
    f.Sombrear(27 + bote, 2);
    f.Sombrear(33 + bote, 3);
    f.Disco(21, 9.f + bote, 5, 1, true);  // a lit crown
    return f;
}

void Ojos(engine::Sprite& s, int bote, bool enfado) {
    for (float x : {22.f, 42.f}) {
        // Painted from the back forward: dark rim, white, pupil, then a one-pixel glint on the
        // pupil. Each covers part of the one before. The pupils are shifted one pixel towards the
        // middle of the face.
        Disco(s, x, 17.f + bote, 6.5f, kLinea);
        Disco(s, x, 17.f + bote, 5.5f, kOjo);
        Disco(s, x + (x < 32 ? 1.f : -1.f), 15.f + bote, 2.8f, kPupila);  // looking up at the beach
        Poner(s, static_cast<int>(x), static_cast<int>(14.f + bote), kOjo);
    }
    if (enfado) {
        // The brows come after the eyes because they cross the top of the rims.
        Linea(s, 14, 9.f + bote, 27, 12.f + bote, 2.2f, kLinea);
        Linea(s, 50, 9.f + bote, 37, 12.f + bote, 2.2f, kLinea);
    }
    for (auto [x, y] : {std::pair{11.f, 21.f}, {53.f, 23.f}, {32.f, 6.f}, {16.f, 28.f}, {48.f, 29.f}})
        Disco(s, x, y + bote, 2.2f, kMancha);
}

Par DibujarCuerpo(Cuerpo pose) {
    const int bote = pose == Cuerpo::Reposo1 || pose == Cuerpo::Boca1 ? 1 : 0;
    const int ola = pose == Cuerpo::Reposo1 ? 1 : 0;
    const Forma f = FormaCuerpo(bote, ola);
    const std::string n = "catulu cuerpo " + std::to_string(static_cast<int>(pose));
    // The hit pose has no face. It uses the same offsets as Reposo0, so switching between the two
    // doesn't move the silhouette.
    if (pose == Cuerpo::Golpe) return {Relleno(f, n), Mascara(f, n + " mascara")};
    auto base = Contorno(f, n);
    Ojos(*base, bote, true);
    if (pose == Cuerpo::Boca0 || pose == Cuerpo::Boca1) {
        // The second mouth pose adds 2 pixels to each radius: the half-width goes from 8 to 10 and
        // the half-height from 4.5 to 6.5. The teeth also shift right by 1.
        const float abre = pose == Cuerpo::Boca1 ? 2.f : 0.f;
        Elipse(*base, 32, 30.f + bote, 8 + abre, 4.5f + abre, kBoca);
        Elipse(*base, 32, 31.f + bote, 5 + abre, 2.5f + abre, kGarganta);
        for (float x : {27.f, 31.f, 35.f}) Disco(*base, x + abre / 2, 26.5f + bote, 1.1f, kDiente);
    } else {
        Linea(*base, 24, 29.f + bote, 32, 31.f + bote, 1.6f, kBoca);
        Linea(*base, 32, 31.f + bote, 40, 29.f + bote, 1.6f, kBoca);
        for (float x : {27.f, 37.f}) Disco(*base, x, 31.f + bote, 1.f, kDiente);
    }
    return {base, Mascara(f, n + " mascara")};
}

// ---- The arms ----

constexpr int kBrazoLado = 128;
// The shoulder is the centre of the square canvas. The path is under 56 pixels long and the tip's
// radius is below 2, so the arm fits within 64 pixels at any angle. Check this when changing the
// segment count or length.
constexpr float kHombro = 64.f;
constexpr int kSegmentos = 16;
constexpr float kLargoSegmento = 3.5f;  // pixels
// These are disc radii, not full widths.
constexpr float kGrosorHombro = 6.2f, kGrosorPunta = 1.8f;

struct Pose {
    float angulo;  // degrees, counter-clockwise from +x (the left arm points to -x)
    float curva;   // degrees added per segment
};

// From rest (curled at its side) up to the slam onto the sand, inward, and back.
Pose PoseDe(Brazo b) {
    // Blanco repeats the numbers of Reposo0 so that the flash lies exactly over the resting arm;
    // change both together.
    switch (b) {
        case Brazo::Reposo0: return {205, -7};
        case Brazo::Reposo1: return {200, -8};
        case Brazo::Alza0: return {170, -6};
        case Brazo::Alza1: return {140, -4};
        case Brazo::Alza2: return {115, -2};
        case Brazo::Golpe: return {75, -1.5f};
        case Brazo::Vuelta: return {150, -5};
        case Brazo::Suelto: return {200, 2};
        case Brazo::Blanco: return {205, -7};
    }
    return {205, -7};
}

struct Punto {
    float x, y, r, nx, ny;  // position, thickness, the underside's normal
};

// Walks from the shoulder in 64 small steps of 0.875 pixels, turning a little at each. Reposo0
// starts at 205 degrees, left and slightly down, and its last point heads at 205 - 7 * 15.75 =
// 94.75, almost straight up, which gives the curl.
std::vector<Punto> Recorrido(Pose p) {
    std::vector<Punto> out;
    float x = kHombro, y = kHombro;
    constexpr int kSub = 4;
    for (int i = 0; i < kSegmentos * kSub; ++i) {
        const float t = static_cast<float>(i) / (kSegmentos * kSub);
        const float a = (p.angulo + p.curva * static_cast<float>(i) / kSub) * kPi / 180.f;
        const float dx = std::cos(a), dy = -std::sin(a);  // rows grow downward
        // The last two values are the heading turned a quarter, already of length 1, so callers
        // can scale them by the radius.
        out.push_back({x, y, kGrosorHombro + (kGrosorPunta - kGrosorHombro) * t, -dy, dx});
        x += dx * kLargoSegmento / kSub;
        y += dy * kLargoSegmento / kSub;
    }
    return out;
}

Par DibujarBrazo(Brazo b) {
    const auto puntos = Recorrido(PoseDe(b));
    Forma f(kBrazoLado, kBrazoLado);
    for (const Punto& p : puntos) f.Disco(p.x, p.y, p.r, 1);
    // This needs its own pass: in a single loop the next level 1 disc would paint over the shade
    // just laid. The shade reaches 0.45 + 0.6 = 1.05 radii from the centre line, slightly past the
    // edge, hence the inside-only flag.
    for (const Punto& p : puntos) f.Disco(p.x + p.nx * p.r * 0.45f, p.y + p.ny * p.r * 0.45f, p.r * 0.6f, 3, true);
    const std::string n = "catulu brazo " + std::to_string(static_cast<int>(b));
    if (b == Brazo::Blanco) return {Relleno(f, n), Mascara(f, n + " mascara")};
    auto base = Contorno(f, n);
    // Suckers sit at points 6, 13, 20 and so on to 55, about 6 pixels apart, leaving the shoulder
    // and the thin tip bare.
    for (std::size_t i = 6; i + 4 < puntos.size(); i += 7) {
        const Punto& p = puntos[i];
        const float cx = p.x + p.nx * p.r * 0.55f, cy = p.y + p.ny * p.r * 0.55f;
        // The minimum radius keeps the suckers visible near the tip, where a third of the arm's
        // radius would be under a pixel.
        Disco(*base, cx, cy, std::max(0.9f, p.r * 0.32f), kVentosa);
        Poner(*base, static_cast<int>(cx), static_cast<int>(cy), kLinea);
    }
    return {base, Mascara(f, n + " mascara")};
}

// ---- The offspring ----

constexpr int kCriaW = 32, kCriaH = 28;

Par DibujarCria(Cria pose) {
    float rx = 11, ry = 9, cx = 16, cy = 13;
    // 0 keeps the feet level; 1 and 2 lift opposite pairs, so alternating them makes a walk.
    int pie = 0;
    switch (pose) {
        case Cria::Reposo1: cy += 1; break;
        case Cria::Paso0: pie = 1; break;
        case Cria::Paso1: pie = 2; cy -= 1; break;
        case Cria::Vuelo0: rx = 9; ry = 10; break;
        case Cria::Vuelo1: rx = 10; ry = 9.5f; cy -= 1; break;
        // A flatter body is also lowered so it stays near the ground: its bottom is at 16 + 7 =
        // 23, against 13 + 9 = 22 at rest.
        case Cria::Aplastado: rx = 13; ry = 7; cy += 3; break;
        case Cria::Puno: cx -= 2; break;
        case Cria::Latigo: cx += 1; ry = 8.5f; break;
        case Cria::Muerte1: ry = 6; cy += 5; break;
        default: break;
    }
    Forma f(kCriaW, kCriaH);
    f.Elipse(cx, cy, rx, ry, 1);
    const bool vuela = pose == Cria::Vuelo0 || pose == Cria::Vuelo1;
    for (int i = 0; i < 4; ++i) {
        float px = cx - 8 + 5.3f * i, py = cy + ry - 1;
        if (pie == 1) py += (i % 2 ? -1.f : 1.f);
        if (pie == 2) py += (i % 2 ? 1.f : -1.f);
        // In flight the four discs leave the bottom edge and sit two on each side of the body, one
        // above the other.
        if (vuela) {
            px = cx + (i < 2 ? -rx - 1 : rx + 1);
            py = cy + (i % 2 ? 3.f : -1.f);
        }
        f.Disco(px, py, 2.6f, 3);
    }
    f.Sombrear(static_cast<int>(cy + ry * 0.3f), 2);
    f.Disco(cx - 4, cy - ry + 3, 2.5f, 1, true);
    const std::string n = "cria " + std::to_string(static_cast<int>(pose));
    if (pose == Cria::Blanco) return {Relleno(f, n), Mascara(f, n + " mascara")};
    auto base = Contorno(f, n);
    const bool muerta = pose == Cria::Muerte0 || pose == Cria::Muerte1;
    for (float ox : {-4.f, 4.f}) {
        const float ex = cx + ox, ey = cy - 1;
        // The dead poses get crosses in place of eyes.
        if (muerta) {
            Linea(*base, ex - 2, ey - 2, ex + 2, ey + 2, 1.f, kPupila);
            Linea(*base, ex - 2, ey + 2, ex + 2, ey - 2, 1.f, kPupila);
            continue;
        }
        Elipse(*base, ex, ey, 2.4f, 2.9f, kOjo);
        // At rest the left eye is centred on (12, 12), so its pupil fills columns 10 and 11 and
        // rows 11 and 12.
        for (int dy = 0; dy < 2; ++dy)  // drawn looking left; flipped to face right
            for (int dx = 0; dx < 2; ++dx) Poner(*base, static_cast<int>(ex) - 2 + dx, static_cast<int>(ey) - 1 + dy, kPupila);
    }
    if (pose == Cria::Puno || pose == Cria::Latigo || vuela)
        Elipse(*base, cx - 1, cy + 4, 2.5f, 1.8f, kBoca);
    else
        Linea(*base, cx - 3, cy + 4, cx + 1, cy + 4, 1.4f, kBoca);
    if (pose != Cria::Puno) Linea(*base, cx - 8, cy - 5, cx - 3, cy - 4, 1.2f, kLinea);
    return {base, Mascara(f, n + " mascara")};
}

// A white flash whose calm look (reduced motion) is the resting pose it
// alternates with: the hit clips then hold still instead of flashing.
engine::SpriteRef Calmado(const engine::SpriteRef& s, engine::SpriteRef calmo) {
    // Works on a copy, so the sprite passed in keeps its own calm look.
    auto copia = std::make_shared<engine::Sprite>(*s);
    copia->calm = std::move(calmo);
    return copia;
}
// Both layers are linked, base to base and mask to mask, so they hold still together.
Par Calmado(const Par& blanco, const Par& reposo) {
    return {Calmado(blanco.base, reposo.base), Calmado(blanco.mascara, reposo.mascara)};
}

}  // namespace

Par CuerpoCatulu(Cuerpo pose) {
    static std::map<Cuerpo, Par> hechos;
    auto& p = hechos[pose];
    // An empty base means the pose isn't drawn yet. The nested call adds Reposo0 to the same map
    // while `p` is still in use; that works because inserting into a std::map leaves references to
    // its elements valid. It ends there, since Reposo0 takes the other branch.
    if (!p.base) p = pose == Cuerpo::Golpe ? Calmado(DibujarCuerpo(pose), CuerpoCatulu(Cuerpo::Reposo0)) : DibujarCuerpo(pose);
    return p;
}

Par BrazoCatulu(Brazo pose) {
    static std::map<Brazo, Par> hechos;
    auto& p = hechos[pose];
    if (!p.base) p = pose == Brazo::Blanco ? Calmado(DibujarBrazo(pose), BrazoCatulu(Brazo::Reposo0)) : DibujarBrazo(pose);
    return p;
}

engine::SpriteRef MarcoBarra() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("catulu marco barra", 46, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 46; ++x) {
                // The 2-pixel border leaves an inner area of 42 by 4, the exact size of the
                // BarraVerde sprites.
                const bool borde = x < 2 || x > 43 || y < 2 || y > 5;
                Poner(*l, x, y, borde ? Color32{255, 255, 255, 255} : Color32{24, 20, 30, 220});
            }
        return l;
    }();
    return s;
}

engine::SpriteRef BarraVerde(int nivel) {
    static std::map<int, engine::SpriteRef> hechas;
    auto& s = hechas[nivel];
    if (s) return s;
    auto l = Lienzo("catulu barra " + std::to_string(nivel), 42, 4);
    for (int i = 0; i < 10; ++i)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x) {
                // Ten cells, each 3 pixels wide with a 1-pixel gap. With `nivel` 7, cells 0 to 6
                // are bright and 7 to 9 dim; 0 or less leaves all dim, and 10 or more lights all.
                Color32 c = i < nivel ? Color32{90, 226, 96, 255} : Color32{50, 70, 50, 160};
                if (i < nivel && y == 0) c = {170, 250, 170, 255};
                Poner(*l, 1 + i * 4 + x, y, c);
            }
    s = l;
    return s;
}

Par CuerpoCria(Cria pose) {
    static std::map<Cria, Par> hechos;
    auto& p = hechos[pose];
    if (!p.base) p = pose == Cria::Blanco ? Calmado(DibujarCria(pose), CuerpoCria(Cria::Reposo0)) : DibujarCria(pose);
    return p;
}

engine::SpriteRef ColaCria(int cuadro) {
    static std::array<engine::SpriteRef, 2> hechas;
    auto& s = hechas[static_cast<std::size_t>(cuadro & 1)];
    if (s) return s;
    Forma f(28, 16);
    const float curva = cuadro == 0 ? 0.5f : -0.4f;
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.f;
        // The tail runs from the right edge to the left, thinning from radius 3.2 to 1.2. The sign
        // of `curva` decides which way the wave bends first.
        const float x = 26 - 24 * t, y = 9 + std::sin(t * kPi * 1.5f) * 4 * curva + t * 2 * curva;
        f.Disco(x, y, 3.2f - 2.f * t, 1);
    }
    f.Sombrear(10, 3);
    auto l = Contorno(f, "cria cola " + std::to_string(cuadro));
    // The tail has no separate mask, so its grey shades go straight into the pixels the outline
    // left clear.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            if (f.Dentro(x, y) && l->pixels[f.Idx(x, y)].a == 0) l->pixels[f.Idx(x, y)] = kTonosMascara[f.v[f.Idx(x, y)]];
    s = l;
    return s;
}

engine::SpriteRef GanchoCria() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("cria gancho", 8, 8);
        const Color32 c{150, 30, 50, 255};
        Linea(*l, 6, 7, 3, 4, 1.6f, c);
        Linea(*l, 3, 4, 3, 1, 1.4f, c);
        Linea(*l, 3, 1, 6, 1, 1.2f, c);
        return l;
    }();
    return s;
}

engine::SpriteRef PunoCria() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("cria puno", 14, 14);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            Linea(*l, 7, 7, 7 + std::cos(a) * 6.5f, 7 + std::sin(a) * 6.5f, 1.4f, {255, 236, 120, 255});
        }
        // Painted last to cover the point where the eight rays meet.
        Disco(*l, 7, 7, 3.5f, {255, 255, 230, 255});
        return l;
    }();
    return s;
}

engine::SpriteRef SombraCria() {
    static const engine::SpriteRef s = [] {
        auto l = Lienzo("cria sombra", 28, 8);
        Elipse(*l, 14, 4, 13, 3.5f, {10, 20, 30, 90});
        return l;
    }();
    return s;
}

engine::SpriteRef Electrico(int cuadro) {
    static std::array<engine::SpriteRef, 4> hechos;
    auto& s = hechos[static_cast<std::size_t>(cuadro & 3)];
    if (s) return s;
    auto l = Lienzo("electrico " + std::to_string(cuadro), 40, 40);
    const Color32 luz{200, 250, 255, 255}, azul{90, 200, 255, 220};
    // The faint glow must come first: painting replaces pixels, so drawn later it would wipe out
    // the rays.
    Disco(*l, 20, 20, 15, {120, 210, 255, 40});
    for (int rayo = 0; rayo < 7; ++rayo) {
        // Rays are a seventh of a turn apart, about 51 degrees, and each frame turns them by 0.09
        // of a turn, about 32 degrees.
        float a = (static_cast<float>(rayo) / 7.f + 0.09f * static_cast<float>(cuadro)) * 2 * kPi;
        float x = 20, y = 20;
        for (int paso = 0; paso < 5; ++paso) {
            // Maps 0..99 to about -0.7..0.69 radians. The bend is measured from the ray's own
            // angle and doesn't add up, so the zigzag keeps heading outward. Five steps of 3.6
            // reach at most 18 pixels from the centre, inside the 40-pixel canvas.
            const float salto = (static_cast<float>(art::Scatter(rayo * 7 + paso, cuadro) % 100) / 100.f - 0.5f) * 1.4f;
            const float nx = x + std::cos(a + salto) * 3.6f, ny = y + std::sin(a + salto) * 3.6f;
            Linea(*l, x, y, nx, ny, paso < 2 ? 1.6f : 1.1f, paso % 2 ? azul : luz);
            x = nx;
            y = ny;
        }
    }
    Disco(*l, 20, 20, 3, luz);
    s = l;
    return s;
}

}  // namespace content::boss_art
