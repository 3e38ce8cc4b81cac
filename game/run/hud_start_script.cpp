/*
 * Once a start signal latches gtfo, each update shifts the piece left by kScrollStep; it destroys
 * itself when x falls below -60.
 */
#include "game/run/hud_start_script.hpp"

#include "game/run/run_rules.hpp"
#include "game/run/start_signal.hpp"

namespace varkun {

namespace {
constexpr float kGoneX = -60.0f;
}

void HuDStartScript::start() {
    varkun = find("varkun");
}

void HuDStartScript::update() {
    if (run::startSignal(*this, varkun)) gtfo = true;
    if (gtfo) setPosition(x() - run::kScrollStep, y(), 0.0f);
    if (x() < kGoneX) destroy();
}

}  // namespace varkun
