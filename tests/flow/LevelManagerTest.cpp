#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/LevelManager.hpp"
#include "presentation/LucesTitulo.hpp"
#include "support/TestEngine.hpp"

using testing_support::GrabadoraLuces;
using testing_support::Impares;
using testing_support::LucesTitulo;
using testing_support::Pares;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kTiempo = 0.5f;

// Scene 0 holds the lights and the menu; scenes 1 and 2 only mark that they were loaded.
struct MenuTitulo {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    LucesTitulo l;
    LevelManager* menu = nullptr;
    GrabadoraLuces* grabadora = nullptr;

    MenuTitulo() {
        e->scenes().Add(0, "Titulo", [this](engine::Engine& en) {
            l = LucesTitulo::Crear(en, kTiempo);
            menu = &en.CreateObject("LevelManager").AddComponent<LevelManager>();
            menu->titulo = l.titulo->ref();
        });
        e->scenes().Add(1, "Juego", [](engine::Engine& en) { en.CreateObject("Jugador"); });
        e->scenes().Add(2, "Otra", [](engine::Engine& en) { en.CreateObject("Otra"); });
        e->LoadSceneNow(0);
        grabadora = &e->AddSubsystem<GrabadoraLuces>(l);
        e->Frame(kDt);  // the lights' on start
    }

    // Runs up to the frame in which the first half is due to end, without running it.
    void HastaElCambio() {
        const double fin = e->time().time + kTiempo;
        while (e->time().time + kDt < fin - 1e-6) e->Frame(kDt);
        grabadora->patrones.clear();
    }

    bool VioImpares() const {
        auto& p = grabadora->patrones;
        return std::find(p.begin(), p.end(), Impares("0")) != p.end();
    }
};

// A button pressed just before the frame in which the lights are due to change:
// the scene changes (or the game quits) and the lights never change again.
TEST(LevelManagerTest, ButtonsStopTheLightsBeforeLeaving) {
    struct Caso {
        std::string metodo;  // empty: nobody presses, so the change does happen
        int escena;
        bool sale;
    };
    for (const Caso& c : {Caso{"", 0, false}, Caso{"PararCoroutina_escenaJuego", 1, false},
                          Caso{"PararCoroutina_quitarJuego", 0, true}}) {
        SCOPED_TRACE(c.metodo);
        MenuTitulo m;
        m.HastaElCambio();
        EXPECT_EQ(m.l.Patron(), Pares("0"));
        if (!c.metodo.empty()) {
            ASSERT_TRUE(m.menu->CallMethod(c.metodo));  // as the button does
            EXPECT_FALSE(m.l.secuencia->IsRunning("Platanitos"));
        }
        m.e->Frame(kDt);
        EXPECT_EQ(m.VioImpares(), c.metodo.empty());
        EXPECT_EQ(m.e->activeSceneIndex(), c.escena);
        EXPECT_EQ(m.e->quitRequested(), c.sale);
        if (c.escena == 1) {
            EXPECT_NE(m.e->Find("Jugador"), nullptr);
        }
        if (c.sale) {
            // Quitting ends the program's loop; the frames it may still run change nothing.
            testing_support::RunFor(*m.e, 3 * kTiempo, kDt);
            EXPECT_FALSE(m.VioImpares());
            EXPECT_EQ(m.l.Patron(), Pares("0"));
        }
    }
}

TEST(LevelManagerTest, CargarEscenaLoadsTheGivenIndexAndIgnoresAMissingOne) {
    MenuTitulo m;
    m.menu->CargarEscena(7);
    m.e->Frame(kDt);
    EXPECT_EQ(m.e->activeSceneIndex(), 0);
    EXPECT_TRUE(m.e->log().Contains("No scene with build index 7"));

    m.menu->CargarEscena(2);
    m.e->Frame(kDt);
    EXPECT_EQ(m.e->activeSceneIndex(), 2);
    EXPECT_NE(m.e->Find("Otra"), nullptr);
}

// A menu without the title object (as on other screens) still leaves.
TEST(LevelManagerTest, ButtonsWithoutATitleStillLeave) {
    MenuTitulo m;
    m.menu->titulo = nullptr;
    m.menu->PararCoroutina_escenaJuego();
    m.e->Frame(kDt);
    EXPECT_EQ(m.e->activeSceneIndex(), 1);

    MenuTitulo q;
    q.menu->titulo = nullptr;
    q.menu->PararCoroutina_quitarJuego();
    EXPECT_TRUE(q.e->quitRequested());
}

}  // namespace
