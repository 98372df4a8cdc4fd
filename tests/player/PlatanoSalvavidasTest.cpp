#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/CircleCollider.hpp"
#include "player/EscenaJugador.hpp"
#include "player/Platano.hpp"

using engine::SoundEvent;
using testing_support::EscenaJugador;
using testing_support::kDt;

namespace {

const char* const kPlatano = content::play::kPlantillaPlatano;
const char* const kSalvavidas = content::play::kPlantillaSalvavidas;
const char* const kSalpicadura = content::play::kPlantillaSalpicadura;

// Stands in for whatever a thrown object can hit: it exposes every operation the
// tables name and notes each call with what the scene looked like at that moment.
class Blanco : public engine::Behaviour {
public:
    struct Llamada {
        std::string operacion;
        int score;
        std::size_t salpicaduras;
        bool arrojadizoRetirado;
    };
    std::vector<Llamada> llamadas;
    engine::Ref<engine::GameObject> arrojadizo;

    Blanco() {
        for (const char* op : {"Muerte", "Damage", "SeSalva", "InstanciarItem"}) Expose(op, [this, op] { Anotar(op); });
    }

private:
    void Anotar(const char* op) {
        std::size_t n = 0;
        for (auto& o : engine().scene().objects()) n += o->name == kSalpicadura;
        engine::GameObject* a = arrojadizo.get();
        llamadas.push_back({op, GameManager::Instance()->score, n, !a || a->destroyRequested()});
    }
};

Blanco& CrearBlanco(engine::Engine& e, const std::string& tag, glm::vec3 p) {
    engine::GameObject& o = e.CreateObject("Blanco_" + tag);
    o.tag = tag;
    o.transform().SetPosition(p);
    o.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
    auto& c = o.AddComponent<engine::CircleCollider>();
    c.radius = 0.5f;
    c.SetTrigger(true);
    return o.AddComponent<Blanco>();
}

// A thrown object held still in the air, where it was made.
engine::GameObject& Quieto(EscenaJugador& s, const char* plantilla, glm::vec3 p) {
    engine::GameObject* o = s.e->Instantiate(plantilla, p);
    auto* rb = o->GetComponent<engine::Rigidbody>();
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    return *o;
}

std::size_t Cuantos(const EscenaJugador& s, const char* nombre) { return s.Todos(nombre).size(); }

struct Fila {
    const char* tag;
    int puntos;
    bool salpica;
    const char* llamada;  // "" none
    bool retirado;
};

// Every row of a table, and a few tags that are not in it: the points come first,
// then the splat, then the call, then the removal.
void ProbarTabla(const char* plantilla, const std::vector<Fila>& filas) {
    for (const Fila& f : filas) {
        SCOPED_TRACE(std::string(plantilla) + " on " + f.tag);
        EscenaJugador s;
        s.Colocar({5.f, 0.5f, 0});  // low on the beach: a banana never counts as landed
        const glm::vec3 p{-4.f, -3.f, 0};
        Blanco& b = CrearBlanco(*s.e, f.tag, p);
        engine::GameObject& o = Quieto(s, plantilla, p);
        b.arrojadizo = o.ref();
        s.Correr(0.1);

        EXPECT_EQ(s.gm().score, f.puntos);
        EXPECT_EQ(Cuantos(s, kSalpicadura), f.salpica ? 1u : 0u);
        if (*f.llamada) {
            ASSERT_EQ(b.llamadas.size(), 1u);
            EXPECT_EQ(b.llamadas[0].operacion, f.llamada);
            EXPECT_EQ(b.llamadas[0].score, f.puntos);
            EXPECT_EQ(b.llamadas[0].salpicaduras, f.salpica ? 1u : 0u);
            EXPECT_FALSE(b.llamadas[0].arrojadizoRetirado);
        } else {
            EXPECT_TRUE(b.llamadas.empty());
        }
        EXPECT_EQ(Cuantos(s, plantilla), f.retirado ? 0u : 1u);
    }
}

}  // namespace

TEST(Platano, HitTable) {
    ProbarTabla(kPlatano, {
                              {"Caracola", 50, true, "Muerte", true},
                              {"Tiburon", 75, false, "Muerte", true},
                              {"Mono", 125, false, "Muerte", true},
                              {"Galapago", 0, true, "Damage", true},
                              {"Torero", 25, false, "InstanciarItem", true},
                              {"catulu", 0, true, "Damage", true},
                              {"miniCatulu", 0, false, "", false},
                              {"Nino", 0, false, "", false},
                              {"Jugador", 0, false, "", false},
                              {"colisionadorDisparos", 0, false, "", false},
                              {"Neutralizado", 0, false, "", false},
                          });
}

TEST(Salvavidas, HitTable) {
    ProbarTabla(kSalvavidas, {
                                 {"Nino", 100, false, "SeSalva", true},
                                 {"Tiburon", 75, false, "Muerte", true},
                                 {"Mono", 125, false, "Muerte", true},
                                 {"Caracola", 50, false, "Muerte", true},
                                 {"Galapago", 150, false, "Damage", true},
                                 {"Torero", 25, false, "InstanciarItem", true},
                                 {"catulu", 0, false, "Damage", false},
                                 {"miniCatulu", 0, false, "", false},
                                 {"Jugador", 0, false, "", false},
                                 {"Neutralizado", 0, false, "", false},
                             });
}

// A lifebuoy that hits the boss flies on and can still save a swimmer below it.
TEST(Salvavidas, FliesOnPastTheBoss) {
    EscenaJugador s;
    s.Colocar({5.f, 0.5f, 0});
    const glm::vec3 p{-4.f, -2.f, 0};
    Blanco& boss = CrearBlanco(*s.e, "catulu", p);
    Blanco& nino = CrearBlanco(*s.e, "Nino", p + glm::vec3(0, -2.f, 0));
    s.e->Instantiate(kSalvavidas, p);
    s.Correr(1.5);
    ASSERT_EQ(boss.llamadas.size(), 1u);
    EXPECT_EQ(boss.llamadas[0].operacion, "Damage");
    ASSERT_EQ(nino.llamadas.size(), 1u);
    EXPECT_EQ(nino.llamadas[0].operacion, "SeSalva");
    EXPECT_EQ(s.gm().score, 100);
    EXPECT_EQ(Cuantos(s, kSalvavidas), 0u);
}

// A thrown object that touches two targets in the same step counts for both,
// though it asks for its removal on the first.
TEST(Platano, TwoTargetsInOneStepBothCount) {
    struct Caso {
        const char* plantilla;
        const char* primero;
        const char* segundo;
        int puntos;
    };
    for (const Caso& c : {Caso{kPlatano, "Caracola", "Tiburon", 50 + 75},        // overlapping creatures
                          Caso{kSalvavidas, "Nino", "Tiburon", 100 + 75}}) {     // a swimmer held by a shark
        SCOPED_TRACE(std::string(c.plantilla) + " on " + c.primero + " and " + c.segundo);
        EscenaJugador s;
        s.Colocar({5.f, 0.5f, 0});
        const glm::vec3 p{-4.f, -3.f, 0};
        Blanco& a = CrearBlanco(*s.e, c.primero, p);
        Blanco& b = CrearBlanco(*s.e, c.segundo, p + glm::vec3(0.1f, 0, 0));
        Quieto(s, c.plantilla, p);
        s.Correr(0.1);
        EXPECT_EQ(a.llamadas.size(), 1u);
        EXPECT_EQ(b.llamadas.size(), 1u);
        EXPECT_EQ(s.gm().score, c.puntos);
        EXPECT_EQ(Cuantos(s, c.plantilla), 0u);
    }
}

// A banana has landed when it is at most 0.8 below the player and the player is
// above 0.7: then it splats and goes at once; otherwise it goes 3 s after its first
// frame step.
TEST(Platano, LandingRule) {
    struct Caso {
        const char* nombre;
        float yJugador;
        float yPlatano;
        bool aterriza;
    };
    const float exacto = 2.f - 0.8f;
    for (const Caso& c : {Caso{"exactly 0.8 below", 2.f, exacto, true},
                          Caso{"just above that", 2.f, std::nextafter(exacto, 10.f), false},
                          Caso{"player at the water's edge", 0.7f, -5.f, false},
                          Caso{"player just above it", 0.71f, -0.5f, true}}) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Platano::EnLaArena(c.yPlatano, c.yJugador), c.aterriza);
        EscenaJugador s;
        s.Colocar({5.f, c.yJugador, 0});
        engine::GameObject& o = Quieto(s, kPlatano, {-5.f, c.yPlatano, 0});
        const engine::Ref<engine::GameObject> platano = o.ref();
        s.e->Frame(kDt);  // its first frame step
        const double primero = s.e->time().time;
        if (c.aterriza) {
            EXPECT_EQ(Cuantos(s, kSalpicadura), 1u);
            s.e->Frame(kDt);
            // Gone 0.01 s later; the frame step that came first left one more splat.
            EXPECT_FALSE(platano);
            EXPECT_EQ(Cuantos(s, kSalpicadura), 2u);
        } else {
            s.CorrerHasta(primero, 3.0 - 1.5 / 60);
            EXPECT_TRUE(platano);
            s.CorrerHasta(primero, 3.0);
            EXPECT_FALSE(platano);
            EXPECT_EQ(Cuantos(s, kSalpicadura), 0u);
        }
    }
}

// Paused in the frame it lands, a banana makes no more splats while the pause
// lasts; once time runs again the usual rule goes on (one more, then it is gone).
TEST(Platano, APauseAsItLandsMakesNoMoreSplats) {
    EscenaJugador s;
    s.Colocar({5.f, 2.f, 0});
    const engine::Ref<engine::GameObject> platano = Quieto(s, kPlatano, {-5.f, 1.f, 0}).ref();
    s.e->Frame(kDt);  // lands: one splat
    ASSERT_EQ(Cuantos(s, kSalpicadura), 1u);
    s.e->Frame(0);  // the splat's sound starts with its first frame
    const int sonidos = s.Sonidos(SoundEvent::Play, "splat");
    ASSERT_EQ(sonidos, 1);
    s.e->time().timeScale = 0;
    for (int i = 0; i < 120; ++i) s.e->Frame(kDt);
    EXPECT_EQ(Cuantos(s, kSalpicadura), 1u);
    EXPECT_EQ(s.Sonidos(SoundEvent::Play, "splat"), sonidos);
    EXPECT_TRUE(platano);
    s.e->time().timeScale = 1;
    s.e->Frame(kDt);
    EXPECT_FALSE(platano);
    EXPECT_EQ(Cuantos(s, kSalpicadura), 2u);
}

// Thrown from the player high on the beach, a banana comes down on the sand; the
// splat it leaves goes 2 s later.
TEST(Platano, ThrownBananaSplatsOnTheSand) {
    EscenaJugador s;
    s.Colocar({-3.f, 2.5f, 0});
    s.j().LanzarPlatano();
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "throw"), 0);
    s.e->Frame(kDt);
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "throw"), 1);
    double t = 0;
    while (Cuantos(s, kPlatano) > 0 && t < 3.5) {
        s.e->Frame(kDt);
        t += kDt;
    }
    EXPECT_LT(t, 2.5);  // it landed rather than timing out
    auto salpicaduras = s.Todos(kSalpicadura);
    ASSERT_FALSE(salpicaduras.empty());
    EXPECT_GT(salpicaduras[0]->transform().position().x, -3.f);  // thrown forward
    EXPECT_LE(salpicaduras[0]->transform().position().y, 2.5f - 0.8f);
    const double t0 = s.e->time().time;
    s.CorrerHasta(t0, 2.0 - 2.5 / 60);
    EXPECT_FALSE(s.Todos(kSalpicadura).empty());
    s.CorrerHasta(t0, 2.0 + 1.0 / 60);
    EXPECT_TRUE(s.Todos(kSalpicadura).empty());
}

// The lifebuoy goes once it is below -8, not at -8; its throw sound plays on start.
TEST(Salvavidas, GoesBelowTheSeaFloor) {
    for (auto [y, queda] : {std::pair{-8.f, true}, {std::nextafter(-8.f, -10.f), false}}) {
        SCOPED_TRACE(y);
        EscenaJugador s;
        const engine::Ref<engine::GameObject> s1 = Quieto(s, kSalvavidas, {-5.f, y, 0}).ref();
        s.Correr(0.1);
        EXPECT_EQ(static_cast<bool>(s1), queda);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "throw"), 1);
    }
    // Thrown and touching nothing, it falls past that line and goes.
    EscenaJugador s;
    s.Colocar({-5.f, 0.5f, 0});
    s.j().LanzarSalvavidas();
    s.Correr(4.0);
    EXPECT_EQ(Cuantos(s, kSalvavidas), 0u);
}
