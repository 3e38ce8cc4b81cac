/*
 * Fills the fields of a C++ object from one JSON object, collecting errors instead of stopping at
 * the first. Each field arrives as a call of operator() with its name and a variable; take() notes
 * the name and looks up the value, then a check by type either stores it or appends an error with
 * the file and a JSON pointer. An absent field or a refused value leaves the variable as it was,
 * so defaults set beforehand stand. finish() must come after the last field, because it reports as
 * unknown each key that no earlier call asked for.
 */
#include "engine/data/field_json.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk {

namespace {

// The range's description is added only when it has one, so an unlimited field reads just
// "expected a number".
std::string expectedNumber(const char* kind, FieldRange range) {
    const std::string r = range.describe();
    return std::string("expected ") + kind + (r.empty() ? "" : " " + r);
}

}  // namespace

// Writes `out` only on success and `expected` only on failure, so a caller can pass the field
// itself.
bool readJsonFloat(const nlohmann::json& j, FieldRange range, float& out, std::string& expected) {
    if (!j.is_number()) {
        expected = expectedNumber("a number", range);
        return false;
    }
    const double v = j.get<double>();
    // Tested on the double, before the cast below: 1e39 is a fine double but lies beyond the
    // largest float, about 3.4e38. It comes before the range check so that the message names the
    // float's limit as the cause.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        expected = expectedNumber("a number", range) + ", got " + j.dump() + " (beyond the range of a float)";
        return false;
    }
    if (!range.contains(v)) {
        expected = expectedNumber("a number", range) + ", got " + j.dump();
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Accepts only numbers that the JSON library holds as integers: 3 passes, while 3.0 is held as a
// floating-point number and is refused. As with floats, `out` changes only on success.
bool readJsonInt32(const nlohmann::json& j, FieldRange range, std::int32_t& out, std::string& expected) {
    std::int64_t v = 0;
    bool fits = false;
    // The library also answers true to is_number_integer() for unsigned values, so these are
    // excluded here and get their own branch.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<std::int64_t>();
        fits = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    } else if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Compared while still unsigned: 18446744073709551615 cast to int64 first would become -1
        // and seem to fit.
        fits = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        v = fits ? static_cast<std::int64_t>(u) : 0;
    }
    if (!fits) {
        expected = expectedNumber("a 32-bit integer", range);
        // Only a number is quoted back; a string, array or object of any length stays out of the
        // message.
        if (j.is_number()) expected += ", got " + j.dump();
        return false;
    }
    // A double holds every 32-bit integer exactly, so the conversion cannot shift a value across a
    // bound.
    if (!range.contains(static_cast<double>(v))) {
        expected = expectedNumber("an integer", range) + ", got " + j.dump();
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

JsonFieldReader::JsonFieldReader(const nlohmann::json& source, std::string file, std::string pointer,
                                 const ReferenceResolver& resolver, std::vector<AssetError>& errors)
    : source_(source),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      resolver_(resolver),
      errors_(errors) {}

// The name is noted before the lookup, so a field absent from the JSON still appears in finish()'s
// list of known ones. The pointer itself is kept, not the text, so `name` must live until finish()
// has run; a string literal does. A source that is not an object gives nullptr for each field,
// leaving finish() to report it once.
const nlohmann::json* JsonFieldReader::take(const char* name) {
    known_.push_back(name);
    if (!source_.is_object() || source_.empty()) return nullptr;
    auto it = source_.find(name);
    if (it == source_.end()) return nullptr;
    return &*it;
}

// With pointer_ "/objects/3" and the name "speed", the error points at "/objects/3/speed".
void JsonFieldReader::fail(const char* name, const std::string& expected) {
    errors_.push_back({file_, pointer_ + "/" + jsonPointerToken(name), expected});
}

void JsonFieldReader::operator()(const char* name, bool& value) {
    const auto* j = take(name);
    if (!j) return;
    if (!j->is_boolean()) return fail(name, "expected true or false");
    value = j->get<bool>();
}

void JsonFieldReader::operator()(const char* name, std::int32_t& value) {
    (*this)(name, value, finite);
}

void JsonFieldReader::operator()(const char* name, std::int32_t& value, FieldRange range) {
    const auto* j = take(name);
    if (!j) return;
    std::string expected;
    if (!readJsonInt32(*j, range, value, expected)) fail(name, expected);
}

void JsonFieldReader::operator()(const char* name, float& value) {
    (*this)(name, value, finite);
}

void JsonFieldReader::operator()(const char* name, float& value, FieldRange range) {
    const auto* j = take(name);
    if (!j) return;
    std::string expected;
    if (!readJsonFloat(*j, range, value, expected)) fail(name, expected);
}

void JsonFieldReader::operator()(const char* name, std::string& value) {
    const auto* j = take(name);
    if (!j) return;
    if (!j->is_string()) return fail(name, "expected a string");
    value = j->get<std::string>();
}

// Reads an array of `min` to `max` numbers, all or nothing. Entries of `out` past the array's
// length are not touched, so callers preload them with the value an omitted number should have.
// `max` must not exceed 4, the size of the buffer below.
bool JsonFieldReader::readFloats(const char* name, float* out, std::size_t min, std::size_t max,
                                 FieldRange range) {
    const auto* j = take(name);
    if (!j) return false;
    if (!j->is_array() || j->size() < min || j->size() > max) {
        const std::string each = range.describe().empty() ? "" : " (each " + range.describe() + ")";
        fail(name, (min == max ? "expected an array of " + std::to_string(min) + " numbers"
                               : "expected an array of " + std::to_string(min) + " to " +
                                     std::to_string(max) + " numbers") +
                       each);
        return false;
    }
    // Numbers gather here first, so a bad third one does not leave the first two already written
    // to `out`.
    float read[4];
    for (std::size_t i = 0; i < j->size(); ++i) {
        std::string expected;
        if (!readJsonFloat((*j)[i], range, read[i], expected)) {
            // Points at the element rather than the field, such as ".../color/1" for the second
            // number. Reading stops there, so an array yields one error at most.
            errors_.push_back(
                {file_, pointer_ + "/" + jsonPointerToken(name) + "/" + std::to_string(i), expected});
            return false;
        }
    }
    for (std::size_t i = 0; i < j->size(); ++i) out[i] = read[i];
    return true;
}

void JsonFieldReader::operator()(const char* name, Vec2& value) {
    (*this)(name, value, finite);
}

void JsonFieldReader::operator()(const char* name, Vec2& value, FieldRange range) {
    float v[2] = {value.x, value.y};
    if (readFloats(name, v, 2, 2, range)) value = {v[0], v[1]};
}

void JsonFieldReader::operator()(const char* name, Vec3& value) {
    (*this)(name, value, finite);
}

void JsonFieldReader::operator()(const char* name, Vec3& value, FieldRange range) {
    // [x, y] keeps z as it was.
    float v[3] = {value.x, value.y, value.z};
    if (readFloats(name, v, 2, 3, range)) value = {v[0], v[1], v[2]};
}

void JsonFieldReader::operator()(const char* name, Color& value) {
    (*this)(name, value, between(0.0, 1.0));
}

void JsonFieldReader::operator()(const char* name, Color& value, FieldRange range) {
    // Alpha starts at 1, not at its present value: [1, 0, 0] gives opaque red even if the colour
    // was half transparent before.
    float v[4] = {value.r, value.g, value.b, 1.0f};
    if (readFloats(name, v, 3, 4, range)) value = {v[0], v[1], v[2], v[3]};
}

// An object named by a string (null for none), resolved to its id; `needText` asks for a Text.
void JsonFieldReader::readObjectName(const char* name, ObjectId& id, bool needText) {
    const auto* j = take(name);
    if (!j) return;
    if (j->is_null()) {
        id = 0;
        return;
    }
    const char* what = needText ? "object with a text" : "object";
    if (!j->is_string()) return fail(name, std::string("expected the name of an ") + what + ", or null");
    const auto n = j->get<std::string>();
    // An id of 0 means no object, both as the stored value for null and as the resolver's answer
    // for a name not found. Without an object resolver every name therefore fails, unlike asset
    // names, which go unchecked when their test is missing.
    ObjectId found = resolver_.object ? resolver_.object(n, needText) : 0;
    if (!found) return fail(name, std::string("no ") + what + " named \"" + shownName(n) + "\"");
    id = found;
}

void JsonFieldReader::operator()(const char* name, ObjectRef& value) {
    readObjectName(name, value.id, false);
}

// An asset named by a string (null or "" for none), checked against what exists.
void JsonFieldReader::readAssetName(const char* name, std::string& value, const char* kind,
                                    const std::function<bool(const std::string&)>& exists,
                                    const std::string& where) {
    const auto* j = take(name);
    if (!j) return;
    if (j->is_null()) {
        value.clear();
        return;
    }
    if (!j->is_string()) return fail(name, std::string("expected a ") + kind + " name");
    auto n = j->get<std::string>();
    // The empty string skips the test and is stored as it is, which means none, just like null.
    if (!n.empty() && exists && !exists(n)) {
        // Each '*' in `where` becomes the missing name, so a template "door" is reported with
        // "(assets/templates/door.json)", the file to look for.
        std::string w = where;
        // Searched on past each name put in, which may hold a '*' of its own.
        for (std::size_t at = 0; (at = w.find('*', at)) != std::string::npos; at += n.size())
            w.replace(at, 1, n);
        return fail(name, std::string("no ") + kind + " \"" + shownName(n) + "\" " + w);
    }
    value = n;
}

void JsonFieldReader::operator()(const char* name, TemplateRef& value) {
    readAssetName(name, value.name, "template", resolver_.hasTemplate, "(assets/templates/*.json)");
}

void JsonFieldReader::operator()(const char* name, ClipRef& value) {
    readAssetName(name, value.name, "sound clip", resolver_.hasClip, "(assets/sounds/*.sfx or .song)");
}

void JsonFieldReader::operator()(const char* name, SpriteRef& value) {
    readAssetName(name, value.name, "picture", resolver_.hasPicture, "in any sheet");
}

void JsonFieldReader::operator()(const char* name, SceneRef& value) {
    readAssetName(name, value.name, "scene", resolver_.hasScene, "(assets/scenes/*.json)");
}

void JsonFieldReader::operator()(const char* name, TextRef& value) {
    readObjectName(name, value.id, true);
}

// `what` names the kind of thing being read and serves only the messages.
void JsonFieldReader::finish(const std::string& what) {
    if (!source_.is_object()) {
        errors_.push_back({file_, pointer_, "expected an object of " + what + " fields"});
        return;
    }
    for (const auto& item : source_.items()) {
        const std::string& key = item.key();
        // Compares the text of the key with each noted name, not the pointers.
        if (std::any_of(known_.begin(), known_.end(), [&key](const char* k) { return key == k; })) continue;
        std::string list;
        for (const char* k : known_) {
            if (!list.empty()) list += ", ";
            list += k;
        }
        // A mistyped "sped" beside the fields speed and jump ends in "(known: speed, jump)", in
        // the order the fields were visited. Each unknown key gets its own error.
        errors_.push_back({file_, pointer_ + "/" + jsonPointerToken(key),
                           "unknown field \"" + shownName(key) + "\" of " + what +
                               (list.empty() ? " (it has no fields)" : " (known: " + list + ")")});
    }
}

}  // namespace vk
