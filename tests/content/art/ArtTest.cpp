/*
 * Checks how character rows become sprites, and that the shared scenery, banana and button images
 * are usable as drawn. Each test fetches its own sprites and depends on no other test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/art/Banana.hpp"
#include "content/art/ButtonFrame.hpp"
#include "content/art/PixelMap.hpp"
#include "content/art/Scenery.hpp"

using engine::Color32;

namespace {

TEST(ArtPixelMap, RowsBecomePixelsTopRowFirst) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // The dot has no palette entry and comes out as clear black: "r.b" fills indices 0 to 2 with
    // red, clear, blue, and "bbr" follows from index 3.
    auto s = content::PixelMap::Make("t", {"r.b", "bbr"}, {{'r', red}, {'b', blue}}, 8.f);
    ASSERT_EQ(s->width, 3);
    ASSERT_EQ(s->height, 2);
    std::vector<Color32> expected{red, {0, 0, 0, 0}, blue, blue, blue, red};
    EXPECT_EQ(s->pixels, expected);
    EXPECT_EQ(s->pixelsPerUnit, 8.f);
    EXPECT_THROW(content::PixelMap::Make("uneven", {"rr", "r"}, {{'r', red}}), std::invalid_argument);
}

TEST(ArtSprites, AreWholeAndShared) {
    for (auto sprite : {content::Scenery::Sea(), content::Scenery::Beach(), content::Scenery::Sky(),
                        content::Banana::Lit(), content::Banana::Dim(), content::ButtonFrame::Sprite()}) {
        SCOPED_TRACE(sprite->name);
        ASSERT_GT(sprite->width, 0);
        ASSERT_EQ(sprite->pixels.size(), static_cast<std::size_t>(sprite->width * sprite->height));
        std::size_t opaque = 0;
        // Only alpha of exactly 255 counts, so half-transparent pixels do not help reach the
        // quarter required below.
        for (auto& p : sprite->pixels) opaque += p.a == 255;
        EXPECT_GT(opaque, sprite->pixels.size() / 4);   // a picture, not a stray dot
    }
    // Made once: the renderer's texture cache keys on the pointer.
    EXPECT_EQ(content::Scenery::Sea().get(), content::Scenery::Sea().get());
    EXPECT_EQ(content::Banana::Lit().get(), content::Banana::Lit().get());
}

TEST(ArtSprites, LitAndDimBananasHaveOneShape) {
    auto lit = content::Banana::Lit(), dim = content::Banana::Dim();
    // The loop indexes both images by the lit one's size, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(lit->pixels.size(), dim->pixels.size());
    int brighter = 0;
    for (std::size_t i = 0; i < lit->pixels.size(); ++i) {
        EXPECT_EQ(lit->pixels[i].a, dim->pixels[i].a);
        // Adds one when the lit red plus green exceeds the dim sum, for example 200+180 against
        // 120+100; blue is ignored.
        if (lit->pixels[i].a) brighter += lit->pixels[i].r + lit->pixels[i].g > dim->pixels[i].r + dim->pixels[i].g;
    }
    EXPECT_GT(brighter, 30);
}

TEST(ArtSprites, ButtonFrameSlicesInsideItself) {
    auto frame = content::ButtonFrame::Sprite();
    EXPECT_EQ(frame->border, glm::vec4(4, 4, 4, 4));
    // Two opposite borders of 4 use 8 pixels, so 9 is the smallest size that leaves a middle to
    // stretch.
    EXPECT_GT(frame->width, 8);
    EXPECT_GT(frame->height, 8);
}

}  // namespace
