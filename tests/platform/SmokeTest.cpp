/*
 * Runs an engine for one frame and expects frameCount to be exactly 1.
 */
#include <gtest/gtest.h>
#include "platform/Engine.hpp"
TEST(Smoke, EngineRunsAFrame) { engine::Engine e({.echoLog = false}); e.Frame(1.f/60); EXPECT_EQ(e.time().frameCount, 1); }
