#pragma once
// What every text format of ours (sheets, sounds, input scripts, the pattern table) reads with:
// lines in place with their numbers, blanks off their ends, words, names quoted for messages, and
// numbers taken whole and checked against their ranges.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace vk::text {

// ---- blanks and words --------------------------------------------------------------------------

// What separates words: a space or a tab.
constexpr bool isGap(char c) {
    return c == ' ' || c == '\t';
}

// Blank at a line's ends: a gap, or the carriage return a CRLF file leaves before its '\n'.
constexpr bool isBlank(char c) {
    return isGap(c) || c == '\r';
}

using CharTest = bool (*)(char);

std::string_view trimStart(std::string_view s, CharTest blank = isBlank);
std::string_view trimEnd(std::string_view s, CharTest blank = isBlank);
std::string_view trim(std::string_view s, CharTest blank = isBlank);

// The words of `s`, separated by gaps.
std::vector<std::string_view> words(std::string_view s);

// `s` split at every `sep` outside parentheses, each part trimmed.
std::vector<std::string_view> splitOutsideParentheses(std::string_view s, std::string_view sep,
                                                      CharTest blank = isBlank);
// The text before and after the first `sep`, each trimmed; nothing when there is no `sep`.
std::optional<std::pair<std::string_view, std::string_view>> cut(std::string_view s, std::string_view sep,
                                                                 CharTest blank = isBlank);

// ---- lines ---------------------------------------------------------------------------------------

// The lines of a text, read in place (a sheet of big pictures is megabytes): split at '\n', the
// last one taken even when empty, numbered from 1.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // The next line, without its '\n'; false once every line has been read.
    bool next(std::string_view& line);
    int number() const { return number_; }
    // "line N", where a message places a fault.
    std::string place() const { return "line " + std::to_string(number_); }
    // The text after the line last read.
    std::string_view rest() const { return at_ <= text_.size() ? text_.substr(at_) : std::string_view(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// ---- names in messages ---------------------------------------------------------------------------

// `s` between quote marks, whole (a message that may echo a long line shortens it first: see
// shownName in asset_error.hpp).
std::string quoted(std::string_view s, char mark = '"');

// ---- numbers -------------------------------------------------------------------------------------

enum class NumberFault { None, NotANumber, OutOfRange };

template <typename T>
struct Scanned {
    T value{};
    NumberFault fault = NumberFault::NotANumber;
    explicit operator bool() const { return fault == NumberFault::None; }
};

// The whole of `s` as a number of type T: nothing before or after it, no '+', and for floating
// point a finite value. A number too large for T is OutOfRange; anything else wrong NotANumber.
template <typename T>
Scanned<T> scanNumber(std::string_view s) {
    Scanned<T> out;
    if (s.empty()) return out;
    T v{};
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(s.data(), last, v);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return out;
    if (ec == std::errc::result_out_of_range) {
        out.fault = NumberFault::OutOfRange;
        return out;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return out;
    }
    out.value = v;
    out.fault = NumberFault::None;
    return out;
}

// scanNumber's value, or nothing whatever the fault.
template <typename T>
std::optional<T> wholeNumber(std::string_view s) {
    const Scanned<T> n = scanNumber<T>(s);
    if (!n) return std::nullopt;
    return n.value;
}

// A number as a message writes it: 0.01, 10000, -2.5 (std::to_string's digits, trailing zeros off).
std::string numberText(double v);

// The numbers a value may take, with the words a message gives them.
template <typename T>
struct Range {
    T min{};
    T max{};
    bool minExcluded = false;  // (min, max] rather than [min, max]
    bool holds(T v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
    // "from 0 to 1", or "above 0 and at most 1".
    std::string text() const {
        const std::string lo = numberText(static_cast<double>(min)),
                          hi = numberText(static_cast<double>(max));
        return minExcluded ? "above " + lo + " and at most " + hi : "from " + lo + " to " + hi;
    }
};

}  // namespace vk::text
