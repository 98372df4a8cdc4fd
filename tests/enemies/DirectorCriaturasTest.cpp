#include <gtest/gtest.h>

#include <set>

#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "enemies/EscenaCriaturas.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "spawning/ArrojarObjetos.hpp"

using namespace engine;
using testing_support::EscenaCriaturas;

namespace {

bool Cerca(const GameObject& o, const GameObject& punto) {
    return glm::distance(glm::vec2(o.transform().position()), glm::vec2(punto.transform().position())) < 0.1f;
}

// The play scene's director over the real creatures: sharks come in at the shark
// points, in the sea; the enemy wave puts turtle, conch, turtle, conch at its
// four points, slanted as the points are, and its clean-up straightens them.
TEST(DirectorCriaturasTest, TheStreamsAndTheWavePlaceTheCreaturesAtTheirPoints) {
    EscenaCriaturas s;
    content::play::AddDirector(*s.e);
    ArrojarObjetos* d = ArrojarObjetos::Instance();
    ASSERT_NE(d, nullptr);
    s.Frames(1);

    const NavMesh* malla = s.e->GetSubsystem<NavigationSystem>()->navMesh();
    using content::play::kMascaraMar;
    using content::play::kMascaraPlaya;
    for (const auto* lista : {&d->lugaresLanzamiento, &d->Alegria})
        for (auto& l : *lista) {
            const glm::vec2 q(l->transform().position());
            auto cerca = malla->NearestPoint(q, kMascaraPlaya | kMascaraMar, 0.5f);
            ASSERT_TRUE(cerca.has_value());
            EXPECT_LT(glm::distance(*cerca, q), 1e-3f);
        }

    // The first shark: between 7 and 15 s, at one of its points.
    bool tiburon = false;
    for (; s.Ahora() < 15.1 && !tiburon; s.Frames(1))
        for (GameObject* t : s.e->FindAllWithTag("Tiburon"))
            for (auto& p : d->lugaresLanzamientoTiburon) tiburon = tiburon || Cerca(*t, *p.get());
    EXPECT_TRUE(tiburon);
    EXPECT_GE(s.Ahora(), 7.0);
    for (GameObject* t : s.e->FindAllWithTag("Tiburon")) EXPECT_LT(t->transform().position().y, 0.f);

    // The wave, 30 s after the director's start: each creature at its point in
    // the frame it is made, slanted as the point is.
    std::set<long> vistos;
    for (const char* tag : {"Galapago", "Caracola"})
        for (GameObject* o : s.e->FindAllWithTag(tag)) vistos.insert(o->id());
    s.Hasta(29.9);
    const char* esperados[] = {"Galapago", "Caracola", "Galapago", "Caracola"};
    int hallados = 0;
    while (hallados < 4 && s.Ahora() < 30.3) {
        s.Frames(1);
        for (int i = 0; i < 4; ++i) {
            const GameObject& punto = *d->Alegria[static_cast<std::size_t>(i)].get();
            for (GameObject* o : s.e->FindAllWithTag(esperados[i])) {
                if (vistos.count(o->id()) || !Cerca(*o, punto)) continue;
                ++hallados;
                EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), punto.transform().rotation())), 1.f, 1e-5f);
                EXPECT_LT(std::abs(glm::dot(o->transform().rotation(), glm::quat(1, 0, 0, 0))), 0.999f);
            }
        }
        for (const char* tag : {"Galapago", "Caracola"})
            for (GameObject* o : s.e->FindAllWithTag(tag)) vistos.insert(o->id());
    }
    EXPECT_EQ(hallados, 4);
    const double ola = s.Ahora();
    EXPECT_NEAR(ola, 30.0, 0.05);
    s.Hasta(ola + 0.55);
    for (const char* tag : {"Galapago", "Caracola"})
        for (GameObject* o : s.e->FindAllWithTag(tag))
            EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-5f);
}

}  // namespace
