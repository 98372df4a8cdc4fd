/*
 * Tests the offspring the boss throws, along with the electric shield it leaves when it protects
 * itself. EscenaCria puts the player far to the left, and its helpers supply a landed offspring
 * and projectiles that touch it. From there the tests follow the flight and landing, the
 * alternation of protected and damaging hits, the ways to die, the draw order, and the punch and
 * tail attacks. Several checks rely on animation events to make the offspring walk or be hurtable
 * again, so the waits are tied to clip moments.
 */
#include <gtest/gtest.h>

#include "boss/EscenaCatulu.hpp"
#include "boss/efectoElectrico.hpp"
#include "content/boss/BossClips.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/Impacto.hpp"

using namespace engine;
using testing_support::EscenaCatulu;
using testing_support::kDt;

namespace {

using M = content::boss_clips::MomentosCria;

// Where an offspring thrown from here lands (its flight rises about 3 m).
constexpr glm::vec3 kSalida{4, -1.5f, 0};
// Seconds from the throw to touching the sand. It belongs to kSalida: another starting height
// needs another time.
constexpr float kAterrizaje = 2.29f;

// The player stands well left of the landing point, so contact happens only when a test arranges
// it, and walking at the player means moving left.
struct EscenaCria : EscenaCatulu {
    EscenaCria() { Colocar({-5, 3, 0}); }

    // An offspring that has landed, and stands still (its walk would bring it to the player).
    miniCatulu& Aterrizada() {
        // The speed is zeroed only after the landing has had 0.8 s to play, because the landing
        // clip's EnMarcha event would set it walking again.
        miniCatulu& m = Cria(kSalida);
        Correr(kAterrizaje + 0.8);
        m.miCatulu->SetSpeed(0);
        return m;
    }

    // A projectile of the tag, dropped on the offspring's body.
    Ref<GameObject> Proyectil(const miniCatulu& m, const char* tag) {
        // Kinematic and without velocity, it stays where it is put. It is returned as a Ref
        // because the offspring may destroy it.
        GameObject& o = e->CreateObject(std::string("proyectil ") + tag);
        o.tag = tag;
        o.transform().SetPosition(m.transform().position());
        o.AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
        auto& c = o.AddComponent<CircleCollider>();
        c.radius = 0.2f;
        c.SetTrigger(true);
        return o.ref();
    }
};

TEST(miniCatuluTest, ItFliesUpFallsAndLandsOnTheSandThenWalksAtThePlayer) {
    EscenaCria s;
    miniCatulu& m = s.Cria(kSalida);
    s.Correr(0.5);
    EXPECT_GT(m.transform().position().y, kSalida.y + 4);
    EXPECT_FALSE(m.miCatulu->enabled());
    EXPECT_FALSE(m.noTrigger_cap->enabled());
    // Brings the total to 2.34 s, just past the landing but before the clip's walking event.
    s.Correr(kAterrizaje - 0.5 + 0.05);
    EXPECT_TRUE(m.miCatulu->enabled());
    EXPECT_TRUE(m.noTrigger_cap->enabled());
    EXPECT_TRUE(m.go_shadow->activeSelf());
    EXPECT_GT(m.transform().position().y, 1.f);  // on the beach
    EXPECT_FLOAT_EQ(m.miCatulu->speed(), 0.f);  // until the landing clip sets it walking
    s.Correr(M::kTocaSueloEnMarcha + 0.05);
    EXPECT_FLOAT_EQ(m.miCatulu->speed(), 1.f);
    // At speed 1 it covers about 2 m in the next 2 s; the check asks for more than 1 m, leaving
    // room for a path that is not straight.
    const float x = m.transform().position().x;
    s.Correr(2);
    EXPECT_LT(m.transform().position().x, x - 1.f);  // toward the player, on the left
    EXPECT_FALSE(m.spBase->flipX);                    // facing left: not flipped
}

// Odd hits are absorbed and leave an electric shield, even hits damage. Health goes 3, 2, 1, 0 on
// hits 2, 4 and 6, so the sixth kills.
TEST(miniCatuluTest, ProjectilesAlternateProtectAndDamageAndSixKillFor2000Once) {
    EscenaCria s;
    miniCatulu& m = s.Aterrizada();
    Ref<GameObject> raiz = m.gameObject().ref();
    const glm::vec3 donde = m.transform().position();

    Ref<GameObject> primero = s.Proyectil(m, "Platano");
    s.Correr(0.1);
    EXPECT_TRUE(!primero || primero->destroyRequested());  // swallowed
    EXPECT_TRUE(m.ahoraDamage);
    EXPECT_EQ(m.acabarConEsteTipo, 1);
    EXPECT_EQ(m.vida, 3);
    auto efectos = s.Todos("efectoElectrico");
    ASSERT_EQ(efectos.size(), 1u);
    EXPECT_NEAR(efectos[0]->transform().position().x, donde.x, 0.05);
    s.Correr(0.8);

    Ref<GameObject> segundo = s.Proyectil(m, "Salvavidas");
    // Read before any frame lets the projectile touch, so the push can be seen as a change in
    // velocity.
    const float vx = m.rb->velocity().x;
    // Three frames are enough for the contact, yet too few for the damage clip to end and make it
    // hurtable again.
    s.Correr(kDt * 3);
    EXPECT_EQ(m.vida, 2);
    EXPECT_TRUE(segundo && !segundo->destroyRequested());  // not taken by a damaging hit
    EXPECT_GT(m.rb->velocity().x, vx);                      // pushed along its right axis
    EXPECT_FALSE(m.puedeRecibirDamage);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "cria damage"), 1);
    s.Correr(0.8);
    EXPECT_TRUE(m.puedeRecibirDamage);  // the damage clip's end
    // A damaging hit leaves the projectile in place, so the test removes it before dropping the
    // next one.
    if (GameObject* p = segundo.get()) s.e->Destroy(*p);

    for (int golpe = 3; golpe <= 6; ++golpe) {
        // Checked before each drop, because placing the projectile reads the offspring's position.
        ASSERT_TRUE(raiz) << golpe;
        Ref<GameObject> p = s.Proyectil(m, "Platano");
        s.Correr(0.85);
        if (GameObject* o = p.get()) s.e->Destroy(*o);
    }
    EXPECT_EQ(s.gm().score, miniCatulu::kPuntos);
    EXPECT_EQ(RunTally::De(*s.e)->Get("kills", "offspring"), 1);
    EXPECT_FALSE(raiz);
}

// With no clip to end the damage, only hit 2 takes health. Hits 1, 3, 5, 7 and 9 are protections,
// and the fifth of those kills, which makes nine in all.
TEST(miniCatuluTest, WithoutTheDamageClipTheFifthProtectionKills) {
    EscenaCria s;
    miniCatulu& m = s.Aterrizada();
    Ref<GameObject> raiz = m.gameObject().ref();
    m.animBase->controller = nullptr;  // no clip will ever make it hurtable again
    m.animMask->controller = nullptr;
    int golpes = 0;
    // The limit of 12 turns an offspring that never dies into a failed count instead of an endless
    // loop.
    while (raiz && golpes < 12) {
        Ref<GameObject> p = s.Proyectil(m, "Platano");
        ++golpes;
        s.Correr(0.8);
        if (GameObject* o = p.get()) s.e->Destroy(*o);
    }
    EXPECT_EQ(golpes, 9);
    EXPECT_EQ(s.gm().score, miniCatulu::kPuntos);
}

TEST(miniCatuluTest, ItsDeathGivesPointsOnceWhateverReachesItNext) {
    EscenaCria s;
    miniCatulu& m = s.Aterrizada();
    Ref<GameObject> raiz = m.gameObject().ref();
    // The tag changes within this call, before any frame, so whatever reaches the offspring next
    // already finds it neutralised.
    m.Muerte();
    EXPECT_EQ(m.gameObject().tag, "Neutralizado");
    LlamarOperacion(m.gameObject(), "Muerte");
    s.e->Instantiate(content::enemies::kPlantillaZonaDestruccion, m.transform().position());
    s.Correr(0.3);
    EXPECT_FALSE(raiz);  // dying, it is "Neutralizado": the zone takes it away at once
    EXPECT_EQ(s.gm().score, miniCatulu::kPuntos);
    EXPECT_EQ(s.ConTag("Puntos").size(), 1u);
}

TEST(miniCatuluTest, TheClearingZoneAndTheShieldKillItFor2000) {
    for (const char* como : {"zona", "escudo"}) {
        SCOPED_TRACE(como);
        EscenaCria s;
        miniCatulu& m = s.Aterrizada();
        Ref<GameObject> raiz = m.gameObject().ref();
        if (std::string(como) == "zona") {
            s.e->Instantiate(content::enemies::kPlantillaZonaDestruccion, m.transform().position());
        } else {
            // Close enough for the raised shield to touch it.
            s.Colocar(m.transform().position() + glm::vec3(0, 0.5f, 0));
            s.j().ActivarEscudo();
        }
        s.Correr(1);
        EXPECT_FALSE(raiz);
        EXPECT_EQ(s.gm().score, miniCatulu::kPuntos);
    }
}

TEST(miniCatuluTest, ItStandsStillWhileThePlayerIsInvulnerableUntilItsClipWalksItOn) {
    EscenaCria s;
    miniCatulu& m = s.Aterrizada();
    // Needed because Aterrizada left it stopped; otherwise the zero speed checked below would
    // prove nothing.
    m.EnMarcha();
    s.Correr(0.2);
    s.j().Damage();
    const double golpe = s.e->time().time;
    s.e->Frame(kDt);
    EXPECT_FLOAT_EQ(m.miCatulu->speed(), 0.f);
    EXPECT_FLOAT_EQ(m.animBase->GetFloat("velocidad"), 0.f);
    const glm::vec3 p = m.transform().position();
    // Just inside the 2 s for which the player is invulnerable.
    s.CorrerHasta(golpe, 1.9);
    EXPECT_NEAR(glm::distance(m.transform().position(), p), 0.f, 0.05f);
    EXPECT_FLOAT_EQ(m.miCatulu->speed(), 0.f);
    s.CorrerHasta(golpe, 2.0 + M::kQuietoEnMarcha + 0.1);  // the standing clip's next pass walks it on
    EXPECT_FLOAT_EQ(m.miCatulu->speed(), 1.f);
}

TEST(miniCatuluTest, DrawOrderByHeightKeepsItsOrderAtExactlyZero) {
    struct Caso {
        float y;
        int orden;
    };
    // One offspring goes through all the rows, as the result at height 0 depends on the row
    // before: it stays 2 after -0.5 and stays 1 after 1.
    EscenaCria s;
    miniCatulu& m = s.Aterrizada();
    // With the agent off, the heights set below are not overridden by its walking.
    m.miCatulu->SetEnabled(false);
    // The upper limit is inclusive: 2.3 still gives 1, while 2.31 gives -1.
    for (Caso k : {Caso{-0.5f, 2}, Caso{0.f, 2}, Caso{1.f, 1}, Caso{0.f, 1}, Caso{2.3f, 1}, Caso{2.31f, -1}}) {
        m.transform().SetPosition({2, k.y, 0});
        s.e->Frame(kDt);
        EXPECT_EQ(m.miSG->sortingOrder, k.orden) << k.y;
    }
}

TEST(miniCatuluTest, ThePlayerAtAHookIsPunchedThenWhippedByTheTailOnItsSide) {
    EscenaCria s;
    miniCatulu& m = s.Aterrizada();
    m.miCatulu->SetEnabled(false);
    s.e->Frame(kDt);
    const glm::vec3 gancho = m.gancho_izq->transform().position();
    const int salud = s.gm().salud;
    // Just outside the left hook, so only the punch on that side should start.
    s.Colocar(gancho + glm::vec3(-0.6f, 0.16f, 0));
    s.e->Frame(kDt);
    s.e->Frame(kDt);
    EXPECT_TRUE(m.lanzaPunch_izq->activeSelf());
    EXPECT_FALSE(m.lanzaPunch_dch->activeSelf());
    EXPECT_GE(s.Sonidos(SoundEvent::PlayOneShot, "cria lanza"), 1);  // once for each of the player's colliders
    EXPECT_FLOAT_EQ(m.miCatulu->speed(), 0.f);
    // Waits for the tail for at most 60 frames, so a tail that never comes fails the next
    // assertion.
    for (int i = 0; i < 60 && !m.colaIzquierda->activeSelf(); ++i) s.e->Frame(kDt);
    ASSERT_TRUE(m.colaIzquierda->activeSelf());
    EXPECT_FALSE(m.colaDerecha->activeSelf());
    EXPECT_EQ(s.gm().salud, salud - 1);  // the punch, once: then the player is invulnerable
    EXPECT_EQ(s.Triggers("damage2"), 1);
    s.Correr(0.1);
    EXPECT_EQ(s.Triggers("atraido"), 1);  // the tail on its side pulled it
}

TEST(miniCatuluTest, TheElectricShieldStingsOnceAndThePlayersShieldWipesItOut) {
    EscenaCria s;
    s.Correr(0.1);
    // Each sting costs one point. The final count is two below this: one from the first effect and
    // one from the effect that stays.
    const int salud = s.gm().salud;
    Ref<GameObject> efecto =
        s.e->Instantiate(content::boss::kPlantillaEfectoElectrico, s.t().position() + glm::vec3(0.4f, 0, 0))->ref();
    s.Correr(0.1);
    EXPECT_EQ(s.gm().salud, salud - 1);
    EXPECT_EQ(efecto->tag, "Neutralizado");
    EXPECT_FALSE(s.j().impactoIzquierda);  // the sting came from the player's right
    s.Correr(content::boss::kVidaElectricoTrasDano);
    EXPECT_FALSE(efecto);

    // One that stays: it never stings again, even after the player's window.
    GameObject* quieto = s.e->Instantiate(content::boss::kPlantillaEfectoElectrico, {3, 1, 0});
    // A negative value keeps the effect alive after it stings, so the player can meet it again.
    quieto->GetComponent<efectoElectrico>()->vidaTrasDano = -1;
    // Outlasts the player's invulnerability from the first sting, which would otherwise hide the
    // next one.
    s.Correr(2.2);
    // The player enters and leaves twice, with the window expired each time, so a second sting
    // would show as a third point lost.
    for (int i = 0; i < 2; ++i) {
        s.Colocar({3, 1, 0});
        s.Correr(0.3);
        s.Colocar({-3, 1, 0});
        s.Correr(2.2);
    }
    EXPECT_EQ(s.gm().salud, salud - 2);

    GameObject* otro = s.e->Instantiate(content::boss::kPlantillaEfectoElectrico, {-3, 1, 0});
    Ref<GameObject> ref = otro->ref();
    s.Correr(0.05);
    // Confirms the effect exists just before the shield goes up, so the final check cannot pass on
    // one that had already gone.
    ASSERT_TRUE(ref);
    s.Colocar({-3.f, 2.3f, 0});
    s.j().ActivarEscudo();
    s.Correr(0.1);
    EXPECT_FALSE(ref);
}

}  // namespace
