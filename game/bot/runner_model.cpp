/*
 * Turns one press into changes of state, jumps left, speed and gravity; step() then moves the
 * runner by them, and land() gives both jumps back.
 */
#include "game/bot/runner_model.hpp"

#include <cmath>

namespace varkun::bot {

namespace {

using namespace runner_rules;

constexpr float kJumpSpeed = 18.0f;
constexpr float kFastFallScale = 15.0f;
constexpr int kGoBackFrames = 25;  // the platforms stay open this long
constexpr float kDropBackAbove = -6.0f;

}  // namespace

bool RunnerModel::press(Press p) {
    if (p == Press::Down) {
        // Tested before the running case, so one press from a run only starts the slide and a
        // second one drops.
        if (state == State::Sliding && y > kDropBackAbove) {
            state = State::GoBacking;
            goBackFrames = kGoBackFrames;
            // land() ignores a runner with more than one jump left, so this lets the landing below
            // count.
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
            // Set, not added: a falling runner rises at full speed too, though a fast fall's
            // gravity stays until land().
            vy = kJumpSpeed;
            slideFrames = 0;  // the jump's pictures have the full box
        }
        return jumped;
    }
    return false;
}

}  // namespace varkun::bot
