/*
 * Checks the boat's height limit, its random start, and the explosion that follows the death of
 * its four monkeys. The tests drive it in two ways: by calling FrameStep, Muerte or
 * DesbloquearExplosion directly, and by running engine frames so that navigation and timed calls
 * act. Time checks sit just before and just after each wait, with margins of about a frame. Refs
 * tell whether an object still exists once it may have been destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/EscenaLancha.hpp"
#include "enemies/Pina.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;
using testing_support::EscenaLancha;

TEST(LanchaTest, TheBoatNeverRisesAboveTheLineAndKeepsDestinationsBelowIt) {
    EscenaLancha s;
    GameObject& o = s.NuevaLancha();
    auto& l = *o.GetComponent<Lancha>();
    struct Caso {
        float y, despues;
    };
    // The line is at -3.2 and only heights above it change: -3.1 and 0.5 both come back to -3.2,
    // while -4 stays. x is kept in each case.
    for (Caso c : {Caso{-3.2f, -3.2f}, Caso{-3.1f, -3.2f}, Caso{0.5f, -3.2f}, Caso{-4.f, -4.f}}) {
        SCOPED_TRACE(c.y);
        o.transform().SetPosition({1.f, c.y, 0});
        l.FrameStep();  // put back in the same step
        EXPECT_FLOAT_EQ(o.transform().position().y, c.despues);
        EXPECT_FLOAT_EQ(o.transform().position().x, 1.f);
    }

    // A destination below the line is reached; one above pins the boat to it.
    l.CancelInvoke();
    auto& agente = *o.GetComponent<NavMeshAgent>();
    agente.SetDestination(glm::vec2(3.f, -4.2f));
    float alturaMaxima = -100;
    // Six seconds are plenty: the last case left the boat at (1, -4), about 2 units from the goal,
    // and its slowest cruising speed is 2.
    for (int i = 0; i < 60 * 6; ++i) {
        s.e->Frame(1.f / 60);
        alturaMaxima = std::max(alturaMaxima, o.transform().position().y);
    }
    EXPECT_NEAR(o.transform().position().x, 3.f, 0.2f);
    EXPECT_NEAR(o.transform().position().y, -4.2f, 0.2f);
    // This goal lies 2.2 above the line, so only x can be reached and only x is compared with it.
    agente.SetDestination(glm::vec2(-2.f, -1.f));
    for (int i = 0; i < 60 * 6; ++i) {
        s.e->Frame(1.f / 60);
        alturaMaxima = std::max(alturaMaxima, o.transform().position().y);
    }
    EXPECT_NEAR(o.transform().position().x, -2.f, 0.3f);
    // The navigation moves it after the frame step: never more than a frame's way over.
    EXPECT_LE(alturaMaxima, Lancha::kLineaMaxima + 5.f / 60 + 1e-4f);
    // The last frame may have left the boat up to 5/60, about 0.083, too high at the top speed of
    // 5. One more step puts it exactly on the line.
    l.FrameStep();
    EXPECT_FLOAT_EQ(o.transform().position().y, Lancha::kLineaMaxima);
}

TEST(LanchaTest, OnStartItWearsAColourOfItsRangeAndCruisesAtOnce) {
    // Colour, speed and destination are drawn at random, so several seeds are tried against the
    // same ranges.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        EscenaLancha s(seed);
        GameObject& o = s.NuevaLancha();
        auto& l = *o.GetComponent<Lancha>();
        Color32 tinte = l.spriteMascara->GetComponent<SpriteRenderer>()->color.to32();
        EXPECT_NE(std::find(l.colorLanchaRango.begin(), l.colorLanchaRango.end(), tinte), l.colorLanchaRango.end());
        auto& agente = *o.GetComponent<NavMeshAgent>();
        EXPECT_FALSE(agente.updateRotation);
        EXPECT_FALSE(agente.updateUpAxis);
        EXPECT_GE(agente.speed(), 2.f);
        EXPECT_LE(agente.speed(), 5.f);
        // Equal to its own floor means a whole number, so the speed is 2, 3, 4 or 5.
        EXPECT_EQ(agente.speed(), std::floor(agente.speed()));
        ASSERT_TRUE(agente.destination());
        const glm::vec2 d = *agente.destination();
        EXPECT_EQ(d.x, std::floor(d.x));
        EXPECT_GE(d.x, -5.f);
        EXPECT_LE(d.x, 4.f);
        // y may be as high as 0, above the -3.2 line: the limit is kept on the boat's position,
        // not on the goal it draws.
        EXPECT_GE(d.y, -4.5f);
        EXPECT_LE(d.y, 0.f);
        EXPECT_EQ(s.Monos(o).size(), 4u);
        EXPECT_EQ(l.contadorParaExplosion, 0);
    }
}

TEST(LanchaTest, TheFourthDeadMonkeyBlowsTheBoatUpOnceWithItsPoints) {
    EscenaLancha s;
    GameObject& o = s.NuevaLancha();
    Ref<GameObject> boat = o.ref();
    auto& l = *o.GetComponent<Lancha>();
    // Taken once before the deaths, because a dying monkey is detached from the boat and a later
    // search of its children would miss it.
    auto monos = s.Monos(o);
    for (int i = 0; i < 3; ++i) monos[static_cast<std::size_t>(i)]->Muerte();
    s.Correr(2);
    EXPECT_EQ(s.Cuantos("ExplosionLancha"), 0);
    EXPECT_EQ(l.contadorParaExplosion, 3);

    monos[3]->Muerte();
    // The wait runs from the fourth death. The extra count below must neither restart it nor set
    // off a second explosion.
    const double cuarta = s.e->time().time;
    l.DesbloquearExplosion();  // a fifth count, as a fifth monkey would make
    EXPECT_EQ(l.contadorParaExplosion, 5);
    s.Hasta(cuarta + Lancha::kEsperaExplosion - 0.02);
    EXPECT_EQ(s.gm->score, 0);
    EXPECT_EQ(s.Cuantos("ExplosionLancha"), 0);

    s.Hasta(cuarta + Lancha::kEsperaExplosion + 0.02);
    EXPECT_EQ(s.gm->score, Lancha::kPuntos);
    EXPECT_EQ(s.Cuantos("ExplosionLancha"), 1);
    EXPECT_EQ(s.Cuantos("puntosLancha"), 1);
    EXPECT_EQ(s.Cuenta("kills", "boat"), 1);
    EXPECT_EQ(s.Cuenta("kills", "monkey"), 4);
    // The boat outlives its own explosion by kEsperaRetirada.
    EXPECT_TRUE(boat);

    s.Hasta(cuarta + Lancha::kEsperaExplosion + Lancha::kEsperaRetirada + 0.03);
    EXPECT_FALSE(boat);
    // Two more seconds would show a second explosion as doubled points or a second kill.
    s.Correr(2);
    EXPECT_EQ(s.gm->score, Lancha::kPuntos);
    EXPECT_EQ(s.Cuenta("kills", "boat"), 1);
}

TEST(LanchaTest, MonkeysStillAboardGoWithTheBoat) {
    EscenaLancha s;
    GameObject& o = s.NuevaLancha();
    auto monos = s.Monos(o);
    Ref<GameObject> aBordo = monos[0]->gameObject().ref();
    // The count reached from elsewhere (a boat started with it): this monkey never died.
    for (int i = 0; i < 4; ++i) o.GetComponent<Lancha>()->DesbloquearExplosion();
    s.Correr(1.1);
    EXPECT_FALSE(aBordo);
}

TEST(LanchaTest, TheBlastClearsTheFruitAndTheDeadAroundItButNotLiveMonkeys) {
    EscenaLancha s;
    GameObject& vecina = s.LanchaAnclada({2.5f, -4.5f, 0});  // its monkeys well inside the blast
    // Both boats are anchored so the distances hold: from here the near fruit is about 1.6 away,
    // the neighbour 2.7 and the far fruit 4.5.
    GameObject& o = s.LanchaAnclada({0, -3.5f, 0});
    auto* pina = s.e->Instantiate(content::enemies::kPlantillaPina, {-1.5f, -3.f, 0});
    pina->GetComponent<Pina>()->moveSpeed = 0;
    Ref<GameObject> fruta = pina->ref();
    Ref<GameObject> lejos = s.e->Instantiate(content::enemies::kPlantillaPina, {-4.5f, -3.f, 0})->ref();
    lejos->GetComponent<Pina>()->moveSpeed = 0;
    for (Mono* m : s.Monos(o)) m->Muerte();
    s.Correr(Lancha::kEsperaExplosion + 0.1);
    EXPECT_EQ(s.Cuantos("ExplosionLancha"), 1);
    EXPECT_FALSE(fruta);
    EXPECT_TRUE(lejos);
    EXPECT_EQ(s.Cuenta("pineapples_stopped"), 1);
    EXPECT_EQ(s.Monos(vecina).size(), 4u);
    for (Mono* m : s.Monos(vecina)) EXPECT_EQ(m->gameObject().tag, "Mono");
    // The boat's points alone: neither the cleared fruit nor the direct Muerte calls add to the
    // score.
    EXPECT_EQ(s.gm->score, Lancha::kPuntos);
}
