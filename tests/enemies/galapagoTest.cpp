#include <gtest/gtest.h>

#include "enemies/EscenaCriaturas.hpp"
#include "enemies/galapago.hpp"
#include "enemies/huevo.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;
using testing_support::EscenaCriaturas;

namespace {

struct EscenaGalapago : EscenaCriaturas {
    explicit EscenaGalapago(std::uint64_t seed = 1) : EscenaCriaturas(seed) {}
    // A turtle held where it is put (its speed stays the template's).
    GameObject& Gal(glm::vec2 donde) {
        GameObject& o = Nueva("Galapago", {donde, 0});
        Poner(o, donde);
        return o;
    }
    static galapago& G(GameObject& o) { return *o.GetComponent<galapago>(); }
    void Poner(GameObject& o, glm::vec2 p) {
        auto* a = o.GetComponent<NavMeshAgent>();
        a->Warp(p);
        a->ResetPath();
        guardadas[&o] = p;
        Frames(1);
    }
    // Frames that warp held turtles back after their chase step moved them.
    void Quietas(double segundos) {
        const double fin = Ahora() + segundos;
        while (Ahora() < fin - 1e-9) {
            e->Frame(kDt);
            for (auto& [o, p] : guardadas) o->GetComponent<NavMeshAgent>()->Warp(p);
        }
    }
    std::vector<GameObject*> Huevos() const {
        std::vector<GameObject*> out;
        for (auto& o : e->scene().objects())
            if (o->GetComponent<huevo>() && !o->destroyRequested()) out.push_back(o.get());
        return out;
    }
    std::map<GameObject*, glm::vec2> guardadas;
};

const glm::vec2 kJ(EscenaCriaturas::kJugador);

TEST(galapagoTest, InRangeItAttacksAndFiresAnEggAFifthOfASecondLaterOncePerFiveSeconds) {
    struct Caso {
        glm::vec2 desdeJugador;
        bool ataca;
    };
    for (const Caso c : {Caso{{-3.f, -0.9f}, false}, Caso{{2.99f, -1.49f}, true}, Caso{{-2.99f, 1.49f}, true},
                         Caso{{1.f, -1.5f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.desdeJugador.x << ", " << c.desdeJugador.y);
        EscenaGalapago s;
        const double t0 = s.Ahora() + EscenaCriaturas::kDt;  // its first frame step
        GameObject& gal = s.Gal(kJ + c.desdeJugador);
        galapago& g = s.G(gal);
        EXPECT_EQ(g.controlGalapagoAtaca, c.ataca);
        auto* anim = g.animPiel.get();
        EXPECT_EQ(anim->triggerHistory().back(), c.ataca ? "ataca" : "idle");
        s.Quietas(t0 + 0.18 - s.Ahora());
        EXPECT_TRUE(s.Huevos().empty());
        s.Quietas(t0 + 0.22 - s.Ahora());
        EXPECT_EQ(s.Huevos().size(), c.ataca ? 1u : 0u);
        EXPECT_EQ(s.Cuenta("eggs_fired"), c.ataca ? 1 : 0);
        if (!c.ataca) continue;
        s.Hasta(t0 + 5.1);
        EXPECT_EQ(s.Cuenta("eggs_fired"), 1);
        s.Quietas(0.4);  // a new attack and its shot
        EXPECT_EQ(s.Cuenta("eggs_fired"), 2);
        // All four layers are told.
        for (auto* a : {&g.animPiel, &g.animConcha, &g.animGorra, &g.animNormal})
            EXPECT_EQ(EscenaCriaturas::Veces(*a->get(), "ataca"), 2) << a->get()->gameObject().name;
    }
}

// Level with the lifeguard in x its flip is on: it faces left and fires from
// lanzador1, and the egg flies left; on his left it fires right from lanzador2.
TEST(galapagoTest, FiresFromTheSideItFacesAndTheEggFliesThatWay) {
    struct Caso {
        float dx;
        bool volteado;
    };
    for (const Caso c : {Caso{0.f, true}, Caso{-2.f, false}, Caso{2.f, true}}) {
        SCOPED_TRACE(c.dx);
        EscenaGalapago s;
        GameObject& gal = s.Gal(kJ + glm::vec2(c.dx, -0.9f));
        galapago& g = s.G(gal);
        for (auto* sp : {&g.sp1_0, &g.sp2_0, &g.sp3_0, &g.sp4_1}) EXPECT_EQ(sp->get()->flipX, c.volteado);
        s.Quietas(0.25);
        ASSERT_EQ(s.Huevos().size(), 1u);
        GameObject& egg = *s.Huevos()[0];
        const GameObject& lanzador = *(c.volteado ? g.lanzador1 : g.lanzador2).get();
        EXPECT_EQ(egg.GetComponent<huevo>()->direccionDerecha, !c.volteado);
        EXPECT_NEAR(egg.transform().position().y, lanzador.transform().position().y, 1e-4);
        EXPECT_EQ(lanzador.transform().localPosition().x < 0, c.volteado);
    }
}

TEST(galapagoTest, DrawOrderOfItsLayersByHeight) {
    EscenaGalapago s;
    GameObject& gal = s.Gal({-4, 0});
    galapago& g = s.G(gal);
    EXPECT_EQ(g.sp1_0.get()->sortingOrder, 2);
    EXPECT_EQ(g.sp3_0.get()->sortingOrder, 2);
    EXPECT_EQ(g.sp4_1.get()->sortingOrder, 3);
    s.Poner(gal, {-4, 0.01f});
    EXPECT_EQ(g.sp2_0.get()->sortingOrder, -1);
    EXPECT_EQ(g.sp4_1.get()->sortingOrder, 0);
}

TEST(galapagoTest, ThreeLayersAreTintedEachItsOwnColourAndTheTopOneIsNot) {
    EscenaGalapago s;
    galapago& g = s.G(s.Gal({-4, -1}));
    const Color c1 = g.sp1_0.get()->color, c2 = g.sp2_0.get()->color, c3 = g.sp3_0.get()->color;
    EXPECT_NE(c1, c2);
    EXPECT_NE(c2, c3);
    EXPECT_EQ(c1.a, 1.f);
    EXPECT_EQ(g.sp4_1.get()->color, Color());
}

// Two bananas 0.5 s apart: the first takes a life (with the hit sound, no
// points), the second finds it untouchable. It stands still for 0.82 s, then
// walks at speed 1 and can be hit again 0.4 s later.
TEST(galapagoTest, AHitTakesALifeStopsItAndLeavesItUntouchableForAWhile) {
    EscenaGalapago s;
    GameObject& gal = s.Gal({-5, -1.5f});
    galapago& g = s.G(gal);
    auto* agente = gal.GetComponent<NavMeshAgent>();
    const float velocidad = agente->speed();
    ASSERT_NE(velocidad, 1.f);
    const int antes = s.Score();
    auto platano = [&] {
        s.e->Instantiate("Platano", gal.transform().position());
        s.Quietas(2 * EscenaCriaturas::kDt);
    };
    platano();
    const double t0 = s.Ahora();
    EXPECT_EQ(g.vida, 2);
    EXPECT_FALSE(g.puedeRecibirDamage);
    EXPECT_FALSE(g.puedeDamage);
    EXPECT_EQ(agente->speed(), 0.f);
    EXPECT_EQ(s.SonidosDe(gal.name).size(), 1u);
    s.Quietas(0.5);
    platano();
    EXPECT_EQ(g.vida, 2);
    EXPECT_EQ(s.Score(), antes);
    EXPECT_EQ(s.SonidosDe(gal.name).size(), 1u);

    // Lifeguard contact while stunned: harmless.
    g.OnTriggerEnter(*s.j().gameObject().GetComponent<Collider>());
    EXPECT_EQ(s.gm->salud, 10);

    s.Hasta(t0 + 0.84);
    EXPECT_EQ(agente->speed(), 1.f);
    EXPECT_FALSE(g.puedeRecibirDamage);
    s.Hasta(t0 + 1.24);
    EXPECT_TRUE(g.puedeRecibirDamage);
    EXPECT_TRUE(g.puedeDamage);
    g.OnTriggerEnter(*s.j().gameObject().GetComponent<Collider>());
    EXPECT_EQ(s.gm->salud, 9);
    EXPECT_TRUE(s.j().impactoIzquierda);  // it is on his left
    s.Hasta(t0 + 5);
    EXPECT_EQ(agente->speed(), 1.f);  // for the rest of its life
}

// The third accepted hit kills it for 150; from a lifebuoy that hit is worth
// 150 more, and the lifebuoy's earlier hits 150 each.
TEST(galapagoTest, ItsThirdHitKillsItAndTheDeathIsWorthOneHundredAndFifty) {
    for (const char* arma : {"Platano", "Salvavidas"}) {
        SCOPED_TRACE(arma);
        EscenaGalapago s;
        GameObject& gal = s.Gal({-5, -1.5f});
        auto ref = gal.ref();
        galapago& g = s.G(gal);
        const bool salvavidas = std::string(arma) == "Salvavidas";
        const int antes = s.Score();
        for (int golpe = 1; golpe <= 3; ++golpe) {
            SCOPED_TRACE(golpe);
            s.e->Instantiate(arma, gal.transform().position());
            s.Quietas(2 * EscenaCriaturas::kDt);
            EXPECT_EQ(g.vida, 3 - golpe);
            const int porArma = salvavidas ? 150 * golpe : 0;
            EXPECT_EQ(s.Score(), antes + porArma + (golpe == 3 ? 150 : 0));
            if (golpe < 3) s.Quietas(1.3);
        }
        EXPECT_EQ(s.SonidosDe(gal.name).size(), 2u);  // the hit sound only while lives are left
        EXPECT_EQ(s.Cuenta("kills", "turtle"), 1);
        EXPECT_FALSE(g.sombra.get()->activeSelf());
        EXPECT_EQ(gal.tag, "Galapago");
        s.Hasta(s.Ahora() + 0.45);
        EXPECT_EQ(ref.get(), nullptr);
        EXPECT_EQ(s.Cuantos("PuntosGalapago"), 1);
        EXPECT_EQ(s.Cuantos("EfectoParticulas"), 1);
        EXPECT_FALSE(s.LogDice("has no"));
    }
}

TEST(galapagoTest, TheFullShieldKillsAtOnceAndTheJumpTakesOneLife) {
    {
        EscenaGalapago s;
        GameObject& gal = s.Gal({-5, -1.5f});
        const int antes = s.Score();
        s.G(gal).OnTriggerEnter(s.ColliderDe(s.Toque("escudo", {6, 3, 0})));
        EXPECT_EQ(s.G(gal).vida, 0);
        EXPECT_EQ(s.Score(), antes + 150);
        EXPECT_EQ(s.Cuenta("kills", "turtle"), 1);
    }
    {
        EscenaGalapago s;
        GameObject& gal = s.Gal({-5, -1.5f});
        const int antes = s.Score();
        s.G(gal).OnTriggerEnter(s.ColliderDe(s.Toque("escudoDos", {6, 3, 0})));
        EXPECT_EQ(s.G(gal).vida, 2);
        EXPECT_EQ(s.Score(), antes);
    }
}

// Dead, it goes on: the cool-down's shot and a new attack make no egg at 0 lives.
TEST(galapagoTest, ADeadTurtleLaysNoEgg) {
    EscenaGalapago s;
    GameObject& gal = s.Gal(kJ + glm::vec2(-2, -0.9f));
    galapago& g = s.G(gal);
    ASSERT_TRUE(g.controlGalapagoAtaca);
    g.Muerte();
    s.Quietas(0.3);
    EXPECT_TRUE(s.Huevos().empty());
    EXPECT_EQ(s.Cuenta("eggs_fired"), 0);
}

}  // namespace
