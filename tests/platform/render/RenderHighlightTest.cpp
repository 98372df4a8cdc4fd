#include <gtest/gtest.h>

#include <memory>

#include "platform/render/DrawFixture.hpp"

using namespace draw_test;

namespace {

// A red square whose highlight is a smaller green square, under a blue one drawn later.
struct RenderHighlight : DrawFixture {
    engine::SpriteRenderer* figura = nullptr;

    RenderHighlight() {
        auto s = std::make_shared<engine::Sprite>(*Solid(kRed, 10, 10, 10));
        auto resalte = std::make_shared<engine::Sprite>(*Solid(kGreen, 10, 10, 10));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (x < 3 || x > 6 || y < 3 || y > 6) resalte->pixels[static_cast<std::size_t>(y * 10 + x)] = {0, 0, 0, 0};
        s->highlight = resalte;
        figura = &AddSprite("figura", s, {0, 0}, 0);
        AddSprite("encima", Solid(kBlue, 20, 20, 10), {0, 0}, 5);
    }
};

}  // namespace

TEST_F(RenderHighlight, AHighlightIsDrawnOverWhatCoversItsFigureOnlyWhenAskedFor) {
    Draw();
    EXPECT_EQ(At({0, 0}), kBlue);  // the cover wins without the flag
    figura->highlightOnTop = true;
    Draw();
    EXPECT_EQ(At({0, 0}), kGreen);
    EXPECT_EQ(At({0.4f, 0.4f}), kBlue);   // only where the highlight has pixels
    EXPECT_EQ(At({0.8f, 0.f}), kBlue);
    figura->gameObject().SetActive(false);
    Draw();
    EXPECT_EQ(At({0, 0}), kBlue);  // a switched-off figure shows no highlight either
}

TEST_F(RenderHighlight, AShakeMovesTheDrawingNotTheCameraAndFadesInRealTime) {
    const glm::vec2 antes = camera->WorldToScreen({0, 0, 0});
    renderer->Shake(8.f, 0.5f);
    renderer->Animation(0.f, 0.05f);  // a frozen game still shakes, in real time
    const glm::vec2 d = renderer->shakeOffset();
    EXPECT_GT(glm::length(d), 0.5f);
    EXPECT_LE(glm::length(d), 8.f * 1.5f);
    EXPECT_EQ(camera->WorldToScreen({0, 0, 0}), antes);  // pointers and the run see no shake
    renderer->Animation(0.f, 0.5f);
    EXPECT_EQ(renderer->shakeOffset(), glm::vec2(0.f));

    renderer->shakeEnabled = false;
    renderer->Shake(8.f, 0.5f);
    renderer->Animation(0.f, 0.05f);
    EXPECT_EQ(renderer->shakeOffset(), glm::vec2(0.f));
    renderer->shakeEnabled = true;
    renderer->Shake(8.f, 0.5f);
    renderer->shakeEnabled = false;  // switched off halfway: it stops at once
    renderer->Animation(0.f, 0.01f);
    EXPECT_EQ(renderer->shakeOffset(), glm::vec2(0.f));
}

// The drawn world is where the offset says; a weak shake does not cut a strong one short.
TEST_F(RenderHighlight, TheWorldIsDrawnAtTheShakenPlaceAndAWeakShakeKeepsTheStrongOne) {
    AddSprite("punto", Solid(kWhite, 2, 2, 10), {3, 0}, 10);
    renderer->Shake(10.f, 1.f);
    renderer->Animation(0.f, 0.02f);
    const glm::vec2 d = renderer->shakeOffset();
    renderer->Shake(2.f, 1.f);
    EXPECT_EQ(renderer->shakeOffset(), d);
    Draw();
    const glm::vec2 p = camera->WorldToScreen({3, 0, 0}) + d;
    EXPECT_EQ(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), kWhite);
}
