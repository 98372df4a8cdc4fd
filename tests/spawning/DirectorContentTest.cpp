/*
 * Adds the director to a test beach, then checks it in two stages. After one frame, the points in
 * four of its lists must lie on the sea part of the navigation mesh. After a much longer run,
 * swimmers must have appeared and the missing template must have been logged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "allies/NinoEstadisticas.hpp"
#include "allies/PlayaDePrueba.hpp"
#include "content/play/DirectorContent.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "spawning/ArrojarObjetos.hpp"

using namespace engine;

// The play scene's director over the real swimmer templates, the other kinds
// not built yet.
TEST(DirectorContentTest, LaunchPointsSitOnTheWaterAndSwimmersArriveFromTheStart) {
    testing_support::PlayaDePrueba p;
    content::play::AddDirector(*p.e);
    ArrojarObjetos* d = ArrojarObjetos::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objetosParaArrojar.size(), 3u);
    EXPECT_EQ(d->Alegria.size(), 4u);
    EXPECT_EQ(d->Salvalos.size(), 4u);
    ASSERT_TRUE(d->lugarLanzamientoHelicoptero);
    p.e->Frame(1.f / 60);

    const NavMesh* malla = p.e->GetSubsystem<NavigationSystem>()->navMesh();
    ASSERT_NE(malla, nullptr);
    // Pointers let one loop visit the director's own lists without copying them.
    for (const auto* lista : {&d->lugaresLanzamientoNino, &d->lugaresLanzamientoTiburon, &d->lugaresLanzamientoCatulu,
                              &d->Salvalos}) {
        // An empty list would skip the inner loop and pass unchecked.
        ASSERT_FALSE(lista->empty());
        for (auto& l : *lista) {
            const glm::vec2 q(l->transform().position());
            auto cerca = malla->NearestPoint(q, content::play::kMascaraMar, 0.5f);
            ASSERT_TRUE(cerca.has_value());
            // A point on the water is its own nearest point, so finding water nearby is not
            // enough: a gap of 0.01 fails.
            EXPECT_LT(glm::distance(*cerca, q), 1e-3f) << q.x << ", " << q.y;
        }
    }

    p.Correr(61);
    auto& st = *NinoEstadisticas::De(*p.e);
    EXPECT_GE(st.aparecidos, 8) << "two swimmer waves and the main stream's swimmers";
    EXPECT_GE(p.e->FindAllWithTag("Nino").size(), 4u);
    const auto& lineas = p.e->log().captured();
    // Whole lines are compared, and exactly one match is required, so a warning repeated at each
    // launch would fail.
    EXPECT_EQ(std::count(lineas.begin(), lineas.end(), "Missing template: Tiburon"), 1);
}
