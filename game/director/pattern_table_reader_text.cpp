/*
 * Shortens long text for messages and reads whole numbers, with frameNumber() adding a range check
 * to what integer() accepts.
 */
#include "game/director/pattern_table_reader_text.hpp"

namespace varkun::pattern_text {

std::string quoted(std::string_view s) {
    constexpr std::size_t kShown = 64, kKept = 48;
    // 64 bytes are echoed whole; 65 become the first 48, then "..." and "(65 bytes)".
    if (s.size() <= kShown) return vk::text::quoted(s);
    return vk::text::quoted(std::string(s.substr(0, kKept)) + "...") + " (" + std::to_string(s.size()) +
           " bytes)";
}

std::int32_t integer(std::string_view s, const std::string& what) {
    // Trimmed first, so the fault quotes the text without the blanks around it.
    s = trim(s);
    const auto value = vk::text::wholeNumber<std::int32_t>(s);
    if (!value) throw LineFault{"expected " + what + ", got " + quoted(s)};
    return *value;
}

std::int32_t frameNumber(std::string_view s, const std::string& what) {
    static const vk::text::Range<std::int32_t> kFrames{0, kMaxFrame};
    const std::int32_t f = integer(s, what);
    if (!kFrames.holds(f))
        throw LineFault{"expected " + what + " " + kFrames.text() + ", got " + std::to_string(f)};
    return f;
}

}  // namespace varkun::pattern_text
