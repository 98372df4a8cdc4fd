#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "allies/EscenaAliados.hpp"
#include "allies/Torero.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "player/Impacto.hpp"

using engine::GameObject;
using engine::SoundEvent;
using testing_support::EscenaAliados;
using testing_support::kDt;

namespace {

const char* const kTorero = content::play::kPlantillaTorero;
const char* const kBolsa = content::allies::kPlantillaBolsa;
const char* const kPuntos = content::allies::kPlantillaPuntosTorero;

int Muere(const engine::Ref<engine::Animator>& a) {
    const auto& h = a->triggerHistory();
    return static_cast<int>(std::count(h.begin(), h.end(), "muere"));
}

}  // namespace

// Whatever knocks him over, he falls once: one cheer, one floating points, one bag.
TEST(Torero, FallsOnceWhateverHitsHim) {
    using Golpe = std::function<void(EscenaAliados&, GameObject&)>;
    auto arrojar = [](const char* plantilla) {
        return [plantilla](EscenaAliados& s, GameObject& t) { s.Crear(plantilla, t.transform().position() + glm::vec3(0, 0.5f, 0)); };
    };
    struct Caso {
        const char* nombre;
        Golpe golpe;
        int puntos;
    };
    const Caso casos[] = {
        {"banana", arrojar(content::play::kPlantillaPlatano), 25},
        {"lifebuoy", arrojar(content::play::kPlantillaSalvavidas), 25},
        {"clearing zone", arrojar(content::enemies::kPlantillaZonaDestruccion), 0},
        {"shield",
         [](EscenaAliados& s, GameObject&) {
             s.j().ActivarEscudo();
         },
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaAliados s;
        // Where the lifeguard stands, so the shield, which follows it, meets him.
        engine::Ref<GameObject> torero = s.Crear(kTorero, s.t().position() - glm::vec3(0, 0.9f, 0))->ref();
        Torero& t = *torero->GetComponent<Torero>();
        s.Correr(0.1);
        const int antes = s.gm().score;
        c.golpe(s, *torero);
        for (int i = 0; i < 30 && t.puedeInstanciarItem; ++i) s.e->Frame(kDt);
        ASSERT_FALSE(t.puedeInstanciarItem);
        s.Colocar({-5, 2.8f, 0});  // away, before it can take the bag
        s.Correr(0.1);
        EXPECT_EQ(torero->tag, "Neutralizado");
        EXPECT_EQ(s.gm().score - antes, c.puntos);
        // Hit again, by hand and by a banana: nothing more.
        LlamarOperacion(*torero, "InstanciarItem");
        s.Crear(content::play::kPlantillaPlatano, torero->transform().position());
        s.Correr(0.1);
        EXPECT_EQ(s.gm().score - antes, c.puntos);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "ole"), 1);
        EXPECT_EQ(s.Todos(kBolsa).size(), 1u);
        EXPECT_EQ(s.Todos(kPuntos).size(), 1u);
        EXPECT_EQ(Muere(t.baseAnim), 1);
        EXPECT_EQ(Muere(t.mascaraAnim), 1);
        EXPECT_EQ(t.velocidad, 0.f);
        EXPECT_EQ(s.tally().Get("bullfighters", "hit"), 1);
    }
}

// The fall's timeline: hidden 0.54 s after it, gone 0.2 s after that.
TEST(Torero, HidesThenGoesAfterTheFall) {
    EscenaAliados s;
    engine::Ref<GameObject> torero = s.Crear(kTorero, {4, 1, 0})->ref();
    Torero& t = *torero->GetComponent<Torero>();
    s.Correr(0.1);
    const double cae = s.e->time().time;
    t.InstanciarItem();
    s.CorrerHasta(cae, 0.5);
    EXPECT_TRUE(t.base_->activeSelf());
    s.CorrerHasta(cae, 0.56);
    for (auto* parte : {&t.shadow, &t.bolsaItem, &t.mascara, &t.base_}) EXPECT_FALSE((*parte)->activeSelf());
    EXPECT_TRUE(torero);
    s.CorrerHasta(cae, 0.78);
    EXPECT_FALSE(torero);
    EXPECT_EQ(s.tally().Get("bullfighters", "removed"), 1);
}

// The cheer's pitch comes from the counter before it; the fifth comes back to 1.
TEST(Torero, CheerPitchByItsCounter) {
    struct Caso {
        int antes;
        float tono;
        int despues;
    };
    for (const Caso c : {Caso{0, 1.05f, 1}, {1, 1.2f, 2}, {2, 1.35f, 3}, {3, 1.5f, 4}, {4, 1.f, 1}}) {
        SCOPED_TRACE(c.antes);
        EscenaAliados s;
        Torero& t = *s.Crear(kTorero, {4, 1, 0})->GetComponent<Torero>();
        t.miValor = c.antes;
        t.InstanciarItem();
        EXPECT_FLOAT_EQ(t.miAudio->pitch(), c.tono);
        EXPECT_EQ(t.miValor, c.despues);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "ole"), 1);
    }
}

// Rushes in at 5 or 6, stops at 3.75 s for 4 or 5 s, walks on slower, stops
// again 10 s after the first stop; after 30 s walks off by his side at 3 and is
// removed at his exit, beyond the view, from the shallow-water launch points too.
TEST(Torero, FollowsWithPausesThenLeavesByHisSide) {
    EscenaAliados s;
    struct Seguido {
        engine::Ref<GameObject> o;
        Torero* t;
        float xMas = 0;  // the farthest he got toward his exit
        double fuera = -1;
    };
    std::vector<Seguido> toreros;
    for (glm::vec3 p : {glm::vec3{-9.5f, 0.6f, 0}, {9.5f, 0.6f, 0}, {-9.5f, -1.2f, 0}, {9.5f, -1.2f, 0}}) {
        GameObject* o = s.Crear(kTorero, p);
        toreros.push_back({o->ref(), o->GetComponent<Torero>()});
    }
    const double inicio = s.e->time().time;
    s.e->Frame(kDt);
    for (auto& g : toreros) EXPECT_TRUE(g.t->velocidad == 5.f || g.t->velocidad == 6.f);
    s.CorrerHasta(inicio, 3.8);
    for (auto& g : toreros) EXPECT_EQ(g.t->velocidad, 0.f);
    s.CorrerHasta(inicio, 8.8);
    for (auto& g : toreros) {
        EXPECT_GE(g.t->velocidad, 0.75f);
        EXPECT_LE(g.t->velocidad, 3.f);
        EXPECT_GT(g.t->gameObject().transform().position().y, -1.f);  // came up to the lifeguard's feet
    }
    s.CorrerHasta(inicio, 13.8);
    for (auto& g : toreros) EXPECT_EQ(g.t->velocidad, 0.f);
    s.CorrerHasta(inicio, 29.9);
    for (auto& g : toreros) EXPECT_TRUE(g.t->estaOperativo);

    std::set<int> lados;
    for (auto& g : toreros) lados.insert(g.t->LugarMuerte());
    EXPECT_EQ(lados, (std::set<int>{1, 2}));
    while (s.e->time().time < inicio + 45) {
        s.e->Frame(kDt);
        for (auto& g : toreros) {
            if (g.fuera >= 0) continue;
            if (!g.o || g.o->destroyRequested()) {
                g.fuera = s.e->time().time - inicio;
                continue;
            }
            const float x = g.o->transform().position().x;
            const bool izquierda = g.t->LugarMuerte() == 1;
            g.xMas = std::max(g.xMas, izquierda ? -x : x);
            if (s.e->time().time - inicio > 30.05) {
                EXPECT_FALSE(g.t->estaOperativo);
                EXPECT_EQ(g.o->GetComponent<engine::NavMeshAgent>()->speed(), 3.f);
                auto d = g.o->GetComponent<engine::NavMeshAgent>()->destination();
                ASSERT_TRUE(d.has_value());
                EXPECT_EQ(*d, glm::vec2(izquierda ? -13.5f : 13.5f, 2.f));
            }
        }
    }
    for (auto& g : toreros) {
        SCOPED_TRACE(g.t == nullptr);
        EXPECT_GT(g.fuera, 30.0);  // not before his time
        EXPECT_GE(g.xMas, 13.45f);  // at his exit line
        EXPECT_LE(g.xMas, 13.5f);
    }
    EXPECT_EQ(s.tally().Get("bullfighters", "left"), 4);
    EXPECT_EQ(s.tally().Get("bullfighters", "removed"), 4);
}

// In front of the lifeguard while level with it or lower on the beach, behind it
// higher up; facing it while following, facing his exit while leaving. A figure
// without an agent, so the test places it.
TEST(Torero, DrawOrderAndFacing) {
    EscenaAliados s;
    GameObject& o = s.e->CreateObject("torero");
    auto& t = o.AddComponent<Torero>();
    std::vector<engine::SpriteRenderer*> sp;
    for (auto [campo, parte] : {std::pair{&t.sombraSp, "sombra"}, {&t.ItemSp, "bolsa"}, {&t.mascaraSp, "mascara"},
                                {&t.baseSp, "base"}}) {
        auto& r = s.e->CreateObject(parte, &o.transform()).AddComponent<engine::SpriteRenderer>();
        *campo = engine::Ref<engine::SpriteRenderer>(std::static_pointer_cast<engine::SpriteRenderer>(r.shared_from_this()));
        sp.push_back(&r);
    }
    t.colorMascaraRango = {{10, 20, 30, 255}};
    s.e->Frame(kDt);
    EXPECT_EQ(t.mascaraSp->color.to32(), (engine::Color32{10, 20, 30, 255}));

    struct Caso {
        glm::vec3 en;
        bool sigue;
        std::vector<int> ordenes;  // shadow, carried bag, mask, base
        bool volteado;
    };
    const float yj = s.t().position().y;
    const Caso casos[] = {
        {{2, yj - 0.5f, 0}, true, {2, 3, 4, 5}, true},
        {{-2, yj, 0}, true, {2, 3, 4, 5}, false},  // level: in front
        {{2, yj + 0.01f, 0}, true, {-3, -2, -1, 0}, true},
        {{-3, yj + 1, 0}, false, {-3, -2, -1, 0}, t.LugarMuerte() == 1},
        {{3, yj - 1, 0}, false, {2, 3, 4, 5}, t.LugarMuerte() == 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.en.x);
        o.transform().SetPosition(c.en);
        t.estaOperativo = c.sigue;
        s.e->Frame(kDt);
        std::vector<int> ordenes;
        for (auto* r : sp) {
            ordenes.push_back(r->sortingOrder);
            EXPECT_EQ(r->flipX, c.volteado);
        }
        EXPECT_EQ(ordenes, c.ordenes);
    }
}
