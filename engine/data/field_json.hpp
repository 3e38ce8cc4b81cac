#pragma once
// Field lists to and from JSON: loading scenes and templates, and writing --dump.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/base/field_visitor.hpp"

namespace vk {

// The one reading of a JSON number as a float: a number, finite once it is a float, inside `range`.
// On failure `expected` says what was wanted and what came ("expected a number above 0, got -1").
bool readJsonFloat(const nlohmann::json& j, FieldRange range, float& out, std::string& expected);
// The same for a 32-bit integer.
bool readJsonInt32(const nlohmann::json& j, FieldRange range, std::int32_t& out, std::string& expected);

// How references in field values are checked (at validation) or resolved (when building).
struct ReferenceResolver {
    std::function<bool(const std::string&)> hasTemplate;
    std::function<bool(const std::string&)> hasClip;
    std::function<bool(const std::string&)> hasPicture;
    std::function<bool(const std::string&)> hasScene;
    // Returns the id of the named object (0 when absent); `needText` asks for an object with a Text.
    std::function<ObjectId(const std::string& name, bool needText)> object;
};

// Reads the fields a visitor lists from a JSON object. Every problem becomes an AssetError naming
// the file and JSON pointer; keys the visitor never asks for are reported by finish().
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& source, std::string file, std::string pointer,
                    const ReferenceResolver& resolver, std::vector<AssetError>& errors);

    void operator()(const char* name, bool& value) override;
    void operator()(const char* name, std::int32_t& value) override;
    void operator()(const char* name, float& value) override;
    void operator()(const char* name, std::string& value) override;
    void operator()(const char* name, Vec2& value) override;
    void operator()(const char* name, Vec3& value) override;
    void operator()(const char* name, Color& value) override;
    void operator()(const char* name, ObjectRef& value) override;
    void operator()(const char* name, TemplateRef& value) override;
    void operator()(const char* name, ClipRef& value) override;
    void operator()(const char* name, SpriteRef& value) override;
    void operator()(const char* name, TextRef& value) override;
    void operator()(const char* name, SceneRef& value) override;
    void operator()(const char* name, std::int32_t& value, FieldRange range) override;
    void operator()(const char* name, float& value, FieldRange range) override;
    void operator()(const char* name, Vec2& value, FieldRange range) override;
    void operator()(const char* name, Vec3& value, FieldRange range) override;
    void operator()(const char* name, Color& value, FieldRange range) override;
    using FieldVisitor::operator();

    // Reports keys of the source that no field matched, listing the known ones.
    void finish(const std::string& what);

private:
    const nlohmann::json* take(const char* name);
    void fail(const char* name, const std::string& expected);
    bool readFloats(const char* name, float* out, std::size_t min, std::size_t max, FieldRange range);
    void readObjectName(const char* name, ObjectId& id, bool needText);
    // `where` says where such an asset lives; '*' stands for its name.
    void readAssetName(const char* name, std::string& value, const char* kind,
                       const std::function<bool(const std::string&)>& exists, const std::string& where);

    const nlohmann::json& source_;
    std::string file_, pointer_;
    const ReferenceResolver& resolver_;
    std::vector<AssetError>& errors_;
    // The names fields() asked for (string literals of the field lists), for finish() and its
    // message: kept as pointers, since loading asks for every field of every object.
    std::vector<const char*> known_;
};

// Writes every listed field as JSON: enums and integers as numbers, references as the referenced
// name or null.
class JsonFieldWriter final : public FieldVisitor {
public:
    explicit JsonFieldWriter(std::function<std::string(ObjectId)> nameOf) : nameOf_(std::move(nameOf)) {}

    void operator()(const char* name, bool& value) override { out[name] = value; }
    void operator()(const char* name, std::int32_t& value) override { out[name] = value; }
    void operator()(const char* name, float& value) override { out[name] = value; }
    void operator()(const char* name, std::string& value) override { out[name] = value; }
    void operator()(const char* name, Vec2& value) override { out[name] = {value.x, value.y}; }
    void operator()(const char* name, Vec3& value) override { out[name] = {value.x, value.y, value.z}; }
    void operator()(const char* name, Color& value) override {
        out[name] = {value.r, value.g, value.b, value.a};
    }
    void operator()(const char* name, ObjectRef& value) override { ref(name, value.id); }
    void operator()(const char* name, TemplateRef& value) override { str(name, value.name); }
    void operator()(const char* name, ClipRef& value) override { str(name, value.name); }
    void operator()(const char* name, SpriteRef& value) override { str(name, value.name); }
    void operator()(const char* name, TextRef& value) override { ref(name, value.id); }
    void operator()(const char* name, SceneRef& value) override { str(name, value.name); }
    using FieldVisitor::operator();

    nlohmann::json out = nlohmann::json::object();

private:
    void ref(const char* name, ObjectId id) {
        std::string n = id ? nameOf_(id) : std::string();
        out[name] = n.empty() ? nlohmann::json(nullptr) : nlohmann::json(n);
    }
    void str(const char* name, const std::string& v) {
        out[name] = v.empty() ? nlohmann::json(nullptr) : nlohmann::json(v);
    }
    std::function<std::string(ObjectId)> nameOf_;
};

}  // namespace vk
