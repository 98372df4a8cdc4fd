#include <gtest/gtest.h>

#include <vector>

#include "allies/EscenaAliados.hpp"
#include "allies/item.hpp"
#include "allies/powerups.hpp"
#include "platform/physics/Rigidbody.hpp"

using engine::GameObject;
using engine::SoundEvent;
using testing_support::EscenaAliados;
using testing_support::kDt;

namespace {

const char* const kBolsa = content::allies::kPlantillaBolsa;
// Out of the lifeguard's reach (it stands at (0, 1.5)), inside the beach area.
constexpr glm::vec3 kLejos{4.f, 2.5f, 0.f};

// A bag dropped at `donde` whose draw is `p`; its choice is made in the next frame.
item& Soltar(EscenaAliados& s, int p, glm::vec3 donde = kLejos) {
    item& b = *s.Crear(kBolsa, donde)->GetComponent<item>();
    b.probabilidad = p;
    s.e->Frame(kDt);
    return b;
}

std::vector<int> Visibles(const item& b) {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
        if (b.itemSeleccionado[static_cast<std::size_t>(i)]->activeSelf()) out.push_back(i);
    return out;
}

struct Estado {
    float tiempo = 100;
    bool escudo = true;
    bool helicoptero = true;
    int vida = 3;
};

void Poner(EscenaAliados& s, const Estado& e) {
    s.gm().tiempoQueQueda = e.tiempo;
    s.j().puedeActivarEscudo = e.escudo;
    s.director().puedeLanzarHelicoptero = e.helicoptero;
    s.gm().vida = e.vida;
}

}  // namespace

// Slots: 0 health, 1 time, 2 shield, 3 helicopter, 4 life. Every pickup starts
// hidden, so the one the row shows is the only one seen.
TEST(Bolsa, ShowsOnePickupByItsDrawAndTheRun) {
    struct Caso {
        int p;
        Estado estado;
        int muestra;
    };
    const Caso casos[] = {
        {0, {}, 0},
        {29, {}, 0},
        {30, {.tiempo = 159.9f}, 1},
        {49, {.tiempo = 160.f}, 0},  // exactly 160 s left: no time
        {50, {.escudo = true}, 2},
        {69, {.escudo = false}, 0},  // a shield already up
        {70, {.helicoptero = true}, 3},
        {89, {.helicoptero = false}, 0},  // a helicopter is out
        {90, {.vida = 2}, 4},
        {99, {.vida = 3}, 1},  // three lives: the time pickup instead
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p);
        EscenaAliados s;
        Poner(s, c.estado);
        const item& b = Soltar(s, c.p);
        EXPECT_EQ(Visibles(b), std::vector<int>{c.muestra});
        EXPECT_FALSE(b.puedeInstanciarItem);
    }
}

TEST(Bolsa, DrawnOnCreateFromTheWholeRange) {
    EscenaAliados s;
    int menor = 100, mayor = -1;
    for (int i = 0; i < 400; ++i) {
        GameObject* o = s.Crear(kBolsa, kLejos);
        const int p = o->GetComponent<item>()->probabilidad;
        menor = std::min(menor, p);
        mayor = std::max(mayor, p);
        s.e->Destroy(*o);
    }
    EXPECT_EQ(menor, 0);
    EXPECT_EQ(mayor, 99);
}

// Into the beach area x -6..6, y 0..3, x first then y, at 1 m/s on each, then at rest.
TEST(Bolsa, DriftsIntoTheBeachAreaAndRests) {
    struct Caso {
        glm::vec3 desde;
        double tras;
        glm::vec3 llega;
        bool quieta;
    };
    const Caso casos[] = {
        {{8, 5, 0}, 1.0, {7, 4, 0}, false},
        {{8, 5, 0}, 2.0, {6, 3, 0}, true},
        {{-7.5f, -1, 0}, 1.5, {-6, 0, 0}, true},
        {{2, 1, 0}, kDt, {2, 1, 0}, true},  // already inside: static at once
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tras);
        EscenaAliados s;
        GameObject* o = s.Crear(kBolsa, c.desde);
        s.Correr(c.tras);
        const glm::vec3 p = o->transform().position();
        EXPECT_NEAR(p.x, c.llega.x, 1e-3);
        EXPECT_NEAR(p.y, c.llega.y, 1e-3);
        const auto tipo = o->GetComponent<engine::Rigidbody>()->bodyType();
        EXPECT_EQ(tipo == engine::BodyType::Static, c.quieta);
    }
}

// Each pickup, touched by the real lifeguard, reaches the run manager: its
// banner, its clip, its counter; once, and the bag goes 0.1 s later.
TEST(Bolsa, EveryPickupWorksEndToEnd) {
    struct Caso {
        const char* nombre;
        int p;
        Estado estado;
        int aviso;
        const char* clip;  // on the run manager's power-up source; null: none of its own
    };
    const Caso casos[] = {
        {"health", 0, {}, GameManager::kAvisoSalud, "gm3"},
        {"time", 30, {.tiempo = 100}, GameManager::kAvisoTiempo, "gm4"},
        {"shield", 50, {}, GameManager::kAvisoEscudo, nullptr},
        {"helicopter", 70, {}, GameManager::kAvisoHelicoptero, nullptr},
        {"life", 90, {.vida = 1}, GameManager::kAvisoVida, "gm5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaAliados s;
        Poner(s, c.estado);
        s.gm().salud = 7;
        item& b = Soltar(s, c.p);
        engine::Ref<GameObject> bolsa = b.gameObject().ref();
        const glm::vec3 donde = bolsa->transform().position();
        s.Colocar(donde);
        const double tocada = s.e->time().time;
        s.Correr(0.05);
        EXPECT_TRUE(s.Aviso(c.aviso));
        EXPECT_EQ(s.tally().Get("pickups", c.nombre), 1);
        if (c.clip) {
            EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, c.clip), 1);
        }
        const std::string n = c.nombre;
        if (n == "health") {
            EXPECT_EQ(s.gm().salud, 8);
        }
        if (n == "time") {
            EXPECT_NEAR(s.gm().tiempoQueQueda, 180.f, 0.1f);  // and running on
        }
        if (n == "shield") {
            EXPECT_FALSE(s.j().puedeActivarEscudo);
            EXPECT_EQ(s.Todos(content::play::kPlantillaEscudo).size(), 1u);
        }
        if (n == "helicopter") {
            EXPECT_FALSE(s.director().puedeLanzarHelicoptero);
            EXPECT_EQ(s.Todos(content::play::kPlantillaHelicoptero).size(), 1u);
        }
        if (n == "life") {
            EXPECT_EQ(s.gm().vida, 2);
            EXPECT_EQ(s.gm().salud, 10);  // a life refills health
        }
        if (n == "health" || n == "life") {
            EXPECT_EQ(s.Todos(content::play::kPlantillaCorazonUp).size(), 1u);
        }
        s.CorrerHasta(tocada, 0.2);
        EXPECT_FALSE(bolsa);
    }
}

// The bag comes out of a puff whose clip ends by removing it (efectoItem); the bag stays.
TEST(Bolsa, ThePuffGoesWhenItsClipEnds) {
    EscenaAliados s;
    GameObject* o = s.Crear(kBolsa, kLejos);
    engine::Ref<GameObject> nube = o->transform().Find("nube")->gameObject().ref();
    s.Correr(0.2);
    EXPECT_TRUE(nube);
    s.Correr(0.3);
    EXPECT_FALSE(nube);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->destroyRequested());
}
