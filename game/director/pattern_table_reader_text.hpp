#pragma once
// How the pattern table's reader reads a line's text: a fault thrown to the line being read, the
// table's idea of blank, names echoed in messages, and its whole numbers and frames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/text_scanner.hpp"

namespace varkun::pattern_text {

// The fault of the line being read; caught where the line is read, never beyond.
struct LineFault {
    std::string message;
};

inline constexpr std::int32_t kMaxFrame = 100000;  // far past our longest pattern (1250 frames)

// The table has always taken any ASCII space for blank (a form feed or a vertical tab too, not
// only a space, a tab or a carriage return), so that is what it keeps accepting.
constexpr bool isTableBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view trim(std::string_view s) {
    return vk::text::trim(s, isTableBlank);
}
// Splits at `sep` outside parentheses; each part trimmed.
inline std::vector<std::string_view> splitTop(std::string_view s, std::string_view sep) {
    return vk::text::splitOutsideParentheses(s, sep, isTableBlank);
}
// The text before and after the first `sep`, or nothing when there is none.
inline std::optional<std::pair<std::string_view, std::string_view>> cut(std::string_view s,
                                                                        std::string_view sep) {
    return vk::text::cut(s, sep, isTableBlank);
}

// Text echoed in a message: whole when short, else its start and its length.
std::string quoted(std::string_view s);

// A whole number (blanks around it allowed); `what` names it in the fault.
std::int32_t integer(std::string_view s, const std::string& what);
// A frame number or offset: 0 to kMaxFrame.
std::int32_t frameNumber(std::string_view s, const std::string& what);

}  // namespace varkun::pattern_text
