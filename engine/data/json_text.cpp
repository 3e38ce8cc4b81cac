#include "engine/data/json_text.hpp"

#include <algorithm>

namespace vk {

namespace {

using nlohmann::json;

std::string lineAt(const std::string& text, std::size_t byte) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
    return "line " + std::to_string(1 + std::count(text.begin(), end, '\n'));
}

// The byte where nesting first goes deeper than `limit`, or npos. Brackets inside strings do not
// count; whatever else is wrong with the text is left to the parser.
std::size_t tooDeepAt(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// Builds the document like json::parse, but keeps the parser's complaint and its position instead
// of throwing (a number overflow arrives here as well as syntax errors).
struct DomBuilder : nlohmann::detail::json_sax_dom_parser<json> {
    explicit DomBuilder(json& root) : json_sax_dom_parser(root, false) {}
    bool parse_error(std::size_t position, const std::string& /*token*/,
                     const nlohmann::detail::exception& e) {
        failedAt = position;
        what = e.what();
        number = e.id == 406;
        return false;
    }
    std::size_t failedAt = std::string::npos;
    std::string what;
    bool number = false;
};

}  // namespace

bool parseJsonText(const std::string& text, const std::string& file, json& out,
                   std::vector<AssetError>& errors) {
    out = json();
    if (const std::size_t at = tooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
        errors.push_back({file, lineAt(text, at),
                          "expected JSON nested at most " + std::to_string(kMaxJsonDepth) + " levels deep"});
        return false;
    }
    try {
        json doc;
        DomBuilder builder(doc);
        const bool ok = json::sax_parse(text, &builder);
        if (!ok || builder.failedAt != std::string::npos) {
            const std::size_t at = builder.failedAt == std::string::npos ? text.size() : builder.failedAt;
            // The parser counts the position from 1, one past the byte it stopped on.
            const std::size_t byte = at > 0 ? at - 1 : 0;
            errors.push_back({file, lineAt(text, byte),
                              builder.number
                                  ? "expected a number within the range of a double: " + builder.what
                                  : "malformed JSON: " + builder.what});
            return false;
        }
        out = std::move(doc);
    } catch (const json::exception& e) {
        errors.push_back({file, "", std::string("malformed JSON: ") + e.what()});
        return false;
    }
    return true;
}

}  // namespace vk
