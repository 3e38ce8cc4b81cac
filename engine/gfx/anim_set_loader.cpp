/*
 * Turns the JSON text of an animation set into an AnimSet, and checks its picture names against
 * the atlas in a separate step. parseAnimSet builds the JSON document, then a Reader walks it
 * state by state, storing what it can use. A problem is appended to the caller's error list and
 * reading goes on where it can, so one run can report several mistakes. Success means that the
 * list did not grow during the call. Links between states are checked after every state has been
 * read.
 */
#include "engine/gfx/anim_set_loader.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/json_text.hpp"
#include "engine/gfx/atlas.hpp"

namespace vk {

namespace {

using nlohmann::json;

std::string token(const std::string& s) {
    return jsonPointerToken(s);
}

// Holds references to the caller's file name and error list, so it must not outlive the call that
// made it. The read methods return nothing: a failed value is reported through fail() and left at
// its default, and parseAnimSet learns of it by counting errors.
struct Reader {
    const std::string& file;
    std::vector<AssetError>& errors;

    void fail(const std::string& place, const std::string& what) { errors.push_back({file, place, what}); }

    // Reports keys other than the allowed ones.
    void onlyKeys(const json& j, const std::string& place, std::initializer_list<const char*> allowed,
                  const char* what) {
        // The list of allowed keys is put together along with the comparison, so it is complete
        // whichever key matched. An unknown key is an error like the others and makes the whole
        // set fail, though the keys beside it are still read.
        for (const auto& [key, _] : j.items()) {
            bool known = false;
            std::string list;
            for (const char* a : allowed) {
                known = known || key == a;
                list += (list.empty() ? "" : ", ") + std::string(a);
            }
            if (!known)
                fail(place + "/" + token(key),
                     "unknown key \"" + key + "\" of " + what + " (known: " + list + ")");
        }
    }

    // Needs state.frames filled beforehand, since each event's index is checked against its size.
    // A bad event is reported and skipped, and the following ones are still read.
    void readEvents(const json& j, const std::string& place, AnimState& state) {
        if (!j.is_array()) return fail(place, "expected an array of events {\"frame\": N, \"method\": NAME}");
        for (std::size_t i = 0; i < j.size(); ++i) {
            const json& e = j[i];
            const std::string at = place + "/" + std::to_string(i);
            if (!e.is_object()) {
                fail(at, "expected an event {\"frame\": N, \"method\": NAME}");
                continue;
            }
            onlyKeys(e, at, {"frame", "method"}, "an event");
            AnimEvent event;
            // Both members are checked before the event is dropped, so an event with a bad frame
            // and a bad method gives two errors.
            bool ok = true;
            auto frame = e.find("frame");
            if (frame == e.end() || !frame->is_number_integer()) {
                fail(at + "/frame", "expected the index of a frame of the state");
                ok = false;
            } else {
                // Read as 64 bits and compared before narrowing to int: 4294967296 would become 0
                // as a 32-bit value and pass for the first frame. With 4 frames, 0 to 3 are
                // accepted. The message subtracts in a signed type because 0 - 1 would wrap round
                // in size_t.
                const auto f = frame->get<std::int64_t>();
                if (f < 0 || f >= static_cast<std::int64_t>(state.frames.size())) {
                    fail(at + "/frame", "frame " + std::to_string(f) + " is out of range: the state has " +
                                            std::to_string(state.frames.size()) + " frames (0 to " +
                                            std::to_string(static_cast<long long>(state.frames.size()) - 1) +
                                            ")");
                    ok = false;
                } else {
                    event.frame = static_cast<int>(f);
                }
            }
            auto method = e.find("method");
            if (method == e.end() || !method->is_string() || method->get<std::string>().empty()) {
                fail(at + "/method", "expected the name of the method to call");
                ok = false;
            } else {
                event.method = method->get<std::string>();
            }
            if (ok) state.events.push_back(std::move(event));
        }
    }

    // Looks members up by name, so their order in the file does not matter, but the order of the
    // steps here does: frames come before events. Apart from "frames" every member may be left
    // out, and the defaults of AnimState then stand.
    void readState(const json& j, const std::string& place, AnimState& state) {
        if (!j.is_object())
            return fail(place, "expected a state {\"frames\": [...], \"fps\": N, \"loop\": BOOL}");
        onlyKeys(j, place, {"frames", "fps", "loop", "next", "events", "collider"}, "a state");
        auto frames = j.find("frames");
        if (frames == j.end()) {
            fail(place, "missing \"frames\": the list of picture names");
        } else if (!frames->is_array() || frames->empty()) {
            fail(place + "/frames", "expected a non-empty array of picture names");
        } else {
            // Each bad entry is reported under its own index, so several wrong names in one list
            // show up together.
            for (std::size_t i = 0; i < frames->size(); ++i) {
                if (!(*frames)[i].is_string() || (*frames)[i].get<std::string>().empty())
                    fail(place + "/frames/" + std::to_string(i), "expected a picture name");
                else
                    state.frames.push_back((*frames)[i].get<std::string>());
            }
        }
        if (auto fps = j.find("fps"); fps != j.end()) {
            // The top keeps the animator's integer frame maths in range.
            if (!isFinite(*fps) || fps->get<double>() <= 0.0 || fps->get<double>() > 1000.0)
                fail(place + "/fps", "expected a number of frames per second above 0, at most 1000");
            else
                state.fps = fps->get<float>();
        }
        if (auto loop = j.find("loop"); loop != j.end()) {
            if (!loop->is_boolean())
                fail(place + "/loop", "expected true or false");
            else
                state.loop = loop->get<bool>();
        }
        // An empty string is accepted and means the same as leaving the key out. Whether the named
        // state exists cannot be told yet, as it may come later in the file; parseAnimSet checks
        // that at the end.
        if (auto next = j.find("next"); next != j.end()) {
            if (!next->is_string())
                fail(place + "/next", "expected the name of a state of this set, or \"\"");
            else
                state.next = next->get<std::string>();
        }
        if (auto events = j.find("events"); events != j.end()) readEvents(*events, place + "/events", state);
        if (auto collider = j.find("collider"); collider != j.end())
            readCollider(*collider, place + "/collider", state);
    }

    // A number that is finite as the float it becomes.
    static bool isFinite(const json& j) {
        if (!j.is_number()) return false;
        // Compared as a double, before any conversion to float: 1e39 is a finite double but lies
        // above the largest float, about 3.4e38, so it is refused.
        const double d = j.get<double>();
        return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
    }

    // [x, y] of finite numbers; with `positive`, both above 0.
    bool readPair(const json& j, const std::string& place, bool positive, Vec2& out) {
        const char* what = positive ? "expected [width, height], two numbers above 0"
                                    : "expected [x, y], two finite numbers";
        // The size is tested before the elements are, so j[0] and j[1] are there when isFinite
        // looks at them.
        if (!j.is_array() || j.size() != 2 || !isFinite(j[0]) || !isFinite(j[1])) {
            fail(place, what);
            return false;
        }
        // The sign is tested on the converted floats, because a tiny double can round to zero:
        // 1e-60 is above 0 as a double but becomes 0.0f, and is refused as a width. `out` is
        // written only once the whole pair has passed.
        const Vec2 v{static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
        if (positive && !(v.x > 0.0f && v.y > 0.0f)) {
            fail(place, what);
            return false;
        }
        out = v;
        return true;
    }

    // Fills a local collider and hands it to the state only when every given member is good.
    // Otherwise state.collider stays empty, which means the object keeps its own box.
    void readCollider(const json& j, const std::string& place, AnimState& state) {
        if (!j.is_object())
            return fail(place, "expected a box {\"size\": [w, h], \"offset\": [x, y], \"friction\": N}");
        onlyKeys(j, place, {"size", "offset", "friction"}, "a state's collider");
        AnimCollider c;
        bool ok = true;
        if (auto size = j.find("size"); size == j.end()) {
            fail(place, "missing \"size\": [width, height] of the box");
            ok = false;
        } else {
            // readPair stands on the left of && so that it runs, and reports, even when an earlier
            // member has already failed.
            ok = readPair(*size, place + "/size", true, c.size) && ok;
        }
        if (auto offset = j.find("offset"); offset != j.end())
            ok = readPair(*offset, place + "/offset", false, c.offset) && ok;
        if (auto friction = j.find("friction"); friction != j.end()) {
            if (!isFinite(*friction) || friction->get<double>() < 0.0) {
                fail(place + "/friction", "expected a friction of 0 or more");
                ok = false;
            } else {
                // Left unset when the key is absent, which differs from 0: unset keeps the
                // friction of the object's own box, while 0 replaces it.
                c.friction = friction->get<float>();
            }
        }
        if (ok) state.collider = c;
    }
};

}  // namespace

bool parseAnimSet(const std::string& text, const std::string& name, const std::string& file, AnimSet& out,
                  std::vector<AssetError>& errors) {
    // The list may already hold errors from other files, so success is judged by growth and not by
    // emptiness.
    const std::size_t before = errors.size();
    Reader r{file, errors};
    // Cleared first, so nothing of an earlier set survives. After a failure `out` may be empty or
    // hold some of the states, and only the return value tells whether it is complete.
    out = AnimSet{};
    out.name = name;
    json doc;
    // parseJsonText adds its own error, so nothing more is reported here.
    if (!parseJsonText(text, file, doc, errors)) return false;
    if (!doc.is_object()) {
        r.fail("", "expected an object {\"states\": {...}}");
        return false;
    }
    r.onlyKeys(doc, "", {"states"}, "an animation set");
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_object() || states->empty()) {
        r.fail(states == doc.end() ? "" : "/states", "expected \"states\": an object of named states");
        return false;
    }
    for (const auto& [stateName, j] : states->items()) {
        // An empty name is how a scene says "no state": a state cannot be called that.
        if (stateName.empty()) {
            r.fail("/states/", "expected a state name that is not empty");
            continue;
        }
        AnimState s;
        r.readState(j, "/states/" + token(stateName), s);
        // Stored even if readState reported problems. A "next" that names a faulty state therefore
        // does not cause a second, misleading "no state" error.
        out.states[stateName] = std::move(s);
    }
    // A second pass, because "next" may point forwards: if "jump" names "land" and "land" is read
    // after it, the link can be judged only now. A state may also name itself.
    for (const auto& [stateName, s] : out.states) {
        if (!s.next.empty() && out.states.count(s.next) == 0)
            r.fail("/states/" + token(stateName) + "/next",
                   "no state \"" + s.next + "\" in this set (the state to play when this one ends)");
    }
    return errors.size() == before;
}

// Changes neither the set nor the atlas. The same missing picture is reported once for each place
// that uses it, with the index of the frame in its state.
bool checkAnimFrames(const AnimSet& set, const std::string& file, const Atlas& atlas,
                     std::vector<AssetError>& errors) {
    const std::size_t before = errors.size();
    for (const auto& [stateName, s] : set.states) {
        for (std::size_t i = 0; i < s.frames.size(); ++i) {
            // A name the atlas refused is passed over: addSheet has already reported the sheet it
            // came from, and an error for each use would bury that one.
            if (!atlas.has(s.frames[i]) && !atlas.refused(s.frames[i]))
                errors.push_back({file, "/states/" + token(stateName) + "/frames/" + std::to_string(i),
                                  "no picture \"" + s.frames[i] + "\" in any sheet"});
        }
    }
    return errors.size() == before;
}

}  // namespace vk
