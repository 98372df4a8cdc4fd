#include <gtest/gtest.h>

#include "allies/PlayaDePrueba.hpp"
#include "platform/navigation/NavMesh.hpp"

using namespace engine;
using content::play::kAreaMar;
using content::play::kAreaPlaya;
using content::play::kMascaraMar;

// The swimmers keep to the sea: every point they may be sent to must lie on it.
TEST(MarTest, TheSeaHoldsEveryWanderPointTheWalkOffAndTheSharksBox) {
    testing_support::PlayaDePrueba p;
    p.e->Frame(1.f / 60);
    const NavMesh* malla = p.e->GetSubsystem<NavigationSystem>()->navMesh();
    ASSERT_NE(malla, nullptr);

    auto enElMar = [&](glm::vec2 q) {
        auto cerca = malla->NearestPoint(q, kMascaraMar, 0.5f);
        return cerca && glm::distance(*cerca, q) < 1e-3f;
    };
    for (int x = -5; x <= 4; ++x)
        for (float y = -4.5f; y <= 0.f; y += 0.25f) EXPECT_TRUE(enElMar({x, y})) << x << ", " << y;
    EXPECT_TRUE(enElMar({0, -6.2f}));
    for (glm::vec2 q : {glm::vec2{-8, -4.5f}, {7, -4.5f}, {-8, -1.5f}, {7, -1.5f}}) EXPECT_TRUE(enElMar(q));

    EXPECT_EQ(malla->AreaAt({0, -3}), kAreaMar);
    EXPECT_EQ(malla->AreaAt({0, 1.5f}), kAreaPlaya);  // where the lifeguard walks
    EXPECT_FALSE(enElMar({0, 1.5f}));
}
