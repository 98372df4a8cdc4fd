#pragma once
#include <charconv>

namespace engine {

// A decimal number read as std::from_chars reads it (an optional '-', digits with
// an optional point, an optional exponent, or the words inf, infinity and nan; no
// '+', spaces or hexadecimal; correctly rounded), for the C++ library of the browser build, which has no
// floating-point from_chars.
std::from_chars_result ParseDecimal(const char* first, const char* last, double& out);
std::from_chars_result ParseDecimal(const char* first, const char* last, float& out);

}  // namespace engine
