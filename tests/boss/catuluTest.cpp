/*
 * Plays the monster's whole fight in a small simulated scene, a fresh one per case: counted hits,
 * death, attacks, pursuit and removal. A test places the monster, acts on it through named
 * operations, direct calls or moved objects, then advances game time and reads back its fields,
 * animator triggers, score and tallies. Deadlines are measured from a saved game time, so that a
 * check just before and one just after pin down when something happens. Objects that may vanish
 * are watched through a Ref, which turns false once its object is gone, since plain pointers and
 * references would dangle.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "boss/EscenaCatulu.hpp"
#include "boss/accesoCatulu.hpp"
#include "content/boss/BossClips.hpp"
#include "content/enemies/EnemyEffectsContent.hpp"
#include "player/Impacto.hpp"

using namespace engine;
using testing_support::EscenaCatulu;
using testing_support::kDt;

namespace {

constexpr glm::vec3 kEnLinea{0, catulu::kLinea, 0};
constexpr glm::vec3 kHondo{0, -3.5f, 0};  // below the attack height: it never attacks there

// The order matters: body first, then left arm, then right arm, base before mask in each pair. The
// lethal-hit test picks the arms as indices 2 to 5.
std::vector<Animator*> Seis(const catulu& c) {
    return {c.animBase.get(), c.animMask.get(), c.animBase_brazoIzquierdo.get(), c.animMask_brazoIzquierdo.get(),
            c.animBase_brazoDerecho.get(), c.animMask_brazoDerecho.get()};
}

// Hits as the banana and the lifebuoy give them: the operation by name.
void Golpe(catulu& c) { LlamarOperacion(c.gameObject(), "Damage"); }

struct CasoGolpes {
    const char* nombre;
    double separacion;  // seconds between hits
    int golpes;
    // Compared only when the monster survives; in the killing case it is already destroyed and
    // cannot be read.
    int vidaFinal;
    bool muerto;
};
// gtest prints the case by its name, not as a dump of its bytes.
void PrintTo(const CasoGolpes& c, std::ostream* os) { *os << c.nombre; }

class GolpesAlMonstruo : public ::testing::TestWithParam<CasoGolpes> {};

// Sends the hits at a fixed spacing and compares health, score and speed with the row. Health
// starts at 10 and each counted hit takes one, so a row ending at 7 expects a speed of 3 + 0.1 * 3
// = 3.3.
TEST_P(GolpesAlMonstruo, OnlyHitsOutsideTheWindowCountAndTheTenthKillsFor5000Once) {
    const CasoGolpes& k = GetParam();
    EscenaCatulu s;
    catulu& c = s.Monstruo(kHondo, true);
    Ref<GameObject> raiz = c.gameObject().ref();
    s.Correr(0.1);
    for (int i = 0; i < k.golpes; ++i) {
        Golpe(c);
        s.Correr(k.separacion);
        // Once the root is gone, c refers to a destroyed object, so another hit must not be sent.
        if (!raiz) break;
    }
    if (k.muerto) {
        // The extra second gives a repeated award or kill count time to show up before the totals
        // are compared.
        s.Correr(1);
        EXPECT_FALSE(raiz);
        EXPECT_EQ(s.gm().score, catulu::kPuntos);
        EXPECT_EQ(RunTally::De(*s.e)->Get("kills", "boss"), 1);
    } else {
        ASSERT_TRUE(raiz);
        EXPECT_EQ(c.vida, k.vidaFinal);
        EXPECT_EQ(s.gm().score, 0);
        // Faster with every counted hit: 0.1 m/s for each point lost.
        EXPECT_FLOAT_EQ(c.miCatulu->speed(), 3.f + 0.1f * static_cast<float>(10 - k.vidaFinal));
    }
}

// An ignored hit must not restart the 3 s window. With hits every second, those at 0, 3 and 6 s
// count, so seven hits leave 10 - 3 = 7; a restarting window would leave 9. At 2.9 s spacing, the
// hits at 0 and 5.8 s count and those at 2.9 and 8.7 s do not, leaving 8.
INSTANTIATE_TEST_SUITE_P(Tabla, GolpesAlMonstruo,
                         ::testing::Values(CasoGolpes{"TenHitsSpacedOver3s", 3.05, 10, 0, true},
                                           CasoGolpes{"NineHitsLeaveOne", 3.05, 9, 1, false},
                                           CasoGolpes{"HitsEverySecondCountOneInThree", 1.0, 7, 7, false},
                                           CasoGolpes{"HitsJustInsideTheWindowCountOneInTwo", 2.9, 4, 8, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(catuluTest, TheLethalHitSetsTheTriggersMakesNoDamageSoundAndTheArmsTumbleFor5s) {
    EscenaCatulu s;
    catulu& c = s.Monstruo(kHondo, true);
    s.Correr(0.1);
    // Starting from 2 makes the first hit an ordinary one and the second lethal, without waiting
    // through nine windows.
    c.vida = 2;
    Golpe(c);
    // Runs past the 3 s window; any sooner and the next hit would be ignored instead of killing.
    s.Correr(3.1);
    ASSERT_EQ(c.vida, 1);
    const int sonidosAntes = s.Sonidos(SoundEvent::PlayOneShot, "catulu damage");
    EXPECT_EQ(sonidosAntes, 1);
    // Arms, animators and health bar are fetched while the monster is whole, because death takes
    // the arms off it and soon removes the root.
    GameObject* izq = c.go_brazoIzquierdo.get();
    GameObject* dch = c.go_brazoDerecho.get();
    Ref<GameObject> raiz = c.gameObject().ref();
    const std::vector<Animator*> seis = Seis(c);
    Animator* barra = c.barraVerde.get();

    Golpe(c);
    // No frame runs between the hit and the checks down to the arm triggers, so all of that must
    // happen inside the call itself.
    const double muerte = s.e->time().time;
    EXPECT_EQ(c.vida, 0);
    // Two triggers per animator, one for each counted hit: the lethal one still plays the damage
    // animation although it makes no sound.
    for (Animator* a : seis) EXPECT_EQ(EscenaCatulu::Veces(*a, "damage"), 2);
    EXPECT_EQ(EscenaCatulu::Veces(*barra, "vida0"), 1);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "catulu damage"), sonidosAntes);
    EXPECT_EQ(s.gm().score, catulu::kPuntos);
    EXPECT_EQ(s.ConTag("Puntos").size(), 1u);
    EXPECT_EQ(s.Todos(content::enemies::kPlantillaEfectoParticulas).size(), 1u);  // its explosion
    // The arms are loose at once: top-level, drawn at 7, falling on bodies of their own.
    for (GameObject* brazo : {izq, dch}) {
        // Without a parent the arms survive the root, which goes about 0.5 s after death while
        // they tumble on until 5 s.
        EXPECT_EQ(brazo->transform().parent(), nullptr);
        ASSERT_NE(brazo->GetComponent<SortingGroup>(), nullptr);
        EXPECT_EQ(brazo->GetComponent<SortingGroup>()->sortingOrder, accesoCatulu::kOrdenSuelto);
        EXPECT_NE(brazo->GetComponent<Rigidbody>(), nullptr);
    }
    for (Animator* a : {seis[2], seis[3], seis[4], seis[5]}) EXPECT_EQ(EscenaCatulu::Veces(*a, "muerte"), 1);
    // Taken before time advances, as izq and dch are plain pointers that dangle once the arms are
    // removed.
    Ref<GameObject> refIzq = izq->ref(), refDch = dch->ref();
    const float xIzq = izq->transform().position().x, xDch = dch->transform().position().x;

    s.CorrerHasta(muerte, 0.45);
    EXPECT_TRUE(raiz);
    s.CorrerHasta(muerte, 0.55);
    EXPECT_FALSE(raiz);
    // Flung apart along one line, and they fall.
    EXPECT_LT(refIzq->transform().position().x, xIzq);
    EXPECT_GT(refDch->transform().position().x, xDch);
    EXPECT_LT(refIzq->transform().position().y, catulu::kLinea);
    s.CorrerHasta(muerte, 4.9);
    EXPECT_TRUE(refIzq);
    EXPECT_TRUE(refDch);
    s.CorrerHasta(muerte, 5.1);
    EXPECT_FALSE(refIzq);
    EXPECT_FALSE(refDch);
    EXPECT_EQ(s.gm().score, catulu::kPuntos);
    EXPECT_EQ(RunTally::De(*s.e)->Get("kills", "boss"), 1);
}

// Neither cause goes through damage, so health must stay at the 9 left by the earlier hit while
// the monster dies all the same.
TEST(catuluTest, TheShieldOnAThrownArmOrTheClearingZoneKillsWithHealthLeftFor5000Once) {
    for (const char* como : {"escudo", "zona"}) {
        SCOPED_TRACE(como);
        EscenaCatulu s;
        catulu& c = s.Monstruo(kHondo, true);
        s.Correr(0.1);
        Golpe(c);
        s.Correr(3.1);
        Ref<GameObject> raiz = c.gameObject().ref();
        Animator* barra = c.barraVerde.get();
        if (std::string(como) == "escudo") {
            c.LanzaBrazoIzquierdo();
            // The arm's zone is inactive until this moment of the throw, so the shield would have
            // nothing to touch earlier.
            s.Correr(content::boss_clips::MomentosBrazo::kActivarColisionador + 0.05);
            GameObject* zona = c.goColisionadorBrazoIzquierdo.get();
            ASSERT_TRUE(zona->activeSelf());
            // The player stands on the zone so that the shield, once raised, overlaps the arm.
            s.Colocar(zona->transform().position());
            s.j().puedeActivarEscudo = true;
            s.j().ActivarEscudo();
        } else {
            s.e->Instantiate(content::enemies::kPlantillaZonaDestruccion, c.transform().position());
        }
        // Long enough for the contact to be handled, yet short of the half second after which the
        // root is removed, so its fields can still be read.
        s.Correr(0.2);
        ASSERT_TRUE(raiz);
        EXPECT_FALSE(c.puedeMorir);
        EXPECT_EQ(c.vida, 9);
        EXPECT_EQ(EscenaCatulu::Veces(*barra, "vida9"), 1);
        EXPECT_EQ(EscenaCatulu::Veces(*barra, "vida0"), 0);  // the bar keeps its last level
        LlamarOperacion(c.gameObject(), "Muerte");  // a second death changes nothing
        s.Correr(0.5);
        EXPECT_FALSE(raiz);
        EXPECT_EQ(s.gm().score, catulu::kPuntos);
    }
}

TEST(catuluTest, AtOrBelowMinus3ItNeverAttacksAndAboveItAttacksAtOnce) {
    EscenaCatulu s;
    catulu& c = s.Monstruo({0, catulu::kAlturaAtaque, 0}, true);
    // Longer than the longest pause between attacks, 3.5 s, so the silence cannot be just a pause.
    s.Correr(8);
    auto lanzas = [&] {
        int n = 0;
        for (Animator* a : Seis(c)) n += EscenaCatulu::Veces(*a, "lanza");
        return n;
    };
    EXPECT_EQ(lanzas(), 0);
    EXPECT_TRUE(c.lanzaHijos && c.lanzaBrazoIzquierdo && c.lanzaBrazoDerecho);
    c.transform().SetPosition({0, catulu::kAlturaAtaque + 0.01f, 0});
    s.e->Frame(kDt);
    EXPECT_GT(lanzas(), 0);
    EXPECT_FALSE(c.controlCoroutina);
}

TEST(catuluTest, AHitWhilePausingCancelsThePauseAndItAttacksAsTheWindowEnds) {
    EscenaCatulu s;
    catulu& c = s.Monstruo({0, -2.f, 0}, true);
    s.e->Frame(kDt);
    ASSERT_FALSE(c.controlCoroutina);  // it attacked and pauses 2.5 to 3.5 s
    s.Correr(0.5);
    const double golpe = s.e->time().time;
    Golpe(c);
    s.e->Frame(kDt);
    // controlCoroutina is false while the monster pauses after an attack; true again here, with
    // the coroutine stopped, means the hit ended the pause.
    EXPECT_TRUE(c.controlCoroutina);
    EXPECT_FALSE(c.IsRunning("CatuluHaceCosas"));
    // The window's 3 s: no new attack; then one at once, long before any pause could end.
    s.CorrerHasta(golpe, 2.95);
    // A new attack would have set this back to false, so true shows that none has started inside
    // the window.
    EXPECT_TRUE(c.controlCoroutina);
    s.CorrerHasta(golpe, 3.0 + 2 * kDt);
    EXPECT_TRUE(c.puedeDamage);
    EXPECT_FALSE(c.controlCoroutina);
}

TEST(catuluTest, BothArmsOutActivateBothZonesAndTheFirstThrowToEndRestoresBoth) {
    using M = content::boss_clips::MomentosBrazo;
    EscenaCatulu s;
    catulu& c = s.Monstruo(kHondo, true);
    s.Correr(0.1);
    c.LanzaBrazoIzquierdo();
    // Later moments are all counted from this throw, 0.3 s ahead of the right one, to show that
    // the first throw's schedule switches both zones and frees both launchers.
    const double izquierdo = s.e->time().time;
    s.Correr(0.3);
    c.LanzaBrazoDerecho();
    EXPECT_FALSE(c.lanzaBrazoIzquierdo);
    EXPECT_FALSE(c.lanzaBrazoDerecho);
    c.LanzaBrazoIzquierdo();  // not available: nothing
    EXPECT_EQ(EscenaCatulu::Veces(*c.animBase_brazoIzquierdo, "lanza"), 1);
    s.CorrerHasta(izquierdo, M::kActivarColisionador + 2 * kDt);
    EXPECT_TRUE(c.goColisionadorBrazoIzquierdo->activeSelf());
    EXPECT_TRUE(c.goColisionadorBrazoDerecho->activeSelf());
    s.CorrerHasta(izquierdo, M::kDesactivarColisionador + 2 * kDt);
    EXPECT_FALSE(c.goColisionadorBrazoIzquierdo->activeSelf());
    EXPECT_FALSE(c.goColisionadorBrazoDerecho->activeSelf());  // the right one, still reaching out, too
    s.CorrerHasta(izquierdo, M::kReactivarLanzadores + 2 * kDt);
    EXPECT_TRUE(c.lanzaBrazoIzquierdo);
    EXPECT_TRUE(c.lanzaBrazoDerecho);
    // The right arm is available again although its own throw animation is still playing.
    EXPECT_EQ(c.animBase_brazoDerecho->currentState(), "lanza");
}

TEST(catuluTest, AThrownArmHitsThePlayerHardAndPushesItAwayFromTheArm) {
    EscenaCatulu s;
    catulu& c = s.Monstruo(kHondo, true);
    s.Correr(0.1);
    const int salud = s.gm().salud;
    c.LanzaBrazoDerecho();
    GameObject* zona = c.goColisionadorBrazoDerecho.get();
    // Half a unit to the right of the zone: near enough to be hit when it activates, and on a
    // known side, so the direction of the push can be checked.
    s.Colocar(zona->transform().position() + glm::vec3(0.5f, 0, 0));
    s.Correr(content::boss_clips::MomentosBrazo::kActivarColisionador + 0.1);
    EXPECT_EQ(s.gm().salud, salud - 1);
    EXPECT_TRUE(s.j().impactoIzquierda);  // the player is to the arm's right
    EXPECT_EQ(s.Triggers("damage2"), 1);
}

// The monster starts low and 7 units to the player's right, so it has to climb and cross over
// within the 6 s.
TEST(catuluTest, ItRisesToItsLineAndShadowsThePlayerSideways) {
    EscenaCatulu s;
    catulu& c = s.Monstruo({3, -6.6f, 0});
    s.Colocar({-4, 2.5f, 0});
    s.Correr(6);
    EXPECT_NEAR(c.transform().position().y, catulu::kLinea, 0.15);
    // Its arms knock the player about a little; it keeps following.
    EXPECT_LT(s.t().position().x, -3.f);
    EXPECT_NEAR(c.transform().position().x, s.t().position().x, 1.0);
    EXPECT_EQ(RunTally::De(*s.e)->Get("boss_fights"), 1);
}

// Leaving by the bottom is a removal, not a death: the root goes, but there is neither score nor a
// floating points object.
TEST(catuluTest, SunkToMinus10ItIsGoneWithNoPoints) {
    EscenaCatulu s;
    catulu& c = s.Monstruo(kHondo, true);
    Ref<GameObject> raiz = c.gameObject().ref();
    s.Correr(0.1);
    c.transform().SetPosition({0, catulu::kFondo, 0});
    s.Correr(0.1);
    EXPECT_FALSE(raiz);
    EXPECT_EQ(s.gm().score, 0);
    EXPECT_TRUE(s.ConTag("Puntos").empty());
}

TEST(catuluTest, TryOutKeysActOnlyWhenAskedFor) {
    for (bool teclas : {false, true}) {
        SCOPED_TRACE(teclas);
        EscenaCatulu s;
        catulu& c = s.Monstruo(kHondo, true);
        c.teclasDePrueba = teclas;
        s.Correr(0.1);
        s.Tecla(Key::W);
        s.Tecla(Key::E);
        s.Tecla(Key::Q);
        // A used launcher becomes false, so with the keys enabled both flags drop and one health
        // point is lost; with them disabled the same key presses leave everything as it was.
        EXPECT_EQ(c.lanzaHijos, !teclas);
        EXPECT_EQ(c.lanzaBrazoIzquierdo, !teclas);
        EXPECT_EQ(c.vida, teclas ? 9 : 10);
    }
}

}  // namespace
