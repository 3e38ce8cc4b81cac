#include "game/bot/hazard_tracker.hpp"

#include <algorithm>
#include <cmath>

namespace varkun::bot {

namespace {

constexpr float kScrollStep = 0.195f;  // what the world moves a frame while the runner lives
constexpr float kNear = 32.0f;         // farther than this in x cannot reach the runner within the foresight
constexpr int kWarningKeep = 50;       // frames a warning is kept in mind: past its fighter's first

std::uint64_t key(vk::ObjectId id, std::uint32_t index) {
    return (static_cast<std::uint64_t>(id) << 8) | index;
}

// What a warning says of its fighter: when it comes out, where, how big, and how it moves then.
// These are what a player learns in a few runs.
struct WarningKind {
    const char* templateName;
    const char* fighter;  // the template of what it announces
    int frames;           // from the warning's first sight to the fighter's first step
    vk::Vec2 offset;      // of the fighter's box from the warning
    vk::Vec2 half;        // of the fighter's box
    vk::Vec2 speed;       // units per second as it starts
    vk::Vec2 push;        // units per second squared, every step
    float drag;
    float spentBelow;  // its box's centre below this, it can no longer hurt
};

constexpr float kGravity = -9.81f;
constexpr float kNever = -1e9f;
constexpr float kPelzarSpent = -9.0f;  // the falling fighter's own height where it stops hurting
const WarningKind kWarnings[] = {
    // Leaps up from under the runner's feet with one kick against strong gravity.
    {"incomingBrisel",
     "brisel",
     33,
     {0.0f, -7.2f},
     {0.6f, 1.1f},
     {0.0f, 35.55f},
     {0.0f, kGravity * 7.5f},
     0.0f,
     kNever},
    // Comes from behind at the warning's height, pushed towards the runner.
    {"incomingHoltar",
     "holtar",
     46,
     {-5.0f, 0.0f},
     {0.8f, 0.8f},
     {0.0f, 0.0f},
     {1000.0f / 60.0f / 0.9f, 0.0f},
     0.6f,
     kNever},
    // Falls straight onto the runner's place from above the screen, and is spent at the runner's
    // shoulders: a slide goes under it.
    {"incomingPelzar",
     "pelzar",
     41,
     {-22.0f, 7.0f},
     {0.7f, 1.0f},
     {0.0f, -24.0f},
     {0.0f, 0.0f},
     0.0f,
     kPelzarSpent + 1.5f},
    // Flies in from the right at the warning's height.
    {"incomingWototo",
     "wototo",
     31,
     {0.0f, -0.1f},
     {0.9f, 0.55f},
     {0.0f, 0.0f},
     {-1000.0f / 60.0f / 0.3f, 0.0f},
     1.2f,
     kNever},
};

// A box centred there comes within `by` of the runner's place in x.
bool passes(vk::Vec2 centre, vk::Vec2 half, float by) {
    return std::abs(centre.x - kRunnerX) - half.x - kRunnerHalfW < by;
}

const WarningKind* warningKind(std::string_view templateName) {
    for (const WarningKind& w : kWarnings)
        if (templateName == w.templateName) return &w;
    return nullptr;
}

bool isWarning(const SeenObject& o) {
    return warningKind(o.templateName) != nullptr;
}

}  // namespace

bool dangerous(const SeenObject& o, const SeenCollider& c) {
    if (!c.trigger) return false;
    if (o.name == "varkun" || o.tag == "Destroyer") return false;
    // Collectibles and bouncers (on their own or on a platform) help.
    return o.templateName != "mate" && o.templateName != "bumper" && o.tag != "Ground";
}

void HazardTracker::clear() {
    tracks_.clear();
    warnings_.clear();
    hazards_.clear();
    supports_.clear();
    bouncers_.clear();
    ++news_;
}

void HazardTracker::observe(const WorldView& view) {
    hazards_.clear();
    supports_.clear();
    bouncers_.clear();
    for (const SeenObject& o : view.objects) {
        if (isWarning(o) &&
            warnings_.try_emplace(o.id, Warning{view.frame, o.position, std::string(o.templateName), {}})
                .second)
            ++news_;
        for (const SeenCollider& c : o.colliders) {
            if (!c.trigger && o.tag == "Ground" && o.name != "varkun") {
                Support s;
                s.x = c.box.centre.x;
                s.halfW = c.box.half.x;
                s.top = c.box.centre.y + c.box.half.y;
                s.bottom = c.box.centre.y - c.box.half.y;
                s.vx = o.templateName.empty() ? 0.0f : -kScrollStep;
                s.dropThrough = o.templateName == "platformLarge" || o.templateName == "platformExtraBig";
                supports_.push_back(s);
                continue;
            }
            // A ring on what one stands on is a bouncer too.
            if (c.trigger && (o.templateName == "bumper" || o.tag == "Ground")) {
                bouncers_.push_back({c.box.centre.x, c.box.centre.y, c.box.half.x, -kScrollStep});
                continue;
            }
            if (!dangerous(o, c)) continue;
            Track& t = tracks_[key(o.id, c.index)];
            if (t.seen > 0 && t.frame != view.frame - 1) t.seen = 0;  // lost for a while: start afresh
            t.earliest = t.before;
            t.before = t.last;
            t.last = c.box.centre;
            t.frame = view.frame;
            ++t.seen;
            if (std::abs(c.box.centre.x - kRunnerX) - c.box.half.x > kNear) continue;
            // Its speed is read from two places and its push from three; until then what its
            // warning said is the better guess.
            if (!t.near) ++news_;
            t.near = true;
            if (t.seen < 3 && announced(o.templateName, view.frame)) continue;
            foresee(t, o, c.box.half);
        }
    }
    // Forget what has gone.
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.frame == view.frame ? std::next(it) : tracks_.erase(it);
    for (auto it = warnings_.begin(); it != warnings_.end();) {
        const std::int64_t age = view.frame - it->second.firstSeen;
        if (age > kWarningKeep) {
            it = warnings_.erase(it);
            continue;
        }
        foreseeWarning(it->second, age);
        ++it;
    }
}

bool HazardTracker::announced(std::string_view fighter, std::int64_t frame) const {
    for (const auto& [id, w] : warnings_) {
        const WarningKind* kind = warningKind(w.templateName);
        if (kind && fighter == kind->fighter && frame - w.firstSeen <= kWarningKeep) return true;
    }
    return false;
}

// Box2D's step: speed gains the push, loses to drag, then carries the box.
void HazardTracker::foresee(Track& t, const SeenObject& o, vk::Vec2 half) {
    // The ground fighter walks in on its ledge and, once past this point, drops onto the runner.
    constexpr float kLeapBelowX = -7.0f;
    constexpr float kLeapPull = -9.81f * 7.0f;
    const bool leaper = o.templateName == "gundra";
    float objectX = o.position.x;
    const float spentBelow = o.templateName == "pelzar" ? kPelzarSpent + (t.last.y - o.position.y) : kNever;

    Foreseen f;
    f.half = half;
    // It is where it was foreseen to be: the path foreseen holds, a frame on.
    constexpr float kWhereForeseen = 0.01f;
    if (t.seen > 3 && t.foreseen.size() == static_cast<std::size_t>(kHorizon) &&
        std::abs(t.foreseen[0].x - t.last.x) < kWhereForeseen &&
        std::abs(t.foreseen[0].y - t.last.y) < kWhereForeseen) {
        std::vector<vk::Vec2>& path = t.foreseen;
        const vk::Vec2 end = path[kHorizon - 1], before = path[kHorizon - 2];
        std::copy(path.begin() + 1, path.end(), path.begin());
        path[kHorizon - 1] = {2.0f * end.x - before.x, 2.0f * end.y - before.y};
        f.until = t.until < kHorizon ? std::max(0, t.until - 1)
                                     : (path[kHorizon - 1].y < spentBelow ? kHorizon - 1 : kHorizon);
        f.centres = path;
        t.until = f.until;
        hazards_.push_back(f);
        return;
    }
    f.until = kHorizon;
    std::vector<vk::Vec2>& path = fresh_;
    path.resize(kHorizon);
    const float keep = 1.0f / (1.0f + kFrame * o.drag);
    vk::Vec2 v{-kScrollStep / kFrame, 0.0f};  // just out: assume it drifts with the world
    vk::Vec2 push{0.0f, 0.0f};
    if (t.seen >= 2) v = {(t.last.x - t.before.x) / kFrame, (t.last.y - t.before.y) / kFrame};
    if (t.seen >= 3) {
        const vk::Vec2 was{(t.before.x - t.earliest.x) / kFrame, (t.before.y - t.earliest.y) / kFrame};
        push = {(v.x / keep - was.x) / kFrame, (v.y / keep - was.y) / kFrame};
    }
    if (leaper) push = {0.0f, objectX < kLeapBelowX ? kLeapPull : 0.0f};
    vk::Vec2 c = t.last;
    for (int k = 0; k < kHorizon; ++k) {
        if (leaper) {
            objectX += v.x * kFrame;
            if (objectX < kLeapBelowX) push.y = kLeapPull;
        }
        v.x = (v.x + kFrame * push.x) * keep;
        v.y = (v.y + kFrame * push.y) * keep;
        c.x += v.x * kFrame;
        c.y += v.y * kFrame;
        path[k] = c;
        if (c.y < spentBelow && f.until == kHorizon) f.until = k;
    }
    // Going as it was foreseen a frame ago (the same path, a frame on), where it passes the
    // runner's place: nothing new.
    constexpr float kSamePath = 0.05f;
    constexpr float kPassing = 1.5f;  // this near the runner's place in x, the path matters
    bool same = t.foreseen.size() == path.size();
    for (std::size_t k = 0; same && k + 1 < t.foreseen.size() && static_cast<int>(k) < f.until; ++k) {
        const vk::Vec2 was = t.foreseen[k + 1], now = path[k];
        if (!passes(was, half, kPassing) && !passes(now, half, kPassing)) continue;
        same = std::abs(was.x - now.x) < kSamePath && std::abs(was.y - now.y) < kSamePath;
    }
    if (!same) ++news_;
    std::swap(t.foreseen, path);
    f.centres = t.foreseen;
    t.until = f.until;
    hazards_.push_back(f);
}

// The fighter a warning announces, frame by frame, as the physics will move it once it is out.
void HazardTracker::foreseeWarning(Warning& w, std::int64_t age) {
    const WarningKind* kind = warningKind(w.templateName);
    if (!kind) return;
    Foreseen f;
    f.half = kind->half;
    f.from = std::max(0, kind->frames - static_cast<int>(age) - 1);
    f.until = kHorizon;
    w.path.resize(kHorizon);
    vk::Vec2 c{w.where.x + kind->offset.x, w.where.y + kind->offset.y};
    vk::Vec2 v = kind->speed;
    const float keep = 1.0f / (1.0f + kFrame * kind->drag);
    for (int k = 0; k < kHorizon; ++k) {
        if (k >= f.from) {
            v.x = (v.x + kFrame * kind->push.x) * keep;
            v.y = (v.y + kFrame * kind->push.y) * keep;
            c.x += v.x * kFrame;
            c.y += v.y * kFrame;
        }
        w.path[static_cast<std::size_t>(k)] = c;
        if (c.y < kind->spentBelow && f.until == kHorizon) f.until = k;
    }
    f.centres = w.path;
    hazards_.push_back(f);
}

}  // namespace varkun::bot
