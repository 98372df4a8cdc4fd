#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/math/SameTrig.hpp"

namespace {

using namespace engine::math;

// How many floats lie between a and b.
std::int64_t UlpsApart(float a, float b) {
    std::int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if (ia < 0) ia = std::numeric_limits<std::int32_t>::min() - ia;
    if (ib < 0) ib = std::numeric_limits<std::int32_t>::min() - ib;
    return std::llabs(static_cast<std::int64_t>(ia) - ib);
}

// Within one unit in the last place of the double-precision value, over the ranges
// the game uses (angles of a few turns, far ones, tiny ones) and both signs.
TEST(SameTrigTest, WithinOneUlpOfTheExactValue) {
    std::int64_t worst[6] = {};
    for (int i = 0; i < 200000; ++i) {
        const double t = (i * 0.6180339887498949) - std::floor(i * 0.6180339887498949);
        const float angle = static_cast<float>((t - 0.5) * (i % 3 == 0 ? 1e5 : i % 3 == 1 ? 40.0 : 1e-3));
        const float unit = static_cast<float>(2 * t - 1);
        const float y = static_cast<float>(std::sin(i * 1.3) * 50), x = static_cast<float>(std::cos(i * 0.7) * 50);
        const std::int64_t d[6] = {
            UlpsApart(Sin(angle), static_cast<float>(std::sin(static_cast<double>(angle)))),
            UlpsApart(Cos(angle), static_cast<float>(std::cos(static_cast<double>(angle)))),
            UlpsApart(Atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)))),
            UlpsApart(Atan(angle), static_cast<float>(std::atan(static_cast<double>(angle)))),
            UlpsApart(Asin(unit), static_cast<float>(std::asin(static_cast<double>(unit)))),
            UlpsApart(Acos(unit), static_cast<float>(std::acos(static_cast<double>(unit))))};
        for (int k = 0; k < 6; ++k) worst[k] = std::max(worst[k], d[k]);
    }
    const char* names[6] = {"Sin", "Cos", "Atan2", "Atan", "Asin", "Acos"};
    for (int k = 0; k < 6; ++k) EXPECT_LE(worst[k], 1) << names[k];
}

// The edges: signed zeros, infinities, NaN, the quadrants of atan2, the ends of asin and acos.
TEST(SameTrigTest, TheEdgesAsTheCLibraryHasThem) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float pi = static_cast<float>(M_PI), half = static_cast<float>(M_PI / 2);
    struct Case {
        const char* what;
        float got, want;
    };
    const Case cases[] = {
        {"sin 0", Sin(0.f), 0.f},         {"sin -0", Sin(-0.f), -0.f},      {"cos 0", Cos(0.f), 1.f},
        {"atan2 +0,+1", Atan2(0.f, 1.f), 0.f}, {"atan2 -0,+1", Atan2(-0.f, 1.f), -0.f},
        {"atan2 +0,-1", Atan2(0.f, -1.f), pi}, {"atan2 -0,-1", Atan2(-0.f, -1.f), -pi},
        {"atan2 +1,0", Atan2(1.f, 0.f), half}, {"atan2 -1,0", Atan2(-1.f, 0.f), -half},
        {"atan2 1,1", Atan2(1.f, 1.f), static_cast<float>(M_PI / 4)},
        {"atan2 1,-1", Atan2(1.f, -1.f), static_cast<float>(3 * M_PI / 4)},
        {"atan2 -1,-1", Atan2(-1.f, -1.f), static_cast<float>(-3 * M_PI / 4)},
        {"atan2 1,inf", Atan2(1.f, inf), 0.f},  {"atan2 1,-inf", Atan2(1.f, -inf), pi},
        {"atan2 inf,1", Atan2(inf, 1.f), half}, {"atan2 -inf,-inf", Atan2(-inf, -inf), static_cast<float>(-3 * M_PI / 4)},
        {"atan inf", Atan(inf), half},          {"asin 1", Asin(1.f), half},          {"asin -1", Asin(-1.f), -half},
        {"acos 1", Acos(1.f), 0.f},             {"acos -1", Acos(-1.f), pi},          {"acos 0", Acos(0.f), half},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
        EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what;
    }
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(nan)));
    EXPECT_TRUE(std::isnan(Atan2(nan, 1.f)));
    EXPECT_TRUE(std::isnan(Asin(1.5f)));
    EXPECT_TRUE(std::isnan(Acos(-2.f)));
}

// SinCos rounds its quadrant without a call and picks the signs without a table:
// the plain form below, kept here, must give the same bits. Inputs: a stride over
// every float's bit pattern, and a few floats either side of each multiple of pi/4
// (where the quadrant and the reduction turn) and of the far-out edge.
void PlainSinCos(float x, float& s, float& c) {
    if (!std::isfinite(x)) {
        s = c = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    if (x == 0) {
        s = x;
        c = 1.f;
        return;
    }
    double d = x;
    if (std::fabs(d) > 1.0e5) d = std::fmod(d, 6.28318530717958647692);
    const double k = std::nearbyint(d * 6.36619772367581382433e-01);
    const double r = (d - k * 1.57079632673412561417e+00) - k * 6.07710050650619224932e-11;
    const int q = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    // The same series as SinCos's.
    double sk, ck;
    {
        const double z = r * r;
        double p = 1.0 / 355687428096000.0;
        p = p * z - 1.0 / 1307674368000.0;
        p = p * z + 1.0 / 6227020800.0;
        p = p * z - 1.0 / 39916800.0;
        p = p * z + 1.0 / 362880.0;
        p = p * z - 1.0 / 5040.0;
        p = p * z + 1.0 / 120.0;
        p = p * z - 1.0 / 6.0;
        sk = r + r * z * p;
        double pc = -1.0 / 6402373705728000.0;
        pc = pc * z + 1.0 / 20922789888000.0;
        pc = pc * z - 1.0 / 87178291200.0;
        pc = pc * z + 1.0 / 479001600.0;
        pc = pc * z - 1.0 / 3628800.0;
        pc = pc * z + 1.0 / 40320.0;
        pc = pc * z - 1.0 / 720.0;
        pc = pc * z + 1.0 / 24.0;
        ck = 1.0 - 0.5 * z + z * z * pc;
    }
    const double table[4][2] = {{sk, ck}, {ck, -sk}, {-sk, -ck}, {-ck, sk}};
    s = static_cast<float>(table[q][0]);
    c = static_cast<float>(table[q][1]);
}

TEST(SameTrigTest, SinCosGivesThePlainFormsBits) {
    std::vector<float> inputs;
    for (std::uint64_t u = 0; u < (1ull << 32); u += 4099) {
        const auto bits = static_cast<std::uint32_t>(u);
        float x;
        std::memcpy(&x, &bits, 4);
        inputs.push_back(x);
    }
    const float edges[] = {1e5f, -1e5f, std::nextafter(1e5f, 2e5f), std::nextafter(-1e5f, -2e5f)};
    for (float e : edges) inputs.push_back(e);
    for (int k = -64; k <= 64; ++k) {
        float x = static_cast<float>(k * M_PI / 4);
        for (int i = 0; i < 4; ++i) x = std::nextafter(x, -1e9f);
        for (int i = 0; i < 9; ++i, x = std::nextafter(x, 1e9f)) inputs.push_back(x);
    }
    int differ = 0;
    for (float x : inputs) {
        float s, c, ps, pc;
        SinCos(x, s, c);
        PlainSinCos(x, ps, pc);
        std::uint32_t b[4];
        std::memcpy(&b[0], &s, 4);
        std::memcpy(&b[1], &c, 4);
        std::memcpy(&b[2], &ps, 4);
        std::memcpy(&b[3], &pc, 4);
        if (b[0] != b[2] || b[1] != b[3]) {
            if (++differ <= 5) ADD_FAILURE() << "SinCos(" << x << ") differs from the plain form";
        }
    }
    EXPECT_EQ(differ, 0);
}

// The C library's names lead here, so Box2D's and GLM's calls come out the same too.
TEST(SameTrigTest, TheCLibrarysNamesAreOurs) {
    volatile float x = 0.7f, y = -2.5f;
    EXPECT_EQ(::sinf(x), Sin(x));
    EXPECT_EQ(::cosf(x), Cos(x));
    EXPECT_EQ(::atan2f(y, x), Atan2(y, x));
    EXPECT_EQ(std::sin(static_cast<float>(x)), Sin(x));
    EXPECT_EQ(std::atan2(static_cast<float>(y), static_cast<float>(x)), Atan2(y, x));
}

}  // namespace
