#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allies/PlayaDePrueba.hpp"
#include "content/enemies/BoatContent.hpp"
#include "content/enemies/ClearingZoneContent.hpp"
#include "content/enemies/SeaCreatureContent.hpp"
#include "enemies/DestruccionEnemigos.hpp"
#include "flow/RunTally.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

using namespace engine;
using testing_support::PlayaDePrueba;

namespace {

// Stands in for a kind the zone acts on: it exposes the operations by name, as the
// real kinds do, counts the calls, and adds what the real one adds by itself.
class Figurante : public Behaviour {
public:
    std::vector<std::string> llamadas;
    int puntosPropios = 0;  // the turtle's own 150 on its death
    Figurante() {
        for (const char* op : {"Muerte", "InstanciarItem", "SeSalva", "Damage"})
            Expose(op, [this, op] {
                llamadas.push_back(op);
                if (puntosPropios != 0) GameManager::Instance()->RedibujarScore(puntosPropios);
            });
    }
};

constexpr glm::vec3 kZona{0, -3, 0};
constexpr glm::vec3 kLejos{8, 4, 0};

struct Barrido : PlayaDePrueba {
    Ref<GameObject> zona;

    Barrido() {
        RunTally::Registrar(*e);
        GameObject& portador = e->CreateObject("Explosion");
        portador.transform().SetPosition(kZona);
        zona = content::enemies::AddClearingZone(portador).ref();
        Correr(0.05);
    }

    Figurante& Pieza(const std::string& tag, int puntosPropios = 0) {
        GameObject& o = e->CreateObject("pieza " + tag);
        o.tag = tag;
        o.transform().SetPosition(kLejos);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetBodyType(BodyType::Kinematic);
        o.AddComponent<CircleCollider>().radius = 0.3f;
        auto& f = o.AddComponent<Figurante>();
        f.puntosPropios = puntosPropios;
        e->Frame(1.f / 60);
        return f;
    }

    // Moves the piece into the zone and runs frames until the zone acted on it (or
    // half a second passed); the game time of that frame, or -1.
    double Meter(Figurante& f) {
        Ref<GameObject> o = f.gameObject().ref();
        const std::size_t antes = f.llamadas.size();
        o->transform().SetPosition(kZona + glm::vec3(1.5f, 0, 0));
        const double inicio = e->time().time;
        while (e->time().time < inicio + 0.5) {
            e->Frame(1.f / 60);
            if (!o || f.llamadas.size() != antes) return e->time().time;
        }
        return -1;
    }
};

}  // namespace

TEST(DestruccionEnemigosTest, EachTagMeetsItsRowAndWhatItCatchesClosesTheZone) {
    struct Caso {
        const char* tag;
        int puntosPropios;
        int puntos;                    // the score afterwards
        std::vector<std::string> llamadas;
        bool retirado;
        int pinasDetenidas;
    };
    const Caso casos[] = {
        {"Caracola", 0, 50, {"Muerte"}, false, 0},
        {"Galapago", 150, 150, {"Muerte"}, false, 0},  // the turtle's own points, none from the zone
        {"Pina", 0, 0, {}, true, 1},
        {"Neutralizado", 0, 0, {}, true, 0},
        {"Torero", 0, 0, {"InstanciarItem"}, false, 0},
        {"catulu", 0, 0, {"Muerte"}, false, 0},
        {"miniCatulu", 0, 0, {"Muerte"}, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        Barrido b;
        Figurante& f = b.Pieza(c.tag, c.puntosPropios);
        Ref<GameObject> pieza = f.gameObject().ref();
        const double atrapado = b.Meter(f);
        ASSERT_GE(atrapado, 0);
        b.e->Frame(1.f / 60);  // end of frame: removals take effect
        EXPECT_EQ(!pieza, c.retirado);
        if (pieza) {
            EXPECT_EQ(f.llamadas, c.llamadas);
        }
        EXPECT_EQ(b.gm->score, c.puntos);
        EXPECT_EQ(RunTally::De(*b.e)->Get("pineapples_stopped"), c.pinasDetenidas);

        while (b.e->time().time < atrapado + DestruccionEnemigos::kCierre - 0.03) b.e->Frame(1.f / 60);
        EXPECT_TRUE(b.zona);
        while (b.e->time().time < atrapado + DestruccionEnemigos::kCierre + 0.03) b.e->Frame(1.f / 60);
        EXPECT_FALSE(b.zona);
    }
}

TEST(DestruccionEnemigosTest, LiveSharksMonkeysBoatsSwimmersAndThePlayerPassThroughAndTheZoneStays) {
    for (const char* tag : {"Tiburon", "Mono", "Lancha", "Nino", "Jugador", "Puntos"}) {
        SCOPED_TRACE(tag);
        Barrido b;
        Figurante& f = b.Pieza(tag);
        Ref<GameObject> pieza = f.gameObject().ref();
        EXPECT_LT(b.Meter(f), 0);
        b.Correr(5);
        EXPECT_TRUE(pieza);
        EXPECT_TRUE(f.llamadas.empty());
        EXPECT_EQ(b.gm->score, 0);
        EXPECT_TRUE(b.zona);  // caught nothing: never removed by itself
    }
}

TEST(DestruccionEnemigosTest, TwoCatchesApartAreBothHandledAndTheZoneGoesAfterTheFirst) {
    Barrido b;
    Figurante& caracola = b.Pieza("Caracola");
    Figurante& catulu = b.Pieza("catulu");
    const double primera = b.Meter(caracola);
    ASSERT_GE(primera, 0);
    while (b.e->time().time < primera + 0.3 - 1e-6) b.e->Frame(1.f / 60);
    const double segunda = b.Meter(catulu);
    ASSERT_GE(segunda, 0);
    EXPECT_NEAR(segunda - primera, 0.3, 0.05);
    EXPECT_EQ(caracola.llamadas, std::vector<std::string>{"Muerte"});
    EXPECT_EQ(catulu.llamadas, std::vector<std::string>{"Muerte"});
    EXPECT_EQ(b.gm->score, 50);

    while (b.e->time().time < primera + DestruccionEnemigos::kCierre + 0.03) b.e->Frame(1.f / 60);
    EXPECT_FALSE(b.zona);  // the second catch's removal never comes first
}

TEST(DestruccionEnemigosTest, TheZoneTemplateOnItsOwnGoesWithinASecond) {
    PlayaDePrueba p;
    content::enemies::RegisterClearingZoneTemplates(*p.e);
    Ref<GameObject> zona = p.e->Instantiate(content::enemies::kPlantillaZonaDestruccion, kZona)->ref();
    p.Correr(0.9);
    EXPECT_TRUE(zona);
    p.Correr(0.2);
    EXPECT_FALSE(zona);
}

TEST(DestruccionEnemigosTest, TheRealKindsTheZoneMeetsInTheSea) {
    // A conch: the zone's 50 and its death; a turtle: its own 150 by its death and
    // none from the zone; a live shark and the monkeys of a boat: nothing.
    struct Caso {
        const char* plantilla;
        glm::vec3 donde;
        int puntos;
        const char* muerte;  // the kill the run counts; null: none
    };
    const Caso casos[] = {
        {"Caracola", {4, 0.6f, 0}, 50, "conch"},
        {"Galapago", {4, 0.6f, 0}, 150, "turtle"},
        {"Tiburon", {3, -3, 0}, 0, nullptr},
        {"Lancha", {2, -4, 0}, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        PlayaDePrueba p;
        RunTally::Registrar(*p.e);
        content::enemies::RegisterSeaCreatureTemplates(*p.e);
        content::enemies::RegisterBoatTemplates(*p.e);
        GameObject* o = p.e->Instantiate(c.plantilla, c.donde);
        ASSERT_TRUE(o);
        const std::string tag = o->tag;
        p.Correr(0.2);
        p.e->Instantiate(content::enemies::kPlantillaZonaDestruccion, o->transform().position());
        p.Correr(0.3);
        EXPECT_EQ(p.gm->score, c.puntos);
        auto* tally = RunTally::De(*p.e);
        for (const char* kind : {"conch", "turtle", "shark", "monkey", "boat"})
            EXPECT_EQ(tally->Get("kills", kind), c.muerte && std::string(c.muerte) == kind ? 1 : 0) << kind;
        if (!c.muerte) {
            EXPECT_EQ(o->tag, tag);  // alive and as it was
            EXPECT_FALSE(o->destroyRequested());
        }
    }
}
