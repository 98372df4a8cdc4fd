#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Checks for command-line options, on the option's text before the parser
// converts it: its own conversions take "nan" (which then compares false with
// every bound), "0x10" as sixteen and "010" as eight. Each returns a readable
// refusal, or an empty text when the value is good; the whole-number ones also
// rewrite it in plain decimal, so that the parser reads what the person meant.
// Bounds in messages are written as people write them (no 309-digit ranges).
using OptionCheck = std::function<std::string(std::string&)>;

// A whole number in decimal digits (a sign allowed), from `min` to `max`.
OptionCheck WholeNumber(std::int64_t min, std::int64_t max);
// A finite decimal number from `min` to `max`; `minIncluded` false: more than `min`.
OptionCheck RealNumber(double min, double max, bool minIncluded = true);
// Any text but the empty one.
OptionCheck NotEmptyText();

}  // namespace engine
