#include <gtest/gtest.h>

#include "content/enemies/SeaCreatureContent.hpp"
#include "enemies/EscenaCriaturas.hpp"
#include "enemies/huevo.hpp"
#include "platform/physics/CircleCollider.hpp"

using namespace engine;
using testing_support::EscenaCriaturas;

namespace {

struct EscenaHuevo : EscenaCriaturas {
    // An egg made as the turtle makes one, flying the way it is told.
    GameObject& Huevo(glm::vec3 donde, bool derecha, float giro = 0) {
        GameObject& o = *e->Instantiate(content::enemies::kPlantillaHuevo, donde,
                                        Transform::FromEuler({0, 0, giro}));
        o.GetComponent<huevo>()->direccionDerecha = derecha;
        e->Frame(kDt);
        return o;
    }
    static huevo& H(GameObject& o) { return *o.GetComponent<huevo>(); }
};

TEST(huevoTest, StaysInsideTheBoundsAndGoesJustBeyondThem) {
    struct Caso {
        glm::vec2 donde;
        bool queda;
    };
    for (const Caso c : {Caso{{-5, 6}, true}, Caso{{-5, 6.01f}, false}, Caso{{-5, -6}, true}, Caso{{-5, -6.01f}, false},
                         Caso{{10, -3}, true}, Caso{{10.01f, -3}, false}, Caso{{-10.01f, -3}, false}}) {
        SCOPED_TRACE(testing::Message() << c.donde.x << ", " << c.donde.y);
        EscenaHuevo s;
        GameObject& egg = s.Huevo({-5, -3, 0}, true);
        auto ref = egg.ref();
        egg.GetComponent<huevo>()->moveSpeed = 0;
        egg.transform().SetPosition({c.donde, 0});
        s.Frames(1);
        EXPECT_EQ(ref.get() != nullptr, c.queda);
    }
}

// 4 units a second along its own right (or left) axis, whatever the lifeguard's
// height, the picture rolling 15 degrees a physics step the way it goes.
TEST(huevoTest, SlidesStraightAlongItsOwnAxisWhileThePictureRolls) {
    for (const bool derecha : {true, false}) {
        SCOPED_TRACE(derecha);
        EscenaHuevo s;
        GameObject& egg = s.Huevo({-5, -3, 0}, derecha, 30);
        const glm::vec3 desde = egg.transform().position();
        const glm::vec3 eje = derecha ? egg.transform().right() : egg.transform().left();
        GameObject& imagen = *s.H(egg).imagenHuevo.get();
        const float giro0 = imagen.transform().localEulerAngles().z;
        s.Frames(30);  // 0.5 s: 25 physics steps
        const glm::vec3 paso = egg.transform().position() - desde;
        EXPECT_NEAR(glm::length(paso), 4 * 0.5f, 0.1f);
        EXPECT_GT(glm::dot(glm::normalize(paso), eje), 0.999f);
        float giro = imagen.transform().localEulerAngles().z - giro0;
        giro = std::remainder(giro, 360.f);
        EXPECT_NEAR(giro, std::remainder((derecha ? -15.f : 15.f) * 25, 360.f), 15.5f);
    }
}

// On the lifeguard: spent at once (picture hidden, tagged, the burst), hurts
// him, and goes 0.25 s later, still flying and still able to hurt in that time.
TEST(huevoTest, HittingTheLifeguardHurtsHimAndASecondTouchWhileSpentHurtsAgain) {
    EscenaHuevo s;
    GameObject& egg = s.Huevo({-3, -0.5f, 0}, true);
    auto ref = egg.ref();
    huevo& h = s.H(egg);
    Collider& disparos = *s.j().colisionadorDisparos.get()->GetComponent<Collider>();
    const double t0 = s.Ahora();
    h.OnTriggerEnter(disparos);
    EXPECT_EQ(egg.tag, "Neutralizado");
    EXPECT_FALSE(h.imagenHuevo.get()->activeSelf());
    EXPECT_TRUE(s.j().impactoIzquierda);
    EXPECT_EQ(s.gm->salud, 9);
    EXPECT_EQ(s.Cuantos("explosionFruta"), 1);
    EXPECT_TRUE(h.circle1.get()->enabled());

    s.j().controlDamage = true;  // as if his grace period were over
    h.OnTriggerEnter(*s.j().gameObject().GetComponent<Collider>());
    EXPECT_EQ(s.gm->salud, 8);
    const float x = egg.transform().position().x;
    s.Hasta(t0 + 0.2);
    EXPECT_GT(egg.transform().position().x, x);
    ASSERT_TRUE(ref.get());
    s.Hasta(t0 + 0.27);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(huevoTest, AnEggFlyingIntoTheLifeguardsLegsHurtsHimOnce) {
    EscenaHuevo s;
    s.Huevo({-3, EscenaCriaturas::kJugador.y - 1.1f, 0}, true);
    s.Hasta(s.Ahora() + 1.2);
    EXPECT_EQ(s.gm->salud, 9);
    EXPECT_EQ(s.Cuenta("damage_taken"), 1);
}

// The full shield stops it: colliders off, the crack, the burst, and it goes when
// the crack has played. The jump's weak shield lets it fly on.
TEST(huevoTest, TheFullShieldStopsItAndTheWeakOneDoesNot) {
    EscenaHuevo s;
    GameObject& egg = s.Huevo({-5, -3, 0}, true);
    auto ref = egg.ref();
    huevo& h = s.H(egg);
    h.OnTriggerEnter(s.ColliderDe(s.Toque("escudoDos", {6, 3, 0})));
    EXPECT_EQ(egg.tag, content::enemies::kTagHuevo);
    EXPECT_TRUE(h.imagenHuevo.get()->activeSelf());

    const double t0 = s.Ahora();
    h.OnTriggerEnter(s.ColliderDe(s.Toque("escudo", {6, 3, 0})));
    EXPECT_EQ(egg.tag, "Neutralizado");
    EXPECT_FALSE(h.circle1.get()->enabled());
    EXPECT_FALSE(h.circle2.get()->enabled());
    EXPECT_FALSE(h.imagenHuevo.get()->activeSelf());
    EXPECT_EQ(s.Cuantos("explosionFruta"), 1);
    EXPECT_EQ(s.gm->salud, 10);
    const auto sonidos = s.SonidosDe(egg.name);
    ASSERT_EQ(sonidos.size(), 2u);  // the launch, then the crack
    EXPECT_EQ(sonidos[1], h.audio_2->name);
    s.Hasta(t0 + h.audio_2->length() - 0.02);
    EXPECT_TRUE(ref.get());
    s.Hasta(t0 + h.audio_2->length() + 0.02);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
