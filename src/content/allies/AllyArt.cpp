/*
 * Paints the allies' sprites in code, shape by shape. Helper functions draw on a ShapeCanvas, and
 * the public functions turn the results into sprites on their first call and keep them in local
 * statics, so later calls just hand back what is stored. The bullfighter differs from the rest: he
 * is painted on two layers of equal size, a base with fixed colours and a mask to be tinted, and
 * his frames are pairs made from both. Rows count down from the top of a canvas, while pivots are
 * fractions of the height measured up from the bottom.
 */
#include "content/allies/AllyArt.hpp"

#include <array>
#include <string>

#include "content/art/ShapeCanvas.hpp"

namespace content::allies::arte {

namespace {

using art::ShapeCanvas;
using engine::Color32;

constexpr Color32 kTinta{40, 26, 30, 255};
constexpr Color32 kPiel{236, 186, 140, 255};
constexpr Color32 kPielSombra{206, 150, 108, 255};
constexpr Color32 kNegro{30, 24, 30, 255};
constexpr Color32 kBlanco{250, 248, 244, 255};
// The mask is drawn white and grey: the colour range tints it, the greys stay
// darker as the embroidery.
constexpr Color32 kMascara{255, 255, 255, 255};
constexpr Color32 kBordado{196, 196, 196, 255};
constexpr Color32 kCorbata{200, 30, 40, 255};
constexpr Color32 kFaja{220, 60, 90, 255};
constexpr Color32 kMedia{250, 164, 190, 255};
constexpr Color32 kCapote{214, 32, 44, 255};
constexpr Color32 kCapoteSombra{160, 20, 34, 255};
constexpr Color32 kSaco{168, 122, 66, 255};
constexpr Color32 kSacoSombra{128, 88, 44, 255};
constexpr Color32 kCuerda{90, 58, 30, 255};

// The two layers of the bullfighter, painted in one order: a shape put on one
// layer clears the other under it, so what is painted later shows.
struct DosCapas {
    // Both layers must keep the same size, because the loops below use one pair of coordinates for
    // both.
    ShapeCanvas base, mascara;
    DosCapas(int w, int h) : base(w, h), mascara(w, h) {}

    // Runs the painter on an empty scratch canvas, then moves its painted pixels to the chosen
    // layer. The scratch canvas is what tells which pixels this shape touched; painting straight
    // on the layer would leave no way to know what to clear on the other one.
    template <class Pintura>
    void En(bool enMascara, Pintura&& pintar) {
        ShapeCanvas t(base.width(), base.height());
        pintar(t);
        ShapeCanvas& a = enMascara ? mascara : base;
        ShapeCanvas& b = enMascara ? base : mascara;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (t.At(x, y).a != 0) {
                    // The pixel is copied whole, alpha included, not blended with what the layer
                    // held. Clearing the other layer keeps the invariant that a pixel is filled in
                    // one layer at most, so a tinted mask never covers a later base shape.
                    a.At(x, y) = t.At(x, y);
                    b.At(x, y) = Color32{0, 0, 0, 0};
                }
    }
    // The outline of both together goes on the base.
    void Contorno() {
        // The layers are merged first so that the line follows the whole silhouette. Outlining
        // them one by one would also draw ink along the seams where, say, the shirt meets the
        // jacket.
        ShapeCanvas todo(base.width(), base.height());
        for (int y = 0; y < todo.height(); ++y)
            for (int x = 0; x < todo.width(); ++x) {
                const Color32 c = base.At(x, y).a != 0 ? base.At(x, y) : mascara.At(x, y);
                todo.At(x, y) = c;
            }
        // The outline is drawn on a copy, so that comparing it with the merged figure picks out
        // the added pixels: empty before, filled after. Only those go to the base, where the
        // mask's tint does not reach them.
        ShapeCanvas borde = todo;
        borde.Outline(kTinta);
        for (int y = 0; y < todo.height(); ++y)
            for (int x = 0; x < todo.width(); ++x)
                if (todo.At(x, y).a == 0 && borde.At(x, y).a != 0) base.At(x, y) = kTinta;
    }
};

// The pivot and the turned canvas of the fall are derived from these two, but the coordinates in
// PintarTorero are absolute pixels and do not follow a change of size.
constexpr int kAnchoTorero = 26, kAltoTorero = 46;
constexpr float kPieSobrePivote = 6.f;  // pixels from the bottom row up to the pivot

// The defaults give the standing figure, so a frame names only what differs from it.
struct Pose {
    float paso = 0;     // the front foot this far ahead, the back one behind
    float rodillas = 0; // pixels the body sinks as the knees give way
    float capote = 0;   // the cape's swing
};

// Paints from back to front: cape, legs, jacket, shirt and sash, front arm, head. The order
// matters because a later shape removes what lies under it from both layers.
DosCapas PintarTorero(const Pose& p) {
    DosCapas c(kAnchoTorero, kAltoTorero);
    // Added to the rows of everything from the hips up, while the feet stay where they are. Boxes
    // and dots truncate the sum to whole pixels but strokes and ellipses do not, so a fractional
    // value would shift the parts against each other; the poses used here pass 0 or 4.
    const float r = p.rodillas;
    constexpr bool M = true, B = false;
    // Cape behind the front arm, hanging from the hand.
    c.En(B, [&](ShapeCanvas& t) {
        t.Box(19, static_cast<int>(24 + r), 23, static_cast<int>(37 + r), kCapote);
        // Only this darker hem swings; the cape's main box stays under the hand. A swing of 1 puts
        // the hem on columns 21 to 25, and -1 on 19 to 23.
        t.Box(static_cast<int>(20 + p.capote), static_cast<int>(35 + r), static_cast<int>(24 + p.capote),
              static_cast<int>(38 + r), kCapoteSombra);
    });
    // Legs: trousers of the mask to the knee, pink stockings, black slippers.
    for (int lado : {-1, 1}) {
        // The hips sit at 10.4 and 15.6. With a step of 2.5 the feet land at 7.9 and 18.1, a wide
        // stride; with -2.5 they land at 12.9 and 13.1, almost together. Those two values make the
        // walk.
        const float cadera = 13.f + 2.6f * static_cast<float>(lado);
        const float pie = cadera + p.paso * static_cast<float>(lado);
        // The knee rises slightly as the body sinks: at 4 it goes from row 37 to 36.2 while the
        // hip drops from 30 to 34, which shortens the thigh and reads as a bend.
        const float rodilla = 37.f - r * 0.2f;
        c.En(B, [&](ShapeCanvas& t) {
            t.Stroke((cadera + pie) / 2, rodilla, pie, 42, 1.4f, kMedia);
            t.Ellipse(pie + 1, 43.5f, 2.3f, 1.2f, kNegro);
        });
        // Painted after the stocking and from the same knee point, so the trouser leg covers the
        // stocking's upper end and no gap opens between them.
        c.En(M, [&](ShapeCanvas& t) { t.Stroke(cadera, 30 + r, (cadera + pie) / 2, rodilla, 2.1f, kMascara); });
    }
    // Joins the two trouser legs at the hips; the row of embroidery dots further down lands on
    // this box.
    c.En(M, [&](ShapeCanvas& t) { t.Box(8, static_cast<int>(26 + r), 18, static_cast<int>(31 + r), kMascara); });
    // The jacket, its shoulder pieces and embroidery.
    c.En(M, [&](ShapeCanvas& t) {
        t.Box(7, static_cast<int>(15 + r), 19, static_cast<int>(24 + r), kMascara);
        t.Stroke(7, 16 + r, 6, 25 + r, 1.6f, kMascara);
        t.Ellipse(7, 15.5f + r, 2.6f, 2.f, kBordado);
        t.Ellipse(19, 15.5f + r, 2.6f, 2.f, kBordado);
        for (int y = 18; y <= 23; y += 2) {
            t.Dot(9, static_cast<int>(y + r), kBordado);
            t.Dot(17, static_cast<int>(y + r), kBordado);
        }
        for (int x = 9; x <= 17; x += 2) t.Dot(x, static_cast<int>(29 + r), kBordado);
    });
    // These parts keep their own colours whatever the tint, so they go on the base. Coming after
    // the jacket, they cut their shape out of the mask. The sash covers rows 24 and 25, closing
    // the gap between the jacket's last row and the trousers' first, 26.
    c.En(B, [&](ShapeCanvas& t) {
        t.Box(11, static_cast<int>(14 + r), 14, static_cast<int>(22 + r), kBlanco);  // shirt
        t.Box(12, static_cast<int>(14 + r), 13, static_cast<int>(15 + r), kCorbata);
        t.Box(8, static_cast<int>(24 + r), 18, static_cast<int>(25 + r), kFaja);
        t.Disc(6, 26.5f + r, 1.3f, kPielSombra);  // back hand
    });
    // The front arm over the cape, its hand holding it.
    c.En(M, [&](ShapeCanvas& t) { t.Stroke(19, 16 + r, 21, 23.5f + r, 1.6f, kMascara); });
    // The hand follows the sleeve so that it stays whole at the cuff, and goes on the base so that
    // the skin is not tinted.
    c.En(B, [&](ShapeCanvas& t) { t.Disc(21.5f, 24.8f + r, 1.4f, kPiel); });
    // Head: neck, face looking ahead, sideburns, the black montera.
    c.En(B, [&](ShapeCanvas& t) {
        t.Box(12, static_cast<int>(12 + r), 14, static_cast<int>(14 + r), kPielSombra);
        t.Ellipse(13.5f, 9.5f + r, 3.7f, 4.2f, kPiel);
        t.Box(10, static_cast<int>(7 + r), 10, static_cast<int>(10 + r), kNegro);
        t.Dot(14, static_cast<int>(9 + r), kNegro);
        t.Dot(16, static_cast<int>(9 + r), kNegro);
        t.Dot(17, static_cast<int>(10 + r), kPielSombra);
        t.Dot(15, static_cast<int>(12 + r), kPielSombra);
        t.Ellipse(13.5f, 4.f + r, 6.f, 2.3f, kNegro);
        t.Disc(8.f, 4.6f + r, 1.9f, kNegro);
        t.Disc(19.f, 4.6f + r, 1.9f, kNegro);
    });
    // Has to come last: a shape painted after it would have no line of its own and could erase
    // part of this one.
    c.Contorno();
    return c;
}

// 6 / 46 is about 0.13 of the height. The standing, walking and first falling frames share it, so
// the figure does not jump when they alternate.
const glm::vec2 kPivoteTorero{0.5f, kPieSobrePivote / kAltoTorero};

// The sack scales with the canvas, but its neck and star have fixed pixel widths. In a 16 by 14
// canvas the star starts at row 7 (14 * 0.52 = 7.28, truncated) and ends at row 11, with its
// crossbar on row 9. The outline is already applied here, so the callers use Make directly and not
// Terminar, which would outline it again.
ShapeCanvas Saco(int w, int h) {
    ShapeCanvas t(w, h);
    const float cx = w / 2.f;
    t.Ellipse(cx, h * 0.62f, w * 0.45f, h * 0.36f, kSaco);
    t.Ellipse(cx + w * 0.12f, h * 0.7f, w * 0.18f, h * 0.2f, kSacoSombra);
    t.Box(static_cast<int>(cx - 2), 1, static_cast<int>(cx + 1), static_cast<int>(h * 0.3f), kSaco);
    t.Box(static_cast<int>(cx - 3), static_cast<int>(h * 0.28f), static_cast<int>(cx + 2), static_cast<int>(h * 0.3f) + 1,
          kCuerda);
    // A gold star on the front: there is something good inside.
    const Color32 oro{255, 214, 60, 255};
    t.Box(static_cast<int>(cx - 1), static_cast<int>(h * 0.52f), static_cast<int>(cx), static_cast<int>(h * 0.52f) + 4, oro);
    t.Box(static_cast<int>(cx - 3), static_cast<int>(h * 0.52f) + 2, static_cast<int>(cx + 2), static_cast<int>(h * 0.52f) + 2,
          oro);
    t.Outline(kTinta);
    return t;
}

// A soft light behind every pickup, so it reads as something to take.
void Halo(ShapeCanvas& t) {
    // One centre serves both axes, so the canvas must be square: 16 pixels give centre 8 and
    // radius 7.5. It has to be drawn before the picture, or it would lie over it.
    const float c = t.width() / 2.f;
    t.Disc(c, c, c - 0.5f, Color32{255, 250, 200, 90});
}

ShapeCanvas Corazon() {
    ShapeCanvas t(16, 16);
    Halo(t);
    const Color32 rojo{232, 36, 64, 255};
    t.Disc(5.5f, 6.f, 3.f, rojo);
    t.Disc(10.5f, 6.f, 3.f, rojo);
    // The lower half narrows to a point: at x = 8 it reaches row 14, at x = 4 only 9.8. The two
    // discs above form the lobes.
    t.Fill([](float x, float y) { return y >= 6 && y <= 14 - std::abs(x - 8) * 1.05f && x > 2 && x < 14; }, rojo);
    t.Box(7, 6, 8, 10, kBlanco);
    t.Box(5, 8, 10, 8, kBlanco);
    return t;
}

ShapeCanvas Reloj() {
    ShapeCanvas t(16, 16);
    Halo(t);
    t.Disc(8, 8.5f, 5.5f, Color32{60, 120, 200, 255});
    // The smaller white disc leaves a blue rim 1.2 pixels wide.
    t.Disc(8, 8.5f, 4.3f, kBlanco);
    t.Box(7, 2, 8, 3, Color32{60, 120, 200, 255});
    t.Box(8, 5, 8, 8, kNegro);
    t.Box(8, 8, 10, 8, kNegro);
    return t;
}

ShapeCanvas Burbuja() {
    ShapeCanvas t(16, 16);
    Halo(t);
    t.Disc(8, 8, 5.8f, Color32{120, 200, 255, 230});
    t.Disc(8, 8, 4.4f, Color32{170, 230, 255, 200});
    t.Disc(6, 6, 1.6f, kBlanco);
    return t;
}

ShapeCanvas MiniHelicoptero() {
    ShapeCanvas t(16, 16);
    Halo(t);
    const Color32 rojo{210, 40, 40, 255};
    t.Ellipse(7, 9, 4.5f, 3.f, rojo);
    t.Stroke(10, 8.5f, 14, 7, 1.f, rojo);
    t.Ellipse(5.5f, 8.5f, 1.8f, 1.4f, Color32{160, 220, 245, 255});
    t.Box(1, 4, 13, 4, kNegro);
    t.Box(7, 5, 7, 6, kNegro);
    t.Box(3, 13, 11, 13, kNegro);
    return t;
}

ShapeCanvas Aro() {
    ShapeCanvas t(16, 16);
    Halo(t);
    const Color32 rojo{230, 40, 40, 255};
    // A ring is what lies between two radii, so the hole keeps showing the halo.
    t.Fill([](float x, float y) {
        const float d = std::hypot(x - 8, y - 8);
        return d <= 5.8f && d >= 2.6f;
    }, kBlanco);
    t.Fill([](float x, float y) {
        const float d = std::hypot(x - 8, y - 8);
        // The product is positive in two opposite quarters, which gives the red and white bands:
        // (11, 11) yields 9 and turns red, (11, 5) yields -9 and stays white.
        const bool banda = (x - 8) * (y - 8) > 0;
        return d <= 5.8f && d >= 2.6f && banda;
    }, rojo);
    return t;
}

// Takes the canvas by value, so outlining never alters a caller's copy; callers that are done with
// theirs move it in.
engine::SpriteRef Terminar(ShapeCanvas t, const std::string& nombre, float ppu, glm::vec2 pivote = {0.5f, 0.5f}) {
    t.Outline(kTinta);
    return t.Make(nombre, ppu, pivote);
}

}  // namespace

const Torero& FiguraTorero() {
    static const Torero t = [] {
        Torero f;
        // Appends to both lists in the same call, so that equal indices always hold the base and
        // the mask of one frame. Both get the same pivot, without which the layers would not line
        // up.
        auto poner = [](DosCapas c, std::vector<engine::SpriteRef>& base, std::vector<engine::SpriteRef>& mascara,
                        const std::string& nombre, glm::vec2 pivote) {
            base.push_back(c.base.Make("torero base " + nombre, kPixelesTorero, pivote));
            mascara.push_back(c.mascara.Make("torero mascara " + nombre, kPixelesTorero, pivote));
        };
        poner(PintarTorero({.paso = 2.5f, .capote = 1}), f.baseCamina, f.mascaraCamina, "camina 0", kPivoteTorero);
        poner(PintarTorero({.paso = -2.5f, .capote = -1}), f.baseCamina, f.mascaraCamina, "camina 1", kPivoteTorero);
        // The standing pose is a single sprite per layer, not a list, so it passes through
        // temporary lists to use the same helper.
        std::vector<engine::SpriteRef> b, m;
        poner(PintarTorero({}), b, m, "quieto", kPivoteTorero);
        f.baseQuieto = b[0];
        f.mascaraQuieto = m[0];
        poner(PintarTorero({.paso = 1, .rodillas = 4}), f.baseCae, f.mascaraCae, "cae 0", kPivoteTorero);
        // Lying on his back, head toward his front.
        DosCapas tumbado = PintarTorero({});
        // Width and height are swapped because a quarter turn makes the 26 by 46 figure 46 by 26.
        // Both layers turn the same way and so stay aligned, and the ink turns with the base, so
        // no new outline is needed.
        DosCapas girado(kAltoTorero, kAnchoTorero);
        girado.base = tumbado.base.TurnedClockwise();
        girado.mascara = tumbado.mascara.TurnedClockwise();
        // The lying frame has its own pivot: 0.3 of 26 rows is 7.8 pixels above the bottom.
        poner(girado, f.baseCae, f.mascaraCae, "cae 1", {0.5f, 0.3f});
        return f;
    }();
    return t;
}

engine::SpriteRef SombraTorero() {
    static const engine::SpriteRef s = [] {
        ShapeCanvas t(22, 7);
        t.Ellipse(11, 3.5f, 10.5f, 3.2f, Color32{20, 30, 40, 90});
        return t.Make("sombra torero", kPixelesTorero);
    }();
    return s;
}

// Made at the bullfighter's pixel scale, unlike Bolsa, which uses the scale of the loose objects.
engine::SpriteRef BolsaEspalda() {
    static const engine::SpriteRef s = Saco(22, 18).Make("bolsa espalda", kPixelesTorero);
    return s;
}

engine::SpriteRef Bolsa() {
    static const engine::SpriteRef s = Saco(16, 14).Make("bolsa", kPixelesObjeto);
    return s;
}

// The order of the array is the meaning of tipo: 0 health, 1 time, 2 shield, 3 rancius, 4 life. A
// new kind needs its sprite at the matching index and a larger array.
engine::SpriteRef Pickup(int tipo) {
    static const std::array<engine::SpriteRef, 5> s{
        Terminar(Corazon(), "pickup salud", kPixelesObjeto), Terminar(Reloj(), "pickup tiempo", kPixelesObjeto),
        Terminar(Burbuja(), "pickup escudo", kPixelesObjeto),
        Terminar(MiniHelicoptero(), "pickup rancius", kPixelesObjeto), Terminar(Aro(), "pickup vida", kPixelesObjeto)};
    // Out-of-range values throw std::out_of_range; a negative one does too, since the cast turns
    // it into a huge index.
    return s.at(static_cast<std::size_t>(tipo));
}

std::vector<engine::SpriteRef> Nube() {
    static const std::vector<engine::SpriteRef> v = [] {
        std::vector<engine::SpriteRef> out;
        for (int i = 0; i < 4; ++i) {
            ShapeCanvas t(24, 24);
            // From frame to frame the cloud grows and fades: radius 3, 5.2, 7.4, 9.6 with alpha
            // 230, 180, 130, 80. A fifth frame would get alpha 30, and a seventh would fall below
            // zero and wrap.
            const float r = 3.f + 2.2f * static_cast<float>(i);
            const auto a = static_cast<std::uint8_t>(230 - 50 * i);
            const Color32 c{255, 255, 255, a};
            for (int k = 0; k < 6; ++k) {
                // 1.047 is about a sixth of a turn, so six puffs close the circle, and 0.3 turns
                // each frame a little against the last. At the largest radius a puff reaches 9.6 *
                // (0.6 + 0.55) = 11.04 pixels from the centre, which still fits the 24 pixel
                // canvas.
                const float ang = static_cast<float>(k) * 1.047f + static_cast<float>(i) * 0.3f;
                t.Disc(12 + std::cos(ang) * r * 0.6f, 12 + std::sin(ang) * r * 0.6f, r * 0.55f, c);
            }
            out.push_back(t.Make("nube " + std::to_string(i), kPixelesObjeto));
        }
        return out;
    }();
    return v;
}

std::vector<engine::SpriteRef> Helicoptero() {
    static const std::vector<engine::SpriteRef> v = [] {
        std::vector<engine::SpriteRef> out;
        const Color32 rojo{210, 40, 40, 255}, rojoOscuro{150, 24, 30, 255}, cristal{150, 210, 240, 255};
        const Color32 gris{70, 70, 80, 255};
        // The two frames differ only in the rotors. The nose points left, the opposite way to the
        // bullfighter.
        for (int f = 0; f < 2; ++f) {
            ShapeCanvas t(60, 30);
            t.Stroke(32, 17, 53, 13, 2.2f, rojo);  // tail boom
            t.Box(51, 6, 55, 14, rojoOscuro);
            t.Ellipse(22, 18, 13, 7.5f, rojo);
            t.Box(10, 19, 34, 20, kBlanco);
            t.Ellipse(14, 15, 6, 4, cristal);
            t.Dot(12, 13, kBlanco);
            t.Dot(13, 13, kBlanco);
            // A white cross on the side: the rescue service.
            t.Box(25, 14, 27, 18, kBlanco);
            t.Box(24, 15, 28, 17, kBlanco);
            t.Box(26, 15, 26, 17, rojo);
            t.Box(25, 16, 27, 16, rojo);
            t.Box(16, 25, 16, 27, gris);
            t.Box(29, 25, 29, 27, gris);
            t.Box(10, 28, 35, 28, gris);
            t.Box(21, 8, 23, 10, gris);  // mast
            // The main blades go from long to short while the tail rotor goes from upright to
            // level, so alternating the frames reads as spinning.
            if (f == 0) {
                t.Box(1, 6, 44, 7, kNegro);
                t.Box(53, 5, 53, 15, kNegro);
            } else {
                t.Box(14, 6, 30, 7, kNegro);
                t.Box(48, 10, 58, 10, kNegro);
            }
            out.push_back(Terminar(std::move(t), "helicoptero " + std::to_string(f), kPixelesObjeto));
        }
        return out;
    }();
    return v;
}

std::vector<engine::SpriteRef> Rancius() {
    static const std::vector<engine::SpriteRef> v = [] {
        std::vector<engine::SpriteRef> out;
        const Color32 naranja{240, 130, 30, 255}, cuerda{200, 170, 110, 255}, casco{245, 245, 245, 255};
        for (int f = 0; f < 2; ++f) {
            ShapeCanvas t(18, 28);
            t.Box(4, 0, 4, 14, cuerda);  // ladder
            t.Box(13, 0, 13, 14, cuerda);
            // Rungs at rows 2, 6, 10 and 14, the last one level with the ends of the rails.
            for (int y = 2; y <= 14; y += 4) t.Box(4, y, 13, y, cuerda);
            t.Ellipse(9, 15, 3, 3.4f, naranja);      // body
            t.Stroke(8, 18, 7, 23, 1.3f, naranja);   // legs
            t.Stroke(10, 18, 11, 23, 1.3f, naranja);
            t.Disc(9, 10, 2.4f, kPiel);
            t.Ellipse(9, 8.6f, 2.8f, 1.6f, casco);
            t.Stroke(7, 13, 4, 9, 1.f, naranja);     // one hand on the ladder
            // Frame 0 holds the ring below the hand; frame 1 has the arm stretched out and no
            // ring, for the moment after the drop.
            if (f == 0) {
                t.Stroke(11, 14, 13, 19, 1.f, naranja);
                t.Fill([](float x, float y) {
                    const float d = std::hypot(x - 13, y - 22);
                    return d <= 3.6f && d >= 1.6f;
                }, Color32{230, 40, 40, 255});
            } else {
                t.Stroke(11, 14, 15, 16, 1.f, naranja);  // let go
            }
            // The pivot is at the top edge, so the figure hangs from the point where it is placed.
            out.push_back(Terminar(std::move(t), "rancius " + std::to_string(f), kPixelesObjeto, {0.5f, 1.f}));
        }
        return out;
    }();
    return v;
}

std::vector<engine::SpriteRef> Heladera() {
    static const std::vector<engine::SpriteRef> v = [] {
        std::vector<engine::SpriteRef> out;
        const Color32 rosa{248, 140, 180, 255}, celeste{150, 214, 232, 255}, crema{255, 240, 200, 255};
        const Color32 galleta{214, 160, 90, 255}, gris{60, 60, 70, 255};
        for (int f = 0; f < 2; ++f) {
            ShapeCanvas t(32, 34);
            // Parasol in pink and white stripes.
            t.Fill([&](float x, float y) { return y <= 9 && std::pow((x - 16) / 13.f, 2.f) + std::pow((y - 9) / 8.f, 2.f) <= 1; },
                   kBlanco);
            t.Fill([&](float x, float y) {
                // The canopy is the upper half of an ellipse centred on (16, 9). Its 26 pixels
                // split into stripes of 4.4, even ones pink: x = 5 falls in stripe 0 and is pink,
                // x = 8 in stripe 1 and stays white.
                return y <= 9 && std::pow((x - 16) / 13.f, 2.f) + std::pow((y - 9) / 8.f, 2.f) <= 1 &&
                       static_cast<int>((x - 3) / 4.4f) % 2 == 0;
            }, rosa);
            t.Box(15, 10, 16, 15, gris);
            // The cart with its lid, a cone painted on the side and a handle behind.
            t.Box(4, 16, 27, 26, celeste);
            t.Box(3, 15, 28, 16, kBlanco);
            t.Box(4, 21, 27, 21, rosa);
            // The cone is 2.7 pixels wide to each side at row 19 and shrinks to nothing at row 25.
            t.Fill([](float x, float y) { return y >= 19 && y <= 25 && std::abs(x - 16) <= (25 - y) * 0.45f; }, galleta);
            t.Disc(16, 18.5f, 2.2f, crema);
            t.Stroke(3, 17, 0.5f, 13, 0.8f, gris);
            for (int cx : {9, 23}) {
                t.Disc(static_cast<float>(cx), 28.5f, 3.6f, gris);
                t.Disc(static_cast<float>(cx), 28.5f, 1.2f, kBlanco);
                // The spokes alternate between an upright cross and diagonal dots, which makes the
                // wheels seem to roll.
                if (f == 0) {
                    t.Box(cx, 26, cx, 31, kBlanco);
                    t.Box(cx - 2, 28, cx + 2, 28, kBlanco);
                } else {
                    t.Dot(cx - 2, 26, kBlanco);
                    t.Dot(cx + 2, 26, kBlanco);
                    t.Dot(cx - 2, 30, kBlanco);
                    t.Dot(cx + 2, 30, kBlanco);
                }
            }
            // The pivot stands as high above the wheels as the lifeguard's centre
            // above its feet, so their heights compare as their feet do.
            out.push_back(Terminar(std::move(t), "heladera " + std::to_string(f), kPixelesObjeto,
                                   {0.5f, 1.155f * kPixelesObjeto / 34.f}));
        }
        return out;
    }();
    return v;
}

}  // namespace content::allies::arte
