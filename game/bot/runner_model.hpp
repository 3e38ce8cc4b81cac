#pragma once
// The bot's picture of the runner: where it is, how it moves, and what its next inputs will do,
// mirroring the rules a player learns (two jumps, slide from a run, fall fast in the air, drop
// back through a raised platform).
#include <algorithm>
#include <cmath>
#include <vector>

namespace varkun::bot {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRunnerX = -12.0f;
constexpr float kRunnerHalfW = 0.6f;  // wider than the runner's 0.9 box on purpose: a margin it keeps from
                                      // what comes (0.45 lost it more runs to Gundra)
constexpr float kRunnerHalfH = 1.0f;
constexpr float kSideSlack = 0.05f;  // a support this little under the runner's side misses it

enum class Press { None, Up, Down };

namespace runner_rules {
constexpr float kGravity = -9.81f;
constexpr float kRunScale = 3.0f;
constexpr float kTouch = 0.02f;  // this near a top or an underside counts as touching it
}  // namespace runner_rules

// Something the runner can stand on, as it moves over the coming frames.
struct Support {
    float x = 0, halfW = 0;  // centre and half width now
    float top = 0, bottom = 0;
    float vx = 0;              // units per frame
    bool dropThrough = false;  // opens while the runner drops back
};

// A bouncer: passing through it gives the runner one more jump.
struct Bouncer {
    float x = 0, y = 0, r = 0;  // centre and radius now
    float vx = 0;               // units per frame
};

struct RunnerModel {
    enum class State { Running, Sliding, Air2, Air1, GoBacking };

    float y = -9.0f;
    float vy = 0.0f;  // units per second
    float gravityScale = 3.0f;
    int jumps = 2;
    State state = State::Running;
    int slideFrames = 0;    // frames the low slide box has left
    int slideLength = 36;   // frames a slide keeps the runner low (learnt by watching)
    float slideTop = 0.0f;  // the low box's top above the runner's centre (learnt by watching)
    int goBackFrames = 0;   // frames the drop-back window has left
    bool onSupport = true;
    bool inBouncer = false;  // inside a bouncer: it gives its jump once a pass

    float top() const { return slideFrames > 0 ? y + slideTop : y + kRunnerHalfH; }
    // In the same place, moving the same way, with the same choices left: from here on the two
    // go alike.
    bool sameAs(const RunnerModel& o) const {
        return y == o.y && vy == o.vy && gravityScale == o.gravityScale && jumps == o.jumps &&
               state == o.state && slideFrames == o.slideFrames && goBackFrames == o.goBackFrames &&
               onSupport == o.onSupport && inBouncer == o.inBouncer;
    }
    float bottom() const { return y - kRunnerHalfH; }

    // What the runner does with this frame's press, after the physics step. True when it jumped.
    bool press(Press p);
    // A contact with something to stand on begins.
    void land();
    // One physics step against the supports, after `frames` scroll steps have moved them.
    // False when a support runs into the runner's side: where that leaves it is anyone's guess.
    bool step(const std::vector<Support>& supports, int frames);
    // Counts the jump a bouncer gives when the runner's box first meets it, `frames` from now.
    void bounce(const std::vector<Bouncer>& bouncers, int frames);
};

// Inline: the planner steps the runner millions of times a run.
inline void RunnerModel::land() {
    if (jumps > 1) return;  // not taken as a landing: nothing changes
    gravityScale = runner_rules::kRunScale;
    jumps = 2;
    state = State::Running;
    slideFrames = 0;
}

inline bool RunnerModel::step(const std::vector<Support>& supports, int frames) {
    const float prevBottom = bottom();
    const float prevTop = top();
    const float topOffset = prevTop - y;
    vy += kFrame * runner_rules::kGravity * gravityScale;
    y += vy * kFrame;
    bool standing = false;
    bool headBumped = false;
    bool clean = true;
    for (const Support& s : supports) {
        if (s.dropThrough && goBackFrames > 0) continue;
        const float sx = s.x + s.vx * static_cast<float>(frames);
        if (std::abs(sx - kRunnerX) >= s.halfW + kRunnerHalfW - kSideSlack) continue;
        if (vy <= 0.0f && prevBottom >= s.top - runner_rules::kTouch && bottom() < s.top) {
            y = s.top + kRunnerHalfH;
            vy = 0.0f;
            standing = true;
        } else if (vy > 0.0f && prevTop <= s.bottom + runner_rules::kTouch && y + topOffset > s.bottom) {
            y = s.bottom - topOffset;
            vy = 0.0f;
            headBumped = true;
        } else if (bottom() < s.top - runner_rules::kTouch &&
                   y + topOffset > s.bottom + runner_rules::kTouch) {
            clean = false;
        }
    }
    if (standing && !onSupport) land();
    // After the second jump, even a platform's underside is taken as a landing: both jumps back.
    if (headBumped && state == State::Air1) land();
    onSupport = standing;
    if (slideFrames > 0) --slideFrames;
    if (goBackFrames > 0) --goBackFrames;
    return clean;
}

inline void RunnerModel::bounce(const std::vector<Bouncer>& bouncers, int frames) {
    bool inside = false;
    for (const Bouncer& b : bouncers) {
        const float bx = b.x + b.vx * static_cast<float>(frames);
        const float dx = std::max(std::abs(bx - kRunnerX) - kRunnerHalfW, 0.0f);
        const float dy = std::max({bottom() - b.y, b.y - top(), 0.0f});
        if (dx * dx + dy * dy < b.r * b.r) inside = true;
    }
    if (inside && !inBouncer) ++jumps;
    inBouncer = inside;
}

}  // namespace varkun::bot
