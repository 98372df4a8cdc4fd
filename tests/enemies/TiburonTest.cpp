#include <gtest/gtest.h>

#include <set>

#include "allies/Nino.hpp"
#include "allies/NinoEstadisticas.hpp"
#include "enemies/Tiburon.hpp"
#include "enemies/EscenaCriaturas.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;
using testing_support::EscenaCriaturas;

namespace {

struct EscenaTiburon : EscenaCriaturas {
    explicit EscenaTiburon(std::uint64_t seed = 1) : EscenaCriaturas(seed) {}
    GameObject& Tib(glm::vec3 donde = {-4, -3, 0}) { return Nueva("Tiburon", donde); }
    static Tiburon& T(GameObject& o) { return *o.GetComponent<Tiburon>(); }
    // A swimmer held still where it is put.
    GameObject& Nadador(glm::vec3 donde) {
        GameObject& n = Nueva("Nino", donde);
        n.GetComponent<Nino>()->CancelInvoke("CambiandoDePosicion");
        return n;
    }
};

TEST(TiburonTest, TheBiteTestComparesSignedOffsetsNotDistances) {
    struct Caso {
        glm::vec2 desdeNino;  // shark minus swimmer
        bool muerde;
    };
    for (const Caso c : {Caso{{-2, -2}, true}, Caso{{0.6f, 0}, false}, Caso{{0.49f, 0.49f}, true},
                         Caso{{0.5f, 0}, false}, Caso{{0, 0.5f}, false}, Caso{{-6, 0.4f}, true},
                         Caso{{0.2f, -5}, true}}) {
        SCOPED_TRACE(testing::Message() << c.desdeNino.x << ", " << c.desdeNino.y);
        const glm::vec2 nino{1.f, -2.f};
        EXPECT_EQ(Tiburon::Muerde(nino + c.desdeNino, nino), c.muerde);
    }
}

// 2 below and 2 left of the swimmer at the contact: the bite, the swimmer lost
// half a second later, the shark gone at 0.6 s, and a banana then finds nothing.
TEST(TiburonTest, ABiteFromBelowLeftTakesTheSwimmerAndTheSharkGoes) {
    EscenaTiburon s;
    GameObject& tib = s.Tib({-3, -4, 0});
    GameObject& nino = s.Nadador({-1, -2, 0});
    auto refTib = tib.ref(), refNino = nino.ref();
    const int score = s.Score();
    const glm::vec2 dondeNino(nino.transform().position());

    const double t0 = s.Ahora();
    s.T(tib).OnTriggerEnter(s.ColliderDe(nino));
    EXPECT_EQ(tib.tag, "Neutralizado");
    EXPECT_FALSE(s.T(tib).noVaPorNino);
    EXPECT_TRUE(tib.GetComponent<Animator>()->IsTriggerSet("ataque"));
    EXPECT_FALSE(nino.GetComponent<Nino>()->puedeInvocar);
    ASSERT_TRUE(tib.GetComponent<NavMeshAgent>()->destination());
    EXPECT_EQ(*tib.GetComponent<NavMeshAgent>()->destination(), dondeNino);
    EXPECT_TRUE(tib.GetComponent<SpriteRenderer>()->flipX);  // turned to the swimmer on its right

    GameObject& platano = *s.e->Instantiate("Platano", tib.transform().position());
    auto refPlatano = platano.ref();
    s.Frames(3);
    EXPECT_EQ(s.Score(), score);                      // no 75: it is no longer a shark to bananas
    EXPECT_TRUE(refPlatano.get());                    // and the banana flies on
    EXPECT_EQ(s.Cuenta("kills", "shark"), 0);
    EXPECT_EQ(s.SonidosDe(tib.name), std::vector<std::string>{"mordisco"});  // the jaws, as the clip starts

    s.Hasta(t0 + Tiburon::kRetiroMordisco - 0.02);
    EXPECT_TRUE(refTib.get());
    s.Hasta(t0 + Tiburon::kRetiroMordisco + 0.02);
    EXPECT_EQ(refTib.get(), nullptr);
    s.Hasta(t0 + 1.2);
    EXPECT_EQ(refNino.get(), nullptr);
    EXPECT_EQ(NinoEstadisticas::De(*s.e)->llevados, 1);
}

// 0.6 to the right at the same height: no bite; it heads for where the swimmer
// was, and roaming draws no new destination from then on.
TEST(TiburonTest, AMissedBiteHuntsTheSwimmersPointForGood) {
    EscenaTiburon s;
    GameObject& tib = s.Tib({2.6f, -3, 0});
    GameObject& nino = s.Nadador({2, -3, 0});
    Tiburon& t = s.T(tib);
    const glm::vec2 dondeNino(nino.transform().position());
    t.OnTriggerEnter(s.ColliderDe(nino));
    EXPECT_EQ(tib.tag, "Tiburon");
    EXPECT_FALSE(t.noVaPorNino);
    EXPECT_FALSE(tib.GetComponent<Animator>()->IsTriggerSet("ataque"));
    EXPECT_TRUE(nino.GetComponent<Nino>()->puedeInvocar);
    EXPECT_FALSE(tib.GetComponent<SpriteRenderer>()->flipX);  // faces left, toward the swimmer
    auto* agente = tib.GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agente->destination());
    EXPECT_EQ(*agente->destination(), dondeNino);

    nino.transform().Translate({1, 1, 0});  // the point is not updated as the swimmer moves on
    s.Frames(2);
    t.CambiandoDePosicion();
    EXPECT_EQ(*agente->destination(), dondeNino);
    // Touching the lifeguard (or anything else) does nothing.
    t.OnTriggerEnter(*s.j().gameObject().GetComponent<Collider>());
    EXPECT_EQ(tib.tag, "Tiburon");
    EXPECT_EQ(s.gm->salud, 10);
}

TEST(TiburonTest, ASharkSwimmingIntoASwimmerFromBelowBitesIt) {
    EscenaTiburon s;
    GameObject& nino = s.Nadador({-2, -2, 0});
    GameObject& tib = s.Tib({-2, -4, 0});
    auto refTib = tib.ref();
    tib.GetComponent<Tiburon>()->CancelInvoke();
    auto* agente = tib.GetComponent<NavMeshAgent>();
    agente->SetSpeed(2);
    agente->SetDestination(glm::vec2(-2, -2));
    s.Hasta(s.Ahora() + 1.5);
    EXPECT_FALSE(nino.GetComponent<Nino>()->puedeInvocar);
    s.Hasta(s.Ahora() + 1.0);
    EXPECT_EQ(refTib.get(), nullptr);
    EXPECT_EQ(NinoEstadisticas::De(*s.e)->llevados, 1);
}

TEST(TiburonTest, DrawOrderByHeightAndFacingTheLifeguard) {
    EscenaTiburon s;
    GameObject& tib = s.Tib({-4, -3, 0});
    tib.GetComponent<Tiburon>()->CancelInvoke();
    auto* capas = tib.GetComponent<SortingGroup>();
    struct Caso {
        float y;
        int orden;
    };
    for (const Caso c : {Caso{-4.5f, 5}, Caso{-4.f, 5}, Caso{-3.99f, 4}, Caso{-2.5f, 4}, Caso{-2.49f, 3},
                         Caso{-1.f, 3}, Caso{-4.f, 5}, Caso{-0.99f, 5}, Caso{-0.5f, 5}}) {
        SCOPED_TRACE(c.y);
        tib.GetComponent<NavMeshAgent>()->Warp(glm::vec2(-4, c.y));
        tib.transform().SetPosition({-4, c.y, 0});
        s.Frames(1);
        EXPECT_EQ(capas->sortingOrder, c.orden);
    }

    auto* sp = tib.GetComponent<SpriteRenderer>();
    auto ponerX = [&](float x) {
        tib.GetComponent<NavMeshAgent>()->Warp(glm::vec2(x, -3));
        s.Frames(1);
    };
    ponerX(-2);
    EXPECT_TRUE(sp->flipX);  // the lifeguard (x 0) is on its right
    ponerX(2);
    EXPECT_FALSE(sp->flipX);
    ponerX(0);
    EXPECT_FALSE(sp->flipX);  // level: kept
    ponerX(-2);
    ponerX(0);
    EXPECT_TRUE(sp->flipX);
}

// The first destination comes 1 s after start, then one every P seconds, with
// P an integer 5..9 drawn once per shark; the speed is 1 or 2.
TEST(TiburonTest, RoamsToANewPointEveryPeriodDrawnOncePerShark) {
    std::set<float> periodos;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        EscenaTiburon s(seed);
        GameObject& tib = *s.e->Instantiate("Tiburon", {-4, -3, 0});
        const double inicio = s.Ahora();
        auto* agente = tib.GetComponent<NavMeshAgent>();
        s.Frames(1);
        const float p = s.T(tib).periodo();
        ASSERT_GE(p, 5.f);
        ASSERT_LE(p, 9.f);
        EXPECT_EQ(p, std::floor(p));
        periodos.insert(p);
        std::vector<double> cambios;
        std::optional<glm::vec2> antes;
        while (s.Ahora() < inicio + 1 + 2 * p + 0.5) {
            s.Frames(1);
            if (agente->destination() != antes) cambios.push_back(s.Ahora() - inicio);
            antes = agente->destination();
            const float v = agente->speed();
            if (!cambios.empty()) {
                EXPECT_TRUE(v == 1.f || v == 2.f) << v;
            }
        }
        ASSERT_EQ(cambios.size(), 3u);
        EXPECT_NEAR(cambios[0], 1.0, 0.02);
        EXPECT_NEAR(cambios[1], 1.0 + p, 0.02);
        EXPECT_NEAR(cambios[2], 1.0 + 2 * p, 0.02);
    }
    EXPECT_GT(periodos.size(), 1u);
}

// Killed: thrown up spinning, floating points at once and the burst 0.34 s
// later, each once however often it is killed, and gone 0.48 s after.
TEST(TiburonTest, DeathFlingsItUpWithOnePointsAndOneBurstAndRemovesIt) {
    EscenaTiburon s;
    GameObject& tib = s.Tib({-4, -3, 0});
    auto ref = tib.ref();
    Tiburon& t = s.T(tib);
    const double t0 = s.Ahora();
    t.Muerte();
    t.Muerte();
    EXPECT_EQ(tib.tag, "Neutralizado");
    EXPECT_TRUE(tib.GetComponent<Animator>()->IsTriggerSet("volar"));
    auto* rb = tib.GetComponent<Rigidbody>();
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    EXPECT_FALSE(rb->freezeRotation());
    EXPECT_EQ(s.Cuantos("PuntosTiburon"), 1);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 0);
    EXPECT_EQ(s.Cuenta("kills", "shark"), 1);

    s.Hasta(t0 + 0.3);
    EXPECT_GT(tib.transform().position().y, -3 + 1.0f);          // well up in the air
    EXPECT_GT(std::abs(rb->angularVelocity()), 360.f);          // and spinning
    s.Hasta(t0 + 0.36);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 1);
    s.Hasta(t0 + 0.46);
    EXPECT_TRUE(ref.get());
    s.Hasta(t0 + 0.5);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(s.Cuantos("PuntosTiburon"), 1);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 1);
}

}  // namespace
