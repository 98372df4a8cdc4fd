/*
 * Follows a pineapple from launch to removal: the play area's bounds, the homing phase, a hit on
 * the player and a stop by the shield. Each test places the player, throws with Lanzar and runs
 * frames until the event, then measures from that moment. After a hit or a stop the object lives
 * on for a while, hidden and tagged "Neutralizado", so the tests check its state first and its
 * removal later.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/enemies/BoatContent.hpp"
#include "enemies/Pina.hpp"
#include "flow/RunTally.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/EscenaJugador.hpp"

using namespace engine;
using testing_support::EscenaJugador;
using testing_support::kDt;

namespace {

// The lifeguard's scene with the boat's templates and a run tally.
struct EscenaPina : EscenaJugador {
    EscenaPina() {
        RunTally::Registrar(*e);
        content::enemies::RegisterBoatTemplates(*e);
    }
    // The speed is set before any frame runs, so the whole flight uses it; 0 keeps the fruit where
    // it was put.
    Pina& Lanzar(glm::vec3 donde, float velocidad = 4) {
        Pina& p = *e->Instantiate(content::enemies::kPlantillaPina, donde)->GetComponent<Pina>();
        p.moveSpeed = velocidad;
        return p;
    }
    int Cuantos(const std::string& nombre) const { return static_cast<int>(Todos(nombre).size()); }
};

}  // namespace

TEST(PinaTest, APineappleLeavesThePlayAreaAtOnceJustPastItsBounds) {
    struct Caso {
        glm::vec3 donde;
        bool queda;
    };
    // The bounds themselves are inside: x 10 and y 6 stay, 10.01 and 6.01 go, and the same on the
    // negative sides.
    const Caso casos[] = {
        {{10.f, 0, 0}, true},  {{10.01f, 0, 0}, false}, {{-10.f, 0, 0}, true}, {{-10.01f, 0, 0}, false},
        {{0, 6.f, 0}, true},   {{0, 6.01f, 0}, false},  {{0, -6.f, 0}, true},  {{0, -6.01f, 0}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.donde.x << ", " << c.donde.y);
        EscenaPina s;
        Ref<GameObject> p = s.Lanzar(c.donde, 0).gameObject().ref();
        s.e->Frame(kDt);
        EXPECT_EQ(static_cast<bool>(p), c.queda);
    }
}

TEST(PinaTest, ItHomesOnThePlayerForHalfASecondThenFliesStraight) {
    EscenaPina s;
    s.Colocar({0, 1.5f, 0});
    Pina& p = s.Lanzar({-5, -3, 0});
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "pina lanzamiento"), 0);
    // The launch sound belongs to the first frame, not to Instantiate, hence the zero before it.
    s.e->Frame(kDt);
    EXPECT_EQ(s.SonidosEn(SoundEvent::PlayOneShot, "Pina"), 1);  // the launch
    // The flight began at the start of that frame, one kDt before the clock's present value.
    const double t0 = s.e->time().time - kDt;
    // Works from both current positions at each call, so it gives the right heading even after
    // either has moved.
    auto haciaJugador = [&] {
        return glm::normalize(glm::vec2(s.t().position()) - glm::vec2(p.transform().position()));
    };
    s.CorrerHasta(t0, 0.2);
    EXPECT_NEAR(glm::distance(p.moveDirection, haciaJugador()), 0, 1e-3);
    EXPECT_NEAR(glm::length(p.rb->velocity()), 4.f, 1e-3);

    s.Colocar({3, 1.5f, 0});  // it turns after a player who moves
    s.e->Frame(kDt);
    EXPECT_NEAR(glm::distance(p.moveDirection, haciaJugador()), 0, 1e-3);

    s.CorrerHasta(t0, 0.55);
    EXPECT_FALSE(p.apuntarAlJugador);
    const glm::vec2 rumbo = p.moveDirection;
    // Homing is over, so moving the player to the other side must leave both heading and velocity
    // as they were.
    s.Colocar({-3, 2.5f, 0});  // and no longer
    s.Correr(0.3);
    EXPECT_EQ(p.moveDirection, rumbo);
    EXPECT_NEAR(glm::distance(p.rb->velocity(), 4.f * rumbo), 0, 1e-3);
}

TEST(PinaTest, OnThePlayerItHurtsAndFliesOnUnseenForAQuarterSecond) {
    for (float lado : {-1.f, 1.f}) {
        SCOPED_TRACE(lado);
        EscenaPina s;
        s.Colocar({0, 1.5f, 0});
        Pina& p = s.Lanzar({2.f * lado, 1.f, 0});
        Ref<GameObject> pina = p.gameObject().ref();
        while (s.gm().salud == 10 && s.e->time().time < 2) s.e->Frame(kDt);
        // The loop above also ends at 2 s, so this tells a hit from a timeout. At speed 4 the 2
        // units take about half a second.
        ASSERT_EQ(s.gm().salud, 9);
        const double golpe = s.e->time().time;
        EXPECT_EQ(s.j().impactoIzquierda, lado < 0);
        EXPECT_FALSE(s.j().controlDamage);
        EXPECT_EQ(pina->tag, "Neutralizado");
        EXPECT_FALSE(p.sp->enabled());
        EXPECT_GE(s.Cuantos("explosionFruta"), 1);
        const glm::vec3 alGolpe = pina->transform().position();

        s.CorrerHasta(golpe, 0.22);
        ASSERT_TRUE(pina);
        // At speed 4 it covers about 0.88 in 0.22 s, so 0.5 proves that it kept flying after the
        // hit.
        EXPECT_GT(glm::distance(pina->transform().position(), alGolpe), 0.5f);
        s.CorrerHasta(golpe, 0.27);
        EXPECT_FALSE(pina);
        EXPECT_EQ(s.gm().salud, 9);
        // A pineapple that hurts the player does not count as stopped; one met by the shield does.
        EXPECT_EQ(RunTally::De(*s.e)->Get("pineapples_stopped"), 0);
    }
}

TEST(PinaTest, TheShieldStopsItWithASoundAndThePlayerIsUnhurt) {
    EscenaPina s;
    s.Colocar({0, 1.5f, 0});
    s.j().ActivarEscudo();
    s.e->Frame(kDt);
    Pina& p = s.Lanzar({-3.f, 1.f, 0});
    Ref<GameObject> pina = p.gameObject().ref();
    while (pina && pina->tag == "Pina" && s.e->time().time < 2) s.e->Frame(kDt);
    // p refers to a component of this object, so the object must still exist before p is read
    // below.
    ASSERT_TRUE(pina);
    const double parada = s.e->time().time;
    EXPECT_EQ(pina->tag, "Neutralizado");
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "pina rebote"), 1);
    EXPECT_FALSE(p.circle1->enabled());
    EXPECT_FALSE(p.circle2->enabled());
    EXPECT_FALSE(p.sp->enabled());
    EXPECT_EQ(s.Cuantos("explosionFruta"), 1);
    EXPECT_EQ(RunTally::De(*s.e)->Get("pineapples_stopped"), 1);

    // The object stays until its rebound sound has ended. The length is read now, while p still
    // exists.
    const float sonido = p.audio_2->length();
    s.CorrerHasta(parada, sonido - 0.03);
    EXPECT_TRUE(pina);
    s.CorrerHasta(parada, sonido + 0.03);
    EXPECT_FALSE(pina);
    EXPECT_EQ(s.gm().salud, 10);
    // Still true, where a hit that hurts turns it false.
    EXPECT_TRUE(s.j().controlDamage);
}
