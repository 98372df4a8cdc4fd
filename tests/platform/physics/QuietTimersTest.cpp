#include <gtest/gtest.h>

#include <box2d/box2d.h>

namespace {

// The program's quiet timers stand in for Box2D's own: a busy step reports no
// time in its profile (the library's timers would report some).
TEST(QuietTimersTest, Box2DStepsReadNoClock) {
    b2World world({0, -10});
    for (int i = 0; i < 200; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 0.5f, static_cast<float>(i / 20) * 0.5f);
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        world.CreateBody(&def)->CreateFixture(&circle, 1.f);
    }
    for (int i = 0; i < 5; ++i) world.Step(1.f / 50.f, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0.f);
    EXPECT_EQ(world.GetProfile().solve, 0.f);
}

}  // namespace
