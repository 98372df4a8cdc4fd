#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/CapsuleCollider.hpp"
#include "player/InstanciarJugador.hpp"
#include "player/EscenaJugador.hpp"
#include "spawning/ArrojarObjetos.hpp"

using engine::Key;
using testing_support::EscenaJugador;
using testing_support::kDt;

namespace {

constexpr float kSombraLocal = -2.31f;

glm::vec3 Punto(const Jugador& j, int i) { return j.lanzadores[static_cast<std::size_t>(i)]->transform().position(); }

}  // namespace

// Walking against each edge of the beach keeps the player on it.
TEST(JugadorMovimiento, WalkingStopsAtTheEdges) {
    struct Caso {
        const char* nombre;
        glm::vec3 inicio;
        Key tecla;
        glm::vec3 fin;
    };
    for (const Caso& c : {Caso{"right", {5.f, 1.5f, 0}, Key::Right, {6.f, 1.5f, 0}},
                          Caso{"left", {-5.f, 1.5f, 0}, Key::A, {-6.f, 1.5f, 0}},
                          Caso{"bottom", {0.f, 0.5f, 0}, Key::Down, {0.f, 0.f, 0}},
                          Caso{"top", {0.f, 2.5f, 0}, Key::W, {0.f, 3.f, 0}}}) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s;
        s.Colocar(c.inicio);
        s.Pulsar(c.tecla);
        s.Correr(2.0);  // 6 units at speed 3: far past every edge
        const glm::vec3 p = s.t().position();
        EXPECT_NEAR(p.x, c.fin.x, 1e-4f);
        EXPECT_NEAR(p.y, c.fin.y, 1e-4f);
        EXPECT_FLOAT_EQ(s.rb().velocity().x, 0.f);  // moved by translation, not by the body
    }
}

// Walking moves the player by speed times time, and only in the keyboard's mode.
TEST(JugadorMovimiento, KeyboardWalksAtItsSpeed) {
    EscenaJugador s;
    s.Colocar({0, 1.5f, 0});
    s.Pulsar(Key::D);
    s.Correr(1.0);
    EXPECT_NEAR(s.t().position().x, s.j().velocidad * 1.0f, 0.07f);  // within one physics step
    EXPECT_GT(s.Triggers("jugadorCorre"), 0);
    s.Soltar(Key::D);
    s.Correr(0.1);
    const int quieto = s.Triggers("jugadorIdle");
    s.Correr(0.1);
    EXPECT_GT(s.Triggers("jugadorIdle"), quieto);  // standing still again
}

// The jump: what changes at once, what a second press does, and how it ends
// 1.0355 s later, landing where it started whatever the frame it began in.
TEST(JugadorMovimiento, JumpTimeline) {
    for (int fase = 0; fase < 5; ++fase) {
        SCOPED_TRACE(fase);
        EscenaJugador s;
        s.Colocar({1.f, 1.5f, 0});
        for (int i = 0; i < fase; ++i) s.e->Frame(kDt);
        Jugador& j = s.j();
        const float y0 = s.t().position().y;

        s.Tecla(Key::C);
        const double inicio = s.e->time().time;
        EXPECT_TRUE(j.restriccionY);
        EXPECT_FALSE(j.PuedeSaltar());
        EXPECT_TRUE(j.damageEnemigosSalto->activeSelf());
        EXPECT_FALSE(j.miCol->enabled());
        EXPECT_EQ(s.sombra().transform().parent(), nullptr);
        EXPECT_FLOAT_EQ(s.rb().gravityScale(), 1.f);
        EXPECT_FLOAT_EQ(s.rb().mass(), 0.35f);
        EXPECT_FLOAT_EQ(j.miAudio2->volume(), 0.5f);
        EXPECT_EQ(s.Sonidos(engine::SoundEvent::PlayOneShot, "jump"), 1);
        EXPECT_EQ(s.Triggers("salto"), 1);

        s.Correr(0.3);
        EXPECT_GT(s.t().position().y, y0 + 0.5f);  // in the air
        s.Tecla(Key::C);                           // a second jump while airborne does nothing
        EXPECT_EQ(s.Sonidos(engine::SoundEvent::PlayOneShot, "jump"), 1);

        s.CorrerHasta(inicio, 1.0355 - 1.5 / 60);
        EXPECT_TRUE(j.restriccionY);
        s.CorrerHasta(inicio, 1.0355);
        EXPECT_FALSE(j.restriccionY);
        EXPECT_TRUE(j.PuedeSaltar());
        EXPECT_FALSE(j.damageEnemigosSalto->activeSelf());
        EXPECT_TRUE(j.miCol->enabled());
        EXPECT_FLOAT_EQ(s.rb().gravityScale(), 0.f);
        EXPECT_FLOAT_EQ(s.rb().mass(), 1.f);
        EXPECT_EQ(s.rb().velocity(), glm::vec2(0.f));
        EXPECT_FLOAT_EQ(j.miAudio2->volume(), 1.f);
        EXPECT_EQ(s.sombra().transform().parent(), &s.t());
        EXPECT_EQ(s.sombra().transform().localPosition(), glm::vec3(0, kSombraLocal, 0));
        EXPECT_NEAR(s.t().position().y, y0, 0.06f);  // the world's gravity makes it land
        const float yFin = s.t().position().y;
        s.Correr(0.5);
        EXPECT_FLOAT_EQ(s.t().position().y, yFin);  // and it stays there
    }
}

// From the top edge a jump rises above 3; at 4.3 it falls twice as fast; once it
// is over, the top edge holds again.
TEST(JugadorMovimiento, JumpFromTheTopEdge) {
    EscenaJugador s;
    s.Colocar({0, 3.f, 0});
    s.j().Salto();
    float maximo = 0;
    bool doble = false;
    while (s.j().restriccionY) {
        s.e->Frame(kDt);
        maximo = std::max(maximo, s.t().position().y);
        if (s.t().position().y >= 4.3f) {
            s.e->Frame(kDt);
            doble = s.rb().gravityScale() == 2.f;
            break;
        }
    }
    EXPECT_GT(maximo, 4.3f);
    EXPECT_TRUE(doble);
    s.Correr(1.2);
    EXPECT_FALSE(s.j().restriccionY);
    EXPECT_LE(s.t().position().y, 3.f);
    EXPECT_FLOAT_EQ(s.rb().gravityScale(), 0.f);
}

// In a jump the shadow follows the walking input on the ground, kept inside its
// band, and snaps back under the player when the jump ends, wherever that is.
TEST(JugadorMovimiento, ShadowDuringAJump) {
    struct Caso {
        const char* nombre;
        float y;
        Key tecla;
    };
    const float paso = 3.f / 50.f;  // one physics step of walking
    for (const Caso& c : {Caso{"up from the top", 3.f, Key::Up}, Caso{"down from the bottom", 0.f, Key::Down},
                          Caso{"sideways", 1.5f, Key::Right}}) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s;
        s.Colocar({0, c.y, 0});
        s.j().Salto();
        s.Pulsar(c.tecla);
        for (int i = 0; i < 50 && s.j().restriccionY; ++i) {
            s.e->Frame(kDt);
            const glm::vec3 sombra = s.sombra().transform().position();
            EXPECT_LE(sombra.y, 1.845f + paso + 1e-4f);
            EXPECT_GE(sombra.y, -1.155f - paso - 1e-4f);
            EXPECT_NEAR(sombra.x, s.t().position().x, paso + 1e-4f);
        }
        s.Soltar(c.tecla);
        s.Correr(1.0);
        EXPECT_EQ(s.sombra().transform().parent(), &s.t());
        const glm::vec3 p = s.t().position();
        EXPECT_NEAR(s.sombra().transform().position().x, p.x, 1e-5f);
        EXPECT_NEAR(s.sombra().transform().position().y, p.y + kSombraLocal * s.t().lossyScale().y, 1e-5f);
    }
    // Detached, the shadow keeps its size on screen.
    EscenaJugador s;
    const glm::vec3 escala = s.sombra().transform().lossyScale();
    s.j().Salto();
    EXPECT_EQ(s.sombra().transform().lossyScale(), escala);
}

// Lower on the beach is drawn in front: order 1 up to y 2.3 included, -1 above.
TEST(JugadorMovimiento, DrawOrderByHeight) {
    EscenaJugador s;
    for (auto [y, orden] : {std::pair{0.f, 1}, {2.3f, 1}, {2.3001f, -1}, {3.f, -1}}) {
        s.Colocar({0, y, 0});
        s.e->Frame(kDt);
        EXPECT_EQ(s.j().miSp->sortingOrder, orden) << y;
    }
}

// Facing left, the banana leaves from launch point 2, else from 1; the lifebuoy
// always from 0. Each flies along its point's up axis, and every press throws.
TEST(JugadorMovimiento, ThrowsLeaveFromTheirLaunchPoints) {
    struct Caso {
        const char* nombre;
        Key girar;  // None: never turned
        Key lanzar;
        const char* objeto;
        int punto;
        const char* trigger;
    };
    for (const Caso& c : {Caso{"banana, never turned", Key::None, Key::Z, "Platano", 1, "jugadorLanzarPlatano"},
                          Caso{"banana facing left", Key::Left, Key::Keypad1, "Platano", 2, "jugadorLanzarPlatano"},
                          Caso{"banana facing right again", Key::D, Key::Z, "Platano", 1, "jugadorLanzarPlatano"},
                          Caso{"lifebuoy facing left", Key::A, Key::X, "Salvavidas", 0, "jugadorLanzar"},
                          Caso{"lifebuoy facing right", Key::Right, Key::Keypad2, "Salvavidas", 0, "jugadorLanzar"}}) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s;
        s.Colocar({0, 2.f, 0});
        if (c.girar == Key::D || c.girar == Key::Right) s.Tecla(Key::Left);  // face left first
        if (c.girar != Key::None) s.Tecla(c.girar);
        s.Correr(0.1);  // let the turning key's walk stop
        const glm::vec3 punto = Punto(s.j(), c.punto);
        const glm::vec3 arriba = s.j().lanzadores[static_cast<std::size_t>(c.punto)]->transform().up();
        s.Pulsar(c.lanzar);
        s.e->Frame(kDt);
        auto lanzados = s.Todos(c.objeto);
        ASSERT_EQ(lanzados.size(), 1u);
        EXPECT_NEAR(glm::distance(lanzados[0]->transform().position(), punto), 0.f, 0.15f);
        const glm::vec2 v = lanzados[0]->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(glm::vec2(arriba))), 0.95f);
        EXPECT_EQ(s.Triggers(c.trigger), 1);
        s.Soltar(c.lanzar);
        s.Tecla(c.lanzar);  // no cool-down
        EXPECT_EQ(s.Todos(c.objeto).size(), 2u);
    }
}

// The banana spins as it flies; the lifebuoy is not turned.
TEST(JugadorMovimiento, OnlyTheBananaSpins) {
    EscenaJugador s;
    s.Colocar({0, 2.f, 0});
    s.j().LanzarPlatano();
    s.j().LanzarSalvavidas();
    s.Correr(0.1);
    EXPECT_NE(s.Todos("Platano")[0]->GetComponent<engine::Rigidbody>()->angularVelocity(), 0.f);
    EXPECT_EQ(s.Todos("Salvavidas")[0]->GetComponent<engine::Rigidbody>()->angularVelocity(), 0.f);
}

// Pause and resume: time, music, the advert, and the two clips on the run
// manager's source. While paused the joystick still drives the animation but
// nothing moves.
TEST(JugadorMovimiento, PauseTwiceResumes) {
    EscenaJugador s({.smartphone = true});
    MusicManager::Instance()->miAudio->Play();
    s.Correr(0.5);
    const glm::vec3 antes = s.t().position();

    s.j().Pausa();
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    EXPECT_EQ(s.anuncio().mostrados, 1);
    EXPECT_TRUE(MusicManager::Instance()->miAudio->paused);
    EXPECT_FLOAT_EQ(s.gm().miAudio->volume(), 0.4f);
    EXPECT_EQ(s.Sonidos(engine::SoundEvent::PlayOneShot, "gm1"), 1);

    s.joystick().value = {1.f, 0.f};
    const int corre = s.Triggers("jugadorCorre");
    s.Correr(0.5);
    EXPECT_EQ(s.t().position(), antes);
    EXPECT_GT(s.Triggers("jugadorCorre"), corre);
    s.joystick().value = {0.f, 0.f};

    s.j().Pausa();
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    EXPECT_EQ(s.SonidosEn(engine::SoundEvent::Pause, "Musica"), 1);
    EXPECT_EQ(s.SonidosEn(engine::SoundEvent::UnPause, "Musica"), 1);
    EXPECT_FALSE(MusicManager::Instance()->miAudio->paused);
    EXPECT_TRUE(MusicManager::Instance()->miAudio->isPlaying());
    EXPECT_FLOAT_EQ(s.gm().miAudio->volume(), 1.f);
    EXPECT_EQ(s.Sonidos(engine::SoundEvent::PlayOneShot, "gm2"), 1);
    EXPECT_EQ(s.anuncio().mostrados, 1);
}

// On a desktop, Escape works the pause button: once pauses, again resumes.
TEST(JugadorMovimiento, EscapePausesAndResumesInKeyboardMode) {
    EscenaJugador s;
    s.Tecla(Key::Escape);
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    s.Tecla(Key::Escape);
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    EXPECT_EQ(s.Sonidos(engine::SoundEvent::PlayOneShot, "gm2"), 1);
}

// In phone mode the on-screen joystick walks and turns the player; the keys do not.
TEST(JugadorMovimiento, PhoneModeUsesTheJoystick) {
    EscenaJugador s({.smartphone = true});
    EXPECT_TRUE(s.j().Smartphone);
    EXPECT_FALSE(s.j().PC);
    s.Colocar({0, 1.5f, 0});
    s.joystick().value = {-1.f, 0.5f};
    s.Correr(0.5);
    EXPECT_NEAR(s.t().position().x, -1.5f, 0.07f);
    EXPECT_NEAR(s.t().position().y, 1.5f + 0.75f, 0.04f);
    EXPECT_TRUE(s.j().miSp->flipX);
    s.joystick().value = {0.f, 0.f};
    s.Tecla(Key::Right);
    s.Tecla(Key::Z);
    EXPECT_TRUE(s.j().miSp->flipX);
    EXPECT_TRUE(s.Todos("Platano").empty());
}

// Dead, the player no longer throws, jumps, turns or pauses.
TEST(JugadorMovimiento, NothingAfterDeath) {
    EscenaJugador s;
    s.j().Muerte();
    for (Key k : {Key::Z, Key::X, Key::C, Key::Left, Key::Escape}) s.Tecla(k);
    s.j().LanzarPlatano();
    s.j().LanzarSalvavidas();
    s.j().Salto();
    s.j().Pausa();
    EXPECT_TRUE(s.Todos("Platano").empty());
    EXPECT_TRUE(s.Todos("Salvavidas").empty());
    EXPECT_FALSE(s.j().restriccionY);
    EXPECT_FALSE(s.j().miSp->flipX);
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    EXPECT_EQ(s.Triggers("muerte"), 1);
    EXPECT_TRUE(s.anim().unscaledTime);
    EXPECT_FALSE(s.j().miCol->enabled());
}

// The spawner puts one player named and tagged "Jugador" at its own place, hands it
// the mode and switches its objects on.
TEST(JugadorMovimiento, SpawnerPlacesThePlayer) {
    for (bool telefono : {false, true}) {
        SCOPED_TRACE(telefono);
        EscenaJugador s({.smartphone = telefono, .extra = [](engine::Engine& en) {
                             engine::GameObject& apagado = en.CreateObject("Apagado");
                             apagado.SetActive(false);
                             en.Find("InstanciarJugador")->GetComponent<InstanciarJugador>()->instanciadores.push_back(
                                 apagado.ref());
                         }});
        engine::GameObject* jugador = s.e->Find("Jugador");
        ASSERT_NE(jugador, nullptr);
        EXPECT_EQ(jugador, s.e->FindWithTag("Jugador"));
        EXPECT_EQ(&jugador->transform(), &s.t());
        EXPECT_EQ(s.Todos("Jugador").size(), 1u);
        EXPECT_EQ(s.t().position(), s.e->Find("InstanciarJugador")->transform().position());
        EXPECT_EQ(s.j().Smartphone, telefono);
        EXPECT_EQ(s.j().PC, !telefono);
        EXPECT_NE(s.e->Find("Apagado"), nullptr);
        EXPECT_FALSE(s.j().damageEnemigosSalto->activeSelf());
    }
}

// H calls the helicopter once a press, also when the press falls in a frame with
// no physics step; a press while paused calls nothing.
TEST(JugadorMovimiento, HelicopterKey) {
    auto escena = [] {
        return EscenaJugador({.extra = [](engine::Engine& en) {
            en.templates().Add("HelicopteroPrueba", [](engine::GameObject&) {});
            engine::GameObject& d = en.CreateObject("ArrojarObjetos");
            auto& a = d.AddComponent<ArrojarObjetos>();
            a.puedeInstanciar = false;
            a.helicoptero = "HelicopteroPrueba";
            a.lugarLanzamientoHelicoptero = en.CreateObject("LugarHelicoptero").ref();
        }});
    };
    {
        EscenaJugador s = escena();
        // Frames of 1/100 s: one in two has a physics step, and presses three frames
        // apart fall on both kinds.
        for (std::size_t i = 0; i < 4; ++i) {
            s.Pulsar(Key::H);
            s.e->Frame(0.01f);
            s.Soltar(Key::H);
            s.e->Frame(0.01f);
            s.e->Frame(0.01f);
            EXPECT_EQ(s.Todos("HelicopteroPrueba").size(), i + 1) << i;
            ArrojarObjetos::Instance()->puedeLanzarHelicoptero = true;  // as the helicopter does when it leaves
        }
    }
    {
        EscenaJugador s = escena();
        s.e->time().timeScale = 0;
        s.Tecla(Key::H);
        s.e->time().timeScale = 1;
        s.Correr(0.1);
        EXPECT_TRUE(s.Todos("HelicopteroPrueba").empty());
    }
}

// Out of sight (a browser tab switched away from), a running run pauses as the
// pause button does, advert included; a paused, dead or ended run is left as it
// is, and nothing resumes it but the player.
TEST(JugadorMovimiento, GoingOutOfSightPausesOnlyARunningRun) {
    struct Caso {
        const char* nombre;
        bool smartphone;
        bool pausado, muerto, terminado;
        float escala;  // after going out of sight
        int anuncios;
    } casos[] = {
        {"running, phone layout", true, false, false, false, 0.f, 1},
        {"running, keyboard", false, false, false, false, 0.f, 1},
        {"paused already", true, true, false, false, 0.f, 1},  // the pause's own advert only
        {"dead", true, false, true, false, 1.f, 0},
        {"at game over", true, false, false, true, 0.f, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s({.smartphone = c.smartphone});
        s.Correr(0.5);
        if (c.pausado) s.j().Pausa();
        if (c.muerto) s.j().Muerte();
        if (c.terminado) s.e->time().timeScale = 0;
        s.input->Feed({engine::InputEvent::Background});
        s.Correr(0.1);
        EXPECT_EQ(s.e->time().timeScale, c.escala);
        EXPECT_EQ(s.anuncio().mostrados, c.anuncios);
        s.input->Feed({engine::InputEvent::Background});  // out of sight again: still no toggle back
        s.Correr(2);
        EXPECT_EQ(s.e->time().timeScale, c.escala);
        EXPECT_EQ(s.anuncio().mostrados, c.anuncios);
    }
}
