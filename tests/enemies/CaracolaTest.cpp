#include <gtest/gtest.h>

#include "enemies/Caracola.hpp"
#include "enemies/EscenaCriaturas.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;
using testing_support::EscenaCriaturas;

namespace {

struct EscenaCaracola : EscenaCriaturas {
    GameObject& Car(glm::vec3 donde = {-4, -1.2f, 0}) { return Nueva("Caracola", donde); }
    static Caracola& C(GameObject& o) { return *o.GetComponent<Caracola>(); }
    // Holds it where it is put: the chase would move it on.
    void Poner(GameObject& o, glm::vec2 p) {
        o.GetComponent<NavMeshAgent>()->SetSpeed(0);
        o.GetComponent<NavMeshAgent>()->Warp(p);
        Frames(1);
    }
};

TEST(CaracolaTest, ChasesBelowTheLifeguardAndAttacksOnlyStrictlyWithinOneAndAHalf) {
    EscenaCaracola s;
    GameObject& car = s.Nueva("Caracola", {-4, -1.2f, 0}, false);
    auto* agente = car.GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agente->destination());
    EXPECT_EQ(*agente->destination(), glm::vec2(EscenaCriaturas::kJugador.x, EscenaCriaturas::kJugador.y - 0.9f));
    EXPECT_FALSE(agente->updateRotation);
    EXPECT_FALSE(agente->updateUpAxis);

    auto* anim = car.GetComponent<Animator>();
    const glm::vec2 j(EscenaCriaturas::kJugador);
    struct Caso {
        glm::vec2 desdeJugador;
        const char* trigger;
    };
    for (const Caso c : {Caso{{1.5f, 0}, "camina"}, Caso{{0, -1.5f}, "camina"}, Caso{{-1.49f, -1.49f}, "ataca"},
                         Caso{{1.49f, 1.49f}, "ataca"}, Caso{{-1.5f, -1.49f}, "camina"}}) {
        SCOPED_TRACE(testing::Message() << c.desdeJugador.x << ", " << c.desdeJugador.y);
        s.Poner(car, j + c.desdeJugador);
        ASSERT_FALSE(anim->triggerHistory().empty());
        EXPECT_EQ(anim->triggerHistory().back(), c.trigger);
    }
}

TEST(CaracolaTest, DrawOrderFlipsAtTheShoreLineAndFacesTheLifeguard) {
    EscenaCaracola s;
    GameObject& car = s.Car();
    auto* sp = car.GetComponent<SpriteRenderer>();
    s.Poner(car, {-2, 0});
    EXPECT_EQ(sp->sortingOrder, 2);
    EXPECT_TRUE(sp->flipX);  // the lifeguard is on its right
    s.Poner(car, {2, 0.01f});
    EXPECT_EQ(sp->sortingOrder, -2);
    EXPECT_FALSE(sp->flipX);
    s.Poner(car, {0, -1});
    EXPECT_FALSE(sp->flipX);  // level: off
}

// It hurts on contact with a push away from its side; dying, it no longer does.
TEST(CaracolaTest, HurtsTheLifeguardOnContactUntilItDies) {
    EscenaCaracola s;
    GameObject& car = s.Car({-4, -1.2f, 0});
    Caracola& c = s.C(car);
    Collider& cuerpo = *s.j().gameObject().GetComponent<Collider>();
    c.OnTriggerEnter(cuerpo);
    EXPECT_EQ(s.gm->salud, 9);
    EXPECT_TRUE(s.j().impactoIzquierda);  // it is on the lifeguard's left
    EXPECT_EQ(s.Cuenta("damage_taken"), 1);

    s.Hasta(s.Ahora() + 2.1);  // his grace period is over
    c.Muerte();
    c.OnTriggerEnter(cuerpo);
    EXPECT_EQ(s.gm->salud, 9);
    EXPECT_EQ(s.Cuenta("damage_taken"), 1);
}

TEST(CaracolaTest, ReachingTheLifeguardHurtsHim) {
    EscenaCaracola s;
    s.Nueva("Caracola", {-3, -1.2f, 0}, false);
    s.Hasta(s.Ahora() + 4);
    EXPECT_LT(s.gm->salud, 10);
    EXPECT_GE(s.Cuenta("damage_taken"), 1);
}

// Either shield kills it with 50 points, which the conch adds itself.
TEST(CaracolaTest, EitherShieldKillsItForFifty) {
    for (const char* escudo : {"escudo", "escudoDos"}) {
        SCOPED_TRACE(escudo);
        EscenaCaracola s;
        GameObject& car = s.Car({-4, -1.2f, 0});
        const int antes = s.Score();
        s.C(car).OnTriggerEnter(s.ColliderDe(s.Toque(escudo, {6, 3, 0})));
        EXPECT_EQ(s.Score(), antes + 50);
        EXPECT_FALSE(s.C(car).puedeDamage);
        EXPECT_EQ(s.Cuantos("PuntosCaracola"), 1);
        EXPECT_EQ(s.Cuenta("kills", "conch"), 1);
    }
}

// A dying conch keeps its tag: a second banana adds 50 more and runs the death
// again, yet one floating points object and one burst are made, and the first
// sequence removes it 0.39 s after the first death.
TEST(CaracolaTest, ASecondBananaOnADyingConchAddsFiftyAndNoSecondPoints) {
    EscenaCaracola s;
    GameObject& car = s.Car({-4, -1.2f, 0});
    auto ref = car.ref();
    GameObject& sombra = *car.GetComponent<Caracola>()->sombra.get();
    const int antes = s.Score();
    auto platano = [&] {
        s.e->Instantiate("Platano", car.transform().position());
        s.Frames(2);
    };
    platano();
    const double t0 = s.Ahora();
    EXPECT_EQ(s.Score(), antes + 50);
    EXPECT_EQ(car.tag, "Caracola");
    EXPECT_FALSE(sombra.activeSelf());
    EXPECT_EQ(car.GetComponent<Rigidbody>()->bodyType(), BodyType::Dynamic);
    s.Hasta(t0 + 0.1);
    platano();
    EXPECT_EQ(s.Score(), antes + 100);
    EXPECT_EQ(EscenaCriaturas::Veces(*car.GetComponent<Animator>(), "muere"), 2);
    s.Hasta(t0 + 0.36);
    EXPECT_TRUE(ref.get());
    s.Hasta(t0 + 0.41);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(s.Cuantos("PuntosCaracola"), 1);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 1);
    EXPECT_EQ(s.Cuenta("kills", "conch"), 1);
}

}  // namespace
