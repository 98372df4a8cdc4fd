/*
 * Runs ColorTagParser::Parse over a table of texts and compares the coloured runs it returns. Each
 * row becomes its own test, named after the row, and the printers make a failure readable. The
 * rows cover well-formed and nested tags, and malformed or unpaired ones, which must come out as
 * plain text.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/ColorTagParser.hpp"

using engine::Color32;
using engine::ColoredRun;
using engine::ColorTagParser;

namespace {

// The alpha of 128 is hex 80, from the tag #0000ff80; six digits give 255.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kHalfBlue{0, 0, 255, 128};

// In runs, an empty colour means that no tag applies to that text.
struct TagCase {
    const char* name;
    const char* text;
    std::vector<ColoredRun> runs;
};
// gtest prints the case by its name and text, not as a dump of its bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name << ": \"" << c.text << "\""; }

class UIColorTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(UIColorTags, SplitIntoRuns) { EXPECT_EQ(ColorTagParser::Parse(GetParam().text), GetParam().runs); }

// A malformed opening tag takes no part in the pairing: in "a<color=#zz>b" the following close
// ends the red tag before it. Neighbouring text of one colour is joined, so an empty pair between
// a and b leaves the single run "ab".
INSTANTIATE_TEST_SUITE_P(
    UI, UIColorTags,
    ::testing::Values(
        TagCase{"plain", "Score: 10", {{"Score: 10", {}}}},
        TagCase{"empty", "", {}},
        TagCase{"one tag", "a<color=#FF0000>b</color>c", {{"a", {}}, {"b", kRed}, {"c", {}}}},
        TagCase{"lower case hex and alpha", "<color=#0000ff80>x</color>", {{"x", kHalfBlue}}},
        TagCase{"nested",
                "<color=#ff0000>a<color=#00ff00>b</color>c</color>d",
                {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", {}}}},
        TagCase{"accents inside", "<color=#FF0000>¡Olé!</color>", {{"¡Olé!", kRed}}},
        TagCase{"unclosed tag stays as text", "a<color=#FF0000>b", {{"a<color=#FF0000>b", {}}}},
        TagCase{"stray close stays as text", "a</color>b", {{"a</color>b", {}}}},
        TagCase{"short hex is a bad tag", "<color=#F00>b</color>", {{"<color=#F00>b</color>", {}}}},
        TagCase{"seven digits is a bad tag", "<color=#FF00000>b</color>", {{"<color=#FF00000>b</color>", {}}}},
        TagCase{"not hex is a bad tag", "<color=#GG0000>b</color>", {{"<color=#GG0000>b</color>", {}}}},
        TagCase{"named colours are not read", "<color=red>b</color>", {{"<color=red>b</color>", {}}}},
        TagCase{"a bad tag keeps its partner plain",
                "<color=#FF0000>a<color=#zz>b</color>",
                {{"a<color=#zz>b", kRed}}},
        TagCase{"unclosed outer, closed inner",
                "<color=#FF0000>a<color=#00FF00>b</color>",
                {{"<color=#FF0000>a", {}}, {"b", kGreen}}},
        TagCase{"lone angle brackets", "1 < 2 > 0", {{"1 < 2 > 0", {}}}},
        TagCase{"empty tag pair", "a<color=#FF0000></color>b", {{"ab", {}}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "one tag" becomes
        // "one_tag". Two rows must not end up with the same name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace

namespace engine {
// Lives in the namespace of ColoredRun because gtest finds PrintTo through the argument's type.
inline void PrintTo(const ColoredRun& r, std::ostream* os) {
    *os << "\"" << r.text << "\"";
    if (r.color) *os << "#" << int(r.color->r) << "," << int(r.color->g) << "," << int(r.color->b) << "," << int(r.color->a);
}
}  // namespace engine
