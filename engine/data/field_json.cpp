#include "engine/data/field_json.hpp"

#include <cmath>
#include <limits>

namespace vk {

JsonFieldReader::JsonFieldReader(const nlohmann::json& source, std::string file, std::string pointer,
                                 const ReferenceResolver& resolver, std::vector<AssetError>& errors)
    : source_(source),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      resolver_(resolver),
      errors_(errors) {}

const nlohmann::json* JsonFieldReader::take(const char* name) {
    known_.emplace_back(name);
    if (!source_.is_object()) return nullptr;
    auto it = source_.find(name);
    if (it == source_.end()) return nullptr;
    seen_.insert(name);
    return &*it;
}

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
    const auto* j = take(name);
    if (!j) return;
    if (j->is_number_integer()) {
        auto v = j->get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            value = static_cast<std::int32_t>(v);
            return;
        }
    } else if (j->is_number_unsigned()) {
        auto v = j->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            value = static_cast<std::int32_t>(v);
            return;
        }
    }
    fail(name, "expected a 32-bit integer");
}

void JsonFieldReader::operator()(const char* name, float& value) {
    const auto* j = take(name);
    if (!j) return;
    if (!j->is_number()) return fail(name, "expected a number");
    value = j->get<float>();
}

void JsonFieldReader::operator()(const char* name, std::string& value) {
    const auto* j = take(name);
    if (!j) return;
    if (!j->is_string()) return fail(name, "expected a string");
    value = j->get<std::string>();
}

bool JsonFieldReader::readFloats(const char* name, float* out, std::size_t min, std::size_t max) {
    const auto* j = take(name);
    if (!j) return false;
    if (!j->is_array() || j->size() < min || j->size() > max) {
        fail(name, min == max ? "expected an array of " + std::to_string(min) + " numbers"
                              : "expected an array of " + std::to_string(min) + " to " + std::to_string(max) +
                                    " numbers");
        return false;
    }
    for (std::size_t i = 0; i < j->size(); ++i) {
        if (!(*j)[i].is_number()) {
            fail(name, "expected numbers in the array");
            return false;
        }
    }
    for (std::size_t i = 0; i < j->size(); ++i) out[i] = (*j)[i].get<float>();
    return true;
}

void JsonFieldReader::operator()(const char* name, Vec2& value) {
    float v[2] = {value.x, value.y};
    if (readFloats(name, v, 2, 2)) value = {v[0], v[1]};
}

void JsonFieldReader::operator()(const char* name, Vec3& value) {
    // [x, y] keeps z as it was.
    float v[3] = {value.x, value.y, value.z};
    if (readFloats(name, v, 2, 3)) value = {v[0], v[1], v[2]};
}

void JsonFieldReader::operator()(const char* name, Color& value) {
    float v[4] = {value.r, value.g, value.b, 1.0f};
    if (readFloats(name, v, 3, 4)) value = {v[0], v[1], v[2], v[3]};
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
    ObjectId found = resolver_.object ? resolver_.object(n, needText) : 0;
    if (!found) return fail(name, std::string("no ") + what + " named \"" + n + "\"");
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
    if (!n.empty() && exists && !exists(n)) {
        std::string w = where;
        for (std::size_t at; (at = w.find('*')) != std::string::npos;) w.replace(at, 1, n);
        return fail(name, std::string("no ") + kind + " \"" + n + "\" " + w);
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

void JsonFieldReader::operator()(const char* name, TextRef& value) {
    readObjectName(name, value.id, true);
}

void JsonFieldReader::finish(const std::string& what) {
    if (!source_.is_object()) {
        errors_.push_back({file_, pointer_, "expected an object of " + what + " fields"});
        return;
    }
    for (const auto& [key, _] : source_.items()) {
        if (seen_.count(key)) continue;
        std::string list;
        for (const auto& k : known_) list += (list.empty() ? "" : ", ") + k;
        errors_.push_back({file_, pointer_ + "/" + jsonPointerToken(key),
                           "unknown field \"" + key + "\" of " + what +
                               (list.empty() ? " (it has no fields)" : " (known: " + list + ")")});
    }
}

}  // namespace vk
