/*
 * Plays whole advert flows in the game's own scenes: interstitials on pause and on lost lives, the
 * rewarded advert of the game-over panel, the ad unit of each platform and the log lines of each
 * failure. A test builds an EscenaAnuncios, acts through keys, taps or direct calls, moves time on
 * with Correr, and then looks at the log, the counters, the time scale or the saved settings. Gm()
 * and Recompensa() reach the game through the global GameManager instance, so they are called only
 * after a scene has been built.
 */
#include <gtest/gtest.h>

#include "flow/GameManager.hpp"
#include "player/Jugador.hpp"
#include "services/BotonAnuncioCredito.hpp"
#include "services/BotonAnuncioRecompensado.hpp"
#include "services/EjemploAdInterstitial.hpp"
#include "services/EscenaAnuncios.hpp"

namespace {

using engine::HouseAdMode;
using testing_support::EscenaAnuncios;

// Starts in the play scene. The pairs in guardado are in the settings before the scene loads, so a
// test can begin in the middle of a count.
EscenaAnuncios Partida(HouseAdMode modo = HouseAdMode::Complete, std::vector<std::pair<std::string, int>> guardado = {}) {
    return EscenaAnuncios({.escena = 1, .modo = modo, .guardado = std::move(guardado)});
}

GameManager& Gm() { return *GameManager::Instance(); }
// On the game-over panel, shown or not.
BotonAnuncioRecompensado& Recompensa(const EscenaAnuncios&) {
    return *Gm().panelGameOver->GetComponentInChildren<BotonAnuncioRecompensado>(true);
}

TEST(AnunciosTest, EveryPauseAsksForAnInterstitialAlsoWithNothingLoaded) {
    EscenaAnuncios s = Partida();
    EXPECT_TRUE(s.Escrito("Cargando Anuncio: Interstitial_Android"));  // ready before the first pause
    s.Correr(0.5);
    s.Tecla(engine::Key::Escape);  // the player pauses
    EXPECT_TRUE(s.ads.showing());
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    // Runs a tenth of a second past the advert's length, so it has ended by the next check.
    s.Correr(s.ads.timing.interstitialLength + 0.1);
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(s.e->time().timeScale, 0.f);  // still paused under it
    s.Tecla(engine::Key::Escape);
    EXPECT_EQ(s.e->time().timeScale, 1.f);

    s.Tecla(engine::Key::Escape);  // nothing loaded since that show
    s.Correr(0.1);
    EXPECT_FALSE(s.ads.showing());
    // This line is written when a show is asked for, not when one succeeds. Two pauses give two
    // lines, although only the first played an advert and the second counts as a failure.
    EXPECT_EQ(s.Veces("Mostrando Anuncio: Interstitial_Android"), 2);
    EXPECT_TRUE(s.Escrito("Error al mostrar Ad Unit Interstitial_Android: NOT_READY - the placement is not loaded"));
    s.Tecla(engine::Key::Escape);  // and the game goes on
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    EXPECT_EQ(s.Cuenta("interstitials"), 1);
    EXPECT_EQ(s.Cuenta("failures"), 1);
}

TEST(AnunciosTest, TheFourthLifeLostShowsAnInterstitialAndTheFifthLoadsTheNext) {
    // Three losses are already on the device, so the first RestarVida below is the fourth and the
    // second is the fifth, which also sets the counter back to 0.
    EscenaAnuncios s = Partida(HouseAdMode::Complete, {{"tocaAnuncio_", 3}});
    s.Correr(0.1);
    Gm().RestarVida();
    EXPECT_TRUE(s.Escrito("Mostrando Anuncio: Interstitial_Android"));
    EXPECT_TRUE(s.ads.showing());
    const double juego = s.e->time().time;
    // Stops half a second before the advert ends, so it is still up when the game time is
    // compared. The further second then runs past its end.
    s.Correr(s.ads.timing.interstitialLength - 0.5);
    EXPECT_EQ(s.e->time().time, juego);  // the run stands still under the advert
    s.Correr(1);
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    s.Correr(0.5);
    EXPECT_GT(s.e->time().time, juego);

    Gm().RestarVida();
    // One load came with the scene and the second with this life.
    EXPECT_EQ(s.Veces("Cargando Anuncio: Interstitial_Android"), 2);
    EXPECT_EQ(s.e->settings().GetInt("tocaAnuncio_"), 0);
    s.Correr(0.1);
    EXPECT_TRUE(s.ads.loaded("Interstitial_Android"));
}

TEST(AnunciosTest, AnInterstitialOverTheGameOverPanelLeavesTheGameFrozen) {
    EscenaAnuncios s = Partida(HouseAdMode::Complete, {{"tocaAnuncio_", 3}});
    s.Correr(0.1);
    // With one life left, the next loss ends the run, and the saved 3 makes it the fourth loss as
    // well. Both the advert and the panel want time stopped, so the end of the advert must leave
    // the scale at 0 and not set it to 1.
    Gm().vida = 1;
    Gm().RestarVida();
    EXPECT_TRUE(Gm().panelGameOver->activeSelf());
    EXPECT_TRUE(s.ads.showing());
    s.Correr(s.ads.timing.interstitialLength + 0.1);
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    EXPECT_TRUE(Gm().panelGameOver->activeSelf());
}

TEST(AnunciosTest, TheRewardButtonPaysFiftyForAnAdvertWatchedToTheEnd) {
    EscenaAnuncios s = Partida();
    Gm().vida = 1;
    Gm().RestarVida();  // the game-over panel, and the reward card with it
    engine::Button& ver = *Recompensa(s)._showAdButton;
    EXPECT_FALSE(ver.interactable);
    EXPECT_EQ(Gm().recompensa->text, "Recompensa: 0");
    s.Tocar("BotonPedirAnuncio");
    EXPECT_TRUE(s.Escrito("Cargando Anuncio: Rewarded_Android"));
    s.Correr(0.05);
    EXPECT_TRUE(s.Escrito("Anuncios cargados: Rewarded_Android"));
    EXPECT_TRUE(ver.interactable);
    // Kept to show that the fifty goes into cantidad and leaves the score as it was.
    const int score = Gm().score;
    s.Tocar("BotonVerAnuncio");
    EXPECT_TRUE(s.ads.showing());
    EXPECT_FALSE(ver.interactable);
    // The reward is checked only after the full length has passed, since it is paid for watching
    // to the end.
    s.Correr(s.ads.timing.rewardedLength + 0.1);
    EXPECT_EQ(Gm().cantidad, 50);
    EXPECT_EQ(Gm().recompensa->text, "Recompensa: 50");
    EXPECT_TRUE(s.Escrito("Antes: La recompensa es 0"));
    EXPECT_TRUE(s.Escrito("Despues: La recompensa es 50"));
    EXPECT_EQ(Gm().score, score);
    EXPECT_FALSE(Recompensa(s).mostrando());
    EXPECT_EQ(s.e->time().timeScale, 0.f);  // back to the frozen game over
}

TEST(AnunciosTest, ASkippedRewardPaysNothingAndTheButtonShowsNoMore) {
    EscenaAnuncios s = Partida(HouseAdMode::Skip);
    Gm().vida = 1;
    Gm().RestarVida();
    s.Tocar("BotonPedirAnuncio");
    s.Correr(0.05);
    s.Tocar("BotonVerAnuncio");
    s.Correr(2);
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(Gm().cantidad, 0);
    // mostrando() is still true after a skip, whereas an advert watched to the end leaves it
    // false. The next load makes the button clickable again, yet the tap opens nothing.
    EXPECT_TRUE(Recompensa(s).mostrando());
    s.Tocar("BotonPedirAnuncio");
    s.Correr(0.05);
    s.Tocar("BotonVerAnuncio");  // loaded and clickable, but it shows nothing more
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(Gm().cantidad, 0);
}

TEST(AnunciosTest, TwoLoadsAddTwoHandlersAndOneClickStillShowsOnce) {
    EscenaAnuncios s = Partida();
    Gm().vida = 1;
    Gm().RestarVida();
    s.Tocar("BotonPedirAnuncio");
    s.Tocar("BotonPedirAnuncio");
    s.Correr(0.05);
    engine::Button& ver = *Recompensa(s)._showAdButton;
    // Each of the two loads added its own handler, so a single tap runs both. The failure count of
    // 0 at the end shows that the second one never reached the service, because a refused show
    // would have been counted.
    EXPECT_EQ(ver.onClick.listenerCount(), 2u);
    s.Tocar("BotonVerAnuncio");
    EXPECT_TRUE(s.ads.showing());
    s.Correr(s.ads.timing.rewardedLength + 0.1);
    EXPECT_EQ(Gm().cantidad, 50);
    EXPECT_EQ(s.Cuenta("failures"), 0);  // no second show was even asked for
}

TEST(AnunciosTest, OnAnIPhoneTheInterstitialIsTheIOSOneAndTheRewardsStayAndroid) {
    for (int escena : {0, 1}) {
        EscenaAnuncios s({.escena = escena, .plataforma = engine::RuntimePlatform::IPhone});
        // The interstitial and the reward button belong to the play scene and the credit button to
        // the title, so each scene is asked only for its own objects.
        if (escena == 1) {
            EXPECT_EQ(s.De<EjemploAdInterstitial>("AdManager")->adUnitId(), "Interstitial_iOS");
            EXPECT_TRUE(s.Escrito("Cargando Anuncio: Interstitial_iOS"));
            EXPECT_EQ(Recompensa(s).adUnitId(), "Rewarded_Android");
        } else {
            EXPECT_EQ(s.De<BotonAnuncioCredito>("AnuncioCredito")->adUnitId(), "Rewarded_Android");
        }
    }
    // The same scene on the default Desktop platform gives the Android unit, so the iOS one above
    // comes from the platform setting.
    EscenaAnuncios s({.escena = 1});
    EXPECT_EQ(s.De<EjemploAdInterstitial>("AdManager")->adUnitId(), "Interstitial_Android");
}

TEST(AnunciosTest, EveryFailureWritesItsLineAndTheGameGoesOn) {
    struct Case {
        // lineas serves twice: each line must be in the log, and their number must equal the
        // failures counted. FailInit gives five (the start, two loads, two shows), FailLoad four
        // and FailShow two, as its loads succeed.
        HouseAdMode modo;
        std::vector<std::string> lineas;
    };
    const Case cases[] = {
        {HouseAdMode::FailInit,
         {"Advertising service failed to initialise: INTERNAL_ERROR - the advertising service is set to fail (--ads fail-init)",
          "Error al cargar el módulo de anuncios: Interstitial_Android - INITIALIZE_FAILED - the advertising service is not initialised",
          "Error al mostrar Ad Unit Interstitial_Android: NOT_INITIALIZED - the advertising service is not initialised",
          "Error al cargar el módulo de anuncios Rewarded_Android: INITIALIZE_FAILED - the advertising service is not initialised",
          "Error al mostrar Ad Unit Rewarded_Android: NOT_INITIALIZED - the advertising service is not initialised"}},
        {HouseAdMode::FailLoad,
         {"Error al cargar el módulo de anuncios: Interstitial_Android - NO_FILL - no advert to fill it (--ads fail-load)",
          "Error al mostrar Ad Unit Interstitial_Android: NOT_READY - the placement is not loaded",
          "Error al cargar el módulo de anuncios Rewarded_Android: NO_FILL - no advert to fill it (--ads fail-load)",
          "Error al mostrar Ad Unit Rewarded_Android: NOT_READY - the placement is not loaded"}},
        {HouseAdMode::FailShow,
         {"Error al mostrar Ad Unit Interstitial_Android: INTERNAL_ERROR - the advert could not play (--ads fail-show)",
          "Error al mostrar Ad Unit Rewarded_Android: INTERNAL_ERROR - the advert could not play (--ads fail-show)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::Name(c.modo)));
        EscenaAnuncios s = Partida(c.modo);
        s.Correr(0.1);
        s.Tecla(engine::Key::Escape);
        s.Correr(0.1);
        EXPECT_FALSE(s.ads.showing());
        s.Tecla(engine::Key::Escape);
        // Read after the second Escape has ended the pause, so the clock can only fall below it if
        // the game really runs on.
        const float reloj = Gm().tiempoQueQueda;
        s.Correr(0.5);
        EXPECT_LT(Gm().tiempoQueQueda, reloj);  // running again

        // The run is not over in this test, so the reward advert is loaded and shown by direct
        // calls instead of taps on the game-over panel.
        Recompensa(s).LoadAd();
        s.Correr(0.1);
        Recompensa(s).ShowAd();
        s.Correr(0.1);
        for (const std::string& l : c.lineas) EXPECT_TRUE(s.Escrito(l)) << l;
        EXPECT_EQ(s.Cuenta("failures"), static_cast<int>(c.lineas.size()));
        EXPECT_EQ(Gm().cantidad, 0);
    }
}

}  // namespace
