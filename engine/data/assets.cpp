#include "engine/data/assets.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/field_json.hpp"
#include "engine/data/scene_spec.hpp"
#include "engine/gfx/anim_set_loader.hpp"
#include "engine/gfx/font.hpp"

namespace vk {

namespace fs = std::filesystem;
using nlohmann::json;

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == extension)
            out.push_back(entry.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

std::string stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// Reads a JSON file; a syntax error becomes an AssetError with the byte position.
bool readJson(const std::string& path, json& out, std::vector<AssetError>& errors) {
    std::string text;
    if (!readTextFile(path, text)) {
        errors.push_back({path, "", "cannot read the file"});
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line number for the reader.
        std::size_t line = 1 + static_cast<std::size_t>(std::count(
                                   text.begin(), text.begin() + std::min(e.byte, text.size()), '\n'));
        errors.push_back({path, "line " + std::to_string(line), std::string("malformed JSON: ") + e.what()});
        return false;
    }
    return true;
}

const std::set<std::string> kObjectKeys = {"name",     "tag",  "active",    "persistent", "position",
                                           "rotation", "body", "colliders", "sprite",     "animator",
                                           "sound",    "text", "image",     "button",     "behaviours"};

struct ObjectParser {
    const BehaviourRegistry& registry;
    std::vector<AssetError>& errors;

    void err(const std::string& file, const std::string& ptr, const std::string& msg) {
        errors.push_back({file, ptr, msg});
    }

    bool readVec(const json& j, float* out, std::size_t min, std::size_t max) {
        if (!j.is_array() || j.size() < min || j.size() > max) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }

    void parseCollider(const json& j, const std::string& file, const std::string& ptr, ObjectSpec& spec) {
        if (!j.is_object()) return err(file, ptr, "expected a collider object");
        Collider c;
        for (const auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + key;
            if (key == "shape") {
                if (v == "box")
                    c.shape = ColliderShape::Box;
                else if (v == "circle")
                    c.shape = ColliderShape::Circle;
                else
                    err(file, p, "expected \"box\" or \"circle\"");
            } else if (key == "size") {
                float s[2];
                if (readVec(v, s, 2, 2) && s[0] > 0 && s[1] > 0)
                    c.size = {s[0], s[1]};
                else
                    err(file, p, "expected [width, height] with both above 0");
            } else if (key == "offset") {
                float s[2];
                if (readVec(v, s, 2, 2))
                    c.offset = {s[0], s[1]};
                else
                    err(file, p, "expected [x, y]");
            } else if (key == "radius" || key == "friction" || key == "restitution") {
                if (!v.is_number() || v.get<float>() < 0) {
                    err(file, p, "expected a number of 0 or more");
                    continue;
                }
                float f = v.get<float>();
                (key == "radius" ? c.radius : key == "friction" ? c.friction : c.restitution) = f;
            } else if (key == "trigger" || key == "enabled") {
                if (!v.is_boolean()) {
                    err(file, p, "expected true or false");
                    continue;
                }
                (key == "trigger" ? c.trigger : c.enabled) = v.get<bool>();
            } else {
                err(file, p,
                    "unknown collider field \"" + key +
                        "\" (known: shape, size, radius, offset, trigger, enabled, friction, restitution)");
            }
        }
        spec.colliders.push_back(c);
    }

    void parseButton(const json& j, const std::string& file, const std::string& ptr, ObjectSpec& spec) {
        if (!j.is_object()) return err(file, ptr, "expected a button object");
        Button b;
        for (const auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + key;
            if (key == "size") {
                float s[2];
                if (readVec(v, s, 2, 2))
                    b.size = {s[0], s[1]};
                else
                    err(file, p, "expected [width, height]");
            } else if (key == "interactable") {
                if (v.is_boolean())
                    b.interactable = v.get<bool>();
                else
                    err(file, p, "expected true or false");
            } else if (key == "onPress") {
                if (!v.is_array()) {
                    err(file, p, "expected an array of {\"object\", \"method\", \"arg\"}");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const auto& e = v[i];
                    std::string ep = p + "/" + std::to_string(i);
                    if (!e.is_object() || !e.contains("object") || !e["object"].is_string() ||
                        !e.contains("method") || !e["method"].is_string()) {
                        err(file, ep,
                            "expected {\"object\": NAME, \"method\": NAME, \"arg\": INTEGER (optional)}");
                        continue;
                    }
                    ButtonBinding bind{e["object"].get<std::string>(), e["method"].get<std::string>(), 0};
                    if (e.contains("arg")) {
                        if (e["arg"].is_number_integer())
                            bind.arg = e["arg"].get<std::int32_t>();
                        else
                            err(file, ep + "/arg", "expected an integer");
                    }
                    for (const auto& [k, _] : e.items())
                        if (k != "object" && k != "method" && k != "arg")
                            err(file, ep + "/" + k,
                                "unknown binding field \"" + k + "\" (known: object, method, arg)");
                    b.onPress.push_back(bind);
                }
            } else {
                err(file, p, "unknown button field \"" + key + "\" (known: size, onPress, interactable)");
            }
        }
        spec.button = b;
    }

    bool parse(const json& j, const std::string& file, const std::string& ptr, ObjectSpec& spec) {
        std::size_t before = errors.size();
        spec.file = file;
        spec.pointer = ptr;
        if (!j.is_object()) {
            err(file, ptr, "expected an object");
            return false;
        }
        for (const auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + key;
            if (!kObjectKeys.count(key)) {
                std::string known;
                for (const auto& k : kObjectKeys) known += (known.empty() ? "" : ", ") + k;
                err(file, p, "unknown object field \"" + key + "\" (known: " + known + ")");
            } else if (key == "name" || key == "tag") {
                if (!v.is_string())
                    err(file, p, "expected a string");
                else
                    (key == "name" ? spec.name : spec.tag) = v.get<std::string>();
            } else if (key == "active" || key == "persistent") {
                if (!v.is_boolean())
                    err(file, p, "expected true or false");
                else
                    (key == "active" ? spec.active : spec.persistent) = v.get<bool>();
            } else if (key == "position") {
                float s[3] = {0, 0, 0};
                if (readVec(v, s, 2, 3))
                    spec.position = {s[0], s[1], s[2]};
                else
                    err(file, p, "expected [x, y] or [x, y, z]");
            } else if (key == "rotation") {
                if (!v.is_number())
                    err(file, p, "expected a number (degrees)");
                else
                    spec.rotation = v.get<float>();
            } else if (key == "colliders") {
                if (!v.is_array()) {
                    err(file, p, "expected an array of colliders");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i)
                    parseCollider(v[i], file, p + "/" + std::to_string(i), spec);
            } else if (key == "button") {
                parseButton(v, file, p, spec);
            } else if (key == "behaviours") {
                if (!v.is_array()) {
                    err(file, p, "expected an array of behaviours");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const auto& b = v[i];
                    std::string bp = p + "/" + std::to_string(i);
                    if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
                        err(file, bp, "expected {\"type\": NAME, \"fields\": {...}}");
                        continue;
                    }
                    for (const auto& [k, _] : b.items())
                        if (k != "type" && k != "fields")
                            err(file, bp + "/" + k,
                                "unknown behaviour entry \"" + k + "\" (known: type, fields)");
                    auto typeName = b["type"].get<std::string>();
                    const BehaviourType* type = registry.find(typeName);
                    if (!type) {
                        std::string known;
                        for (const auto& n : registry.names()) known += (known.empty() ? "" : ", ") + n;
                        err(file, bp + "/type",
                            "unknown behaviour \"" + typeName +
                                "\" (known: " + (known.empty() ? "none" : known) + ")");
                        continue;
                    }
                    BehaviourSpec bs;
                    bs.type = type;
                    if (b.contains("fields")) bs.fields = b["fields"];
                    spec.behaviours.push_back(std::move(bs));
                }
            } else {
                if (!v.is_object()) {
                    err(file, p, "expected an object of " + key + " settings");
                    continue;
                }
                std::optional<json>* slot = key == "body"       ? &spec.body
                                            : key == "sprite"   ? &spec.sprite
                                            : key == "animator" ? &spec.animator
                                            : key == "sound"    ? &spec.sound
                                            : key == "text"     ? &spec.text
                                                                : &spec.image;
                *slot = v;
            }
        }
        return errors.size() == before;
    }
};

}  // namespace

Assets::Assets() = default;
Assets::~Assets() = default;

const SceneSpec* Assets::scene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}
const ObjectSpec* Assets::templ(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}
const AnimSet* Assets::animSet(const std::string& name) const {
    auto it = animSets_.find(name);
    return it == animSets_.end() ? nullptr : &it->second;
}
std::vector<std::string> Assets::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : scenes_) out.push_back(n);
    return out;
}

namespace {

// Checks every component and behaviour field of one object against what exists.
void validateObject(const ObjectSpec& spec, const ReferenceResolver& resolver, const Assets& assets,
                    Object& dummy, std::vector<AssetError>& errors) {
    auto check = [&](const std::optional<json>& j, const char* key, auto& component, const char* what) {
        if (!j) return;
        JsonFieldReader reader(*j, spec.file, spec.pointer + "/" + key, resolver, errors);
        component.fields(reader);
        reader.finish(what);
    };
    Body body;
    check(spec.body, "body", body, "body");
    if (spec.body && spec.body->contains("type")) {
        BodyType t;
        const auto& tj = (*spec.body)["type"];
        if (!tj.is_string() || !parseBodyType(tj.get<std::string>(), t))
            errors.push_back({spec.file, spec.pointer + "/body/type",
                              "expected \"static\", \"kinematic\" or \"dynamic\""});
    }
    Sprite sprite(dummy);
    check(spec.sprite, "sprite", sprite, "sprite");
    if (spec.sprite && !sprite.picture().empty() && !assets.atlas().has(sprite.picture()))
        errors.push_back({spec.file, spec.pointer + "/sprite/picture",
                          "no picture \"" + sprite.picture() + "\" in any sheet"});
    Animator animator(dummy);
    check(spec.animator, "animator", animator, "animator");
    if (spec.animator) {
        const AnimSet* set = assets.animSet(animator.set);
        if (!set)
            errors.push_back(
                {spec.file, spec.pointer + "/animator/set",
                 "no animation set \"" + animator.set + "\" (assets/anims/" + animator.set + ".json)"});
        else if (!animator.state.empty() && !set->find(animator.state))
            errors.push_back(
                {spec.file, spec.pointer + "/animator/state",
                 "no state \"" + animator.state + "\" in animation set \"" + animator.set + "\""});
        if (!spec.sprite)
            errors.push_back(
                {spec.file, spec.pointer + "/animator", "an animator needs a sprite on the same object"});
    }
    SoundSource sound(dummy);
    check(spec.sound, "sound", sound, "sound");
    Text text(dummy);
    check(spec.text, "text", text, "text");
    if (spec.text && !assets.atlas().has(glyphName(U'?')))
        errors.push_back(
            {spec.file, spec.pointer + "/text", "a text needs the pixel font (fonts/font.sheet)"});
    if (spec.text && spec.text->contains("align")) {
        const auto& a = (*spec.text)["align"];
        if (!(a == "left" || a == "center" || a == "right"))
            errors.push_back(
                {spec.file, spec.pointer + "/text/align", "expected \"left\", \"center\" or \"right\""});
    }
    Image image;
    check(spec.image, "image", image, "image");
    if (spec.image && !image.picture.empty() && !assets.atlas().has(image.picture))
        errors.push_back({spec.file, spec.pointer + "/image/picture",
                          "no picture \"" + image.picture + "\" in any sheet"});
    if (spec.button) {
        for (std::size_t i = 0; i < spec.button->onPress.size(); ++i) {
            const auto& b = spec.button->onPress[i];
            if (!resolver.object(b.object, false))
                errors.push_back({spec.file,
                                  spec.pointer + "/button/onPress/" + std::to_string(i) + "/object",
                                  "no object named \"" + b.object + "\""});
        }
    }
    for (std::size_t i = 0; i < spec.behaviours.size(); ++i) {
        const auto& bs = spec.behaviours[i];
        auto behaviour = bs.type->make();
        JsonFieldReader reader(bs.fields, spec.file,
                               spec.pointer + "/behaviours/" + std::to_string(i) + "/fields", resolver,
                               errors);
        behaviour->fields(reader);
        reader.finish(bs.type->name);
    }
}

}  // namespace

bool Assets::load(const std::string& root, const BehaviourRegistry& registry,
                  std::vector<AssetError>& errors) {
    return load(std::vector<std::string>{root}, registry, errors);
}

bool Assets::load(const std::vector<std::string>& roots, const BehaviourRegistry& registry,
                  std::vector<AssetError>& errors) {
    roots_ = roots;
    root_ = roots.empty() ? std::string() : roots.front();
    std::size_t before = errors.size();
    std::error_code ec;
    if (roots.empty()) errors.push_back({"", "", "no assets folder given"});
    for (const auto& root : roots)
        if (!fs::is_directory(root, ec)) errors.push_back({root, "", "the assets folder does not exist"});
    if (errors.size() != before) return false;
    // The files of one subfolder across the layers, in name order; a later layer's file of the
    // same name wins.
    auto listLayered = [&](const char* sub, const std::string& extension) {
        std::map<std::string, std::string> byName;
        for (const auto& root : roots)
            for (auto& path : listFiles((fs::path(root) / sub).string(), extension))
                byName[fs::path(path).filename().string()] = std::move(path);
        std::vector<std::string> out;
        for (auto& [_, path] : byName) out.push_back(std::move(path));
        return out;
    };

    for (const char* sub : {"sprites", "fonts"}) {
        for (const auto& path : listLayered(sub, ".sheet")) {
            std::string text;
            if (!readTextFile(path, text))
                errors.push_back({path, "", "cannot read the file"});
            else
                atlas_.addSheet(text, path, errors);
        }
    }
    atlas_.pack();

    for (const auto& path : listLayered("anims", ".json")) {
        std::string text;
        if (!readTextFile(path, text)) {
            errors.push_back({path, "", "cannot read the file"});
            continue;
        }
        AnimSet set;
        if (parseAnimSet(text, stem(path), path, set, errors)) {
            checkAnimFrames(set, path, atlas_, errors);
            animSets_[set.name] = std::move(set);
        }
    }

    for (const char* ext : {".sfx", ".song"}) {
        for (const auto& path : listLayered("sounds", ext)) {
            std::string text;
            if (!readTextFile(path, text))
                errors.push_back({path, "", "cannot read the file"});
            else if (clips_.has(stem(path)))
                errors.push_back({path, "", "a clip named \"" + stem(path) + "\" exists already"});
            else
                clips_.add(stem(path), text, path, errors);
        }
    }

    ObjectParser parser{registry, errors};
    for (const auto& path : listLayered("templates", ".json")) {
        json j;
        if (!readJson(path, j, errors)) continue;
        auto spec = std::make_unique<ObjectSpec>();
        if (!parser.parse(j, path, "", *spec)) continue;
        spec->templateName = stem(path);
        if (spec->name.empty()) spec->name = spec->templateName;
        templates_[spec->templateName] = std::move(spec);
    }
    for (const auto& path : listLayered("scenes", ".json")) {
        json j;
        if (!readJson(path, j, errors)) continue;
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
            errors.push_back({path, "", "expected {\"objects\": [...]}"});
            continue;
        }
        for (const auto& [k, _] : j.items())
            if (k != "objects")
                errors.push_back({path, "/" + k, "unknown scene field \"" + k + "\" (known: objects)"});
        auto scene = std::make_unique<SceneSpec>();
        scene->name = stem(path);
        scene->file = path;
        bool ok = true;
        for (std::size_t i = 0; i < j["objects"].size(); ++i) {
            ObjectSpec spec;
            ok = parser.parse(j["objects"][i], path, "/objects/" + std::to_string(i), spec) && ok;
            scene->objects.push_back(std::move(spec));
        }
        if (ok) scenes_[scene->name] = std::move(scene);
    }

    // References: scenes may name their own objects and any persistent object; templates may
    // name any object of any scene.
    std::set<std::string> persistent, everywhere;
    std::map<std::string, bool> withText;  // name -> has a text somewhere
    for (const auto& [_, scene] : scenes_)
        for (const auto& o : scene->objects) {
            everywhere.insert(o.name);
            if (o.persistent) persistent.insert(o.name);
            if (o.text) withText[o.name] = true;
        }
    // Components are checked on a stand-in object of a stand-in game.
    Game scratch{GameServices{}};
    Object dummy(scratch, 0);
    ReferenceResolver resolver;
    resolver.hasTemplate = [this](const std::string& n) { return templates_.count(n) > 0; };
    resolver.hasClip = [this](const std::string& n) { return clips_.has(n); };
    resolver.hasPicture = [this](const std::string& n) { return atlas_.has(n); };
    for (const auto& [_, scene] : scenes_) {
        std::map<std::string, bool> local;  // name -> has text
        for (const auto& o : scene->objects) local[o.name] = local[o.name] || o.text.has_value();
        resolver.object = [&](const std::string& n, bool needText) -> ObjectId {
            auto it = local.find(n);
            if (it != local.end()) return (!needText || it->second) ? 1 : 0;
            if (persistent.count(n)) return (!needText || withText.count(n)) ? 1 : 0;
            return 0;
        };
        for (const auto& o : scene->objects) validateObject(o, resolver, *this, dummy, errors);
    }
    for (const auto& [name, spec] : templates_) {
        resolver.object = [&](const std::string& n, bool needText) -> ObjectId {
            if (n == spec->name) return (!needText || spec->text) ? 1 : 0;
            if (!everywhere.count(n)) return 0;
            return (!needText || withText.count(n)) ? 1 : 0;
        };
        validateObject(*spec, resolver, *this, dummy, errors);
    }
    return errors.size() == before;
}

}  // namespace vk
