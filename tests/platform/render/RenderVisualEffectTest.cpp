/*
 * Checks the life of particle bursts: how they start, move, pause, end and repeat. Burst creates
 * an effect with known count and lifetimes but does not start it; the tests then play it directly
 * or let the first frame do so, advance the engine and inspect the particle list. No test here
 * draws anything.
 */
#include <gtest/gtest.h>

#include "platform/render/VisualEffect.hpp"
#include "platform/render/DrawFixture.hpp"

using namespace draw_test;

namespace {

using RenderVisualEffect = DrawFixture;

// Lives between 0.5 and 1 second let the tests pick times at which all particles, or none, must
// remain.
engine::VisualEffect& Burst(engine::Engine& e, glm::vec2 at) {
    auto& o = e.CreateObject("burst");
    o.transform().SetPosition({at, 0});
    auto& fx = o.AddComponent<engine::VisualEffect>();
    fx.count = 12;
    fx.lifeMin = 0.5f;
    fx.lifeMax = 1.f;
    return fx;
}

TEST_F(RenderVisualEffect, BurstFliesFallsAndEndsWithinItsLife) {
    auto& fx = Burst(*engine, {1, 2});
    fx.gravity = -10.f;
    EXPECT_FALSE(fx.isPlaying());
    fx.Play();
    ASSERT_EQ(fx.particles.size(), 12u);
    for (auto& p : fx.particles) {
        EXPECT_EQ(p.position, glm::vec2(1, 2));
        float speed = glm::length(p.velocity);
        EXPECT_GE(speed, fx.speedMin - 1e-4f);
        EXPECT_LE(speed, fx.speedMax + 1e-4f);
        EXPECT_GE(p.life, fx.lifeMin);
        EXPECT_LE(p.life, fx.lifeMax);
    }
    auto before = fx.particles;
    // 0.25 s is below the shortest life, so no particle may have ended and the indexes still match
    // the copy. The further 0.8 s brings the total to 1.05 s, past the longest life of 1 s.
    testing_support::RunFor(*engine, 0.25);
    ASSERT_EQ(fx.particles.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(fx.particles[i].velocity.y, before[i].velocity.y);   // gravity pulls them down
    testing_support::RunFor(*engine, 0.8);
    EXPECT_FALSE(fx.isPlaying());

    // Play again adds a burst; Stop clears at once.
    fx.Play();
    fx.Play();
    EXPECT_EQ(fx.particles.size(), 24u);
    // Counts every call to Play, the first burst included, though that one has already ended.
    EXPECT_EQ(fx.plays, 3);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(RenderVisualEffect, MovesInScaledTimeAndHoldsStillWhenSwitchedOff) {
    auto& fx = Burst(*engine, {0, 0});
    fx.Play();
    auto start = fx.particles;
    engine->time().timeScale = 0.f;
    // Two seconds is twice the longest life, so particles ageing in unscaled time would be gone by
    // now.
    testing_support::RunFor(*engine, 2.0);
    EXPECT_EQ(fx.particles.size(), start.size());
    EXPECT_EQ(fx.particles[0].position, start[0].position);
    engine->time().timeScale = 1.f;
    fx.gameObject().SetActive(false);
    testing_support::RunFor(*engine, 2.0);
    EXPECT_EQ(fx.particles[0].position, start[0].position);
    fx.gameObject().SetActive(true);
    testing_support::RunFor(*engine, 2.0);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(RenderVisualEffect, PlayOnCreateStartsAtTheFirstFrameWhereTheObjectIs) {
    auto& fx = Burst(*engine, {0, 0});
    fx.playOnCreate = true;
    fx.transform().SetPosition({3, -1, 0});   // placed after it was added, as templates do
    engine->Frame(1.f / 60);
    ASSERT_EQ(fx.plays, 1);
    // The tolerance leaves room for movement during that first frame.
    EXPECT_NEAR(fx.particles[0].position.x, 3.f, 0.1f);
    testing_support::RunFor(*engine, 2.0);
    // The burst has long ended by now, and it must not start again by itself.
    EXPECT_EQ(fx.plays, 1);
}

// Particles draw from the engine's seeded generator: the same seed, the same burst,
// and the draws shift what the game draws next, the same way every run.
TEST(RenderVisualEffectSeed, BurstsRepeatWithTheSeed) {
    auto run = [](std::uint64_t seed) {
        auto e = testing_support::MakeEngine(seed);
        auto& fx = Burst(*e, {0, 0});
        fx.Play();
        std::vector<float> out;
        for (auto& p : fx.particles) out.insert(out.end(), {p.velocity.x, p.velocity.y, p.life, p.size});
        // One more draw after the burst shows that equal seeds also leave the generator in the
        // same state.
        out.push_back(e->random().Value());
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
