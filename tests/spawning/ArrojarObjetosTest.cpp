/*
 * Tests the spawn director with templates that do nothing but record their own creation. Registro
 * adds template, time, place and rotation to the log in Escena, and the tests compare that log
 * with the expected spawns. When the director may spawn, the first frame starts its streams and
 * waves, and times are counted from that frame. When it may not, a test calls ArrojarSegun or
 * LanzarHelicoptero itself and sees the result of that call alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "spawning/ArrojarObjetos.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

struct Aparicion {
    std::string plantilla;
    double t;
    glm::vec3 donde;
    glm::quat giro;
};

// Notes, as it comes into being, which template made it, when and where.
class Registro : public Behaviour {
public:
    std::vector<Aparicion>* log = nullptr;
    // Reads `log` unchecked, so the pointer must be set before this runs; the template builder
    // sets it as soon as the component is added.
    void OnCreate() override {
        log->push_back({gameObject().name, time().time, transform().position(), transform().rotation()});
    }
};

// A turn about z, in degrees.
glm::quat Giro(float grados) { return Transform::FromEuler({0, 0, grados}); }

// A director over test templates that record themselves; its launch points are
// far apart and slanted so each spawn tells where it came from.
struct Escena {
    std::unique_ptr<Engine> e;
    std::vector<Aparicion> log;
    GameManager* gm = nullptr;
    ArrojarObjetos* d = nullptr;

    // `salvados` has to be known here, because the director picks its tier from it in the first
    // frame. The fixed seed makes the random waits repeat from run to run.
    explicit Escena(int salvados = 0, bool puedeInstanciar = true, std::uint64_t seed = 1)
        : e(testing_support::MakeEngine(seed)) {
        // N and W are separate templates under one tag, so a search for "Nino" finds both kinds of
        // swimmer, while the log still tells them apart by name.
        const std::pair<const char*, const char*> plantillas[] = {
            {"T0", "Galapago"}, {"T1", "Caracola"}, {"T2", "Torero"}, {"N", "Nino"},     {"W", "Nino"},
            {"L", "Lancha"},    {"S", "Tiburon"},   {"C", "catulu"},  {"H", "Helicoptero"}};
        for (auto [nombre, tag] : plantillas)
            e->templates().Add(nombre, [this, tag = std::string(tag)](GameObject& root) {
                root.tag = tag;
                root.AddComponent<Registro>().log = &log;
            });
        gm = &e->CreateObject("GameManager").AddComponent<GameManager>();
        // Far more time than a test plays, so the run does not end under it.
        gm->tiempoQueQueda = 1e6f;
        gm->saved = salvados;
        GameObject& o = e->CreateObject("ArrojarObjetos");
        d = &o.AddComponent<ArrojarObjetos>();
        d->puedeInstanciar = puedeInstanciar;
        d->objetosParaArrojar = {"T0", "T1", "T2"};
        d->nino = "N";
        d->willy = "W";
        d->lancha = "L";
        d->tiburon = "S";
        d->catulu = "C";
        d->helicoptero = "H";
        d->lugaresLanzamiento = Puntos(o, {{-9, 1, 10}, {9, 1, -10}});
        d->lugaresLanzamientoNino = Puntos(o, {{-4, -5, 0}, {4, -5, 0}});
        d->lugaresLanzamientoTiburon = Puntos(o, {{-9, -3, 0}});
        d->lugaresLanzamientoCatulu = Puntos(o, {{0, -7, 0}});
        // Four points for the enemy wave, each with its own slant, so a spawn from the wrong point
        // shows in position and in rotation.
        d->Alegria = Puntos(o, {{-9, 0, 20}, {9, 0, -20}, {-9, -2, 30}, {9, -2, -30}});
        d->Salvalos = Puntos(o, {{-3, -5, 15}, {-1, -5, 15}, {1, -5, 15}, {3, -5, 15}});
        d->lugarLanzamientoHelicoptero = Puntos(o, {{11, 4, 5}})[0];
    }

    // The third number of each point is its slant in degrees, not a depth: {-9, 1, 10} is a place
    // at x -9, y 1, z 0, turned by 10 degrees.
    ArrojarObjetos::Lugares Puntos(GameObject& padre, std::initializer_list<glm::vec3> xyGiro) {
        ArrojarObjetos::Lugares out;
        for (glm::vec3 p : xyGiro) {
            GameObject& l = e->CreateObject("lugar", &padre.transform());
            l.transform().SetPosition({p.x, p.y, 0});
            l.transform().SetRotation(Giro(p.z));
            out.push_back(l.ref());
        }
        return out;
    }

    void Correr(double s) { testing_support::RunFor(*e, s); }
    // Stops one frame short of `t`, so that the caller runs the frame under test. With t = 0.05,
    // the third frame at 1/60 s, it runs two. The 1e-9 keeps rounding from letting the last one
    // through.
    void Hasta(double t) {
        while (e->time().time + 1.0 / 60 < t - 1e-9) e->Frame(1.f / 60);
    }
    std::vector<std::string> Plantillas() const {
        std::vector<std::string> out;
        for (auto& a : log) out.push_back(a.plantilla);
        return out;
    }
    std::vector<Aparicion> De(const std::string& plantilla) const {
        std::vector<Aparicion> out;
        for (auto& a : log)
            if (a.plantilla == plantilla) out.push_back(a);
        return out;
    }
};

// Place and slant must match at the same point. Two opposite quaternions are the same rotation,
// hence the absolute value of the dot product.
bool EnAlguno(const ArrojarObjetos::Lugares& lugares, const Aparicion& a) {
    for (auto& l : lugares)
        if (glm::distance(l->transform().position(), a.donde) < 1e-4f &&
            std::abs(glm::dot(l->transform().rotation(), a.giro)) > 0.9999f)
            return true;
    return false;
}

}  // namespace

TEST(ArrojarObjetosTest, TierIsChosenOnceFromTheSavedCountAtItsBoundaries) {
    struct Caso {
        int salvados;
        float min, max, minTib, maxTib, minCat, maxCat;
    };
    // Each tier is tried at its first and last count, such as 15 and 29. A step of 15 saved takes
    // one second off the longest main wait, from 7 down to 1, and the shortest stops at 0.
    for (Caso c : {Caso{0, 4, 7, 7, 15, 50, 60}, {14, 4, 7, 7, 15, 50, 60}, {15, 3, 6, 6, 14, 45, 55},
                   {29, 3, 6, 6, 14, 45, 55}, {30, 2, 5, 5, 13, 40, 50}, {44, 2, 5, 5, 13, 40, 50},
                   {45, 1, 4, 4, 12, 35, 45}, {59, 1, 4, 4, 12, 35, 45}, {60, 0, 3, 3, 11, 30, 40},
                   {74, 0, 3, 3, 11, 30, 40}, {75, 0, 2, 2, 10, 25, 35}, {89, 0, 2, 2, 10, 25, 35},
                   {90, 0, 1, 1, 9, 20, 30}, {1000, 0, 1, 1, 9, 20, 30}}) {
        SCOPED_TRACE(c.salvados);
        Escena s(c.salvados);
        EXPECT_EQ(s.d->esperaMaxima, 0.f) << "nothing is set before the start";
        // The director starts in this frame and sets its waits here.
        s.e->Frame(1.f / 60);
        EXPECT_EQ(s.d->esperaMinima, c.min);
        EXPECT_EQ(s.d->esperaMaxima, c.max);
        EXPECT_EQ(s.d->esperaMinimaTib, c.minTib);
        EXPECT_EQ(s.d->esperaMaximaTib, c.maxTib);
        EXPECT_EQ(s.d->esperaMinimaCat, c.minCat);
        EXPECT_EQ(s.d->esperaMaximaCat, c.maxCat);
        s.gm->saved = 95;  // read once: a later count changes nothing
        s.Correr(1);
        EXPECT_EQ(s.d->esperaMaxima, c.max);
    }
}

// One tick's two choices for chosen draws; "" is no spawn.
TEST(ArrojarObjetosTest, OneTickSpawnsAnEnemyAndASwimmerOrBoatByTheSameDraw) {
    // One draw from 0 to 99 decides both spawns. The enemy is T2 below 30, T0 below 70 and T1 from
    // there; the swimmer is N below 45, W up to 75 and L above. So 45 gives T0 and W.
    struct Caso {
        int p;
        bool willyArriba, slot2Arriba;
        const char* enemigo;
        const char* nadador;
    };
    for (Caso c : {Caso{0, true, true, "T2", "N"}, {29, true, true, "T2", "N"}, {30, true, true, "T0", "N"},
                   {44, true, true, "T0", "N"}, {45, true, true, "T0", "W"}, {69, true, true, "T0", "W"},
                   {70, true, true, "T1", "W"}, {74, true, true, "T1", "W"}, {75, true, true, "T1", "W"},
                   {76, true, true, "T1", "L"}, {99, true, true, "T1", "L"},
                   // A kind on cooldown gives way to nothing, except the Willy at 75.
                   {75, false, true, "T1", "L"}, {74, false, true, "T1", ""}, {45, false, true, "T0", ""},
                   {10, true, false, "", "N"}}) {
        SCOPED_TRACE(c.p);
        Escena s(0, false);  // no streams: only the tick under test
        s.e->Frame(1.f / 60);
        // Sets the cooldowns by hand after the start, so that the case alone decides which kinds
        // are held back.
        s.d->puedeArrojarWilly = c.willyArriba;
        s.d->puedeArrojar2 = c.slot2Arriba;
        s.d->ArrojarSegun(c.p);
        s.e->Frame(1.f / 60);
        std::vector<std::string> esperado;
        if (*c.enemigo) esperado.push_back(c.enemigo);
        if (*c.nadador) esperado.push_back(c.nadador);
        // An ASSERT, because front and back below need a log that is not empty.
        ASSERT_EQ(s.Plantillas(), esperado);
        // The enemy is spawned before the swimmer, so it is first in the log and the swimmer last.
        if (*c.enemigo) { EXPECT_TRUE(EnAlguno(s.d->lugaresLanzamiento, s.log.front())); }
        if (*c.nadador) { EXPECT_TRUE(EnAlguno(s.d->lugaresLanzamientoNino, s.log.back())); }
    }
}

// Steps of 1/100 s place the checks on either side of the limit: after 0.04 s the kinds are still
// held back, after 0.06 s they are free.
TEST(ArrojarObjetosTest, EachKindCoolsDownForFiveHundredthsOfASecond) {
    Escena s(0, false);
    s.e->Frame(1.f / 100);
    s.d->ArrojarSegun(10);  // slot 2 and a child
    EXPECT_FALSE(s.d->puedeArrojar2);
    EXPECT_FALSE(s.d->puedeArrojarNino);
    // Cooldowns are kept per kind: a T2 does not hold back T0.
    EXPECT_TRUE(s.d->puedeArrojar0);
    s.d->ArrojarSegun(20);  // within the cooldown: nothing
    testing_support::RunFor(*s.e, 0.04, 1.f / 100);
    EXPECT_FALSE(s.d->puedeArrojar2);
    testing_support::RunFor(*s.e, 0.02, 1.f / 100);
    EXPECT_TRUE(s.d->puedeArrojar2);
    EXPECT_TRUE(s.d->puedeArrojarNino);
    s.d->ArrojarSegun(20);
    // Three draws but two pairs: the one made during the cooldown left nothing and was not put off
    // until later.
    EXPECT_EQ(s.Plantillas(), (std::vector<std::string>{"T2", "N", "T2", "N"}));
}

TEST(ArrojarObjetosTest, TimelineOfTheFirstTier) {
    Escena s;
    const double inicio = 1.0 / 60;  // the director started in the first frame

    // Half a second after the enemy wave every turtle and conch stands straight,
    // not only the wave's; so does every swimmer after the swimmer wave.
    s.Hasta(inicio + 30.5);
    // The wave makes four, so more than four proves that the main stream added some, and the check
    // below covers those as well.
    EXPECT_GT(s.e->FindAllWithTag("Galapago").size() + s.e->FindAllWithTag("Caracola").size(), 4u);
    // Hasta stopped just before the half second was up; the straightening happens in this frame.
    s.e->Frame(1.f / 60);
    // An absolute w of 1 means no rotation, with either sign of the quaternion.
    for (const char* tag : {"Galapago", "Caracola", "Nino"})
        for (GameObject* o : s.e->FindAllWithTag(tag)) EXPECT_NEAR(std::abs(o->transform().rotation().w), 1, 1e-6);
    // The director's own lists must match the turtles and conches alive in the scene, with none
    // left out and none left over.
    EXPECT_EQ(s.d->galapago.size() + s.d->caracola.size(),
              s.e->FindAllWithTag("Galapago").size() + s.e->FindAllWithTag("Caracola").size());
    // Brings the clock to about 130 s: past the swimmer waves at 0, 60 and 120 s and the enemy
    // waves at 30 and 90 s.
    s.Correr(100);

    // The swimmer wave at start and every 60 s: child, Willy, child, Willy at its
    // four points in order, unrotated whatever the points' slant.
    const std::vector<std::string> oleada{"N", "W", "N", "W"};
    for (double t : {0.0, 60.0, 120.0}) {
        // The window of a thousandth of a second is much shorter than a frame, so it gathers the
        // spawns of a single frame.
        std::vector<Aparicion> a;
        for (auto& x : s.log)
            if (std::abs(x.t - (inicio + t)) < 1e-3 && (x.plantilla == "N" || x.plantilla == "W")) a.push_back(x);
        ASSERT_EQ(a.size(), 4u) << "swimmer wave at " << t;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i].plantilla, oleada[i]);
            EXPECT_NEAR(glm::distance(a[i].donde, s.d->Salvalos[i]->transform().position()), 0, 1e-4);
            EXPECT_NEAR(std::abs(a[i].giro.w), 1, 1e-6);
        }
    }
    EXPECT_EQ(s.log.front().plantilla, "N") << "the wave comes before the first tick";

    // The enemy wave at 30 and 90 s: turtle, conch, turtle, conch with the points' slant.
    const std::vector<std::string> rumba{"T0", "T1", "T0", "T1"};
    for (double t : {30.0, 90.0}) {
        std::vector<Aparicion> a;
        for (auto& x : s.log)
            if (std::abs(x.t - (inicio + t)) < 1e-3 && (x.plantilla == "T0" || x.plantilla == "T1")) a.push_back(x);
        ASSERT_EQ(a.size(), 4u) << "enemy wave at " << t;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i].plantilla, rumba[i]);
            // A list with one point makes the check strict: spawn i has to come from point i, not
            // from some point of the wave.
            EXPECT_TRUE(EnAlguno({s.d->Alegria[i]}, a[i]));
        }
    }

    // The first main tick between 4 and 7 s, the first shark between 7 and 15 s,
    // the first boss between 50 and 60 s.
    auto primera = [&](std::initializer_list<const char*> kinds, double desde) {
        for (auto& x : s.log)
            for (const char* k : kinds)
                if (x.plantilla == k && x.t > desde) return x.t - inicio;
        return -1.0;
    };
    // The N and W kinds are left out because the swimmer wave makes them at 0 s. T0 and T1 can be
    // used, as their wave comes at 30 s, long after the first tick is due.
    const double tick = primera({"T2", "L"}, 0);
    const double tickOtro = primera({"T0", "T1"}, 0);
    // A kind that never came gives -1, which would win the minimum, so it is replaced by a huge
    // number.
    EXPECT_GE(std::min(tick < 0 ? 1e9 : tick, tickOtro), 4 - 1e-3);
    // One frame of slack, because a wait can end only on a frame.
    EXPECT_LE(std::min(tick < 0 ? 1e9 : tick, tickOtro), 7 + 1.0 / 60);
    EXPECT_GE(primera({"S"}, 0), 7 - 1e-3);
    EXPECT_LE(primera({"S"}, 0), 15 + 1.0 / 60);
    EXPECT_GE(primera({"C"}, 0), 50 - 1e-3);
    EXPECT_LE(primera({"C"}, 0), 60 + 1.0 / 60);
    // The streams keep going: in 130 s at most 7 s apart, the main stream ticks often.
    EXPECT_GE(s.De("S").size(), 8u);
    // With at most 60 s between bosses, the second is due by about 120 s.
    EXPECT_GE(s.De("C").size(), 2u);
    // Neither streams nor waves launch the helicopter; that takes a call to LanzarHelicoptero.
    EXPECT_TRUE(s.De("H").empty());
}

TEST(ArrojarObjetosTest, WavesIgnoreAndKeepTheCooldownFlags) {
    Escena s;
    // Ends on the frame before the enemy wave, so the flags can be lowered just ahead of it.
    s.Hasta(1.0 / 60 + 30);
    s.d->puedeArrojar0 = s.d->puedeArrojar1 = s.d->puedeArrojarNino = s.d->puedeArrojarWilly = false;
    const std::size_t antes = s.De("T0").size() + s.De("T1").size();
    s.Correr(0.2);
    // Exactly four more: the wave spawned although both kinds were held back.
    EXPECT_EQ(s.De("T0").size() + s.De("T1").size(), antes + 4);
    // The flags were lowered by hand, with no cooldown running to raise them, so a change here
    // would be the wave's doing.
    EXPECT_FALSE(s.d->puedeArrojar0);
    EXPECT_FALSE(s.d->puedeArrojar1);
    s.Hasta(1.0 / 60 + 60);
    s.d->puedeArrojarNino = s.d->puedeArrojarWilly = false;
    const std::size_t ninos = s.De("N").size() + s.De("W").size();
    s.Correr(0.2);
    EXPECT_GE(s.De("N").size() + s.De("W").size(), ninos + 4);
    EXPECT_FALSE(s.d->puedeArrojarNino);
    EXPECT_FALSE(s.d->puedeArrojarWilly);
}

TEST(ArrojarObjetosTest, ADirectorThatMayNotSpawnStartsNothingButStillLaunchesTheHelicopter) {
    Escena s(0, false);
    // Long enough for waves and streams to have shown themselves if one had started.
    s.Correr(130);
    EXPECT_TRUE(s.log.empty());
    // Still 0: without permission to spawn, the tier is not chosen either.
    EXPECT_EQ(s.d->esperaMinima, 0.f);

    s.d->LanzarHelicoptero();
    s.d->LanzarHelicoptero();  // one is out: nothing
    s.e->Frame(1.f / 60);
    ASSERT_EQ(s.Plantillas(), std::vector<std::string>{"H"});
    EXPECT_TRUE(EnAlguno({s.d->lugarLanzamientoHelicoptero}, s.log[0]));
    // Stays down after a launch until something raises it; the next line does so in place of a
    // departing helicopter.
    EXPECT_FALSE(s.d->puedeLanzarHelicoptero);
    s.d->puedeLanzarHelicoptero = true;  // the helicopter left
    s.d->LanzarHelicoptero();
    EXPECT_EQ(s.De("H").size(), 2u);
}

TEST(ArrojarObjetosTest, AMissingTemplateSpawnsNothingAndIsReportedOnce) {
    Escena s(0, false);
    s.e->Frame(1.f / 60);
    s.d->lancha = "LanchaQueNoHay";
    for (int i = 0; i < 3; ++i) {
        // A draw of 80 asks for T1 and the boat, and only the boat has no template.
        s.d->ArrojarSegun(80);
        // Twice the cooldown, so each of the three rounds really tries the boat again.
        s.Correr(0.1);
    }
    // The enemy of each draw still comes: a template that cannot be found does not stop the rest
    // of the tick.
    EXPECT_EQ(s.Plantillas(), (std::vector<std::string>{"T1", "T1", "T1"}));
    const auto& lineas = s.e->log().captured();
    EXPECT_EQ(std::count(lineas.begin(), lineas.end(), "Missing template: LanchaQueNoHay"), 1);
}

TEST(ArrojarObjetosTest, OneDirectorAtATime) {
    Escena s;
    GameObject& otro = s.e->CreateObject("otro");
    // Added after the director in `s`, so this is the one that has to give way.
    otro.AddComponent<ArrojarObjetos>();
    s.e->Frame(1.f / 60);
    EXPECT_EQ(ArrojarObjetos::Instance(), s.d);
    // The whole object of the second director is gone after the frame, while the first stays as
    // the instance.
    EXPECT_EQ(s.e->Find("otro"), nullptr);
}
