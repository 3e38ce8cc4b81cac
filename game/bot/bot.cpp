#include "game/bot/bot.hpp"

#include <algorithm>
#include <cmath>

namespace varkun::bot {

namespace {

constexpr std::uint64_t kSeedMix = 0x9e3779b97f4a7c15ULL;  // the bot's draws apart from the game's
constexpr float kPinnedX = -12.0f;
constexpr float kFeet = 0.06f;          // this close to a top, the runner stands on it
constexpr float kFallingStep = 0.005f;  // down at least this much a frame, the runner is falling
constexpr float kStillStep = 0.001f;    // moving less than this, it is still
constexpr float kRisingStep = 0.05f;    // up more than this a frame, it is well on its way up
constexpr float kBumpDrop =
    0.06f;  // a rise slowing by more than this in a frame was stopped (a fast fall slows it by 0.04)

const SeenObject* visibleButton(const WorldView& view, const std::string& name) {
    const SeenObject* o = view.find(name);
    return o && o->button && onScreen(o->buttonBox) ? o : nullptr;
}

}  // namespace

Bot::Bot(std::uint64_t seed, Style style) : random_(seed ^ kSeedMix), style_(style) {}

bool Bot::atTitle(const WorldView& view) {
    return view.scene == "juego" && visibleButton(view, "button1") != nullptr;
}

bool Bot::runOver(const WorldView& view) {
    return view.scene == "juego" && visibleButton(view, "GoBack") != nullptr;
}

void Bot::pressKey(vk::Key key, std::vector<vk::InputAction>& out) {
    vk::InputAction a;
    a.kind = vk::InputAction::Kind::Key;
    a.key = key;
    a.down = true;
    out.push_back(a);
    held_.push_back(key);
}

void Bot::pressButton(const std::string& name, std::vector<vk::InputAction>& out) {
    vk::InputAction a;
    a.kind = vk::InputAction::Kind::Press;
    a.object = name;
    out.push_back(a);
}

void Bot::enterScene(const WorldView& view) {
    scene_ = view.scene;
    const SeenObject* runner = view.find("varkun");
    runnerId_ = runner ? runner->id : 0;
    world_.clear();
    runner_ = RunnerModel{};
    planner_.reset();
    seenRunner_ = false;
    lastDy_ = 0.0f;
    jumpedLastFrame_ = false;
    pending_ = Press::None;
    menuPresses_ = 0;
    menuPressesLeft_ = pause(2, 7);
    // A person reads a screen before touching it; the story is worth watching a while.
    wait_ = scene_ == "intro" ? pause(120, 900) : pause(30, 150);
}

std::vector<vk::InputAction> Bot::decide(const WorldView& view) {
    std::vector<vk::InputAction> out;
    for (vk::Key k : held_) {
        vk::InputAction a;
        a.kind = vk::InputAction::Kind::Key;
        a.key = k;
        a.down = false;
        out.push_back(a);
    }
    held_.clear();

    const SeenObject* runner = view.find("varkun");
    if (view.scene != scene_ || (runner && runner->id != runnerId_)) enterScene(view);

    if (view.scene == "juego") {
        if (atTitle(view))
            playTitle(view, out);
        else if (runOver(view)) {
            if (--wait_ <= 0) {
                pressButton("GoBack", out);
                wait_ = pause(60, 120);
            }
        } else {
            playRun(view, out);
        }
    } else {
        browseMenu(view, out);
    }
    return out;
}

void Bot::playTitle(const WorldView& view, std::vector<vk::InputAction>& out) {
    if (--wait_ > 0) return;
    wait_ = pause(90, 180);  // a menu's button loads its scene a moment later
    if (style_ == Style::Wander && pause(0, 4) == 0) {
        const std::string name = "button" + std::to_string(pause(1, 6));
        if (visibleButton(view, name)) {
            pressButton(name, out);
            return;
        }
    }
    // The first press starts the run and jumps or slides at once.
    pressKey(pause(0, 2) == 0 ? vk::Key::Down : vk::Key::Up, out);
    pending_ = out.back().key == vk::Key::Up ? Press::Up : Press::Down;
}

void Bot::playRun(const WorldView& view, std::vector<vk::InputAction>& out) {
    wait_ = pause(45, 120);  // how long it looks at the way out once the run is over
    const SeenObject* r = view.find("varkun");
    if (!r) return;
    world_.observe(view);
    // Out of play (dead or held): the runner no longer keeps its place.
    if (std::abs(r->position.x - kPinnedX) > 0.01f) return;

    const float y = r->position.y;
    runner_.vy = seenRunner_ ? (y - lastY_) / kFrame : 0.0f;
    runner_.y = y;
    // Feet on something, and not on the way up: a moving platform jiggles the runner a little.
    bool standing = false;
    for (const Support& s : world_.supports())
        if (std::abs(s.x - kRunnerX) < s.halfW + kRunnerHalfW - kSideSlack &&
            std::abs(runner_.bottom() - s.top) < kFeet)
            standing = true;
    // A fall that stops dead has met something to stand on, seen as such or not (the edge of a
    // platform leaving, say).
    const float dy = seenRunner_ ? y - lastY_ : 0.0f;
    if (lastDy_ < -kFallingStep && std::abs(dy) < kStillStep) standing = true;
    // A rise that stops dead has met a platform's underside and is left still (whatever the
    // frame's average says); after the second jump that is taken as a landing.
    if (lastDy_ > kRisingStep && dy < lastDy_ - kBumpDrop) {
        runner_.vy = 0.0f;
        if (runner_.state == RunnerModel::State::Air1) runner_.land();
    }
    lastDy_ = dy;
    standing = standing && runner_.vy < 3.0f;
    const bool landed = standing && !runner_.onSupport;
    const bool wasLow = lowFrames_ > 0;
    if (landed) runner_.land();
    runner_.onSupport = standing || (!seenRunner_);
    if (runner_.slideFrames > 0) --runner_.slideFrames;
    if (runner_.goBackFrames > 0) --runner_.goBackFrames;
    runner_.bounce(world_.bouncers(), 0);
    // The last press was played after the physics step, on what the step left: a jump pressed
    // as the runner lands is a jump from the ground, and a down a slide.
    const bool ranBefore = runner_.state == RunnerModel::State::Running;
    jumpedLastFrame_ = runner_.press(pending_);
    if (jumpedLastFrame_) {
        runner_.vy = 18.0f;  // the jump came after the step that moved it
        runner_.onSupport = false;
    }
    if (ranBefore && pending_ == Press::Down) watchSlide(*r, true);
    pending_ = Press::None;
    lastY_ = y;
    seenRunner_ = true;

    watchSlide(*r, false);
    runner_.slideLength = slideLength_;
    runner_.slideTop = slideTop_;
    // The box says how much of a slide is left, whatever started it (a down on the frame of a
    // landing slides too); but a landing ends the low pose the runner came down in (a drop back
    // through a platform keeps it), and it runs again.
    if (landed && wasLow && runner_.state == RunnerModel::State::Running) {
        runner_.slideFrames = 0;
    } else if (lowFrames_ > 0) {
        if (runner_.state == RunnerModel::State::Running) runner_.state = RunnerModel::State::Sliding;
        runner_.slideFrames = std::max(1, slideLength_ - lowFrames_);
    } else {
        runner_.slideFrames = 0;
    }
    const bool running = runner_.state == RunnerModel::State::Running;
    Press p = planner_.next(runner_, world_);
    // A slide is tried once while all is quiet, to learn what it does before it is needed.
    if (!slideKnown_ && p == Press::None && running && runner_.onSupport && planner_.calm()) p = Press::Down;
    pending_ = p;
    if (p == Press::Up) pressKey(vk::Key::Up, out);
    if (p == Press::Down) pressKey(vk::Key::Down, out);
}

void Bot::watchSlide(const SeenObject& runner, bool slideStarted) {
    if (slideStarted) {
        slideWatched_ = true;
        lowFrames_ = 0;
        return;
    }
    const SeenCollider* body = nullptr;
    for (const SeenCollider& c : runner.colliders)
        if (!c.trigger) body = &c;
    if (!body) return;
    const float topAbove = body->box.centre.y + body->box.half.y - runner.position.y;
    if (topAbove < kRunnerHalfH - 0.05f) {
        ++lowFrames_;
        // A drop back through a platform keeps the low pose: its length says nothing of a slide's.
        if (runner_.state == RunnerModel::State::GoBacking) slideWatched_ = false;
        if (slideWatched_) slideTop_ = topAbove;
        if (jumpedLastFrame_) slideWatched_ = false;  // a jump cut it short: its length says nothing
        return;
    }
    if (lowFrames_ > 0 && slideWatched_) {
        // The longest whole one: a slide seen from a late start looks shorter than it is.
        slideLength_ = slideKnown_ ? std::max(slideLength_, lowFrames_) : lowFrames_;
        slideKnown_ = true;
    }
    lowFrames_ = 0;
    slideWatched_ = false;
}

void Bot::browseMenu(const WorldView& view, std::vector<vk::InputAction>& out) {
    if (--wait_ > 0) return;
    wait_ = pause(30, 120);
    std::vector<const SeenObject*> buttons;
    for (const SeenObject& o : view.objects)
        if (o.button && onScreen(o.buttonBox)) buttons.push_back(&o);
    if (buttons.empty()) return;
    // After a few presses it goes back, as a person does.
    if (menuPresses_ >= menuPressesLeft_) {
        for (const SeenObject* b : buttons)
            if (b->name == "back" || b->name == "skip") {
                pressButton(std::string(b->name), out);
                return;
            }
    }
    ++menuPresses_;
    pressButton(
        std::string(buttons[static_cast<std::size_t>(pause(0, static_cast<int>(buttons.size())))]->name),
        out);
}

}  // namespace varkun::bot
