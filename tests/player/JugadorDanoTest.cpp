#include <gtest/gtest.h>

#include <string>

#include "platform/physics/CapsuleCollider.hpp"
#include "player/EscenaJugador.hpp"
#include "player/RestablecerVelocidadRBody.hpp"

using engine::Key;
using engine::SoundEvent;
using testing_support::EscenaJugador;
using testing_support::kDt;

namespace {

const char* Etiqueta(const Jugador& j) { return j.colisionadorDisparos->tag.c_str(); }

}  // namespace

// One hit: its sounds, its trigger, one point of health, and 2 s in which a second
// hit does nothing at all (no sound, no push, no health) while items still reach
// the projectile collider under its other tag.
TEST(JugadorDano, HitAndItsWindow) {
    struct Caso {
        const char* nombre;
        void (Jugador::*golpe)();
        const char* trigger;
        int fuertes;  // heavy-hurt clips
    };
    for (const Caso& c : {Caso{"Damage", &Jugador::Damage, "damage", 0},
                          Caso{"Damage2", &Jugador::Damage2, "damage2", 1}}) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s;
        s.Colocar({0, 1.5f, 0});
        Jugador& j = s.j();
        (j.*c.golpe)();
        const double golpe = s.e->time().time;
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "hurt"), 1);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "dolor_fuerte"), c.fuertes);
        EXPECT_EQ(s.Triggers(c.trigger), 1);
        EXPECT_FALSE(j.controlDamage);
        EXPECT_STREQ(Etiqueta(j), "puedeRecibirItem");
        EXPECT_FLOAT_EQ(s.rb().mass(), 0.25f);
        EXPECT_EQ(s.gm().salud, 9);

        s.CorrerHasta(golpe, 1.0);
        const glm::vec3 quieto = s.t().position();
        (j.*c.golpe)();
        s.Correr(0.3);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "hurt"), 1);
        EXPECT_EQ(s.Triggers(c.trigger), 1);
        EXPECT_EQ(s.gm().salud, 9);
        EXPECT_NEAR(glm::distance(s.t().position(), quieto), 0.f, 1e-5f);

        s.CorrerHasta(golpe, 2.0 - 1.5 / 60);
        EXPECT_FALSE(j.controlDamage);
        s.CorrerHasta(golpe, 2.0);
        EXPECT_TRUE(j.controlDamage);
        EXPECT_STREQ(Etiqueta(j), "colisionadorDisparos");
        EXPECT_FLOAT_EQ(s.rb().mass(), 1.f);
        (j.*c.golpe)();
        EXPECT_EQ(s.gm().salud, 8);
    }
}

// The push goes away from the attacker and stops 0.2 s later. A pull pushes the
// same way by its own force, turns the player toward the side it came from, costs
// no health and leaves the damage window alone.
TEST(JugadorDano, PushedAwayFromTheBlow) {
    struct Caso {
        const char* nombre;
        void (Jugador::*golpe)();
        bool izquierda;
        float sentido;   // sign of the x movement
        int salud;
        bool flip;       // after a pull only
    };
    for (const Caso& c : {Caso{"hit from the left", &Jugador::Damage, true, +1, 9, false},
                          Caso{"hit from the right", &Jugador::Damage, false, -1, 9, false},
                          Caso{"heavy hit from the left", &Jugador::Damage2, true, +1, 9, false},
                          Caso{"pulled from the left", &Jugador::Atraido, true, +1, 10, true},
                          Caso{"pulled from the right", &Jugador::Atraido, false, -1, 10, false}}) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s;
        s.Colocar({0, 1.5f, 0});
        s.j().miSp->flipX = !c.flip;
        s.j().impactoIzquierda = c.izquierda;
        (s.j().*c.golpe)();
        s.Correr(0.25);
        const glm::vec3 p = s.t().position();
        EXPECT_GT(p.x * c.sentido, 0.1f);
        EXPECT_NEAR(p.y, 1.5f, 1e-4f);
        EXPECT_EQ(s.rb().velocity(), glm::vec2(0.f));
        s.Correr(0.5);
        EXPECT_NEAR(glm::distance(s.t().position(), p), 0.f, 1e-5f);
        EXPECT_EQ(s.gm().salud, c.salud);
        if (c.golpe == &Jugador::Atraido) {
            EXPECT_EQ(s.j().miSp->flipX, c.flip);
            EXPECT_TRUE(s.j().controlDamage);
            EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "atraido"), 1);
            EXPECT_EQ(s.Triggers("atraido"), 1);
        }
    }
}

// A second pull within 2 s does nothing; then the pull is ready again.
TEST(JugadorDano, PullWindow) {
    EscenaJugador s;
    s.Colocar({0, 1.5f, 0});
    s.j().Atraido();
    const double tiron = s.e->time().time;
    EXPECT_FALSE(s.j().controlAtraido);
    s.CorrerHasta(tiron, 1.0);
    const glm::vec3 p = s.t().position();
    s.j().Atraido();
    s.Correr(0.3);
    EXPECT_NEAR(glm::distance(s.t().position(), p), 0.f, 1e-5f);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "atraido"), 1);
    s.CorrerHasta(tiron, 2.0);
    EXPECT_TRUE(s.j().controlAtraido);
    EXPECT_FLOAT_EQ(s.rb().mass(), 1.f);
    s.j().Atraido();
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "atraido"), 2);
}

// A hit in the air ends the jump 0.2 s later: the player stops where it is, the
// shadow snaps back under it, and the jump's own end later changes nothing more.
TEST(JugadorDano, HitDuringAJump) {
    EscenaJugador s;
    s.Colocar({0, 1.f, 0});
    s.j().Salto();
    const double salto = s.e->time().time;
    s.CorrerHasta(salto, 0.3);
    s.j().Damage();
    s.Correr(0.2);
    EXPECT_FALSE(s.j().restriccionY);
    EXPECT_TRUE(s.j().PuedeSaltar());
    EXPECT_FLOAT_EQ(s.rb().gravityScale(), 0.f);
    EXPECT_EQ(s.rb().velocity(), glm::vec2(0.f));
    EXPECT_TRUE(s.j().miCol->enabled());
    EXPECT_EQ(s.sombra().transform().parent(), &s.t());
    const glm::vec3 p = s.t().position();
    EXPECT_GT(p.y, 1.5f);  // stopped in the air
    s.CorrerHasta(salto, 1.5);
    EXPECT_NEAR(glm::distance(s.t().position(), p), 0.f, 1e-5f);
    EXPECT_NEAR(s.sombra().transform().position().y, p.y - 2.31f * 0.5f, 1e-5f);
}

// A life lost with lives left: the revival's steps at 0, 0.2, 0.5, 1.5 and 2.0 s,
// whether the clock ran out or a hit took the last point of health.
TEST(JugadorDano, RevivalTimeline) {
    for (bool porGolpe : {false, true}) {
        SCOPED_TRACE(porGolpe ? "last health point" : "time ran out");
        EscenaJugador s;
        engine::AudioSource& musica = *MusicManager::Instance()->miAudio;
        musica.Play();
        s.Colocar({0, 1.5f, 0});
        Jugador& j = s.j();
        if (porGolpe) {
            s.gm().salud = 1;
            j.Damage();
        } else {
            s.gm().tiempoQueQueda = 0;
            s.e->Frame(kDt);
        }
        const double t0 = s.e->time().time;
        ASSERT_EQ(s.gm().vida, 2);

        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "resurreccion"), 1);
        EXPECT_TRUE(s.Aviso(GameManager::kAvisoVidaPerdida));
        EXPECT_FALSE(j.miCol->enabled());
        EXPECT_EQ(s.rb().bodyType(), engine::BodyType::Static);
        EXPECT_FALSE(s.gm().tiempoActivado);
        EXPECT_FLOAT_EQ(s.gm().tiempoQueQueda, 180.f);
        EXPECT_EQ(s.Triggers("resucitar"), 1);
        EXPECT_FLOAT_EQ(j.velocidad, 0.f);
        EXPECT_FALSE(musica.isPlaying());
        EXPECT_EQ(s.Todos(content::play::kPlantillaCorazonRoto).size(), 1u);

        // Walking does nothing while reviving; throwing still works.
        s.Pulsar(Key::Right);
        s.e->Frame(kDt);
        s.Soltar(Key::Right);
        s.Tecla(Key::Z);
        EXPECT_FLOAT_EQ(s.t().position().x, 0.f);
        EXPECT_EQ(s.Todos("Platano").size(), 1u);

        struct Paso {
            double t;
            int campanillas;
            bool aviso3, aviso2, efecto, quieto;
        };
        const int playsAntes = s.SonidosEn(SoundEvent::Play, "Musica");
        for (const Paso& p : {Paso{0.2 - 1.5 / 60, 0, true, false, false, true}, Paso{0.2, 1, true, false, false, true},
                              Paso{0.5 - 1.5 / 60, 1, true, false, false, true}, Paso{0.5, 1, false, false, false, true},
                              Paso{1.5 - 1.5 / 60, 1, false, false, false, true}, Paso{1.5, 1, false, true, true, true},
                              Paso{2.0 - 1.5 / 60, 1, false, true, true, true}, Paso{2.0, 1, false, false, true, false}}) {
            SCOPED_TRACE(p.t);
            s.CorrerHasta(t0, p.t);
            EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "campanilla"), p.campanillas);
            EXPECT_EQ(s.Aviso(GameManager::kAvisoVidaPerdida), p.aviso3);
            EXPECT_EQ(s.Aviso(GameManager::kAvisoResurreccion), p.aviso2);
            if (p.t <= 2.0 - 1.5 / 60) {  // the effect itself goes on its own
                EXPECT_EQ(!s.Todos(content::play::kPlantillaEfectoResurreccion).empty(), p.efecto);
            }
            EXPECT_EQ(s.rb().bodyType() == engine::BodyType::Static, p.quieto);
            EXPECT_EQ(!s.gm().tiempoActivado, p.quieto);
            EXPECT_EQ(j.velocidad == 0.f, p.quieto);
            EXPECT_EQ(s.SonidosEn(SoundEvent::Play, "Musica") - playsAntes, p.quieto ? 0 : 1);
            // The hit's own reset at 0.2 s switches the body collider back on early.
            if (!porGolpe || p.t < 0.2 - 1e-3 || !p.quieto) {
                EXPECT_EQ(!j.miCol->enabled(), p.quieto);
            }
            // The revival leaves the hit's window alone: it closes 2 s after the hit.
            if (porGolpe) {
                EXPECT_EQ(j.controlDamage, p.t >= 2.0);
            }
        }
        EXPECT_FLOAT_EQ(j.velocidad, 3.f);
        EXPECT_TRUE(musica.isPlaying());

        // Control is back, at the revival's speed.
        s.Pulsar(Key::Right);
        s.Correr(1.0);
        EXPECT_NEAR(s.t().position().x, 3.f, 0.07f);
    }
}

// Hearts: one of each kind within 0.1 s, made at the heart launch point; the
// heart-up rides along with it.
TEST(JugadorDano, HeartsOncePerTenthOfASecond) {
    struct Caso {
        void (Jugador::*lanzar)();
        const char* plantilla;
    };
    for (const Caso& c : {Caso{&Jugador::LanzarCorazonRoto, content::play::kPlantillaCorazonRoto},
                          Caso{&Jugador::LanzarCorazonUp, content::play::kPlantillaCorazonUp}}) {
        SCOPED_TRACE(c.plantilla);
        EscenaJugador s;
        s.Colocar({1, 1.5f, 0});
        const glm::vec3 punto = s.j().lanzadores[3]->transform().position();
        (s.j().*c.lanzar)();
        const double t0 = s.e->time().time;
        (s.j().*c.lanzar)();
        s.e->Frame(kDt);
        (s.j().*c.lanzar)();
        auto corazones = s.Todos(c.plantilla);
        ASSERT_EQ(corazones.size(), 1u);
        EXPECT_NEAR(glm::distance(corazones[0]->transform().position(), punto), 0.f, 0.05f);
        s.CorrerHasta(t0, 0.1);
        (s.j().*c.lanzar)();
        EXPECT_EQ(s.Todos(c.plantilla).size(), 2u);
    }
    EscenaJugador s;
    s.j().LanzarCorazonUp();
    s.Pulsar(Key::Right);
    s.Correr(0.5);
    EXPECT_NEAR(glm::distance(s.Todos(content::play::kPlantillaCorazonUp)[0]->transform().position(),
                              s.e->Find("LanzadorCorazonRoto")->transform().position()),
                0.f, 0.07f);
}

// One shield at a time: it follows the player, announces itself, and its clip lets
// the next one come when it goes.
TEST(JugadorDano, OneShieldAtATime) {
    EscenaJugador s;
    s.Colocar({0, 1.5f, 0});
    s.j().ActivarEscudo();
    EXPECT_FALSE(s.j().puedeActivarEscudo);
    s.e->Frame(kDt);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "escudo_arriba"), 1);
    EXPECT_TRUE(s.Aviso(GameManager::kAvisoEscudo));
    s.j().ActivarEscudo();
    s.Pulsar(Key::Right);
    s.Correr(1.0);
    s.Soltar(Key::Right);
    auto escudos = s.Todos(content::play::kPlantillaEscudo);
    ASSERT_EQ(escudos.size(), 1u);
    EXPECT_EQ(escudos[0]->tag, "escudo");
    EXPECT_NEAR(glm::distance(escudos[0]->transform().position(), s.t().position()), 0.f, 0.07f);

    double t = 0;
    while (!s.j().puedeActivarEscudo && t < 20) {
        s.e->Frame(kDt);
        t += kDt;
        ASSERT_LE(s.Todos(content::play::kPlantillaEscudo).size(), 1u);
    }
    EXPECT_TRUE(s.j().puedeActivarEscudo);
    EXPECT_GT(t, 5.0);  // it lasted a while
    s.e->Frame(kDt);
    EXPECT_TRUE(s.Todos(content::play::kPlantillaEscudo).empty());
    s.j().ActivarEscudo();
    EXPECT_EQ(s.Todos(content::play::kPlantillaEscudo).size(), 1u);
}

// An object carrying RestablecerVelocidadRBody stops the player's body after its time.
TEST(JugadorDano, VelocityResetAfterItsTime) {
    EscenaJugador s;
    s.rb().SetVelocity({2.f, 0.f});
    engine::GameObject& o = s.e->CreateObject("Freno");
    o.AddComponent<RestablecerVelocidadRBody>().tiempo = 0.5f;
    const double t0 = s.e->time().time;
    s.CorrerHasta(t0, 0.5 - 1.5 / 60);
    EXPECT_EQ(s.rb().velocity(), glm::vec2(2.f, 0.f));
    s.CorrerHasta(t0, 0.5 + 1.5 / 60);
    EXPECT_EQ(s.rb().velocity(), glm::vec2(0.f));
}
