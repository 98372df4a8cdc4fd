/*
 * Counts `vida` down on a repeating timer and repaints segments from the table row picked by the
 * new count. From a full bar the first tick comes after 5 s and the count reaches 0 at 40 s, when
 * the owner's Nino is told to sink. A refill changes the count alone, so the timer keeps its phase
 * and the next tick may come sooner than 5 s.
 */
#include "allies/gestorEnergia.hpp"

#include <array>

#include "allies/Nino.hpp"

namespace {

const engine::Color32 kVerde{0, 255, 8, 255};
const engine::Color32 kNaranja{255, 154, 0, 255};
const engine::Color32 kRojo{255, 35, 0, 255};
const engine::Color32 kRojoOscuro{99, 8, 0, 255};

struct Pintura {
    int segmento;  // 1..5; 0 ends the row
    engine::Color32 color;
};

// What each new count paints, by count 1..7; the rest of the bar stays as it was.
const std::array<std::array<Pintura, 3>, 8> kPinturas{{
    {},                                                  // 0: drowned
    {{{1, kRojoOscuro}}},                                // 1
    {{{2, kRojoOscuro}, {1, kRojo}}},                    // 2
    {{{3, kRojoOscuro}, {2, kRojo}, {1, kNaranja}}},     // 3
    {{{4, kRojoOscuro}, {3, kRojo}, {2, kNaranja}}},     // 4
    {{{5, kRojoOscuro}, {4, kRojo}, {3, kNaranja}}},     // 5
    {{{5, kRojo}, {4, kNaranja}}},                       // 6
    {{{5, kNaranja}}},                                   // 7
}};

}  // namespace

gestorEnergia::gestorEnergia() {
    Expose("ReduccionBarra", [this] { ReduccionBarra(); });
    Expose("RestablecerBarra", [this] { RestablecerBarra(); });
}

void gestorEnergia::OnStart() {
    for (int s = 5; s >= 1; --s)
        if (auto* sp = Segmento(s)) sp->color = kVerde;
    InvokeRepeating("ReduccionBarra", kPeriodo, kPeriodo);
}

void gestorEnergia::RestablecerBarra() { vida = kVidaLlena; }

void gestorEnergia::ReduccionBarra() {
    // The count runs on below zero, where neither branch matches, so the sinking call is not
    // repeated on later ticks.
    --vida;
    if (vida >= 1 && vida <= 7) {
        // Segment 5, for example, turns orange at count 7, red at 6 and dark red at 5, then is
        // left alone.
        for (const Pintura& p : kPinturas[static_cast<std::size_t>(vida)])
            if (p.segmento != 0)
                if (auto* sp = Segmento(p.segmento)) sp->color = p.color;
    } else if (vida == 0) {
        if (engine::GameObject* o = nino.get())
            if (auto* n = o->GetComponent<Nino>()) n->NinoSeHunde();
    }
}

// The index is not checked: `numero` must be 1..5, which is why the painting loop skips 0 first.
engine::SpriteRenderer* gestorEnergia::Segmento(int numero) const {
    const std::array<const engine::Ref<engine::SpriteRenderer>*, 5> segmentos{&sp1, &sp2, &sp3, &sp4, &sp5};
    return segmentos[static_cast<std::size_t>(numero - 1)]->get();
}
