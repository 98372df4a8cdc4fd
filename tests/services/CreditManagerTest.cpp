/*
 * Checks the credits on the title scene: the first two starts are free, play is blocked at zero, a
 * watched advert adds one credit and a run costs one. Titulo saves the earlier starts and the
 * credits before the scene loads, so it comes up as the start the test wants. Ver then gathers
 * what the player would see into an Estado and Igual compares two of them. Several tests read both
 * Monedas() and the saved _monedas, because the two have to agree.
 */
#include <gtest/gtest.h>

#include "services/CreditManager.hpp"
#include "services/EscenaAnuncios.hpp"

namespace {

using testing_support::EscenaAnuncios;

const char* const kSinCreditos = "You have run out of credits, \n please insert 1 credit:";

// The title as the n-th start ever, with these credits on the device.
EscenaAnuncios Titulo(int inicio, int monedas, engine::HouseAdMode modo = engine::HouseAdMode::Complete) {
    // Loading the title counts one start itself, so one less is saved: Titulo(3, 0) stores 2 and
    // the scene makes it 3.
    return EscenaAnuncios({.escena = 0, .modo = modo, .guardado = {{"_inicioJuego", inicio - 1}, {"_monedas", monedas}}});
}

struct Estado {
    // jugar tells whether the play button can be pressed. The other four tell whether their object
    // is active, so botonCredito can be true while the button itself does not react yet.
    bool jugar, siCredit, noCredit, mano, botonCredito;
    std::string mensaje;
};

Estado Ver(const EscenaAnuncios& s) {
    CreditManager& c = *CreditManager::Instance();
    return {c.buttonPlay->interactable, s.Activo("SiCredit"), s.Activo("NoCredit"), s.Activo("Mano"),
            s.Activo("BotonCredito"), c.infoMonedas->text};
}

// Compares field by field, so a failure names the part of the title that differs.
void Igual(const Estado& a, const Estado& b) {
    EXPECT_EQ(a.jugar, b.jugar);
    EXPECT_EQ(a.siCredit, b.siCredit);
    EXPECT_EQ(a.noCredit, b.noCredit);
    EXPECT_EQ(a.mano, b.mano);
    EXPECT_EQ(a.botonCredito, b.botonCredito);
    EXPECT_EQ(a.mensaje, b.mensaje);
}

TEST(CreditManagerTest, TheFirstTwoStartsAreFreeAndTheThirdShowsTheCredits) {
    for (int inicio : {1, 2}) {
        SCOPED_TRACE(inicio);
        EscenaAnuncios s = Titulo(inicio, 3);
        EXPECT_TRUE(s.Escrito("inicioJuego es: " + std::to_string(inicio)));
        EXPECT_EQ(s.e->settings().GetInt("_inicioJuego"), inicio);
        Igual(Ver(s), {true, false, false, false, false, ""});  // the title as it always was
        // On a free start this call takes nothing, so the 3 credits stay both in memory and in the
        // settings.
        CreditManager::Instance()->RestarCredito();
        EXPECT_EQ(CreditManager::Instance()->Monedas(), 3);
        EXPECT_EQ(s.e->settings().GetInt("_monedas"), 3);
    }
    EscenaAnuncios s = Titulo(3, 3);
    Igual(Ver(s), {true, true, false, false, false, "Current credits: 3"});
}

TEST(CreditManagerTest, ThirdStartWithoutCreditsDisablesPlayAndOffersTheButtonATenthOfASecondLater) {
    // No advert loads here, so only the credit manager makes the button work.
    EscenaAnuncios s = Titulo(3, 0, engine::HouseAdMode::FailLoad);
    Igual(Ver(s), {false, false, true, true, true, kSinCreditos});
    engine::Button& credito = *CreditManager::Instance()->buttonCredit;
    EXPECT_FALSE(credito.interactable);
    // The two runs stop at about 0.05 and 0.15 seconds, on either side of the tenth at which the
    // button starts to work.
    s.Correr(0.05);
    EXPECT_FALSE(credito.interactable);
    s.Correr(0.1);
    EXPECT_TRUE(credito.interactable);
    EXPECT_TRUE(s.Escrito("Error al cargar el módulo de anuncios Rewarded_Android: NO_FILL - no advert to fill it (--ads fail-load)"));
}

TEST(CreditManagerTest, AnAdvertWatchedToTheEndPutsInOneCreditAndEnablesPlay) {
    EscenaAnuncios s = Titulo(3, 0);
    // Gives the advert time to load and passes the tenth of a second before which the button does
    // not react.
    s.Correr(0.2);
    s.Tocar("BotonCredito");
    ASSERT_TRUE(s.ads.showing());
    EXPECT_EQ(s.ads.up()->placement, "Rewarded_Android");
    s.Correr(s.ads.timing.rewardedLength + 0.1);
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(CreditManager::Instance()->Monedas(), 1);
    EXPECT_EQ(s.e->settings().GetInt("_monedas"), 1);
    // The credit button stays visible after paying, unlike on a title that starts with credits, so
    // a further advert can be watched from here.
    Igual(Ver(s), {true, true, false, false, true, "Current credits: 1"});
    EXPECT_EQ(s.Cuenta("credits"), 1);

    // The credit went in and the advert loaded again: its button has a second handler,
    // so one click asks twice; the service plays one and refuses the other.
    s.Correr(0.2);
    s.Tocar("BotonCredito");
    s.Correr(s.ads.timing.rewardedLength + 0.1);
    // Two handlers ran but one advert played, so the count goes from 1 to 2 and not to 3.
    EXPECT_EQ(CreditManager::Instance()->Monedas(), 2);
    EXPECT_TRUE(s.Escrito("Error al mostrar Ad Unit Rewarded_Android: ALREADY_SHOWING - another advert is showing"));
}

TEST(CreditManagerTest, ClosedEarlyTheAdvertPaysNothingAndTheButtonWaitsForTheNextLoad) {
    EscenaAnuncios s = Titulo(3, 0);
    s.Correr(0.2);
    s.Tocar("BotonCredito");
    s.Correr(1);
    // Closed after one second, before the end, so no credit is due. The button remains on the
    // screen but cannot be pressed.
    s.CerrarAnuncio();
    s.Correr(0.5);
    EXPECT_FALSE(s.ads.showing());
    EXPECT_EQ(CreditManager::Instance()->Monedas(), 0);
    Igual(Ver(s), {false, false, true, true, true, kSinCreditos});
    EXPECT_FALSE(CreditManager::Instance()->buttonCredit->interactable);
}

TEST(CreditManagerTest, TwoCompletionsWithinATenthOfASecondAddOne) {
    EscenaAnuncios s = Titulo(3, 0);
    CreditManager& c = *CreditManager::Instance();
    c.AnadirCredito();
    s.Correr(0.05);
    // Comes about 0.05 seconds after the first call and is ignored. The third, at about 0.15, is
    // outside the tenth and counts, which makes 2.
    c.AnadirCredito();
    EXPECT_EQ(c.Monedas(), 1);
    s.Correr(0.1);
    c.AnadirCredito();
    EXPECT_EQ(c.Monedas(), 2);
    EXPECT_EQ(s.e->settings().GetInt("_monedas"), 2);
}

TEST(CreditManagerTest, SpendingTheLastCreditDisablesPlayAndNeverGoesBelowZero) {
    EscenaAnuncios s = Titulo(3, 1);
    CreditManager& c = *CreditManager::Instance();
    c.RestarCredito();
    Igual(Ver(s), {false, false, true, true, true, kSinCreditos});
    EXPECT_EQ(s.e->settings().GetInt("_monedas"), 0);
    c.RestarCredito();
    EXPECT_EQ(c.Monedas(), 0);
    EXPECT_EQ(s.e->settings().GetInt("_monedas"), 0);
}

TEST(CreditManagerTest, TwoPressesOfPlayInOneFrameSpendOneCredit) {
    EscenaAnuncios s = Titulo(3, 3);
    CreditManager& c = *CreditManager::Instance();
    c.RestarCredito();  // a click and Return in the frame that starts the run
    c.RestarCredito();
    // No frame runs between the two calls, so they count as one press and 3 becomes 2.
    EXPECT_EQ(c.Monedas(), 2);
    EXPECT_EQ(s.e->settings().GetInt("_monedas"), 2);
}

TEST(CreditManagerTest, PlaySpendsACreditAsItStartsTheRun) {
    EscenaAnuncios s = Titulo(3, 2);
    // The tap steps two frames, which is enough for the play scene to be the active one below.
    s.Tocar("BotonJugar");
    EXPECT_EQ(s.e->settings().GetInt("_monedas"), 1);
    EXPECT_EQ(s.e->activeSceneIndex(), 1);
}

}  // namespace
