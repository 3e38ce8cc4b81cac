/*
 * Loads asset folders into memory and cross-checks them, adding an AssetError for each fault
 * instead of stopping at the first one. Sheets, animation sets and sounds come first, because the
 * later checks of objects look pictures, clips and states up in them; templates, scenes and text
 * tables follow. JSON passes through ObjectParser into ObjectSpec values, then a second pass fills
 * throwaway components from the stored JSON to test fields and references. The roots are layers,
 * and a later root replaces a file of the same name. Success means that the shared error list has
 * not grown, so helpers may append to it but must not remove entries. An object reload keeps the
 * media and reuses templates whose text is unchanged.
 */
#include "engine/data/assets.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/base/json_text.hpp"
#include "engine/data/behaviour_catalog.hpp"
#include "engine/data/field_json.hpp"
#include "engine/data/scene_spec.hpp"
#include "engine/gfx/anim_set_loader.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/atlas_cache.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/font.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace vk {

namespace fs = std::filesystem;
using nlohmann::json;

// Opened in binary mode so that the byte count from the file system matches what is read and line
// endings stay as they are. False means the file could not be opened or the stream broke; an empty
// file succeeds with an empty string.
bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read straight into the string at its size: the sheets are megabytes, and a stream
    // buffer in between copies them twice.
    std::error_code ec;
    // With no size to be had, the error code sends the read to the stream copy below, which needs
    // no size in advance.
    const auto size = fs::file_size(path, ec);
    if (!ec) {
        out.resize(static_cast<std::size_t>(size));
        in.read(out.data(), static_cast<std::streamsize>(size));
        // Trims the string to what really arrived. If the file was 100 bytes when measured but
        // only 80 could be read, the string ends at 80 instead of carrying 20 zero bytes.
        out.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return false;
        // Whatever the file grew by meanwhile.
        if (in.eof()) return true;
        in.clear();
    } else {
        out.clear();
    }
    // In the usual case the sized read took everything and nothing is left here. Inserting an
    // empty buffer then sets the fail state of `rest`, not of `in`, and an empty string is
    // appended.
    std::ostringstream rest;
    rest << in.rdbuf();
    out += rest.str();
    return !in.bad();
}

// Looks at one folder without descending into subfolders. The extension includes its dot, as in
// ".json", and a folder that does not exist gives an empty list, not an error.
std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == extension)
            out.push_back(entry.path().string());
    }
    // Directory iteration has no defined order, so sorting is what makes the result the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The name an asset is filed under: "scenes/cave.json" gives "cave". Just the last extension goes,
// so "cave.old.json" gives "cave.old".
std::string stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// What a value can mean. The world is ±10,000 units either way (the view is 40 across); a body or
// collider is 0.01 to 1,000 units, a collider sits at most 1,000 units off its body (and short of
// where a small shape's corners merge in float precision: the physics engine aborts on a box of no
// area).
constexpr FieldRange kWorldCoordinate = between(-10000.0, 10000.0);
// Also the range for a circle's radius and for a button's width and height. Its lower end is above
// zero, so zero and negative sizes are refused while parsing.
constexpr FieldRange kBodySize = between(0.01, 1000.0);
constexpr FieldRange kColliderOffset = between(-1000.0, 1000.0);
constexpr FieldRange kFriction = between(0.0, 100.0);
constexpr FieldRange kRestitution = between(0.0, 10.0);
// Forty times the largest scene of the game: a bound on what one load may build.
constexpr std::size_t kMaxSceneObjects = 1000;
// An array over its limit is refused whole: 65 colliders give one error and no collider is parsed.
constexpr std::size_t kMaxColliders = 64, kMaxBehaviours = 64;
// The largest asset (a background sheet) is under a megabyte.
constexpr std::uintmax_t kMaxAssetFileBytes = 16u << 20;

// Reads an asset file no larger than kMaxAssetFileBytes; anything else is an error of that file.
bool readAssetFile(const std::string& path, std::string& out, std::vector<AssetError>& errors) {
    // Tested before the read so that a folder gets a message of its own; whether opening a folder
    // as a file fails differs between platforms.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        errors.push_back({path, "", "expected a file, found a folder"});
        return false;
    }
    const auto size = fs::file_size(path, ec);
    // A size that cannot be had is not an error here, as the read below decides. The limit itself
    // is allowed: 16,777,216 bytes pass and one more is refused.
    if (!ec && size > kMaxAssetFileBytes) {
        errors.push_back({path, "",
                          "the file is " + std::to_string(size) + " bytes: an asset file may be at most " +
                              std::to_string(kMaxAssetFileBytes) + " bytes (16 MB)"});
        return false;
    }
    if (!readTextFile(path, out)) {
        errors.push_back({path, "", "cannot read the file"});
        return false;
    }
    return true;
}

// Reads a JSON file; any fault becomes an AssetError with the line.
bool readJson(const std::string& path, json& out, std::vector<AssetError>& errors) {
    // The size limit applies before parsing, so no JSON text over it reaches the parser.
    std::string text;
    if (!readAssetFile(path, text, errors)) return false;
    return parseJsonText(text, path, out, errors);
}

// The one list of accepted object keys, and also the source of the "known" list in messages, which
// comes out in alphabetical order because a set is sorted. A key added here needs its own branch
// in ObjectParser::parse, since one without a branch falls through to the component slots and ends
// in `image`.
const std::set<std::string> kObjectKeys = {"name",     "tag",  "active",    "persistent", "position",
                                           "rotation", "body", "colliders", "sprite",     "animator",
                                           "sound",    "text", "image",     "button",     "behaviours"};

// Turns the JSON of one object into an ObjectSpec. It holds references, so the catalogue and the
// error list must outlive it. Faults are appended and parsing goes on with the next key, which
// lets one load report several mistakes in the same object.
struct ObjectParser {
    const BehaviourCatalog& catalog;
    std::vector<AssetError>& errors;

    void err(const std::string& file, const std::string& ptr, const std::string& msg) {
        errors.push_back({file, ptr, msg});
    }

    // An array of `min` to `max` numbers, each in `range`; a wrong array is reported as `shape`,
    // a bad number by its index.
    bool readVec(const json& j, float* out, std::size_t min, std::size_t max, FieldRange range,
                 const std::string& file, const std::string& ptr, const std::string& shape) {
        if (!j.is_array() || j.size() < min || j.size() > max) {
            err(file, ptr, shape);
            return false;
        }
        // Numbers are collected here first, so `out` keeps its old content if a later element is
        // bad. The buffer holds three, so `max` must not exceed 3.
        float read[3];
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string expected;
            if (!readJsonFloat(j[i], range, read[i], expected)) {
                err(file, ptr + "/" + std::to_string(i), expected);
                return false;
            }
        }
        // Copies as many values as the array has, not `max`. The rest of `out` keeps what the
        // caller put there, which is how a two-number position gets its z.
        std::copy(read, read + j.size(), out);
        return true;
    }

    // Reads one number and reports a failure at `ptr`. The suffix adds a unit to the message: it
    // goes in 8 characters after the start of "a number", the length of those words, and a message
    // without them is passed on unchanged.
    bool readNumber(const json& j, float& out, FieldRange range, const std::string& file,
                    const std::string& ptr, const char* suffix = "") {
        std::string expected;
        if (readJsonFloat(j, range, out, expected)) return true;
        // "expected a number (degrees), got ..."
        if (const auto at = expected.find("a number"); at != std::string::npos)
            expected.insert(at + 8, suffix);
        err(file, ptr, expected);
        return false;
    }

    // Appends one collider to the spec. Keys left out keep the defaults of Collider, and an entry
    // that is not an object is reported without adding one.
    void parseCollider(const json& j, const std::string& file, const std::string& ptr, ObjectSpec& spec) {
        if (!j.is_object()) return err(file, ptr, "expected a collider object");
        Collider c;
        for (const auto& [key, v] : j.items()) {
            // The pointer grows by one token per level, so a bad radius in the first collider of
            // the fourth object of a scene is reported at "/objects/3/colliders/0/radius".
            std::string p = ptr + "/" + jsonPointerToken(key);
            if (key == "shape") {
                // Comparing JSON with a string is simply false for a number or null, so values of
                // the wrong type reach the same error without a type test.
                if (v == "box")
                    c.shape = ColliderShape::Box;
                else if (v == "circle")
                    c.shape = ColliderShape::Circle;
                else
                    err(file, p, "expected \"box\" or \"circle\"");
            } else if (key == "size") {
                float s[2];
                if (readVec(v, s, 2, 2, kBodySize, file, p, "expected [width, height], each 0.01 to 1000"))
                    c.size = {s[0], s[1]};
            } else if (key == "offset") {
                float s[2];
                if (readVec(v, s, 2, 2, kColliderOffset, file, p, "expected [x, y]")) c.offset = {s[0], s[1]};
            } else if (key == "radius") {
                readNumber(v, c.radius, kBodySize, file, p);
            } else if (key == "friction" || key == "restitution") {
                readNumber(v, key == "friction" ? c.friction : c.restitution,
                           key == "friction" ? kFriction : kRestitution, file, p);
            } else if (key == "trigger" || key == "enabled") {
                // get<bool>() throws on another JSON type, so the type is tested first; after the
                // error the default stays and the next key is read.
                if (!v.is_boolean()) {
                    err(file, p, "expected true or false");
                    continue;
                }
                (key == "trigger" ? c.trigger : c.enabled) = v.get<bool>();
            } else {
                err(file, p,
                    "unknown collider field \"" + shownName(key) +
                        "\" (known: shape, size, radius, offset, trigger, enabled, friction, restitution)");
            }
        }
        // Added even when a field was bad. That does no harm to the result, because the raised
        // error count makes parse return false and the loaders then drop the whole template or
        // scene.
        spec.colliders.push_back(c);
    }

    // Fills the button and, beside it in the spec, the record of which bindings gave an argument.
    // Target names are just stored here, because the objects they name may not have been parsed
    // yet; checkButton looks them up later.
    void parseButton(const json& j, const std::string& file, const std::string& ptr, ObjectSpec& spec) {
        if (!j.is_object()) return err(file, ptr, "expected a button object");
        Button b;
        for (const auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + jsonPointerToken(key);
            if (key == "size") {
                float s[2];
                if (readVec(v, s, 2, 2, kBodySize, file, p, "expected [width, height], each 0.01 to 1000"))
                    b.size = {s[0], s[1]};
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
                    // The order of the tests matters: a const JSON object may not be indexed with
                    // a key it lacks, so contains() has to come before each use of [].
                    if (!e.is_object() || !e.contains("object") || !e["object"].is_string() ||
                        !e.contains("method") || !e["method"].is_string()) {
                        err(file, ep,
                            "expected {\"object\": NAME, \"method\": NAME, \"arg\": INTEGER (optional)}");
                        continue;
                    }
                    // An omitted "arg" is stored as 0, the same value as a written "arg": 0. The
                    // list filled below is what tells the two apart.
                    ButtonBinding bind{e["object"].get<std::string>(), e["method"].get<std::string>(), 0};
                    if (e.contains("arg")) {
                        std::string expected;
                        if (!readJsonInt32(e["arg"], finite, bind.arg, expected))
                            err(file, ep + "/arg", expected);
                    }
                    // Kept in step with onPress: both lists grow by one for an accepted entry and
                    // neither grows for a skipped one, so index i means the same binding in both.
                    // checkButtonMethods depends on this.
                    spec.bindingArgGiven.push_back(e.contains("arg"));
                    // An unknown key is reported but the binding is still kept, so the two lists
                    // stay aligned and its other keys are read as usual.
                    for (const auto& [k, _] : e.items())
                        if (k != "object" && k != "method" && k != "arg")
                            err(file, ep + "/" + jsonPointerToken(k),
                                "unknown binding field \"" + shownName(k) +
                                    "\" (known: object, method, arg)");
                    b.onPress.push_back(bind);
                }
            } else {
                err(file, p,
                    "unknown button field \"" + shownName(key) + "\" (known: size, onPress, interactable)");
            }
        }
        spec.button = b;
    }

    // An array of at most `max` entries of a kind ("colliders"); false, said, for anything else.
    bool isList(const json& v, std::size_t max, const std::string& kind, const std::string& file,
                const std::string& p) {
        if (!v.is_array()) {
            err(file, p, "expected an array of " + kind);
            return false;
        }
        // Checked before any entry is looked at, so an oversized array costs one error and not one
        // for each bad entry in it.
        if (v.size() > max) {
            err(file, p,
                "expected at most " + std::to_string(max) + " " + kind + ", got " + std::to_string(v.size()));
            return false;
        }
        return true;
    }

    void parseColliders(const json& v, const std::string& file, const std::string& p, ObjectSpec& spec) {
        if (!isList(v, kMaxColliders, "colliders", file, p)) return;
        for (std::size_t i = 0; i < v.size(); ++i)
            parseCollider(v[i], file, p + "/" + std::to_string(i), spec);
    }

    // Resolves each type name to its catalogue entry. An entry with a bad shape or an unknown type
    // is skipped after its error, so every BehaviourSpec that is stored has a type that is not
    // null; later checks dereference it without testing.
    void parseBehaviours(const json& v, const std::string& file, const std::string& p, ObjectSpec& spec) {
        if (!isList(v, kMaxBehaviours, "behaviours", file, p)) return;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto& b = v[i];
            std::string bp = p + "/" + std::to_string(i);
            if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
                err(file, bp, "expected {\"type\": NAME, \"fields\": {...}}");
                continue;
            }
            // Stray keys are reported without skipping the entry, so its type is still checked in
            // the same run.
            for (const auto& [k, _] : b.items())
                if (k != "type" && k != "fields")
                    err(file, bp + "/" + jsonPointerToken(k),
                        "unknown behaviour entry \"" + shownName(k) + "\" (known: type, fields)");
            auto typeName = b["type"].get<std::string>();
            const BehaviourType* type = catalog.find(typeName);
            if (!type) {
                std::string known;
                for (const auto& n : catalog.names()) known += (known.empty() ? "" : ", ") + n;
                err(file, bp + "/type",
                    "unknown behaviour \"" + shownName(typeName) +
                        "\" (known: " + (known.empty() ? "none" : known) + ")");
                continue;
            }
            BehaviourSpec bs;
            // The spec points into the catalogue instead of copying the type, so the catalogue has
            // to stay alive and in place for as long as the spec is used.
            bs.type = type;
            // Kept as raw JSON. The values may name objects, scenes or templates that are not
            // loaded yet, so checkBehaviours reads them once everything is parsed.
            if (b.contains("fields")) bs.fields = b["fields"];
            spec.behaviours.push_back(std::move(bs));
        }
    }

    // Fills `spec` from one JSON object and returns true if this call added no error. On false the
    // spec may be partly filled and should not be used.
    bool parse(const json& j, const std::string& file, const std::string& ptr, ObjectSpec& spec) {
        // The list can already hold errors of other files, so the growth is what counts: 4 before
        // and 6 after means that this object failed, while 4 and 4 means that it passed.
        std::size_t before = errors.size();
        // Stored in the spec because the reference checks run long after the JSON is gone and
        // still have to say where the object came from. A template passes an empty pointer, being
        // the root of its file.
        spec.file = file;
        spec.pointer = ptr;
        if (!j.is_object()) {
            err(file, ptr, "expected an object");
            return false;
        }
        for (const auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + jsonPointerToken(key);
            if (!kObjectKeys.count(key)) {
                std::string known;
                for (const auto& k : kObjectKeys) known += (known.empty() ? "" : ", ") + k;
                err(file, p, "unknown object field \"" + shownName(key) + "\" (known: " + known + ")");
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
                // Starts at zero so that [3, -2] becomes (3, -2, 0); a third number replaces the
                // last zero.
                float s[3] = {0, 0, 0};
                if (readVec(v, s, 2, 3, kWorldCoordinate, file, p, "expected [x, y] or [x, y, z]"))
                    spec.position = {s[0], s[1], s[2]};
            } else if (key == "rotation") {
                // Any finite angle is accepted and nothing here wraps it, so 725 is not turned
                // into 5.
                readNumber(v, spec.rotation, finite, file, p, " (degrees)");
            } else if (key == "colliders") {
                parseColliders(v, file, p, spec);
            } else if (key == "button") {
                parseButton(v, file, p, spec);
            } else if (key == "behaviours") {
                parseBehaviours(v, file, p, spec);
            } else {
                // Only the outer shape is tested here. The checks for components rely on it, since
                // they call contains() and [] on these values as objects.
                if (!v.is_object()) {
                    err(file, p, "expected an object of " + key + " settings");
                    continue;
                }
                // Chooses where the settings go, so that one assignment serves the six components.
                // The last alternative takes whatever key is left, which is `image` given the keys
                // that get this far.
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

// Null for a name that is not loaded. Do not hold the pointer across reloadObjects, which clears
// the scenes before it reads them again.
const SceneSpec* Assets::scene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}
// Null for a name that is not loaded. The parse cache shares ownership, so an unchanged template
// keeps its address through a reload; an edited one gets a new spec.
const ObjectSpec* Assets::templ(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}
// Points into the map itself. reloadObjects does not touch animation sets, so the pointer survives
// an object reload.
const AnimSet* Assets::animSet(const std::string& name) const {
    auto it = animSets_.find(name);
    return it == animSets_.end() ? nullptr : &it->second;
}
// The key is the path as the catalogue writes it, relative to a root, and not the full path of the
// layer that supplied the file.
const TextTable* Assets::textTable(const std::string& path) const {
    auto it = textTables_.find(path);
    return it == textTables_.end() ? nullptr : it->second.get();
}
// A scene whose file failed to parse is left out, while one that parsed but has bad references is
// still listed.
std::vector<std::string> Assets::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : scenes_) out.push_back(n);
    return out;
}

namespace {

// Where an animation set came from, for messages about its events.
using AnimFiles = std::map<std::string, std::string>;
// The objects a button of an object may name: by name, as the game would find them.
using TargetLookup = std::function<std::vector<const ObjectSpec*>(const std::string& name)>;

// A picture that exists, or one whose sheet was refused (that sheet's error says why it is missing).
bool knownPicture(const Assets& assets, const std::string& name) {
    return assets.atlas().has(name) || assets.atlas().refused(name);
}

// Gives "file:/objects/2" for an object of a scene and just the file for a template, whose pointer
// is empty.
std::string where(const ObjectSpec& spec) {
    return spec.file + (spec.pointer.empty() ? "" : ":" + spec.pointer);
}

// What the first of the object's behaviours that has the method accepts.
std::optional<MethodArgs> methodOf(const BehaviourCatalog& catalog, const ObjectSpec& spec,
                                   const std::string& name) {
    // The order of the behaviours in the JSON matters: if two of them have the method, the
    // argument rules of the first one are used.
    for (const auto& b : spec.behaviours)
        if (auto m = catalog.methodArgs(*b.type, name)) return m;
    return std::nullopt;
}

// Builds the hint in brackets at the end of a "no method" message. The set merges methods that
// several behaviours or objects share and puts them in alphabetical order.
std::string methodList(const BehaviourCatalog& catalog, const std::vector<const ObjectSpec*>& objects) {
    std::set<std::string> names;
    for (const ObjectSpec* o : objects)
        for (const auto& b : o->behaviours)
            for (auto& n : catalog.methodNames(*b.type)) names.insert(std::move(n));
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    return list.empty() ? "it has none" : "known: " + list;
}

// A screenful: a copy of a repeating picture smaller than one pixel of a 1920 x 1080 screen shows
// nothing, and no screen shows more copies than it has pixels.
constexpr double kScreenPixelsX = 1920.0, kScreenPixelsY = 1080.0;

// The whole copies of a repeating picture that the texture range [from, from + length) touches,
// as the draw list cuts it.
double copiesAlong(double from, double length) {
    // Partly touched copies count as whole. A range from 0.5 of length 2 gives ceil(2.5) -
    // floor(0.5) = 3, though a range of that length from 0 gives 2; from -0.25 with length 0.5 it
    // gives 1 - (-1) = 2.
    return std::ceil(from + length) - std::floor(from);
}

// Applies just to a rectangle written in the JSON; an image without "rect" keeps its default and
// is not measured.
void checkImageRect(const ObjectSpec& spec, const Image& image, const Assets& assets,
                    std::vector<AssetError>& errors) {
    if (!spec.image || !spec.image->contains("rect")) return;
    const std::string place = spec.pointer + "/image/rect";
    const TextureRect& r = image.rect;
    // Written as "not above zero" so that NaN is refused too, as every comparison with it is
    // false. The copy count below would mean nothing for such a rectangle, hence the return.
    if (!(r.w > 0.0f) || !(r.h > 0.0f)) {
        errors.push_back({spec.file, place, "expected [x, y, width, height] with width and height above 0"});
        return;
    }
    // A picture that cannot be found has no frame to ask about repeating. validateObject reports
    // unknown pictures, so nothing is said here.
    const AtlasFrame* f = image.picture.empty() ? nullptr : assets.atlas().find(image.picture);
    if (!f || !f->repeat) return;  // a picture that does not repeat is drawn once at most
    const double across = copiesAlong(r.x, r.w), up = copiesAlong(r.y, r.h);
    // With a view 40 units across this is 1920 / 40 = 48 pixels per unit. It is used for both
    // axes.
    const double pxPerUnit = kScreenPixelsX / Camera::kWidth;
    // One copy per pixel, plus one because a range that starts inside a copy touches one more than
    // its length. At 48 pixels per unit an image 2 units wide allows 96 + 1 = 97: a range from 0.5
    // of length 96 touches exactly 97. The inner maximum keeps a very small or zero size from
    // bringing the limit below 2.
    const double fitAcross = std::max(1.0, std::ceil(image.size.x * pxPerUnit)) + 1.0;
    const double fitUp = std::max(1.0, std::ceil(image.size.y * pxPerUnit)) + 1.0;
    // The limits per axis grow with the image, so the product needs its own bound. At 48 pixels
    // per unit an image of 100 x 100 units would allow 4801 copies each way, about 23 million,
    // against the 2,073,600 pixels of the screen.
    if (across > fitAcross || up > fitUp || across * up > kScreenPixelsX * kScreenPixelsY) {
        // "%.0f" prints whole counts without an exponent, and snprintf cuts the text at the
        // buffer's size instead of writing past it.
        char shown[96];
        std::snprintf(shown, sizeof shown, "%.0f x %.0f", across, up);
        errors.push_back({spec.file, place,
                          "expected a rectangle that tiles \"" + image.picture +
                              "\" at most a screenful of copies (each at least a pixel of a 1920 x 1080 "
                              "screen), got " +
                              shown + " copies"});
    }
}

// Every method an animation set's events call must be on a behaviour of each object playing it.
void checkAnimEvents(const BehaviourCatalog& catalog, const ObjectSpec& spec, const AnimSet& set,
                     const std::string& animFile, std::vector<AssetError>& errors) {
    // Runs once per object that plays the set, so two objects lacking the method give two errors
    // at the same place. The error points at the animation file, where the event is written, and
    // the message names the object.
    for (const auto& [stateName, state] : set.states) {
        for (std::size_t i = 0; i < state.events.size(); ++i) {
            const std::string& method = state.events[i].method;
            if (methodOf(catalog, spec, method)) continue;
            errors.push_back(
                {animFile,
                 "/states/" + jsonPointerToken(stateName) + "/events/" + std::to_string(i) + "/method",
                 "no method \"" + shownName(method) + "\" on the behaviours of \"" + shownName(spec.name) +
                     "\" (" + where(spec) + "), which plays this set (" + methodList(catalog, {&spec}) +
                     ")"});
        }
    }
}

// Each binding names a method of a behaviour of its target, with an argument that method accepts.
void checkButtonMethods(const BehaviourCatalog& catalog, const ObjectSpec& spec, const TargetLookup& targets,
                        std::vector<AssetError>& errors) {
    // Expects missing targets to be reported already: checkButton does that first and then calls
    // this.
    if (!spec.button) return;
    for (std::size_t i = 0; i < spec.button->onPress.size(); ++i) {
        const auto& b = spec.button->onPress[i];
        const std::string place = spec.pointer + "/button/onPress/" + std::to_string(i);
        const auto objects = targets(b.object);
        if (objects.empty()) continue;  // reported as a missing object
        // Several objects can share the target's name. The binding passes this step if at least
        // one of them has the method, and those without it are ignored.
        std::vector<MethodArgs> found;
        for (const ObjectSpec* o : objects)
            if (auto m = methodOf(catalog, *o, b.method)) found.push_back(*m);
        if (found.empty()) {
            errors.push_back({spec.file, place + "/method",
                              "no method \"" + shownName(b.method) + "\" on the behaviours of \"" +
                                  shownName(b.object) + "\" (" + methodList(catalog, objects) + ")"});
            continue;
        }
        // Separates a written 0 from an omitted argument, since b.arg is 0 in both cases. An index
        // beyond the list counts as not given.
        const bool given = i < spec.bindingArgGiven.size() && spec.bindingArgGiven[i];
        // Each break leaves after the first complaint, so a binding gets at most one argument
        // error however many targets share the name.
        for (const MethodArgs& m : found) {
            if (!m.takesArg && given) {
                errors.push_back({spec.file, place + "/arg",
                                  "\"" + shownName(b.method) + "\" takes no argument: expected no \"arg\""});
                break;
            }
            // An omitted argument is tested as 0, so it passes if the method accepts 0. Otherwise
            // the message says "none" and points at the binding, because there is no "arg" in the
            // JSON to point at.
            if (m.takesArg && !m.accepts(b.arg)) {
                errors.push_back({spec.file, given ? place + "/arg" : place,
                                  "expected an \"arg\" of " + std::to_string(m.argMin) + " to " +
                                      std::to_string(m.argMax) + " for \"" + shownName(b.method) +
                                      "\", got " + (given ? std::to_string(b.arg) : "none")});
                break;
            }
        }
    }
}

// Reads one component's fields from the object's JSON, as a scene load would, and reports what
// is unknown.
template <class Component>
void checkFields(const ObjectSpec& spec, const std::optional<json>& j, const char* key, Component& component,
                 const ReferenceResolver& resolver, std::vector<AssetError>& errors) {
    // An absent component is not an error; the caller's component keeps its default values. When
    // it is present, the reader fills `component`, and callers use those values for their further
    // checks.
    if (!j) return;
    JsonFieldReader reader(*j, spec.file, spec.pointer + "/" + key, resolver, errors);
    component.fields(reader);
    // Comes after fields(), once the component has asked for the keys it knows; before that every
    // key would look unknown.
    reader.finish(key);
}

// Only their fields are read: a component made here is never played, drawn or heard, so it
// needs no context.
const ComponentOwner kNobody;

// The body type gets a check of its own on the raw JSON, because just certain words are valid
// there. `t` receives the parsed value and is then dropped.
void checkBody(const ObjectSpec& spec, const ReferenceResolver& resolver, std::vector<AssetError>& errors) {
    Body body;
    checkFields(spec, spec.body, "body", body, resolver, errors);
    if (spec.body && spec.body->contains("type")) {
        BodyType t;
        // The string test has to come first, since get<std::string>() throws on any other JSON
        // type.
        const auto& tj = (*spec.body)["type"];
        if (!tj.is_string() || !parseBodyType(tj.get<std::string>(), t))
            errors.push_back({spec.file, spec.pointer + "/body/type",
                              "expected \"static\", \"kinematic\" or \"dynamic\""});
    }
}

// Reads the animator's fields, then follows its set name to the loaded set, its start state and
// its events. An empty state is accepted, and the events are checked just when the set exists.
void checkAnimator(const BehaviourCatalog& catalog, const ObjectSpec& spec, const ReferenceResolver& resolver,
                   const Assets& assets, const AnimFiles& animFiles, std::vector<AssetError>& errors) {
    // The constructor wants a sprite and colliders; empty ones will do, because nothing here plays
    // the animation.
    std::unique_ptr<Sprite> noSprite;
    std::vector<Collider> noColliders;
    Animator animator(kNobody, noSprite, noColliders);
    checkFields(spec, spec.animator, "animator", animator, resolver, errors);
    if (!spec.animator) return;
    const AnimSet* set = assets.animSet(animator.set);
    if (!set)
        errors.push_back({spec.file, spec.pointer + "/animator/set",
                          "no animation set \"" + shownName(animator.set) + "\" (assets/anims/" +
                              shownName(animator.set) + ".json)"});
    else if (!animator.state.empty() && !set->find(animator.state))
        errors.push_back({spec.file, spec.pointer + "/animator/state",
                          "no state \"" + shownName(animator.state) + "\" in animation set \"" +
                              shownName(animator.set) + "\""});
    if (!spec.sprite)
        errors.push_back(
            {spec.file, spec.pointer + "/animator", "an animator needs a sprite on the same object"});
    if (set) {
        // Errors in events belong to the file of the set, which load recorded under the set's
        // name. Without a record the name itself stands in, so the message still says which set is
        // meant.
        auto file = animFiles.find(animator.set);
        checkAnimEvents(catalog, spec, *set, file == animFiles.end() ? animator.set : file->second, errors);
    }
}

void checkText(const ObjectSpec& spec, const ReferenceResolver& resolver, const Assets& assets,
               std::vector<AssetError>& errors) {
    // Besides the fields, a text needs glyphs to draw. The glyph of "?" is looked up as a sample
    // that stands for the whole font.
    Text text(kNobody);
    checkFields(spec, spec.text, "text", text, resolver, errors);
    if (spec.text && !knownPicture(assets, glyphName(U'?')))
        errors.push_back(
            {spec.file, spec.pointer + "/text", "a text needs the pixel font (fonts/font.sheet)"});
    if (spec.text && spec.text->contains("align")) {
        // Compared as JSON, so a number or null is unequal to all three words and gets the same
        // error without throwing.
        const auto& a = (*spec.text)["align"];
        if (!(a == "left" || a == "center" || a == "right"))
            errors.push_back(
                {spec.file, spec.pointer + "/text/align", "expected \"left\", \"center\" or \"right\""});
    }
}

// Two steps for each target: that the object exists, then that its behaviours have the method.
// Both are needed, as the second one skips targets it cannot find.
void checkButton(const BehaviourCatalog& catalog, const ObjectSpec& spec, const ReferenceResolver& resolver,
                 const TargetLookup& targets, std::vector<AssetError>& errors) {
    if (!spec.button) return;
    for (std::size_t i = 0; i < spec.button->onPress.size(); ++i) {
        const auto& b = spec.button->onPress[i];
        // The `false` says that the target does not need a text. A result of 0 means that no such
        // object can be reached from this spec.
        if (!resolver.object(b.object, false))
            errors.push_back({spec.file, spec.pointer + "/button/onPress/" + std::to_string(i) + "/object",
                              "no object named \"" + shownName(b.object) + "\""});
    }
    checkButtonMethods(catalog, spec, targets, errors);
}

// Checks two things per behaviour: that the scenes its type loads exist, and that its fields can
// be read against the catalogue's description. No behaviour is created for this.
void checkBehaviours(const BehaviourCatalog& catalog, const ObjectSpec& spec,
                     const ReferenceResolver& resolver, std::vector<AssetError>& errors) {
    for (std::size_t i = 0; i < spec.behaviours.size(); ++i) {
        const auto& bs = spec.behaviours[i];
        const std::string& typeName = catalog.nameOf(*bs.type);
        for (const auto& scene : catalog.scenesOf(*bs.type))
            if (resolver.hasScene && !resolver.hasScene(scene))
                errors.push_back(
                    {spec.file, spec.pointer + "/behaviours/" + std::to_string(i) + "/type",
                     typeName + " loads the scene \"" + scene + "\": no assets/scenes/" + scene + ".json"});
        JsonFieldReader reader(bs.fields, spec.file,
                               spec.pointer + "/behaviours/" + std::to_string(i) + "/fields", resolver,
                               errors);
        catalog.visitFields(*bs.type, reader);
        reader.finish(typeName);
    }
}

// Checks every component and behaviour field of one object against what exists.
void validateObject(const BehaviourCatalog& catalog, const ObjectSpec& spec,
                    const ReferenceResolver& resolver, const Assets& assets, const AnimFiles& animFiles,
                    const TargetLookup& targets, std::vector<AssetError>& errors) {
    // The checks do not stop at each other's errors, so an object with a bad body still has its
    // sprite, sound and button checked. Each component must be read before its names are looked
    // up, because the lookups use the values the reader filled in.
    checkBody(spec, resolver, errors);
    Sprite sprite(kNobody);
    checkFields(spec, spec.sprite, "sprite", sprite, resolver, errors);
    // An empty picture name is allowed and means that there is nothing to look up.
    if (spec.sprite && !sprite.picture().empty() && !knownPicture(assets, sprite.picture()))
        errors.push_back({spec.file, spec.pointer + "/sprite/picture",
                          "no picture \"" + shownName(sprite.picture()) + "\" in any sheet"});
    checkAnimator(catalog, spec, resolver, assets, animFiles, errors);
    SoundSource sound(kNobody);
    checkFields(spec, spec.sound, "sound", sound, resolver, errors);
    checkText(spec, resolver, assets, errors);
    Image image;
    checkFields(spec, spec.image, "image", image, resolver, errors);
    if (spec.image && !image.picture.empty() && !knownPicture(assets, image.picture))
        errors.push_back({spec.file, spec.pointer + "/image/picture",
                          "no picture \"" + shownName(image.picture) + "\" in any sheet"});
    // Has to follow the reading of the image, since it uses the rectangle, size and picture name
    // taken from the JSON.
    checkImageRect(spec, image, assets, errors);
    checkButton(catalog, spec, resolver, targets, errors);
    checkBehaviours(catalog, spec, resolver, errors);
}

}  // namespace

// The files of one subfolder across the layers, in name order; a later layer's file of the same
// name wins. A layer's subfolder that is a file, or a folder where a file of the kind belongs,
// would hide what the layer means to add: each is an error, said once.
std::vector<std::string> Assets::layered(const char* sub, const std::string& extension,
                                         std::vector<AssetError>& errors) {
    // insert() reports whether the path is new, which keeps a fault from being repeated. "sounds"
    // is listed twice, once for .sfx and once for .song, so a file in place of that folder would
    // otherwise be reported twice.
    auto misplace = [&](const fs::path& path, const char* what) {
        if (misplaced_.insert(path.string()).second) errors.push_back({path.string(), "", what});
    };
    // Keyed by file name without the folder, so a later root overwrites the path of an earlier
    // one. With roots "base" and "extra" that both hold scenes/a.json, the result has just the one
    // from "extra", and the map's order gives the name order.
    std::map<std::string, std::string> byName;
    for (const auto& root : roots_) {
        const fs::path folder = fs::path(root) / sub;
        std::error_code ec;
        if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
            misplace(folder, "expected a folder, found a file");
            continue;
        }
        // A layer need not have every subfolder: for a missing one the iterator sets the error
        // code and equals the end, so the loop does not run.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            // The extension is tested first, so ordinary subfolders pass unnoticed and just a
            // folder named like an asset, such as "a.json", is reported.
            if (entry.path().extension() != extension) continue;
            if (entry.is_regular_file(ec))
                byName[entry.path().filename().string()] = entry.path().string();
            else if (entry.is_directory(ec))
                misplace(entry.path(), "expected a file, found a folder");
        }
    }
    std::vector<std::string> out;
    for (auto& [_, path] : byName) out.push_back(std::move(path));
    return out;
}

bool Assets::load(const std::string& root, const BehaviourCatalog& catalog, std::vector<AssetError>& errors) {
    return load(std::vector<std::string>{root}, catalog, errors);
}

// Reads all layers and returns true if nothing was added to `errors`, which may hold older
// entries. A root that is not a folder stops the load before any asset is read; later faults do
// not stop it, so after false some assets may still be loaded.
bool Assets::load(const std::vector<std::string>& roots, const BehaviourCatalog& catalog,
                  std::vector<AssetError>& errors) {
    roots_ = roots;
    // The first root stands for the assets folder in messages about something that no layer has.
    root_ = roots.empty() ? std::string() : roots.front();
    // Cached templates point into the catalogue, and their remembered errors depend on the media.
    // Both may differ in this load, so nothing is carried over; reloadObjects is the one that
    // reuses them.
    parsedTemplates_.clear();
    checkedTemplates_.clear();
    std::size_t before = errors.size();
    // Problems of the catalogue count as load errors, so the load ends in false even if every
    // asset is good, but the assets are still checked.
    for (const auto& p : catalog.problems())
        errors.push_back({p.file, "line " + std::to_string(p.line), p.message});
    std::error_code ec;
    bool missing = roots.empty();
    if (roots.empty()) errors.push_back({"", "", "no assets folder given"});
    // Goes through all roots before giving up, so several wrong paths are reported together.
    for (const auto& root : roots)
        if (!fs::is_directory(root, ec)) {
            errors.push_back({root, "", "the assets folder does not exist"});
            missing = true;
        }
    if (missing) return false;
    misplaced_.clear();
    auto listLayered = [&](const char* sub, const std::string& extension) {
        return layered(sub, extension, errors);
    };
    // Sheets of both folders go into one atlas. This has to happen before the animations are read,
    // because checkAnimFrames looks their frames up in that atlas.
    std::vector<std::string> sheets;
    for (const char* sub : {"sprites", "fonts"})
        for (auto& path : listLayered(sub, ".sheet")) sheets.push_back(std::move(path));
    loadSheets(sheets, errors);

    AnimFiles animFiles;
    for (const auto& path : listLayered("anims", ".json")) {
        std::string text;
        if (!readAssetFile(path, text, errors)) continue;
        AnimSet set;
        // A set that parses is kept even if checkAnimFrames finds faults in it. Its animators then
        // do not each add a "no animation set" error on top of the real one.
        if (parseAnimSet(text, stem(path), path, set, errors)) {
            checkAnimFrames(set, path, atlas_, errors);
            // Recorded before the next line moves the set away, as its name goes with it.
            animFiles[set.name] = path;
            animSets_[set.name] = std::move(set);
        }
    }

    // Both kinds share one space of names. With jump.sfx and jump.song, the .sfx is loaded first
    // and the .song is reported as the duplicate. A same-named file of the same kind in a later
    // layer is a replacement, settled in layered, and does not come here twice.
    for (const char* ext : {".sfx", ".song"}) {
        for (const auto& path : listLayered("sounds", ext)) {
            std::string text;
            if (!readAssetFile(path, text, errors))
                continue;
            else if (clips_.has(stem(path)))
                errors.push_back({path, "", "a clip named \"" + shownName(stem(path)) + "\" exists already"});
            else
                clips_.add(stem(path), text, path, errors);
        }
    }

    // Kept as a member because reloadObjects checks animation events again without reading the
    // animation files.
    animFiles_ = std::move(animFiles);
    // Passing the count from the start of the load makes errors in media fail the result too, not
    // just errors in objects.
    return loadObjects(catalog, errors, before);
}

// The sheets parsed into the atlas and packed, or the same atlas read back from the cache.
void Assets::loadSheets(const std::vector<std::string>& paths, std::vector<AssetError>& errors) {
    atlasFromCache_ = false;
    const std::size_t errorsBefore = errors.size();
    // All texts are held at once, because the cache key needs every sheet before it is known
    // whether any has to be parsed.
    std::vector<std::string> texts(paths.size());
    std::vector<bool> read(paths.size(), false);
    AtlasCacheKey key;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!readAssetFile(paths[i], texts[i], errors)) continue;
        read[i] = true;
        // Its place below the layer's root: the same assets anywhere on disk share one cache.
        const fs::path path(paths[i]);
        // The key is built from name and text together, so renaming or editing a sheet leads to a
        // different key. For "game/sprites/hero.sheet" the name is "sprites/hero.sheet", with
        // forward slashes on every platform.
        key.add((path.parent_path().filename() / path.filename()).generic_string(), texts[i]);
    }
    // A sheet that could not be read is not in the key, so the key would describe an incomplete
    // set. The cache is then neither read nor written.
    const bool cached = !atlasCacheFolder_.empty() && errors.size() == errorsBefore;
    if (cached && readAtlasCache(atlasCachePath(atlasCacheFolder_, key), key, atlas_)) {
        atlasFromCache_ = true;
        return;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!read[i]) continue;
        atlas_.addSheet(texts[i], paths[i], errors);
        // Swapping with an empty temporary releases the memory, which clear() is not required to
        // do.
        std::string().swap(texts[i]);  // parsed: its text is not needed beside its pixels
    }
    // Packing comes after the last sheet, as it places the pictures of all of them together.
    const bool packed = atlas_.pack();
    // Not worth failing a start over: without the file the next start parses again.
    std::string error;
    // An atlas with errors is not stored, because reading it back skips the parsing and with it
    // the messages: the next start would pass in silence.
    if (cached && packed && errors.size() == errorsBefore)
        writeAtlasCache(atlasCacheFolder_, key, atlas_, error);
}

// Reads scenes, templates and text tables again from the roots of the last load, keeping atlas,
// animations and clips. Pass the same catalogue as that load, since reused templates point into
// it. The old objects are cleared first, so after a failed reload just what could be read this
// time is there.
bool Assets::reloadObjects(const BehaviourCatalog& catalog, std::vector<AssetError>& errors) {
    scenes_.clear();
    templates_.clear();
    textTables_.clear();
    misplaced_.clear();
    return loadObjects(catalog, errors, errors.size());
}

// Names the objects of every scene carry, for the references of scenes and templates.
struct Assets::ObjectNames {
    // `everywhere` serves templates, which may end up in any scene, while `persistent` serves
    // scenes, which see just the persistent objects of the others.
    std::set<std::string> persistent, everywhere;
    std::map<std::string, bool> withText;  // name -> has a text somewhere
};

// Template files, each parsed again only when its text changed.
void Assets::loadTemplates(const BehaviourCatalog& catalog, std::vector<AssetError>& errors) {
    ObjectParser parser{catalog, errors};
    for (const auto& path : layered("templates", ".json", errors)) {
        // A file of the same size and time as when it was parsed is not read again, if it had
        // not changed for a while by then: file times are coarse, and a file rewritten within the
        // same tick keeps its time.
        std::error_code stat;
        // If either file query fails, `stat` is set, which rules out the shortcut below and has
        // the file read in the ordinary way.
        const auto size = fs::file_size(path, stat);
        const auto time = stat ? fs::file_time_type() : fs::last_write_time(path, stat);
        // A file written at second 10 and seen at 11.5 is not settled, as 12 is not before 11.5,
        // so its text is read again next time. Seen at 13, it is settled and size and time are
        // trusted.
        const bool settled = !stat && time + std::chrono::seconds(2) < fs::file_time_type::clock::now();
        auto cached = parsedTemplates_.find(path);
        // `settled` is the value stored when the entry was last read, not the one just worked out:
        // what counts is how fresh the file was at that time.
        if (!stat && cached != parsedTemplates_.end() && cached->second.settled &&
            cached->second.size == size && cached->second.time == time) {
            // The same shared spec is filed again, not a copy. checkTemplates compares this
            // pointer to know that a template is unchanged.
            templates_[cached->second.spec->templateName] = cached->second.spec;
            continue;
        }
        std::string text;
        if (!readAssetFile(path, text, errors)) continue;
        // Covers a file that was touched or was too fresh last time but has the same text. The
        // stored size and time are brought up to date, so the next reload can skip reading it.
        if (cached != parsedTemplates_.end() && cached->second.text == text) {
            cached->second.size = size;
            cached->second.time = time;
            cached->second.settled = settled;
            templates_[cached->second.spec->templateName] = cached->second.spec;
            continue;
        }
        json j;
        if (!parseJsonText(text, path, j, errors)) continue;
        auto spec = std::make_shared<ObjectSpec>();
        // A template with a fault is neither filed nor cached, so each reload parses it again and
        // repeats its errors until the text is corrected.
        if (!parser.parse(j, path, "", *spec)) continue;
        spec->templateName = stem(path);
        // A name in the JSON wins; without one, the object is called after its file.
        if (spec->name.empty()) spec->name = spec->templateName;
        // Takes its share of the spec before the next line moves the pointer into the cache.
        templates_[spec->templateName] = spec;
        parsedTemplates_[path] = {std::move(text), stat ? 0 : size, time, settled, std::move(spec)};
    }
}

// Scene files; returns every one listed, broken or not.
std::vector<std::string> Assets::loadScenes(const BehaviourCatalog& catalog,
                                            std::vector<AssetError>& errors) {
    ObjectParser parser{catalog, errors};
    // Broken files stay in this list, so that a reference to such a scene is not reported as a
    // missing file as well.
    const std::vector<std::string> sceneFilesListed = layered("scenes", ".json", errors);
    for (const auto& path : sceneFilesListed) {
        json j;
        if (!readJson(path, j, errors)) continue;
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
            errors.push_back({path, "", "expected {\"objects\": [...]}"});
            continue;
        }
        // Reported without skipping the scene, so its objects are parsed and checked in the same
        // run.
        for (const auto& [k, _] : j.items())
            if (k != "objects")
                errors.push_back({path, "/" + jsonPointerToken(k),
                                  "unknown scene field \"" + shownName(k) + "\" (known: objects)"});
        if (j["objects"].size() > kMaxSceneObjects) {
            errors.push_back({path, "/objects",
                              "expected at most " + std::to_string(kMaxSceneObjects) +
                                  " objects in a scene, got " + std::to_string(j["objects"].size())});
            continue;
        }
        auto scene = std::make_unique<SceneSpec>();
        scene->name = stem(path);
        scene->file = path;
        // One bad object is enough to keep the whole scene out.
        bool ok = true;
        for (std::size_t i = 0; i < j["objects"].size(); ++i) {
            ObjectSpec spec;
            // parse() stands to the left of && on purpose: with `ok` first, the first failure
            // would skip the parsing of later objects and their errors would not be reported.
            ok = parser.parse(j["objects"][i], path, "/objects/" + std::to_string(i), spec) && ok;
            scene->objects.push_back(std::move(spec));
        }
        if (ok) scenes_[scene->name] = std::move(scene);
    }
    // A folder with no scenes (or the wrong folder given) has nothing to play.
    if (scenes_.empty() && sceneFilesListed.empty())
        errors.push_back(
            {root_, "", "no scenes: expected at least one scenes/NAME.json in the assets folder"});
    return sceneFilesListed;
}

// Scenes may name their own objects and any persistent object.
void Assets::checkScenes(const BehaviourCatalog& catalog, ReferenceResolver resolver,
                         const ObjectNames& names, std::vector<AssetError>& errors) const {
    // The resolver is taken by value, so the object lookup put in for each scene does not reach
    // the caller's copy, which checkTemplates receives afterwards.
    const AnimFiles& animFiles = animFiles_;
    // Plain names rather than structured bindings: the lambdas below capture them, which some
    // compilers still in use (Emscripten's clang 14) refuse for bindings.
    for (const auto& sceneEntry : scenes_) {
        const auto& scene = sceneEntry.second;
        std::map<std::string, bool> local;  // name -> has text
        // Several objects may share a name. The "or" keeps a true once seen, so two objects called
        // "label" of which one has a text count as having one, whatever their order.
        for (const auto& o : scene->objects) local[o.name] = local[o.name] || o.text.has_value();
        // The ids are just answers: 1 for found and 0 for not found, as no game objects exist
        // while assets are checked.
        resolver.object = [&](const std::string& n, bool needText) -> ObjectId {
            auto it = local.find(n);
            // A local name hides a persistent one. If the scene's own object has no text where one
            // is needed, the answer is 0, even if a persistent object of that name has a text.
            if (it != local.end()) return (!needText || it->second) ? 1 : 0;
            if (names.persistent.count(n)) return (!needText || names.withText.count(n)) ? 1 : 0;
            return 0;
        };
        // Follows the same order as the lookup above: the scene's own objects, and just if there
        // are none, the persistent objects of the scenes. Keep the two in step, or methods would
        // be checked on other objects than the references found.
        TargetLookup targets = [&](const std::string& n) {
            std::vector<const ObjectSpec*> out;
            for (const auto& o : scene->objects)
                if (o.name == n) out.push_back(&o);
            if (out.empty())
                for (const auto& [__, other] : scenes_)
                    for (const auto& o : other->objects)
                        if (o.persistent && o.name == n) out.push_back(&o);
            return out;
        };
        for (const auto& o : scene->objects)
            validateObject(catalog, o, resolver, *this, animFiles, targets, errors);
    }
}

// Templates may name any object of any scene.
void Assets::checkTemplates(const BehaviourCatalog& catalog, ReferenceResolver resolver,
                            const ObjectNames& names, std::vector<AssetError>& errors) {
    const AnimFiles& animFiles = animFiles_;
    // A template checked by an earlier load, unchanged, whose every question about the rest of the
    // assets gets the same answer now, has the same errors: a reload that changed only scenes skips
    // checking it again.
    const auto hasTemplate = resolver.hasTemplate;
    // Copied out because the loop replaces the resolver's functions with recording ones, and those
    // call these. Calling through the resolver instead would make a recorder call itself without
    // end.
    const auto hasScene = resolver.hasScene;
    for (const auto& templateEntry : templates_) {
        const auto& spec = templateEntry.second;
        // A template may refer to itself, so its own name is tried first, and its own text then
        // decides when one is needed. After that an object of any scene will do.
        const auto objectOf = [&](const std::string& n, bool needText) -> ObjectId {
            if (n == spec->name) return (!needText || spec->text) ? 1 : 0;
            if (!names.everywhere.count(n)) return 0;
            return (!needText || names.withText.count(n)) ? 1 : 0;
        };
        // Asks a recorded question again against the present assets. Clips and pictures are not
        // among the kinds, as a reload of objects leaves the media alone and a full load empties
        // the memo.
        auto answer = [&](const CheckedTemplate::Answer& a) {
            switch (a.kind) {
                case CheckedTemplate::Object:
                    return objectOf(a.name, a.needText) != 0;
                case CheckedTemplate::Template:
                    return hasTemplate(a.name);
                default:
                    return hasScene(a.name);
            }
        };
        const auto memo = checkedTemplates_.find(spec->file);
        // The pointer shows that the text is the same, the answers that its surroundings are. If a
        // template found "door" and an edit removes the last object of that name, the answer
        // changes from yes to no and the template is checked again.
        if (memo != checkedTemplates_.end() && memo->second.spec == spec &&
            std::all_of(memo->second.answers.begin(), memo->second.answers.end(),
                        [&](const CheckedTemplate::Answer& a) { return answer(a) == a.yes; })) {
            // Old errors are added again, so a fault that is still there keeps failing the load
            // even though the check is skipped.
            errors.insert(errors.end(), memo->second.errors.begin(), memo->second.errors.end());
            continue;
        }
        CheckedTemplate checked{spec, {}, {}};
        bool askedTargets = false;
        // Works the answer out and notes it in one step. A "no" is noted too: when a missing
        // object appears later, the changed answer has to cause a new check.
        auto ask = [&](CheckedTemplate::Kind kind, const std::string& n, bool needText) {
            CheckedTemplate::Answer a{kind, n, needText, false};
            a.yes = answer(a);
            checked.answers.push_back(a);
            return a.yes;
        };
        resolver.object = [&](const std::string& n, bool needText) -> ObjectId {
            return ask(CheckedTemplate::Object, n, needText) ? 1 : 0;
        };
        resolver.hasTemplate = [&](const std::string& n) { return ask(CheckedTemplate::Template, n, false); };
        resolver.hasScene = [&](const std::string& n) { return ask(CheckedTemplate::Scene, n, false); };
        // Unlike in a scene, the template's own spec and every scene object of that name are
        // collected together, since the template may be used beside any of them.
        TargetLookup targets = [&](const std::string& n) {
            askedTargets = true;  // what the scenes' objects carry: not remembered
            std::vector<const ObjectSpec*> out;
            if (n == spec->name) out.push_back(spec.get());
            for (const auto& [__, scene] : scenes_)
                for (const auto& o : scene->objects)
                    if (o.name == n) out.push_back(&o);
            return out;
        };
        // Marks where this template's errors begin, so that just its own share is stored with it.
        const std::size_t from = errors.size();
        validateObject(catalog, *spec, resolver, *this, animFiles, targets, errors);
        // What methods the targets offer is not among the recorded answers, so a change there
        // would go unnoticed. Such a template is checked on each load, and an older memo is
        // removed so that it cannot match.
        if (askedTargets) {
            checkedTemplates_.erase(spec->file);
            continue;
        }
        checked.errors.assign(errors.begin() + static_cast<std::ptrdiff_t>(from), errors.end());
        checkedTemplates_[spec->file] = std::move(checked);
    }
}

// Has to run after templates and scenes are loaded, because whether an absent table is an error
// depends on the behaviours they use.
void Assets::loadTextTables(const BehaviourCatalog& catalog, std::vector<AssetError>& errors) {
    std::error_code ec;
    // Text tables: the last layer holding the file wins, as for every other file.
    for (const auto& table : catalog.textTables()) {
        std::string path;
        // Goes through all the roots and overwrites `path` each time, which is what lets the last
        // one win.
        for (const auto& root : roots_) {
            const fs::path at = fs::path(root) / table.path;
            if (fs::is_regular_file(at, ec))
                path = at.string();
            else if (fs::is_directory(at, ec) && misplaced_.insert(at.string()).second)
                errors.push_back({at.string(), "", "expected a file, found a folder"});
        }
        // A table that no layer has is an error just if some loaded object carries the behaviour
        // that reads it; otherwise it is passed over.
        if (path.empty()) {
            bool used = false;
            const auto uses = [&](const ObjectSpec& o) {
                for (const auto& b : o.behaviours)
                    if (catalog.nameOf(*b.type) == table.usedBy) return true;
                return false;
            };
            for (const auto& [_, scene] : scenes_)
                for (const auto& o : scene->objects) used = used || uses(o);
            for (const auto& [_, spec] : templates_) used = used || uses(*spec);
            if (used)
                errors.push_back({(fs::path(root_) / table.path).string(), "",
                                  "missing: " + table.usedBy + " reads its table from this file"});
            continue;
        }
        std::string text;
        if (!readAssetFile(path, text, errors)) continue;
        // Sorts out three results: a table without new errors is stored, one that reported errors
        // is dropped with its own messages, and a null result that said nothing gets a general
        // message. A failure therefore does not pass in silence.
        const std::size_t errorsBefore = errors.size();
        auto parsed = table.parse(text, path, errors);
        if (parsed && errors.size() == errorsBefore)
            textTables_[table.path] = std::move(parsed);
        else if (errors.size() == errorsBefore)
            errors.push_back({path, "", "the table could not be read"});
    }
}

// Scenes, templates and text tables, checked against each other and the media already loaded.
bool Assets::loadObjects(const BehaviourCatalog& catalog, std::vector<AssetError>& errors,
                         std::size_t before) {
    // Parsing and checking are separate passes, because a reference may point to an object in a
    // file that comes later. All names have to be known before the first check runs.
    loadTemplates(catalog, errors);
    const std::vector<std::string> sceneFilesListed = loadScenes(catalog, errors);

    // References: scenes may name their own objects and any persistent object; templates may
    // name any object of any scene.
    ObjectNames names;
    // Scenes that failed to parse are not stored, so their objects add no names here.
    for (const auto& [_, scene] : scenes_)
        for (const auto& o : scene->objects) {
            names.everywhere.insert(o.name);
            if (o.persistent) names.persistent.insert(o.name);
            // Set to true and not to the object's own state, so a later object of the same name
            // without a text cannot undo it. Readers test just whether the name is there.
            if (o.text) names.withText[o.name] = true;
        }
    ReferenceResolver resolver;
    // These functions refer to this object and to locals of this call, so the resolver and its
    // copies must not be kept after it returns.
    resolver.hasTemplate = [this](const std::string& n) { return templates_.count(n) > 0; };
    resolver.hasClip = [this](const std::string& n) { return clips_.has(n); };
    resolver.hasPicture = [this](const std::string& n) { return knownPicture(*this, n); };
    // A scene whose file is there but broken is reported as such; only an absent one is missing here.
    std::set<std::string> sceneFiles;
    for (const auto& path : sceneFilesListed) sceneFiles.insert(stem(path));
    resolver.hasScene = [&sceneFiles](const std::string& n) { return sceneFiles.count(n) > 0; };
    checkScenes(catalog, resolver, names, errors);
    checkTemplates(catalog, resolver, names, errors);
    loadTextTables(catalog, errors);
    // `before` comes from the caller: a full load passes the count from its own start, so errors
    // in sheets or sounds fail it too, while a reload passes the present count and answers for the
    // objects alone.
    return errors.size() == before;
}

}  // namespace vk
