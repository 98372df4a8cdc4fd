/*
 * Checks the timing of the title's alternating lights on a bare engine with lights made by the
 * test, not on the real title scene. Frames of a fixed length move the engine's clock, and the
 * pattern of lights is then compared with the even or the odd half. The sequence starts on the
 * first frame, so a test runs at least one before it expects a pattern.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/LucesTitulo.hpp"
#include "support/TestEngine.hpp"

using testing_support::Impares;
using testing_support::LucesTitulo;
using testing_support::Pares;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kTiempo = 0.5f;

class SecuenciaTituloTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    // Comes after the engine, which it needs to create its objects. It has 25 lights, one more
    // than the sequence drives.
    LucesTitulo l = LucesTitulo::Crear(*e, kTiempo);

    void Run(double seconds) { testing_support::RunFor(*e, seconds, kDt); }
};

TEST_F(SecuenciaTituloTest, HalvesTakeTurnsEveryTiempoAndTheExtraLightIsLeftAlone) {
    e->Frame(kDt);  // on start
    EXPECT_EQ(l.Patron(), Pares("0"));

    // Sampled in the middle of each half, over several cycles.
    const std::vector<std::string> esperado{Pares("0"), Impares("0"), Pares("0"), Impares("0"), Pares("0"),
                                            Impares("0")};
    // Starting a quarter of a second in puts the samples near 0.25, 0.75, 1.25 and so on, far
    // enough from the changes that a frame of delay in each half does no harm.
    Run(kTiempo / 2);
    for (std::size_t mitad = 0; mitad < esperado.size(); ++mitad) {
        EXPECT_EQ(l.Patron(), esperado[mitad]) << "half " << mitad;
        Run(kTiempo);
    }
}

TEST_F(SecuenciaTituloTest, EachHalfLastsTiempoAndOneSequenceRunsAtATime) {
    l.luces.back()->SetActive(true);  // the extra light keeps whatever it had
    e->Frame(kDt);
    const double inicio = e->time().time;
    std::vector<double> cambios;
    std::string antes = l.Patron();
    for (int i = 0; i < 60 * 10; ++i) {
        e->Frame(kDt);
        // If a new round started while the old one was still running, this would count two.
        EXPECT_EQ(e->scheduler().runningRoutines(), 1u);
        EXPECT_TRUE(l.secuencia->IsRunning("Platanitos"));
        if (l.Patron() != antes) {
            cambios.push_back(e->time().time);
            antes = l.Patron();
            // The even half is lit first, so odd-numbered changes show the odd half and
            // even-numbered ones the even half.
            EXPECT_EQ(antes, cambios.size() % 2 == 1 ? Impares("1") : Pares("1"));
        }
    }
    // Also catches slow drift: a half of 31 frames instead of 30 would fit only 19 changes into
    // the 600 frames.
    ASSERT_EQ(cambios.size(), 20u);  // 10 s of halves of 0.5 s
    double previo = inicio;
    for (double t : cambios) {
        // A wait ends on the first frame at or after its time.
        EXPECT_GE(t - previo, kTiempo - 1e-5);
        EXPECT_LT(t - previo, kTiempo + kDt + 1e-5);
        previo = t;
    }
}

TEST_F(SecuenciaTituloTest, WaitsStandStillWhileTimeIsStopped) {
    e->Frame(kDt);
    Run(kTiempo / 2);
    // Frames keep running, but for the length of five halves no scaled time passes.
    e->time().timeScale = 0;
    Run(5 * kTiempo);
    EXPECT_EQ(l.Patron(), Pares("0"));
    e->time().timeScale = 1;
    // The quarter second waited before the stop still counts, so another quarter completes the
    // half; two frames are to spare.
    Run(kTiempo / 2 + 2 * kDt);
    EXPECT_EQ(l.Patron(), Impares("0"));
}

// Stopped in either half, the lights keep that half for good.
TEST_F(SecuenciaTituloTest, PararCoroutinaFreezesTheHalfLastShown) {
    struct Caso {
        double parada;
        std::string queda;
    };
    // The stops fall in the first even half, the odd half after it and the second even half.
    for (const Caso& c : {Caso{0.25, Pares("0")}, Caso{0.75, Impares("0")}, Caso{1.25, Pares("0")}}) {
        auto motor = testing_support::MakeEngine();
        auto luces = LucesTitulo::Crear(*motor, kTiempo);
        testing_support::RunFor(*motor, c.parada, kDt);
        // The method is called by its name, so this also checks that the name is known to the
        // component.
        ASSERT_TRUE(luces.secuencia->CallMethod("PararCoroutina"));
        EXPECT_FALSE(luces.secuencia->IsRunning("Platanitos"));
        // Five seconds, time enough for ten changes if anything were still running.
        for (int i = 0; i < 60 * 5; ++i) {
            motor->Frame(kDt);
            ASSERT_EQ(luces.Patron(), c.queda) << "stopped at " << c.parada << ", frame " << i;
        }
        EXPECT_EQ(motor->scheduler().runningRoutines(), 0u);
    }
}

// A list shorter than the row drives the lights it has.
TEST(SecuenciaTituloCortaTest, AShortListBlinksTheLightsItHas) {
    auto e = testing_support::MakeEngine();
    auto l = LucesTitulo::Crear(*e, kTiempo, 5);
    e->Frame(kDt);
    // Indexes 0, 2 and 4 are lit first, then 1 and 3.
    EXPECT_EQ(l.Patron(), "10101");
    testing_support::RunFor(*e, kTiempo + kDt, kDt);
    EXPECT_EQ(l.Patron(), "01010");
}

}  // namespace
