/*
 * Runs floating points objects through engine frames and checks their jump, text, sounds and
 * removal. Two tests instantiate the PuntosNino template through a fixture that notes the time at
 * the end of the first frame, because the four-second life is measured from there. The last test
 * wires an object by hand to vary its rotation, sources and flags, and counts sounds by the name
 * of the object holding the source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "allies/PlayaDePrueba.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "presentation/EfectoPuntos.hpp"

using namespace engine;
using testing_support::PlayaDePrueba;

namespace {

struct Puntos : PlayaDePrueba {
    Ref<GameObject> o;
    double inicio = 0;
    explicit Puntos(const char* plantilla = "PuntosNino", glm::vec3 donde = {2, -1, 0}) {
        o = e->Instantiate(plantilla, donde)->ref();
        e->Frame(1.f / 60);  // started in this frame
        inicio = e->time().time;
    }
    // Stops on the last frame before t, so that the next one reaches it: for t = inicio + 4 it
    // runs 239 frames, to about 3.983 s. The 1e-9 keeps rounding in the summed time from adding a
    // frame.
    void Hasta(double t) {
        while (e->time().time + 1.0 / 60 < t - 1e-9) e->Frame(1.f / 60);
    }
    // Goes through o, so it may be called only while the points still exist.
    SpriteRenderer* texto() { return o->transform().Find("Texto")->gameObject().GetComponent<SpriteRenderer>(); }
};

AudioClipRef Clip(const char* nombre) {
    auto c = std::make_shared<AudioClip>();
    c->name = nombre;
    c->samples.assign(441, 0.f);
    return c;
}

}  // namespace

TEST(EfectoPuntosTest, SilentPointsJumpHideTheirTextAndGoAfterFourSeconds) {
    Puntos p;
    EXPECT_EQ(p.o->tag, "Puntos");
    const float y0 = p.o->transform().position().y;
    p.Correr(0.5);
    EXPECT_GT(p.o->transform().position().y, y0 + 0.3f) << "it jumps up";
    EXPECT_TRUE(p.SonidosDe("PuntosNino").empty());

    p.Hasta(p.inicio + 2.4);
    EXPECT_TRUE(p.texto()->enabled());
    p.Hasta(p.inicio + 2.6);
    EXPECT_FALSE(p.texto()->enabled()) << "the fade clip's end switches the text off";

    p.Hasta(p.inicio + 4);
    EXPECT_TRUE(p.o);
    p.Correr(0.02);
    EXPECT_FALSE(p.o);
}

TEST(EfectoPuntosTest, AtTimeScaleZeroTheyStandStillAndStay) {
    Puntos p;
    p.Correr(1);
    p.e->time().timeScale = 0;
    const glm::vec3 quieto = p.o->transform().position();
    p.Correr(10);
    ASSERT_TRUE(p.o);
    EXPECT_EQ(p.o->transform().position(), quieto);
    EXPECT_TRUE(p.texto()->enabled());
    p.e->time().timeScale = 1;
    // 1 s before the pause plus 2.9 s makes 3.9 s, still short of 4; another 0.2 s gives 4.1 s.
    // The ten seconds at time scale zero do not count.
    p.Correr(2.9);
    EXPECT_TRUE(p.o);
    p.Correr(0.2);
    EXPECT_FALSE(p.o);
}

// A hand-built floating points object: its own up axis, its two sources, its flags.
TEST(EfectoPuntosTest, SoundsFollowTheFlagsAndTheJumpFollowsTheOwnUpAxis) {
    struct Caso {
        bool usa1, usa2;
        int ahogados, gritosAlEmpezar;
    };
    for (Caso c : {Caso{false, false, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1}, {true, true, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.usa1) + std::to_string(c.usa2));
        PlayaDePrueba p;
        GameObject& o = p.e->CreateObject("puntos");
        o.transform().SetEulerAngles({0, 0, 90});  // its up axis points to -x
        auto& rb = o.AddComponent<Rigidbody>();
        // Without gravity only the jump moves it: a jump along the world's up would leave x at 0
        // and raise y.
        rb.SetGravityScale(0);
        GameObject& s1 = p.e->CreateObject("fuente1", &o.transform());
        GameObject& s2 = p.e->CreateObject("fuente2", &o.transform());
        auto& f1 = s1.AddComponent<AudioSource>();
        auto& f2 = s2.AddComponent<AudioSource>();
        auto& ef = o.AddComponent<EfectoPuntos>();
        ef.velocidadPuntos = 2;
        ef.miAudio = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(f1.shared_from_this()));
        ef.miAudio2 = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(f2.shared_from_this()));
        ef.ninoAhogado = Clip("ahogo");
        ef.gritoMono = {Clip("grito")};
        ef.usaAudio1 = c.usa1;
        ef.usaAudio2 = c.usa2;
        p.Correr(0.5);
        EXPECT_LT(o.transform().position().x, -0.5f);
        EXPECT_NEAR(o.transform().position().y, 0, 1e-3);
        EXPECT_EQ(p.SonidosDe("fuente1").size(), static_cast<std::size_t>(c.ahogados));
        EXPECT_EQ(p.SonidosDe("fuente2").size(), static_cast<std::size_t>(c.gritosAlEmpezar));
        ef.SonarAudio();  // screams again only when screams are on
        // With the flag on, the scream at the start and this one make 2; with it off the count
        // stays 0. The first source must not sound again.
        EXPECT_EQ(p.SonidosDe("fuente2").size(), static_cast<std::size_t>(c.gritosAlEmpezar * 2));
        EXPECT_EQ(p.SonidosDe("fuente1").size(), static_cast<std::size_t>(c.ahogados));
    }
}
