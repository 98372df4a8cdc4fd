/*
 * Takes single swimmers through their life on a test beach: wandering, rescue, drowning, a shark's
 * grab and the energy bar. Most tests build a Nadador, which spawns one swimmer and lets it start,
 * then call the swimmer's own methods and read the outcome from the run manager, the statistics,
 * the animators' trigger histories and the recorded sounds. Deadlines are checked from both sides,
 * by stopping on the last frame before them and then stepping across.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "allies/Nino.hpp"
#include "allies/NinoEstadisticas.hpp"
#include "allies/PlayaDePrueba.hpp"
#include "allies/gestorEnergia.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;
using testing_support::PlayaDePrueba;

namespace {

Color32 Tinte(GameObject* o) { return o->GetComponent<SpriteRenderer>()->color.to32(); }

bool En(const ColorRange& rango, Color32 c) { return std::find(rango.begin(), rango.end(), c) != rango.end(); }

GameObject* Hijo(GameObject& raiz, const char* nombre) {
    Transform* t = raiz.transform().Find(nombre);
    return t ? &t->gameObject() : nullptr;
}

// The triggers each part's animator was given, in order.
std::vector<std::string> Disparos(GameObject& raiz, const char* parte) {
    // The part must exist and carry an Animator; neither is checked here.
    return Hijo(raiz, parte)->GetComponent<Animator>()->triggerHistory();
}

// The test beach with one started swimmer. The Ref turns false once the swimmer is destroyed, but
// n is a plain pointer into it, so n may be used only while vivo() holds.
struct Nadador : PlayaDePrueba {
    Ref<GameObject> nino;
    Nino* n = nullptr;

    explicit Nadador(const char* plantilla = "Nino", glm::vec3 donde = {0, -2, 0}) {
        nino = e->Instantiate(plantilla, donde)->ref();
        n = nino->GetComponent<Nino>();
        Correr(0.05);  // started
    }
    bool vivo() const { return static_cast<bool>(nino); }
    // Runs frames up to the last one before game time `t`.
    void Hasta(double t) {
        while (e->time().time + 1.0 / 60 < t - 1e-9) e->Frame(1.f / 60);
    }
    NinoEstadisticas& stats() { return *NinoEstadisticas::De(*e); }
};

}  // namespace

TEST(NinoTest, BothTemplatesTintTheirPartsAndWanderInsideTheSea) {
    struct Caso {
        const char* plantilla;
        const char* cabeza;
        const char* cuerpo;
        const char* normal;
    };
    for (const Caso c : {Caso{"Nino", "ninoCabeza", "ninoCuerpo", "ninoNormal"},
                         Caso{"Willy", "willyCabeza", "willyCuerpo", "willyNormal"}}) {
        SCOPED_TRACE(c.plantilla);
        Nadador s(c.plantilla);
        EXPECT_EQ(s.nino->tag, "Nino");
        EXPECT_TRUE(En(s.n->colorCabezaRango, Tinte(Hijo(*s.nino, c.cabeza))));
        EXPECT_TRUE(En(s.n->colorCuerpoRango, Tinte(Hijo(*s.nino, c.cuerpo))));
        EXPECT_EQ(Tinte(Hijo(*s.nino, c.normal)), (Color32{255, 255, 255, 255}));  // drawn as it is

        auto* agente = s.nino->GetComponent<NavMeshAgent>();
        EXPECT_FALSE(agente->updateRotation);
        EXPECT_FALSE(agente->updateUpAxis);
        std::set<float> velocidades;
        std::set<int> xs;
        // 2400 frames are 40 s of game time, about as long as the energy bar lets an unrescued
        // swimmer live, which gives the random draws time to show their whole range.
        for (int i = 0; i < 60 * 40; ++i) {
            s.e->Frame(1.f / 60);
            velocidades.insert(agente->speed());
            auto d = agente->destination();
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(d->x, std::round(d->x));
            xs.insert(static_cast<int>(d->x));
            EXPECT_GE(d->y, -4.5f);
            EXPECT_LE(d->y, 0.f);
            const glm::vec3 p = s.nino->transform().position();
            ASSERT_LE(p.y, 0.01f) << "a swimmer stays in the water";
            // Near its points: an agent may overshoot a little as it brakes.
            ASSERT_GE(p.x, -6.f);
            ASSERT_LE(p.x, 5.f);
            if (!s.vivo()) break;
        }
        // Comparing whole sets demands that each of the four speeds turned up and that no other
        // did. For x it is enough to see six of the ten whole values from -5 to 4.
        EXPECT_EQ(velocidades, (std::set<float>{2, 3, 4, 5}));
        EXPECT_GE(*xs.begin(), -5);
        EXPECT_LE(*xs.rbegin(), 4);
        EXPECT_GE(xs.size(), 6u);
    }
}

// The draw order by height and the facing, on a swimmer without an agent so the
// test places it where it likes.
TEST(NinoTest, DrawOrderByHeightAtTheThresholdsAndFacingThePlayer) {
    PlayaDePrueba p;
    GameObject& o = p.e->CreateObject("nino");
    auto& grupo = o.AddComponent<SortingGroup>();
    // A starting value that none of the height bands gives, so reading 7 later proves that the
    // order was left alone.
    grupo.sortingOrder = 7;
    auto& n = o.AddComponent<Nino>();
    n.esNino = true;
    for (auto [campo, nombre] : {std::pair{&n.ninoCabeza, "ninoCabeza"}, {&n.ninoCuerpo, "ninoCuerpo"},
                                 {&n.ninoNormal, "ninoNormal"}}) {
        GameObject& parte = p.e->CreateObject(nombre, &o.transform());
        parte.AddComponent<SpriteRenderer>();
        *campo = parte.ref();
    }
    n.colorCabezaRango = n.colorCuerpoRango = {{10, 20, 30, 255}};

    // The bands are closed at the top: up to -4 gives 5, up to -2.5 gives 4, up to -1 gives 3. One
    // object runs through all rows, so -0.5 first reads the initial 7, later the 3 left by -1, and
    // -0.99 reads the 5 left by -4.
    struct Caso {
        float y;
        int orden;
    };
    // In this order: above -1 the order is whatever it was before.
    for (Caso c : {Caso{-0.5f, 7}, {-4.f, 5}, {-5.f, 5}, {-3.99f, 4}, {-2.5f, 4}, {-2.49f, 3}, {-1.f, 3},
                   {-0.5f, 3}, {-4.f, 5}, {-0.99f, 5}}) {
        o.transform().SetPosition({0, c.y, 0});
        p.e->Frame(1.f / 60);
        EXPECT_EQ(grupo.sortingOrder, c.orden) << "at y " << c.y;
    }

    // With the player at x 1, a swimmer to its left is flipped; level with it or to its right it
    // is not. The last row goes back to the left, so the flip must also return after being
    // cleared.
    p.jugador->transform().SetPosition({1, 1.5f, 0});
    struct Lado {
        float x;
        bool volteado;
    };
    for (Lado c : {Lado{0.5f, true}, {1.f, false}, {2.f, false}, {-3.f, true}}) {
        o.transform().SetPosition({c.x, -2, 0});
        p.e->Frame(1.f / 60);
        for (auto* parte : {&n.ninoCabeza, &n.ninoCuerpo, &n.ninoNormal})
            EXPECT_EQ((*parte)->GetComponent<SpriteRenderer>()->flipX, c.volteado) << "at x " << c.x;
    }
}

TEST(NinoTest, RescueCountsOnceShowsPointsAndSwimsOffToBeRemoved) {
    Nadador s;
    s.n->SeSalva();
    EXPECT_EQ(s.gm->saved, 1);
    EXPECT_EQ(s.nino->tag, "Neutralizado");
    EXPECT_FALSE(s.n->estadoNino);
    EXPECT_FALSE(s.n->gestorEnergia->activeSelf());
    for (const char* parte : {"ninoCabeza", "ninoCuerpo", "ninoNormal"})
        EXPECT_EQ(Disparos(*s.nino, parte), std::vector<std::string>{"seSalva"});
    EXPECT_EQ(s.nino->GetComponent<NavMeshAgent>()->speed(), 8.f);
    ASSERT_EQ(s.e->FindAllWithTag("Puntos").size(), 1u);
    EXPECT_EQ(s.e->FindAllWithTag("Puntos")[0]->name, "PuntosNino");
    auto voces = s.SonidosDe("Nino");
    ASSERT_EQ(voces.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests the clip
    // name's prefix and accepts any ending.
    EXPECT_EQ(voces[0].rfind("nino viva", 0), 0u);

    // A second lifebuoy would not find the tag; called anyway, nothing repeats.
    s.n->SeSalva();
    EXPECT_EQ(s.gm->saved, 1);
    EXPECT_EQ(s.e->FindAllWithTag("Puntos").size(), 1u);

    s.Correr(0.1);
    auto* agente = s.nino->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agente->destination(), glm::vec2(0, -6.2f));
    EXPECT_FALSE(s.n->IsInvoking("CambiandoDePosicion"));
    // The swimmer heads for -6.2 but is removed at -6.1, so it must never be seen at its target.
    // The way from -2 is 4.1 units, about half a second at speed 8, well inside the 5 s limit.
    for (int i = 0; i < 60 * 5 && s.vivo(); ++i) {
        s.e->Frame(1.f / 60);
        if (s.vivo()) { EXPECT_GT(s.nino->transform().position().y, -6.2f); }
    }
    EXPECT_FALSE(s.vivo()) << "removed once it reaches -6.1";
    EXPECT_EQ(s.gm->saved, 1);
    EXPECT_EQ(s.stats().salvados, 1);
    EXPECT_EQ(s.stats().enJuego(), 0);
}

TEST(NinoTest, DrowningTakesOneSavedAnd25PointsOnceAndRemovesIt04sLater) {
    Nadador s;
    s.gm->saved = 3;
    // Gives the run points to lose: 100 becomes 75 although the drowning is called twice.
    s.gm->RedibujarScore(100);
    s.n->NinoSeHunde();
    s.n->NinoSeHunde();  // runs once
    EXPECT_EQ(s.gm->saved, 2);
    EXPECT_EQ(s.gm->score, 75);
    EXPECT_EQ(s.nino->tag, "Nino");  // a lifebuoy could still reach it
    EXPECT_FALSE(s.n->gestorEnergia->activeSelf());
    EXPECT_EQ(Disparos(*s.nino, "ninoNormal"), std::vector<std::string>{"seHunde"});
    ASSERT_EQ(s.e->FindAllWithTag("Puntos").size(), 1u);
    EXPECT_EQ(s.e->FindAllWithTag("Puntos")[0]->name, "PuntosNinoNegativos");
    const double t0 = s.e->time().time;
    // Stops on the last frame before the 0.4 s are up, where the swimmer must still exist; the
    // 0.02 s that follow carry it across.
    s.Hasta(t0 + 0.4);
    EXPECT_TRUE(s.vivo());
    s.Correr(0.02);
    EXPECT_FALSE(s.vivo());
    auto sonidos = s.SonidosDe("PuntosNinoNegativos");
    ASSERT_EQ(sonidos.size(), 2u);  // the drowning sound and one scream
    EXPECT_EQ(sonidos[0], "ahogado");
    EXPECT_EQ(s.stats().ahogados, 1);
    EXPECT_EQ(s.stats().salvados + s.stats().llevados, 0);
}

// The grab at t0 takes effect 0.5 s later and the removal follows at 0.9 s. The rescue at 0.2 s
// first raises saved to 1, then the shark brings it back to 0 and the score from 100 to 75. The
// statistics keep only the final outcome, taken.
TEST(NinoTest, GrabbedThenSavedWithinHalfASecondGainsThenLosesAndIsTaken) {
    Nadador s;
    s.gm->RedibujarScore(100);
    const double t0 = s.e->time().time;
    s.n->InvocarNinoTiburon();
    s.n->InvocarNinoTiburon();  // one grab only
    s.Correr(0.2);
    s.n->SeSalva();  // the lifebuoy arrives while the shark holds it
    EXPECT_EQ(s.gm->saved, 1);
    EXPECT_EQ(s.nino->tag, "Neutralizado");

    s.Hasta(t0 + 0.5);
    EXPECT_EQ(s.gm->saved, 1);
    s.e->Frame(1.f / 60);
    EXPECT_EQ(s.gm->saved, 0);
    EXPECT_EQ(s.gm->score, 75);
    EXPECT_EQ(Disparos(*s.nino, "ninoCabeza"), (std::vector<std::string>{"seSalva", "tiburon"}));
    // The negative points scream once more when the shark made them: at once,
    // before their own start sounds the drowning and a scream.
    s.e->Frame(1.f / 60);
    auto sonidos = s.SonidosDe("PuntosNinoNegativos");
    EXPECT_EQ(std::count(sonidos.begin(), sonidos.end(), "ahogado"), 1);
    EXPECT_EQ(sonidos.size(), 3u);

    s.Hasta(t0 + 0.9);
    EXPECT_TRUE(s.vivo());
    s.Correr(0.02);
    EXPECT_FALSE(s.vivo());
    EXPECT_EQ(s.gm->saved, 0);
    EXPECT_EQ(s.stats().llevados, 1);
    EXPECT_EQ(s.stats().salvados, 0);
}

TEST(NinoTest, CreatedBelowTheWalkOffHeightGoesAtItsFirstPhysicsStep) {
    PlayaDePrueba p;
    Ref<GameObject> nino = p.e->Instantiate("Nino", {1, -6.5f, 0})->ref();
    p.e->Frame(1.f / 60);  // 1/60 s: no physics step yet
    ASSERT_TRUE(nino);
    p.e->Frame(1.f / 60);  // the first physics step comes in this frame
    EXPECT_FALSE(nino);
    EXPECT_EQ(p.gm->saved, 0);
    // It did appear, so it is counted, but it was neither saved, drowned nor taken; such a swimmer
    // goes under sinFinal.
    auto& st = *NinoEstadisticas::De(*p.e);
    EXPECT_EQ(st.aparecidos, 1);
    EXPECT_EQ(st.salvados + st.ahogados + st.llevados, 0);
    EXPECT_EQ(st.sinFinal, 1);
}

// The bar's colours after each tick, sp1..sp5: green, orange, red, dark red.
TEST(NinoTest, EnergyBarEmptiesOverEightTicksAndTheEighthDrowns) {
    const Color32 G{0, 255, 8, 255}, O{255, 154, 0, 255}, R{255, 35, 0, 255}, D{99, 8, 0, 255};
    // One row per tick, the first being the full bar. The colours move in from sp5, each sprite
    // one tick behind its right neighbour: sp5 turns orange in the second row and is dark red by
    // the fourth, sp1 turns orange in the sixth and is dark red in the eighth.
    const std::vector<std::array<Color32, 5>> barra{
        {G, G, G, G, G}, {G, G, G, G, O}, {G, G, G, O, R}, {G, G, O, R, D},
        {G, O, R, D, D}, {O, R, D, D, D}, {R, D, D, D, D}, {D, D, D, D, D},
    };
    Nadador s("Willy");
    s.gm->saved = 5;
    // Taken after the fixture's 0.05 s, so slightly later than the bar's real start. Reading 0.1 s
    // past each multiple of 5 s therefore falls after that tick and long before the next.
    const double inicio = s.e->time().time;  // the bar started in the first frame
    auto* g = s.n->gestorEnergia->GetComponent<gestorEnergia>();
    for (int tick = 0; tick < 8; ++tick) {
        while (s.e->time().time < inicio + 5.0 * tick + 0.1) s.e->Frame(1.f / 60);
        SCOPED_TRACE("after tick " + std::to_string(tick));
        // The loop ends at 35.1 s with vida at 1 and saved still 5; the drowning comes only with
        // the tick at 40 s.
        EXPECT_EQ(g->vida, 8 - tick);
        for (int i = 0; i < 5; ++i) {
            SpriteRenderer* sp = std::array{&g->sp1, &g->sp2, &g->sp3, &g->sp4, &g->sp5}[i]->get();
            EXPECT_EQ(sp->color.to32(), barra[static_cast<std::size_t>(tick)][static_cast<std::size_t>(i)])
                << "sp" << i + 1;
        }
        EXPECT_EQ(s.gm->saved, 5);
    }
    while (s.e->time().time < inicio + 40.1) s.e->Frame(1.f / 60);
    EXPECT_EQ(s.gm->saved, 4);
    EXPECT_FALSE(s.n->controlNinoSeHunde);
    // The drowning happened a little before this point, so another 0.4 s is enough to pass its
    // removal delay.
    s.Correr(0.4);
    EXPECT_FALSE(s.vivo());
    EXPECT_EQ(s.stats().ahogados, 1);
}
