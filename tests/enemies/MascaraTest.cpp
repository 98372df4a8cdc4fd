/*
 * Checks that a mask takes a random colour when added, and that each frame sets its draw order
 * from its height and its flip from the side the player is on.
 */
#include <gtest/gtest.h>

#include "enemies/Mascara.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

TEST(MascaraTest, ItWearsARandomColourAndKeepsOrderedAndTurnedToThePlayer) {
    auto e = testing_support::MakeEngine(4);
    GameObject& jugador = e->CreateObject("Jugador");
    jugador.tag = "Jugador";
    jugador.transform().SetPosition({1, 1, 0});
    GameObject& o = e->CreateObject("Mascara");
    auto& sp = o.AddComponent<SpriteRenderer>();
    o.AddComponent<Mascara>();
    // No frame has run yet, so the colour was set as the component was added.
    EXPECT_EQ(sp.color.a, 1.f);
    EXPECT_NE(sp.color, Color());  // some hue, not the plain white it had

    struct Caso {
        glm::vec3 donde;
        int orden;
        bool volteada;
    };
    // The player is at (1, 1). Height 0 still draws in front and 0.01 behind; x 0 flips, while x
    // 1, level with the player, and x 3 do not.
    const Caso casos[] = {
        {{0, -3, 0}, Mascara::kOrdenDelante, true},  {{0, 0, 0}, Mascara::kOrdenDelante, true},
        {{0, 0.01f, 0}, Mascara::kOrdenDetras, true}, {{1, -2, 0}, Mascara::kOrdenDelante, false},
        {{3, 2, 0}, Mascara::kOrdenDetras, false},
    };
    for (const Caso& c : casos) {
        o.transform().SetPosition(c.donde);
        e->Frame(1.f / 60);
        EXPECT_EQ(sp.sortingOrder, c.orden) << c.donde.x << ", " << c.donde.y;
        EXPECT_EQ(sp.flipX, c.volteada) << c.donde.x << ", " << c.donde.y;
    }
}
