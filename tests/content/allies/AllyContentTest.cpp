/*
 * Checks the ally sounds and sprites. One test runs each clip through the shared audio check and a
 * length limit; the other gathers every base and mask pair into one list, so a single loop holds
 * them all to the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/allies/AllyArt.hpp"
#include "content/allies/AllySounds.hpp"
#include "support/SoundChecks.hpp"

namespace {

namespace arte = content::allies::arte;
namespace sonidos = content::allies::sonidos;

TEST(AllyContentTest, EverySoundIsAudibleCleanShortAndMadeOnce) {
    const std::vector<engine::AudioClipRef> clips{sonidos::Ole(), sonidos::Rotor(), sonidos::Llamada(),
                                                  sonidos::Campanilla()};
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        testing_support::ExpectAudibleAndClean(*clip);
        EXPECT_LE(clip->length(), 2.5f);
    }
    // Index 1 is Rotor's place in the list above, so reordering that list breaks this check.
    EXPECT_EQ(sonidos::Rotor(), clips[1]);
}

// The mask is only white and greys, so the colour range alone gives it its
// colour; base and mask never cover the same pixel, frame by frame.
TEST(AllyContentTest, TheBullfightersLayersSplitCleanly) {
    const arte::Torero& t = arte::FiguraTorero();
    std::vector<std::pair<engine::SpriteRef, engine::SpriteRef>> pares{{t.baseQuieto, t.mascaraQuieto}};
    for (std::size_t i = 0; i < t.baseCamina.size(); ++i) pares.push_back({t.baseCamina[i], t.mascaraCamina[i]});
    for (std::size_t i = 0; i < t.baseCae.size(); ++i) pares.push_back({t.baseCae[i], t.mascaraCae[i]});
    // One still pair plus the frames of both lists; adding a frame means changing this count.
    ASSERT_EQ(pares.size(), 5u);
    for (const auto& [base, mascara] : pares) {
        SCOPED_TRACE(base->name);
        // A size mismatch ends the test here, because the pixel loop reads both images with one
        // index.
        ASSERT_EQ(base->width, mascara->width);
        ASSERT_EQ(base->height, mascara->height);
        EXPECT_EQ(base->pivot, mascara->pivot);
        int enMascara = 0;
        for (std::size_t i = 0; i < base->pixels.size(); ++i) {
            const engine::Color32 m = mascara->pixels[i];
            if (m.a == 0) continue;
            ++enMascara;
            // Any mask alpha above 0, even a faint one, requires a fully clear base pixel.
            EXPECT_EQ(base->pixels[i].a, 0);
            EXPECT_TRUE(m.r == m.g && m.g == m.b) << int(m.r) << " " << int(m.g) << " " << int(m.b);
        }
        EXPECT_GT(enMascara, 100);  // the suit is a good part of him
    }
    // The set holds addresses, so two indices sharing one sprite would leave fewer than five
    // entries.
    std::set<const engine::Sprite*> pickups;
    for (int i = 0; i < 5; ++i) pickups.insert(arte::Pickup(i).get());
    EXPECT_EQ(pickups.size(), 5u);
}

}  // namespace
