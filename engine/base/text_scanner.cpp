/*
 * Cuts text into trimmed pieces, words and lines, and builds the quoted names and numbers that
 * messages show. The pieces are views into the caller's text, so that text must outlive them; only
 * quoted and numberText return strings of their own.
 */
#include "engine/base/text_scanner.hpp"

namespace vk::text {

std::string_view trimStart(std::string_view s, CharTest blank) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trimEnd(std::string_view s, CharTest blank) {
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s, CharTest blank) {
    return trimEnd(trimStart(s, blank), blank);
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isGap(s[i])) ++i;
        std::size_t j = i;
        while (j < s.size() && !isGap(s[j])) ++j;
        // After trailing gaps j equals i at the end of the text, and no empty word is added.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::vector<std::string_view> splitOutsideParentheses(std::string_view s, std::string_view sep,
                                                      CharTest blank) {
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')')
            --depth;
        else if (depth == 0 && s.compare(i, sep.size(), sep) == 0) {
            out.push_back(trim(s.substr(from, i - from), blank));
            from = i + sep.size();
            // The loop's ++i then lands on the first character after the separator.
            i = from - 1;
        }
    }
    // The tail is added even when empty: "a," split at "," gives "a" and "".
    out.push_back(trim(s.substr(from), blank));
    return out;
}

std::optional<std::pair<std::string_view, std::string_view>> cut(std::string_view s, std::string_view sep,
                                                                 CharTest blank) {
    const auto at = s.find(sep);
    if (at == std::string_view::npos) return std::nullopt;
    return std::make_pair(trim(s.substr(0, at), blank), trim(s.substr(at + sep.size()), blank));
}

bool Lines::next(std::string_view& line) {
    if (at_ > text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    // One past the newline, or one past the end after the last line. For "a\n" at_ goes 0, 2, 3:
    // "a", then an empty line, then false.
    at_ = end + 1;
    ++number_;
    return true;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s) + "\"".
std::string quoted(std::string_view s, char mark) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back(mark);
    out.append(s);
    out.push_back(mark);
    return out;
}

std::string numberText(double v) {
    std::string s = std::to_string(v);
    // to_string gives six decimals, so 10000 arrives as "10000.000000"; the point stops the erase
    // before the number's own zeros, and is then dropped itself.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace vk::text
