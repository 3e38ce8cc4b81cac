// std::from_chars and std::to_chars for float and double, for a standard library that has only
// the integer ones (the libc++ of Debian's Emscripten). Force-included into the browser build
// only when the library lacks them. Same contract as the standard's: no leading space or '+',
// no "0x" prefix, the C locale, the value untouched on failure, shortest round-trip output.
// With VARKUN_WEB_COMPAT_HELPERS_ONLY defined only the helpers come, so the desktop tests can
// hold them against the desktop's own library.
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace varkun_web_compat {

using std::chars_format;
using std::errc;
using std::from_chars_result;
using std::string;
using std::to_chars_result;

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word) {
        if (p == last) return false;
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return true;
}

// The end of the longest number the format allows at `first`, or `first` when there is none.
inline const char* numberEnd(const char* first, const char* last, chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) return p + 3;
    const char* digits = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != fraction;
    }
    if (!any) return first;
    if (fmt != chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* expDigits = e;
        while (e != last && isDigit(*e)) ++e;
        if (e != expDigits) p = e;
    }
    return p;
}

template <class T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
from_chars_result parse(const char* first, const char* last, T& value, chars_format fmt) {
    const char* end = numberEnd(first, last, fmt);
    if (end == first) return {first, errc::invalid_argument};
    const string text(first, end);
    char* stop = nullptr;
    errno = 0;
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                           : static_cast<T>(std::strtod(text.c_str(), &stop));
    if (stop != text.c_str() + text.size()) return {first, errc::invalid_argument};
    // ERANGE also flags a tiny value kept as a subnormal, which the standard reads as any other.
    if (errno == ERANGE && (v == 0 || v - v != 0)) return {end, errc::result_out_of_range};
    value = v;
    return {end, errc()};
}

// The fewest significant digits that read back as the same value, written in fixed or in
// exponent form, whichever is shorter (fixed on a tie), as the standard asks.
template <class T>
to_chars_result format(char* first, char* last, T value) {
    char sci[64];
    char fix[400];
    int digits = 1;
    for (; digits <= 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack<T>(sci) == value) break;
    }
    const char* text = sci;
    if (const char* e = std::strchr(sci, 'e')) {
        const int exponent = std::atoi(e + 1);
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        const int n = std::snprintf(fix, sizeof fix, "%.*f", decimals, static_cast<double>(value));
        if (n > 0 && static_cast<std::size_t>(n) < sizeof fix && std::strlen(fix) <= std::strlen(sci))
            text = fix;
    }
    const std::size_t n = std::strlen(text);
    if (n > static_cast<std::size_t>(last - first)) return {last, errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, errc()};
}

}  // namespace varkun_web_compat

#if !defined(VARKUN_WEB_COMPAT_HELPERS_ONLY)
namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return varkun_web_compat::parse(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return varkun_web_compat::parse(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return varkun_web_compat::format(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return varkun_web_compat::format(first, last, value);
}

}  // namespace std
#endif
