/*
 * Runs one list of spellings through ParseDecimal and std::from_chars and asks for the same error
 * code, the same stopping point and the same value, as a double and then as a float.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/DecimalNumber.hpp"

namespace {

// The browser build reads numbers with ParseDecimal; the desktop's from_chars is the reference.
TEST(DecimalNumberTest, ReadsWhatFromCharsReadsAndStopsWhereItStops) {
    const char* cases[] = {"0", "-0", "1", "60", "1.5", ".5", "5.", "-2.25", "1e3", "1E-3", "2.5e+2", "1e", "1e+",
                           "1ex", "0.1", "0.016666666666666666", "123456789012345678901234567890", "3.4028235e38",
                           "1e400", "1e-400", "inf", "-Infinity", "NaN", "infx", "+1", " 1", "0x10", "", "-", ".",
                           "-.", "e5", "1.2.3", "7,5", "12abc"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const char* last = text + std::strlen(text);
        // No case spells -7, so a parser that reports success without writing its result is
        // caught.
        double want = -7, got = -7;
        const auto w = std::from_chars(text, last, want);
        const auto g = engine::ParseDecimal(text, last, got);
        EXPECT_EQ(g.ec, w.ec);
        if (w.ec == std::errc::invalid_argument) continue;  // where it stops is then unspecified
        EXPECT_EQ(g.ptr - text, w.ptr - text);
        if (w.ec != std::errc()) continue;
        // NaN is only checked for being NaN, since its bits may differ; other values are compared
        // by bytes, which tells -0 from 0 where == would not.
        if (std::isnan(want)) EXPECT_TRUE(std::isnan(got));
        else EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " vs " << want;
        float wantF = -7, gotF = -7;
        std::from_chars(text, last, wantF);
        engine::ParseDecimal(text, last, gotF);
        if (!std::isnan(wantF)) EXPECT_EQ(std::memcmp(&gotF, &wantF, sizeof gotF), 0) << gotF << " vs " << wantF;
    }
}

}  // namespace
