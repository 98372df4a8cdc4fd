#include "platform/math/SameTrig.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::math {

namespace {

constexpr double kPiOver2 = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
// pi/2 in two parts for the reduction: the first's 33 bits times any k below 2^20 are exact.
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.28318530717958647692;

// sin and cos of r in [-pi/4, pi/4], to better than 1e-15 (Taylor terms to r^17 and r^18).
inline double SinKernel(double r) {
    const double z = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * z - 1.0 / 1307674368000.0;
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}

inline double CosKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 6402373705728000.0;  // -1/18!
    p = p * z + 1.0 / 20922789888000.0;
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    return 1.0 - 0.5 * z + z * z * p;
}

// x = k * pi/2 + r, r in [-pi/4, pi/4] (a little over at the edges, which the kernels take).
// The quadrant is k mod 4. k is rounded to the nearest integer, ties to even, by
// adding and taking away 1.5 * 2^52 (what nearbyint does in the default rounding
// mode, here without a call: |d * 2/pi| stays far below 2^51).
inline int Reduce(float x, double& r) {
    double d = x;
    // Far out, where k would lose bits: fmod is exact, so both builds agree there too.
    if (std::fabs(d) > 1.0e5) d = std::fmod(d, kTwoPi);
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    const double k = (d * kTwoOverPi + kRound) - kRound;
    r = (d - k * kPiOver2Hi) - k * kPiOver2Lo;
    return static_cast<int>(static_cast<std::int64_t>(k) & 3);
}

// atan(t) for t in [0, 1]: shifted by pi/6 above tan(pi/12), then its series (|u| < 0.27: to u^27).
double AtanUnit(double t) {
    constexpr double kTanPi12 = 0.26794919243112270647;
    constexpr double kSqrt3 = 1.73205080756887729353;
    double base = 0;
    if (t > kTanPi12) {
        t = (t * kSqrt3 - 1.0) / (kSqrt3 + t);
        base = kPi / 6.0;
    }
    const double z = t * t;
    double p = 0;
    for (int n = 27; n >= 3; n -= 2) p = p * z + ((n / 2) % 2 ? -1.0 : 1.0) / n;
    return base + t + t * z * p;
}

double AtanDouble(double x) {
    const double a = std::fabs(x);
    const double r = a > 1.0 ? kPiOver2 - AtanUnit(1.0 / a) : AtanUnit(a);
    return x < 0 ? -r : r;
}

}  // namespace

void SinCos(float x, float& s, float& c) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= 0x7fffffffu;
    if (bits == 0) {  // keeps the sign of zero, as sin(-0) is -0
        s = x;
        c = 1.f;
        return;
    }
    if (bits >= 0x7f800000u) {  // infinite or NaN
        s = c = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    double r = 0;
    const int q = Reduce(x, r);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (q) {
        case 0: s = static_cast<float>(sr); c = static_cast<float>(cr); break;
        case 1: s = static_cast<float>(cr); c = static_cast<float>(-sr); break;
        case 2: s = static_cast<float>(-sr); c = static_cast<float>(-cr); break;
        default: s = static_cast<float>(-cr); c = static_cast<float>(sr); break;
    }
}

float Sin(float x) {
    float s, c;
    SinCos(x, s, c);
    return s;
}

float Cos(float x) {
    float s, c;
    SinCos(x, s, c);
    return c;
}

float Atan(float x) {
    if (std::isnan(x)) return x;
    if (x == 0) return x;
    return static_cast<float>(AtanDouble(x));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const double yd = y, xd = x;
    const bool yNeg = std::signbit(y);
    if (y == 0) {
        // atan2(±0, +x) = ±0; atan2(±0, -x) = ±pi (and the same for x = ±0).
        if (!std::signbit(x)) return y;
        return static_cast<float>(yNeg ? -kPi : kPi);
    }
    if (x == 0) return static_cast<float>(yNeg ? -kPiOver2 : kPiOver2);
    if (std::isinf(x) || std::isinf(y)) {
        double a;
        if (std::isinf(x) && std::isinf(y)) a = x > 0 ? kPi / 4 : 3 * kPi / 4;
        else if (std::isinf(y)) a = kPiOver2;
        else a = x > 0 ? 0.0 : kPi;
        return static_cast<float>(yNeg ? -a : a);
    }
    double a = AtanDouble(std::fabs(yd / xd));
    if (x < 0) a = kPi - a;
    return static_cast<float>(yNeg ? -a : a);
}

float Asin(float x) {
    if (std::isnan(x) || std::fabs(x) > 1.f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return x;
    const double d = x;
    // asin x = atan(x / sqrt(1 - x^2)), the root exact to its rounding in both builds.
    if (std::fabs(d) == 1.0) return static_cast<float>(d > 0 ? kPiOver2 : -kPiOver2);
    return static_cast<float>(AtanDouble(d / std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
    if (std::isnan(x) || std::fabs(x) > 1.f) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    if (d == 1.0) return 0.f;
    if (d == -1.0) return static_cast<float>(kPi);
    // acos x = pi/2 - asin x, worked in double before the one rounding.
    return static_cast<float>(kPiOver2 - AtanDouble(d / std::sqrt((1.0 - d) * (1.0 + d))));
}

}  // namespace engine::math

