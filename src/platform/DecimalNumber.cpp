#include "platform/DecimalNumber.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Whether [p, last) starts with `word`, in any case.
bool StartsWith(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// The end of the longest prefix that is a number; `first` when there is none.
const char* NumberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The words from_chars takes too (its "nan(...)" form aside).
    if (StartsWith(p, last, "infinity")) return p + 8;
    if (StartsWith(p, last, "inf") || StartsWith(p, last, "nan")) return p + 3;
    int digits = 0;
    while (p != last && Digit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && Digit(*p)) ++p, ++digits;
    }
    if (digits == 0) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && Digit(*e)) {
            while (e != last && Digit(*e)) ++e;
            p = e;
        }
    }
    return p;
}

// strtod and strtof round correctly, in both builds' C libraries; the game sets no locale.
template <class T, class Convert>
std::from_chars_result Parse(const char* first, const char* last, T& out, Convert convert) {
    const char* end = NumberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    const T value = convert(text.c_str());
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    out = value;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result ParseDecimal(const char* first, const char* last, double& out) {
    return Parse(first, last, out, [](const char* s) { return std::strtod(s, nullptr); });
}

std::from_chars_result ParseDecimal(const char* first, const char* last, float& out) {
    return Parse(first, last, out, [](const char* s) { return std::strtof(s, nullptr); });
}

}  // namespace engine
