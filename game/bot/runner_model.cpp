#include "game/bot/runner_model.hpp"

#include <cmath>

namespace varkun::bot {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kJumpSpeed = 18.0f;
constexpr float kFastFallScale = 15.0f;
constexpr float kRunScale = 3.0f;
constexpr int kGoBackFrames = 25;  // the platforms stay open this long
constexpr float kDropBackAbove = -6.0f;
constexpr float kTouch = 0.02f;

}  // namespace

bool RunnerModel::press(Press p) {
    if (p == Press::Down) {
        if (state == State::Sliding && y > kDropBackAbove) {
            state = State::GoBacking;
            goBackFrames = kGoBackFrames;
            jumps = 1;
            slideFrames = slideLength;
        }
        if (state == State::Running) {
            state = State::Sliding;
            slideFrames = slideLength;
        }
        if (jumps <= 1 && goBackFrames == 0) gravityScale = kFastFallScale;
        return false;
    }
    if (p == Press::Up) {
        bool jumped = false;
        if (jumps == 2) {
            jumps = 1;
            state = State::Air2;
            jumped = true;
        } else if (state == State::Air2 || jumps == 1) {
            jumps = state == State::Air2 ? jumps - 1 : 0;
            state = State::Air1;
            jumped = true;
        }
        if (jumped) {
            vy = kJumpSpeed;
            slideFrames = 0;  // the jump's pictures have the full box
        }
        return jumped;
    }
    return false;
}

void RunnerModel::land() {
    if (jumps > 1) return;  // not taken as a landing: nothing changes
    gravityScale = kRunScale;
    jumps = 2;
    state = State::Running;
    slideFrames = 0;
}

bool RunnerModel::step(const std::vector<Support>& supports, int frames) {
    const float prevBottom = bottom();
    const float prevTop = top();
    const float topOffset = prevTop - y;
    vy += kFrame * kGravity * gravityScale;
    y += vy * kFrame;
    bool standing = false;
    bool headBumped = false;
    bool clean = true;
    for (const Support& s : supports) {
        if (s.dropThrough && goBackFrames > 0) continue;
        const float sx = s.x + s.vx * static_cast<float>(frames);
        if (std::abs(sx - kRunnerX) >= s.halfW + kRunnerHalfW - 0.05f) continue;
        if (vy <= 0.0f && prevBottom >= s.top - kTouch && bottom() < s.top) {
            y = s.top + kRunnerHalfH;
            vy = 0.0f;
            standing = true;
        } else if (vy > 0.0f && prevTop <= s.bottom + kTouch && y + topOffset > s.bottom) {
            y = s.bottom - topOffset;
            vy = 0.0f;
            headBumped = true;
        } else if (bottom() < s.top - kTouch && y + topOffset > s.bottom + kTouch) {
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

}  // namespace varkun::bot
