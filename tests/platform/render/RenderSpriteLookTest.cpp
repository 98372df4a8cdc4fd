#include <gtest/gtest.h>

#include <ostream>

#include <iostream>

#include "platform/render/DrawFixture.hpp"
#include "platform/render/TextureCache.hpp"

using namespace draw_test;
using engine::Color32;

namespace {

using RenderSpriteLook = DrawFixture;

// 10 x 10 pixels: the left half red, the right half blue, and the top row green.
engine::SpriteRef Marked() {
    auto s = std::make_shared<engine::Sprite>();
    s->width = s->height = 10;
    s->pixelsPerUnit = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) s->pixels.push_back(y == 0 ? kGreen : x < 5 ? kRed : kBlue);
    return s;
}

struct FlipCase {
    const char* name;
    bool flipX, flipY;
    glm::vec3 euler;                 // the object's rotation, degrees
    Color32 left, right, top, bottom;
};
// gtest prints the case by its name, not as a dump of its bytes.
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class RenderFlips : public DrawFixture, public ::testing::WithParamInterface<FlipCase> {};

// Probes at 0.3 units from the centre of a 1-unit sprite.
TEST_P(RenderFlips, MirrorAndTurnThePicture) {
    const FlipCase& c = GetParam();
    auto& r = AddSprite("marked", Marked(), {0, 0});
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    r.transform().SetEulerAngles(c.euler);
    Draw();
    EXPECT_EQ(At({-0.3f, 0.f}), c.left);
    EXPECT_EQ(At({0.3f, 0.f}), c.right);
    EXPECT_EQ(At({-0.3f, 0.46f}), c.top);
    EXPECT_EQ(At({-0.3f, -0.46f}), c.bottom);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderFlips,
                         ::testing::Values(FlipCase{"plain", false, false, {}, kRed, kBlue, kGreen, kRed},
                                           FlipCase{"flipX", true, false, {}, kBlue, kRed, kGreen, kBlue},
                                           FlipCase{"flipY", false, true, {}, kRed, kBlue, kRed, kGreen},
                                           FlipCase{"turned about y", false, false, {0, 180, 0}, kBlue, kRed, kGreen,
                                                    kBlue},
                                           FlipCase{"half turn about z", false, false, {0, 0, 180}, kBlue, kRed,
                                                    kBlue, kGreen}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(RenderSpriteLook, TintMultipliesAndBlendsOverWhatIsBehind) {
    AddSprite("white", Solid(kWhite), {-2, 0}).color = engine::Color(1, 0.5f, 0, 1);
    AddSprite("back", Solid(kBlue), {2, 0});
    AddSprite("glass", Solid(kWhite), {2, 0}, 1).color = engine::Color(1, 0, 0, 0.5f);
    AddSprite("invisible", Solid(kWhite), {0, 2}).color = engine::Color(1, 1, 1, 0);
    Draw();
    EXPECT_EQ(At({-2, 0}), (Color32{255, 128, 0, 255}));
    Color32 mix = At({2, 0});
    EXPECT_NEAR(mix.r, 128, 2);
    EXPECT_EQ(mix.g, 0);
    EXPECT_NEAR(mix.b, 127, 2);
    EXPECT_EQ(At({0, 2}), kBlack);
}

TEST_F(RenderSpriteLook, ScalePivotAndCameraPlaceTheSprite) {
    auto sprite = std::make_shared<engine::Sprite>(*Solid(kRed));
    sprite->pivot = {0, 0};   // bottom left at the object's position
    auto& r = AddSprite("corner", sprite, {1, 1});
    r.transform().SetLocalScale({2, 1, 1});
    Draw();
    EXPECT_EQ(At({1.1f, 1.1f}), kRed);
    EXPECT_EQ(At({2.9f, 1.9f}), kRed);
    EXPECT_EQ(At({0.9f, 1.5f}), kBlack);
    EXPECT_EQ(At({3.1f, 1.5f}), kBlack);

    // Moving the camera right moves the world left on the screen; a larger size shows more of it.
    camera->transform().SetPosition({1, 1, -10});
    camera->orthographicSize = 14.4f;          // 25 pixels a unit
    Draw();
    EXPECT_EQ(Pixel(640 + 2, 360 - 2), kRed);
    EXPECT_EQ(Pixel(640 + 48, 360 - 23), kRed);
    EXPECT_EQ(Pixel(640 + 52, 360 - 12), kBlack);
}

// A 6 x 6 frame: a border of 2 red pixels around a green middle.
engine::SpriteRef Frame() {
    auto s = std::make_shared<engine::Sprite>();
    s->width = s->height = 6;
    s->pixelsPerUnit = 10;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) s->pixels.push_back(x < 2 || x > 3 || y < 2 || y > 3 ? kRed : kGreen);
    s->border = {2, 2, 2, 2};
    return s;
}

TEST_F(RenderSpriteLook, SlicedKeepsTheBorderAndStretchesTheMiddle) {
    auto& r = AddSprite("frame", Frame(), {0, 0});
    r.drawMode = engine::SpriteDrawMode::Sliced;
    r.size = {4, 2};   // 200 x 100 pixels; the border is 2 sprite pixels = 0.2 units = 10 pixels
    Draw();
    EXPECT_EQ(Pixel(640, 360), kGreen);
    EXPECT_EQ(Pixel(540 + 12, 360), kGreen);     // the middle stretches to the border
    EXPECT_EQ(Pixel(740 - 12, 360), kGreen);
    EXPECT_EQ(Pixel(540 + 3, 360), kRed);        // which stays 10 pixels wide on every side
    EXPECT_EQ(Pixel(740 - 3, 360), kRed);
    EXPECT_EQ(Pixel(640, 310 + 3), kRed);
    EXPECT_EQ(Pixel(640, 410 - 3), kRed);
    EXPECT_EQ(Pixel(640, 310 + 12), kGreen);
    EXPECT_EQ(Pixel(540 - 3, 360), kBlack);

    // Simple mode ignores the size and draws the sprite's own (0.6 units = 30 pixels).
    r.drawMode = engine::SpriteDrawMode::Simple;
    Draw();
    EXPECT_EQ(Pixel(640, 360), kGreen);
    EXPECT_EQ(Pixel(640 - 13, 360), kRed);
    EXPECT_EQ(Pixel(640 - 17, 360), kBlack);
}

// Textures are cached by sprite address; a new sprite at a freed one's address
// (the allocator likes to reuse it) must not show the old picture.
TEST_F(RenderSpriteLook, ANewSpriteNeverShowsAFreedOnesTexture) {
    auto& r = AddSprite("s", nullptr, {0, 0});
    r.sprite = std::shared_ptr<const engine::Sprite>(new engine::Sprite(*Solid(kRed)));
    Draw();
    EXPECT_EQ(At({0, 0}), kRed);
    const engine::Sprite* first = r.sprite.get();
    bool reused = false;
    for (Color32 c : {kGreen, kBlue, kWhite}) {
        engine::Sprite copy = *Solid(c);
        r.sprite.reset();
        // Allocated apart from its count, so the freed sprite's memory can come back.
        r.sprite = std::shared_ptr<const engine::Sprite>(new engine::Sprite(copy));
        reused = reused || r.sprite.get() == first;
        Draw();
        EXPECT_EQ(At({0, 0}), c);
    }
    if (!reused) std::cout << "(the allocator did not reuse the address this time)\n";
    engine::TextureCache& cache = *renderer->textures();
    EXPECT_LE(cache.size(), 4u);
    r.sprite.reset();
    renderer->SceneUnloaded();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace

// With reduced motion a sprite with a calm look is drawn with it; one without is drawn as it is.
TEST_F(RenderSpriteLook, ACalmLookIsDrawnOnlyWhenMotionIsReduced) {
    auto flash = std::make_shared<engine::Sprite>(*Solid(kRed));
    flash->calm = Solid(kGreen);
    AddSprite("flash", flash, {-2, 0});
    AddSprite("plain", Solid(kBlue), {2, 0});
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced motion" : "default");
        renderer->calmEnabled = calm;
        Draw();
        EXPECT_EQ(At({-2, 0}), calm ? kGreen : kRed);
        EXPECT_EQ(At({2, 0}), kBlue);
    }
}
