#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/EscenaLancha.hpp"
#include "enemies/Pina.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;
using testing_support::EscenaLancha;

namespace {

int Veces(const Animator* a, const std::string& trigger) {
    const auto& h = a->triggerHistory();
    return static_cast<int>(std::count(h.begin(), h.end(), trigger));
}

bool En(const ColorRange& rango, Color c) {
    return std::find(rango.begin(), rango.end(), c.to32()) != rango.end();
}

}  // namespace

TEST(MonoTest, EachMonkeyWearsItsColoursAndThrowsAtItsOwnSteadyRhythm) {
    EscenaLancha s(5);
    GameObject& boat = s.LanchaAnclada();  // the fruit start where the monkeys sit
    for (Mono* m : s.Monos(boat)) {
        EXPECT_TRUE(En(m->colorSombreroRango, m->SpSombrero->color));
        EXPECT_TRUE(En(m->colorCuerpoRango, m->SpCuerpo->color));
    }
    Mono* m = s.Monos(boat)[0];
    // When each "ataca" came, and when each of this monkey's pineapples appeared.
    std::vector<double> ataques, pinas;
    std::vector<long> vistas;
    while (s.e->time().time < 30) {
        const int antes = Veces(m->AnimBase.get(), "ataca");
        s.e->Frame(1.f / 60);
        if (Veces(m->AnimBase.get(), "ataca") > antes) ataques.push_back(s.e->time().time);
        for (auto& o : s.e->scene().objects())
            if (o->name == "Pina" && std::find(vistas.begin(), vistas.end(), o->id()) == vistas.end()) {
                vistas.push_back(o->id());
                if (glm::distance(glm::vec2(o->transform().position()), glm::vec2(m->disparador->transform().position())) < 0.2f)
                    pinas.push_back(s.e->time().time);
            }
    }
    ASSERT_GE(ataques.size(), 3u);
    EXPECT_EQ(Veces(m->AnimSombrero.get(), "ataca"), static_cast<int>(ataques.size()));
    EXPECT_EQ(Veces(m->AnimCuerpo.get(), "ataca"), static_cast<int>(ataques.size()));
    // The first throw after a whole 4 or 5 s; then one period, drawn once, in [5, 9].
    const double primera = ataques[0] - 1.0 / 60;  // the monkey started in the first frame
    EXPECT_TRUE(std::abs(primera - 4) < 0.04 || std::abs(primera - 5) < 0.04) << primera;
    const double periodo = ataques[1] - ataques[0];
    EXPECT_GE(periodo, m->tiempoMinimoDisparo - 0.02);
    EXPECT_LE(periodo, m->tiempoMaximoDisparo + 0.02);
    for (std::size_t i = 2; i < ataques.size(); ++i) EXPECT_NEAR(ataques[i] - ataques[i - 1], periodo, 0.02);
    // Each pineapple leaves the hand 0.23 s after its "ataca".
    ASSERT_GE(pinas.size(), ataques.size() - 1);
    for (std::size_t i = 0; i + 1 < ataques.size(); ++i) EXPECT_NEAR(pinas[i] - ataques[i], Mono::kEsperaSuelta, 0.02);
}

TEST(MonoTest, ADeathReportsToTheBoatAndTheMonkeyLeapsOffAndEndsOnItsOwn) {
    EscenaLancha s;
    GameObject& boat = s.NuevaLancha();
    Mono* m = s.Monos(boat)[0];
    Ref<GameObject> mono = m->gameObject().ref();
    const glm::vec3 donde = mono->transform().position();
    m->Muerte();
    const double t0 = s.e->time().time;
    EXPECT_EQ(boat.GetComponent<Lancha>()->contadorParaExplosion, 1);
    EXPECT_EQ(mono->tag, "Neutralizado");
    EXPECT_EQ(mono->transform().parent(), nullptr);
    EXPECT_EQ(mono->transform().position(), donde);  // keeps its place in the world
    EXPECT_EQ(m->rb->bodyType(), BodyType::Dynamic);
    EXPECT_GT(m->rb->velocity().y, 2.f);  // thrown up along its launcher's up axis
    for (const Animator* a : {m->AnimSombrero.get(), m->AnimCuerpo.get(), m->AnimBase.get()})
        EXPECT_EQ(Veces(a, "muere"), 1);
    EXPECT_EQ(s.Cuantos("PuntosMono"), 1);
    EXPECT_EQ(s.Cuenta("kills", "monkey"), 1);

    s.Hasta(t0 + Mono::kEsperaEfecto - 0.02);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 0);
    s.Hasta(t0 + Mono::kEsperaEfecto + 0.02);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 1);
    EXPECT_TRUE(mono);
    s.Hasta(t0 + Mono::kEsperaEfecto + Mono::kEsperaRetirada + 0.03);
    EXPECT_FALSE(mono);
    EXPECT_EQ(s.Cuantos("EfectoParticulas"), 1);
}

TEST(MonoTest, AMonkeyHitByABananaAndALifebuoyInOneStepDiesOnce) {
    EscenaLancha s;
    GameObject& boat = s.LanchaAnclada();
    Mono* m = s.Monos(boat)[1];
    const glm::vec3 donde = m->transform().position();
    // Both thrown objects come into being on the monkey: the next step meets both.
    s.e->Instantiate("Platano", donde + glm::vec3(0.1f, 0, 0));
    s.e->Instantiate("Salvavidas", donde - glm::vec3(0.1f, 0, 0));
    s.Correr(0.1);
    EXPECT_EQ(s.gm->score, 125);
    EXPECT_EQ(boat.GetComponent<Lancha>()->contadorParaExplosion, 1);
    EXPECT_EQ(s.Cuenta("kills", "monkey"), 1);
    EXPECT_EQ(s.Cuantos("PuntosMono"), 1);
    // The one that came second found it dead and flew on.
    EXPECT_EQ(s.Cuantos("Platano") + s.Cuantos("Salvavidas"), 1);

    // A death called again, from anywhere, changes nothing either.
    m->Muerte();
    EXPECT_EQ(boat.GetComponent<Lancha>()->contadorParaExplosion, 1);
    EXPECT_EQ(s.Cuenta("kills", "monkey"), 1);
}

TEST(MonoTest, AThrowDueWhileDyingStillComes) {
    // A first run with the seed tells when the first throw comes (4 or 5 s in).
    double primera = 0;
    {
        EscenaLancha s(9);
        Mono* m = s.Monos(s.LanchaAnclada())[0];
        while (Veces(m->AnimBase.get(), "ataca") == 0) s.e->Frame(1.f / 60);
        primera = s.e->time().time;
    }
    EscenaLancha s(9);
    GameObject& boat = s.LanchaAnclada();
    Mono* m = s.Monos(boat)[0];
    s.Hasta(primera - 0.2);
    m->Muerte();
    Ref<GameObject> disparador = m->disparador;
    int suyas = 0;  // pineapples that came into being at the dying monkey's hand
    std::vector<long> vistas;
    while (s.e->time().time < primera + Mono::kEsperaSuelta + 0.05) {
        s.e->Frame(1.f / 60);
        for (auto& o : s.e->scene().objects())
            if (o->name == "Pina" && std::find(vistas.begin(), vistas.end(), o->id()) == vistas.end()) {
                vistas.push_back(o->id());
                suyas += glm::distance(o->transform().position(), disparador->transform().position()) < 0.05f;
            }
    }
    EXPECT_EQ(Veces(m->AnimBase.get(), "ataca"), 1);
    EXPECT_EQ(suyas, 1);
}
