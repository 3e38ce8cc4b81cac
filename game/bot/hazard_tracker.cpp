#include "game/bot/hazard_tracker.hpp"

#include <algorithm>
#include <cmath>

namespace varkun::bot {

namespace {

constexpr float kScrollStep = 0.195f;  // what the world moves a frame while the runner lives
constexpr float kNear = 24.0f;         // farther than this in x cannot reach the runner in time
constexpr int kWarningFrames = 33;     // from a leaper's warning's first sight to its first step

std::uint64_t key(vk::ObjectId id, std::uint32_t index) {
    return (static_cast<std::uint64_t>(id) << 8) | index;
}

bool isWarning(const SeenObject& o) {
    return o.templateName == "incomingBrisel";
}

}  // namespace

bool dangerous(const SeenObject& o, const SeenCollider& c) {
    if (!c.trigger) return false;
    if (o.name == "varkun" || o.tag == "Destroyer") return false;
    // Collectibles and bouncers help.
    return o.templateName != "mate" && o.templateName != "bumper";
}

void HazardTracker::clear() {
    tracks_.clear();
    warnings_.clear();
    hazards_.clear();
    supports_.clear();
}

void HazardTracker::observe(const WorldView& view) {
    hazards_.clear();
    supports_.clear();
    for (const SeenObject& o : view.objects) {
        if (isWarning(o)) warnings_.try_emplace(o.id, Warning{view.frame, o.position});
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
            if (!dangerous(o, c)) continue;
            Track& t = tracks_[key(o.id, c.index)];
            if (t.seen > 0 && t.frame != view.frame - 1) t.seen = 0;  // lost for a while: start afresh
            t.earliest = t.before;
            t.before = t.last;
            t.last = c.box.centre;
            t.frame = view.frame;
            ++t.seen;
            if (std::abs(c.box.centre.x - kRunnerX) - c.box.half.x > kNear) continue;
            foresee(t, o, c.box.half);
        }
    }
    // Forget what has gone.
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.frame == view.frame ? std::next(it) : tracks_.erase(it);
    for (auto it = warnings_.begin(); it != warnings_.end();) {
        const std::int64_t age = view.frame - it->second.firstSeen;
        if (age > kWarningFrames + 4) {
            it = warnings_.erase(it);
            continue;
        }
        foreseeWarning(it->second, age);
        ++it;
    }
}

// Box2D's step: speed gains the push, loses to drag, then carries the box.
void HazardTracker::foresee(const Track& t, const SeenObject& o, vk::Vec2 half) {
    // The ground fighter walks in on its ledge and, once past this point, drops onto the runner.
    constexpr float kLeapBelowX = -7.0f;
    constexpr float kLeapPull = -9.81f * 7.0f;
    const bool leaper = o.templateName == "gundra";
    float objectX = o.position.x;

    Foreseen f;
    f.half = half;
    f.centres.resize(kHorizon);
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
        f.centres[k] = c;
    }
    hazards_.push_back(std::move(f));
}

// The leaper's warning: it comes up from under the runner's feet when the warning ends, with one
// kick against strong gravity. Its box, frame by frame, as the physics will move it.
void HazardTracker::foreseeWarning(const Warning& w, std::int64_t age) {
    constexpr float kBelow = 7.0f;   // the leaper starts this far under its warning
    constexpr float kKick = 35.55f;  // units per second, before the first step's gravity
    constexpr float kGravity = -58.86f;
    constexpr vk::Vec2 kHalf{0.6f, 1.1f};
    constexpr float kBoxDy = -0.1f;
    Foreseen f;
    f.half = kHalf;
    f.from = std::max(0, kWarningFrames - static_cast<int>(age) - 1);
    f.centres.resize(kHorizon);
    vk::Vec2 c{w.where.x, w.where.y - kBelow + kBoxDy};
    float v = kKick;
    for (int k = 0; k < kHorizon; ++k) {
        if (k >= f.from) {
            v += kFrame * kGravity;
            c.y += v * kFrame;
        }
        f.centres[k] = c;
    }
    hazards_.push_back(std::move(f));
}

}  // namespace varkun::bot
