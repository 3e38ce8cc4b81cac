#include "engine/base/json_text.hpp"

#include <algorithm>
#include <set>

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
// of throwing (a number overflow arrives here as well as syntax errors), and stops at a key that an
// object already holds: the parser alone would keep the last and drop the first unseen.
struct DomBuilder : nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    explicit DomBuilder(json& root) : Base(root, false) {}

    bool null() { return value() && Base::null(); }
    bool boolean(bool v) { return value() && Base::boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && Base::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && Base::number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return value() && Base::number_float(v, s);
    }
    bool string(json::string_t& v) { return value() && Base::string(v); }
    bool binary(json::binary_t& v) { return value() && Base::binary(v); }
    bool start_object(std::size_t n) {
        if (!value()) return false;
        path.emplace_back(true);
        return Base::start_object(n);
    }
    bool end_object() {
        path.pop_back();
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        if (!value()) return false;
        path.emplace_back(false);
        return Base::start_array(n);
    }
    bool end_array() {
        path.pop_back();
        return Base::end_array();
    }
    bool key(json::string_t& k) {
        Level& level = path.back();
        level.key = k;
        if (!level.keys.insert(k).second) {
            duplicate = pointer();
            duplicateKey = k;
            return false;
        }
        return Base::key(k);
    }
    bool parse_error(std::size_t position, const std::string& /*token*/,
                     const nlohmann::detail::exception& e) {
        failedAt = position;
        what = e.what();
        number = e.id == 406;
        return false;
    }

    // Where the parser stands, as a JSON pointer.
    std::string pointer() const {
        std::string out;
        for (const Level& l : path)
            out += "/" + (l.object ? jsonPointerToken(l.key) : std::to_string(l.count - 1));
        return out;
    }

    std::size_t failedAt = std::string::npos;
    std::string what;
    bool number = false;
    std::string duplicate, duplicateKey;  // the first key given twice, if any

private:
    struct Level {
        explicit Level(bool isObject) : object(isObject) {}
        bool object = false;
        std::size_t count = 0;  // elements of an array begun so far
        std::string key;
        std::set<std::string> keys;
    };
    // Every value counts as the next element of the array it is in.
    bool value() {
        if (!path.empty() && !path.back().object) ++path.back().count;
        return true;
    }
    std::vector<Level> path;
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
        if (!builder.duplicate.empty()) {
            errors.push_back({file, builder.duplicate,
                              "the key \"" + shownName(builder.duplicateKey) +
                                  "\" is given twice in one object: expected each key once"});
            return false;
        }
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
