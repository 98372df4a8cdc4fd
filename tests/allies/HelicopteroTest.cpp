#include <gtest/gtest.h>

#include <set>

#include "allies/EscenaAliados.hpp"
#include "allies/Helicoptero.hpp"
#include "allies/heladera.hpp"
#include "allies/item.hpp"

using engine::GameObject;
using engine::Key;
using engine::SoundEvent;
using testing_support::EscenaAliados;
using testing_support::kDt;

namespace {

const char* const kHelicoptero = content::play::kPlantillaHelicoptero;
const char* const kHeladera = content::allies::kPlantillaHeladera;

int Vivos(const EscenaAliados& s, const char* nombre) { return static_cast<int>(s.Todos(nombre).size()); }

}  // namespace

// Sent by the H key: out to the left, a turn at -13 that faces it the other
// way, back past 13; the director's flag comes back only then, and the
// helicopter goes 0.1 s later. Its sound plays at launch and at the turn; the
// crewman calls once and drops lifebuoys all the way.
TEST(Helicoptero, FliesOutTurnsAndComesBack) {
    EscenaAliados s;
    s.Tecla(Key::H);
    ASSERT_EQ(Vivos(s, kHelicoptero), 1);
    engine::Ref<GameObject> o = s.Todos(kHelicoptero)[0]->ref();
    Helicoptero& h = *o->GetComponent<Helicoptero>();
    EXPECT_FALSE(s.director().puedeLanzarHelicoptero);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "rotor"), 1);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "llamada rancius"), 1);

    s.Tecla(Key::H);  // one at a time
    s.director().LanzarHelicoptero();
    EXPECT_EQ(Vivos(s, kHelicoptero), 1);

    std::set<long> salvavidas;
    float antes = o->transform().position().x;
    bool vuelta = false;
    double fin = -1;
    while (o && s.e->time().time < 20) {
        s.e->Frame(kDt);
        for (GameObject* b : s.Todos(content::play::kPlantillaSalvavidas)) salvavidas.insert(b->id());
        if (!o) break;
        const float x = o->transform().position().x;
        if (!h.mediaVuelta) {
            EXPECT_LT(x, antes);
            EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "rotor"), 1);
        } else {
            if (!vuelta) {
                EXPECT_LE(x, Helicoptero::kGiro);
                EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "rotor"), 2);
                vuelta = true;
            } else {
                EXPECT_GT(x, antes);
                EXPECT_NEAR(o->transform().eulerAngles().y, 180.f, 1e-3);
            }
        }
        EXPECT_EQ(s.director().puedeLanzarHelicoptero, h.mediaVuelta && x >= Helicoptero::kSalida);
        if (s.director().puedeLanzarHelicoptero && fin < 0) fin = s.e->time().time;
        antes = x;
    }
    EXPECT_TRUE(vuelta);
    ASSERT_GE(fin, 0);
    EXPECT_FALSE(o);
    EXPECT_NEAR(s.e->time().time - fin, Helicoptero::kRetiro, 2 * kDt);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "rotor"), 2);
    EXPECT_GE(salvavidas.size(), 20u);
    EXPECT_EQ(s.tally().Get("helicopter_flights"), 1);

    s.Tecla(Key::H);  // and the next one may come
    EXPECT_EQ(Vivos(s, kHelicoptero), 1);
}

// The pickup chosen while none was out, taken once one is: the banner, no second helicopter.
TEST(Helicoptero, APickupWhileOneIsOutLaunchesNothing) {
    EscenaAliados s;
    item& b = *s.Crear(content::allies::kPlantillaBolsa, {4, 2.5f, 0})->GetComponent<item>();
    b.probabilidad = 80;
    s.e->Frame(kDt);
    ASSERT_TRUE(b.itemSeleccionado[3]->activeSelf());
    s.director().LanzarHelicoptero();
    s.Colocar(b.transform().position());
    s.Correr(0.2);
    EXPECT_TRUE(s.Aviso(GameManager::kAvisoHelicoptero));
    EXPECT_EQ(s.tally().Get("pickups", "helicopter"), 1);
    EXPECT_EQ(Vivos(s, kHelicoptero), 1);
    EXPECT_EQ(s.tally().Get("helicopter_flights"), 1);
}

// Behind the lifeguard while it stands level or lower, in front of it higher up
// or in a jump; rolls right and goes past x 12.
TEST(Heladera, DrawOrderRollAndEnd) {
    struct Caso {
        float yJugador;
        bool saltando;
        int orden;
    };
    const float y = 2.f;
    for (const Caso c : {Caso{y, false, heladera::kDetras}, {y, true, heladera::kDelante}, {y + 0.5f, false, heladera::kDelante},
                         {y - 0.5f, false, heladera::kDetras}, {y - 0.5f, true, heladera::kDelante}}) {
        SCOPED_TRACE(c.yJugador);
        EscenaAliados s;
        GameObject& o = *s.Crear(kHeladera, {0, y, 0});
        s.Colocar({-4, c.yJugador, 0});
        s.j().restriccionY = c.saltando;
        s.e->Frame(kDt);
        EXPECT_EQ(o.GetComponent<engine::SortingGroup>()->sortingOrder, c.orden);
        EXPECT_NEAR(o.transform().position().x, o.GetComponent<heladera>()->velocidad * kDt, 1e-4);
    }
    EscenaAliados s;
    engine::Ref<GameObject> lejos = s.Crear(kHeladera, {12.01f, y, 0})->ref();
    engine::Ref<GameObject> borde = s.Crear(kHeladera, {11.9f, y, 0})->ref();
    s.e->Frame(kDt);
    EXPECT_FALSE(lejos);  // removed on its first step
    EXPECT_TRUE(borde);
    s.Correr(0.1);
    EXPECT_FALSE(borde);
}

TEST(Heladera, TheSpawnerPlacesOneCartWhereItStands) {
    EscenaAliados s;
    content::allies::AddIceCreamCartSpawner(*s.e);
    const glm::vec3 donde = s.e->Find("instanciarHeladera")->transform().position();
    s.Correr(0.5);
    ASSERT_EQ(Vivos(s, kHeladera), 1);
    const glm::vec3 p = s.Todos(kHeladera)[0]->transform().position();
    EXPECT_NEAR(p.y, donde.y, 1e-5);
    EXPECT_GT(p.x, donde.x);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "campanilla heladera") + s.Sonidos(SoundEvent::Play, "campanilla heladera"), 1);
}

// One sent the moment the last is back: the one on its way out no longer
// hands the flag back in its last 0.1 s, so a third cannot join the second.
TEST(Helicoptero, TheFlagComesBackOncePerFlight) {
    EscenaAliados s;
    s.Tecla(Key::H);
    engine::Ref<GameObject> primero = s.Todos(kHelicoptero)[0]->ref();
    while (!s.director().puedeLanzarHelicoptero && s.e->time().time < 20) s.e->Frame(kDt);
    ASSERT_TRUE(s.director().puedeLanzarHelicoptero);
    ASSERT_TRUE(primero);
    s.Tecla(Key::H);
    EXPECT_FALSE(s.director().puedeLanzarHelicoptero);
    while (primero && s.e->time().time < 25) {
        s.e->Frame(kDt);
        EXPECT_FALSE(s.director().puedeLanzarHelicoptero);
    }
    EXPECT_FALSE(primero);
    s.Tecla(Key::H);
    EXPECT_EQ(Vivos(s, kHelicoptero), 1);
    EXPECT_EQ(s.tally().Get("helicopter_flights"), 2);
}
