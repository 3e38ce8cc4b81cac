/*
 * Runs the game's window on SDL: it opens the display, renderer and audio, turns SDL's events into
 * game input and shows draw lists. create() sets up the window and settings, while the audio
 * device waits for openAudio() and controllers for the first present(). Polling passes each event
 * through a shared private state that tracks what is held down, and changes go both to the input
 * tracker and to an optional recorder. Presenting first uploads the atlas rows the list needs,
 * draws and shows the picture, then sends more of the atlas and times the presents to learn
 * whether they really wait for the display.
 */
#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/base/program_name.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/platform/sdl/renderer_choice.hpp"
#include "engine/platform/sdl/sdl_audio.hpp"
#include "engine/platform/sdl/sdl_draw.hpp"
#include "engine/platform/sdl/settings.hpp"

namespace vk {

namespace {

// With 64 rows a band this is 512 rows a frame, so an atlas of 2048 rows is complete after at most
// four presents.
constexpr int kAtlasBandsPerFrame = 8;

// Taken during static initialisation, before main, so startup times include argument parsing
// and asset loading.
const auto kProcessStart = std::chrono::steady_clock::now();

// Scancodes name places on the keyboard, not letters, so the W, A, S, D block keeps its shape on
// other layouts.
std::optional<Key> keyForScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// The two face buttons double as up and down. A button without a game key gives nullopt, and
// controllerButton() then ignores it.
std::optional<Key> keyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// Each physical input that holds a game key: a keyboard scancode or a controller's button.
std::int64_t keyboardSource(SDL_Scancode code) {
    // SDL's scancodes stay below 512, so they cannot collide with controller sources, which have
    // bit 40 set.
    return static_cast<std::int64_t>(code);
}
std::int64_t controllerSource(SDL_JoystickID id, Uint8 button) {
    // Bit 40 marks a controller, bits 8 to 39 hold its id and the low 8 bits the button.
    // Controller 3 with button 1 gives 2^40 + 768 + 1.
    return (std::int64_t{1} << 40) | (static_cast<std::int64_t>(id) << 8) | button;
}
bool isControllerSource(std::int64_t source, SDL_JoystickID id) {
    // Leaves the button out of the comparison, so one test matches whatever that controller is
    // holding.
    return (source >> 40) == 1 && ((source >> 8) & 0xffffffff) == static_cast<std::int64_t>(id);
}

}  // namespace

// The state behind SdlPlatform, and the owner of the SDL objects it uses. Event handlers live here
// so that they can share the record of held keys, fingers and the mouse button.
struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    std::string rendererName;
    sdl::AtlasTexture atlas;
    // The same atlas error can come back with each present, so it is printed once.
    bool atlasErrorShown = false;
    sdl::FrameTarget frame;

    std::unique_ptr<SdlAudio> mixer;
    SilentAudio silent;
    bool wantAudio = false;
    bool audioOpened = false;
    // Kept even while there is no device, so that openAudio() can start the mixer in the right
    // state.
    bool audioPaused = false;

    // Brings the audio device up (once); without one the game stays silent.
    AudioSink& openAudio() {
        if (!audioOpened) {
            // Set before the attempt, so a device that fails to open is not tried again on later
            // calls.
            audioOpened = true;
            if (wantAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                mixer = SdlAudio::open();
                // Undoes the successful init above, as no mixer is there to use the subsystem.
                if (!mixer) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
            if (mixer) {
                // Muting and pausing may have been asked for before the device existed, so both
                // are applied now.
                mixer->setMuted(settings.muted);
                if (audioPaused) mixer->pause();
            }
        }
        // The sink stays owned by this object, so callers must not use the reference after the
        // platform is gone.
        if (mixer) return *mixer;
        return silent;
    }

    std::string settingsFolder;
    Settings settings;

    bool minimized = false;
    bool focused = true;
    // Stays set until takeExposed() reads it, so several exposures between two reads count as one.
    bool exposed = false;
    bool fullscreen = false;

    bool controllersLookedFor = false;
    // Open controllers by instance id. An entry is closed when its controller is removed or, at
    // the latest, in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // What holds each game key down now; the key goes up when the last holder lets go.
    std::array<std::vector<std::int64_t>, kKeyCount> holders;
    // Fingers whose touch has begun and not yet ended or been canceled. Events for a finger not
    // listed here are dropped, except the one that puts it down.
    std::vector<SDL_FingerID> fingers;
    bool mouseDown = false;

    // Present pacing: presents that come back faster than any display refreshes mean vsync is off.
    double lastPresent = -1.0;
    double presentIntervals = 0.0;
    int presentCount = 0;
    bool presentWaits = false;

    // Both pointers are borrowed from the caller of pollEvents() and are null outside it.
    // keyAction() and touchAction() use the tracker without a test, so they may run only while
    // events are being handled.
    InputTracker* tracker = nullptr;
    const std::function<void(const InputAction&)>* record = nullptr;

    // The order matters: the mixer goes before SDL shuts down, textures before their renderer, and
    // the renderer before its window. The members' own destructors run after this body and find
    // the textures already released.
    ~Impl() {
        for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
        controllers.clear();
        mixer.reset();
        atlas.release();
        frame.release();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void emit(const InputAction& action) {
        // The recorder is optional twice over: the pointer is null outside polling, and the
        // function itself may be empty.
        if (record != nullptr && *record) (*record)(action);
    }

    // Tells the tracker and the recorder of the same change, so that a recording matches what the
    // game received.
    void keyAction(Key key, bool down) {
        tracker->keyEvent(key, down);
        InputAction a;
        a.kind = InputAction::Kind::Key;
        a.key = key;
        a.down = down;
        emit(a);
    }

    void hold(Key key, std::int64_t source) {
        auto& list = holders[static_cast<size_t>(key)];
        // A source listed twice would need two releases, and the key would stay down after the
        // first.
        if (std::find(list.begin(), list.end(), source) != list.end()) return;
        list.push_back(source);
        // Only the first holder presses the key. With W and the up arrow both down, Key::Up goes
        // down once, and letting go of W changes nothing while the arrow still holds it.
        if (list.size() == 1) keyAction(key, true);
    }

    void release(Key key, std::int64_t source) {
        auto& list = holders[static_cast<size_t>(key)];
        auto it = std::find(list.begin(), list.end(), source);
        // Happens when the source was let go earlier, for example by a loss of focus while the key
        // was still pressed.
        if (it == list.end()) return;
        list.erase(it);
        if (list.empty()) keyAction(key, false);
    }

    template <typename Pred>
    void releaseWhere(Pred pred) {
        for (int k = 0; k < kKeyCount; ++k) {
            auto& list = holders[static_cast<size_t>(k)];
            // Without this, keys nobody was holding would be reported as released.
            const bool wasHeld = !list.empty();
            list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
            if (wasHeld && list.empty()) keyAction(static_cast<Key>(k), false);
        }
    }

    void touchAction(std::int32_t id, TouchPhase phase, float x, float y) {
        switch (phase) {
            case TouchPhase::Began:
                tracker->touchBegan(id, x, y);
                break;
            case TouchPhase::Moved:
                tracker->touchMoved(id, x, y);
                break;
            case TouchPhase::Ended:
                tracker->touchEnded(id, x, y);
                break;
            default:
                tracker->touchCanceled(id);
                break;
        }
        InputAction a;
        a.kind = InputAction::Kind::Touch;
        a.touchId = id;
        a.phase = phase;
        // A canceled touch has no meaningful position, so the recorded action keeps its default
        // one.
        if (phase != TouchPhase::Canceled) {
            a.x = x;
            a.y = y;
        }
        emit(a);
    }

    static std::int32_t touchId(SDL_FingerID finger) {
        // SDL's finger ids have 64 bits and the game's 32, so the id is cut. One that would come
        // out as the mouse's id moves up by one, which keeps the finger apart from the mouse.
        auto id = static_cast<std::int32_t>(finger);
        return id == kMouseTouchId ? kMouseTouchId + 1 : id;
    }

    // Without focus nothing reports releases, so let go of everything now.
    void releaseEverything() {
        // Touches are canceled, not ended, so that losing focus is not taken for a finished tap. A
        // finger still on the glass is forgotten here, and finger() ignores its later events until
        // it goes down again.
        releaseWhere([](std::int64_t) { return true; });
        for (SDL_FingerID f : fingers) touchAction(touchId(f), TouchPhase::Canceled, 0, 0);
        fingers.clear();
        if (mouseDown) touchAction(kMouseTouchId, TouchPhase::Canceled, 0, 0);
        mouseDown = false;
    }

    void pixelSize(int& w, int& h) const {
        // If the renderer cannot tell its size, the window's size in points stands in for it.
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) SDL_GetWindowSize(window, &w, &h);
    }

    // The game reads positions as drawable pixels through the 16:9 letterbox of the whole output.
    // Where the picture is scaled by whole pixels its place differs from that letterbox, so a
    // position goes through the picture's own placement first: the same world point either way,
    // and the same numbers as before wherever the two coincide (1280 x 720, 1920 x 1080).
    void toView(float px, float py, int pw, int ph, float& x, float& y) {
        x = px;
        y = py;
        // Asks for the same target as drawFrame(), making it if this is the first use, so
        // positions follow the way the picture is drawn.
        if (frame.get(renderer) == nullptr) return;  // drawn straight to the output
        sdl::outputToLetterbox(px, py, pw, ph, x, y);
    }

    // Mouse coordinates come in window points; touches in fractions of the window.
    void mousePixels(int mx, int my, float& x, float& y) {
        // On a high-density display the two sizes differ: with a window 800 points wide and an
        // output of 1600 pixels, mouse x 200 becomes pixel 400. A window without a size gives 0.
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        pixelSize(pw, ph);
        const float px =
            ww > 0 ? static_cast<float>(mx) * static_cast<float>(pw) / static_cast<float>(ww) : 0.0f;
        const float py =
            wh > 0 ? static_cast<float>(my) * static_cast<float>(ph) / static_cast<float>(wh) : 0.0f;
        toView(px, py, pw, ph, x, y);
    }

    void fingerPixels(const SDL_TouchFingerEvent& e, float& x, float& y) {
        int pw = 0, ph = 0;
        pixelSize(pw, ph);
        toView(e.x * static_cast<float>(pw), e.y * static_cast<float>(ph), pw, ph, x, y);
    }

    // One event; false when it closes the window.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                return windowEvent(e.window);
            case SDL_KEYDOWN:
                keyDown(e.key);
                break;
            case SDL_KEYUP:
                // Looks up the same scancode as keyDown(), so the source matches the one that
                // pressed the key. Modifiers are not checked here, so a key comes up whatever else
                // is held.
                if (auto key = keyForScancode(e.key.keysym.scancode))
                    release(*key, keyboardSource(e.key.keysym.scancode));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // `which` is a device index in this event, but an instance id in the removal event
                // below.
                controllerAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                controllerRemoved(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                controllerButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(e.tfinger, e.type);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                mouseMotion(e.motion);
                break;
            default:
                break;
        }
        return true;
    }

    bool windowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimized = true;
                // A hidden window may not hear of releases, so held input is dropped here as it is
                // on a loss of focus.
                releaseEverything();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimized = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                releaseEverything();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                exposed = true;
                break;
            default:
                break;
        }
        return true;
    }

    // The window's own keys (fullscreen, mute) first, then the game's.
    void keyDown(const SDL_KeyboardEvent& e) {
        // Key repeat would switch fullscreen or mute back and forth for as long as the key is
        // held.
        if (e.repeat != 0) return;
        const SDL_Keycode sym = e.keysym.sym;
        if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT))) {
            toggleFullscreen();
        } else if (sym == SDLK_m && (e.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
            // Ctrl, Alt and the system key are excluded so that their shortcuts with M do not
            // mute; Shift makes no difference. The letter is matched by key symbol, so it follows
            // the keyboard layout, unlike the game's keys.
            setMuted(!settings.muted);
        } else if (auto key = keyForScancode(e.keysym.scancode)) {
            hold(*key, keyboardSource(e.keysym.scancode));
        }
    }

    void controllerAdded(int deviceIndex) {
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (c == nullptr) return;
        // The device index can change as controllers come and go, so the instance id is used as
        // the map's key.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers.count(id) != 0) {
            // SDL counts how often a controller is opened, so this gives back the extra open and
            // leaves the first one working.
            SDL_GameControllerClose(c);  // already open (reported twice at start)
        } else {
            controllers[id] = c;
        }
    }

    void controllerRemoved(SDL_JoystickID id) {
        // An unplugged controller sends no button releases of its own here to rely on, so whatever
        // it held is let go. Keys that another source also holds stay down.
        releaseWhere([id](std::int64_t s) { return isControllerSource(s, id); });
        if (auto it = controllers.find(id); it != controllers.end()) {
            SDL_GameControllerClose(it->second);
            controllers.erase(it);
        }
    }

    void controllerButton(const SDL_ControllerButtonEvent& e, bool down) {
        auto key = keyForButton(e.button);
        if (!key) return;
        // Two buttons for the same game key, such as the pad's up and A, are separate sources, so
        // the key stays down until both are released.
        const std::int64_t source = controllerSource(e.which, e.button);
        if (down) {
            hold(*key, source);
        } else {
            release(*key, source);
        }
    }

    void finger(const SDL_TouchFingerEvent& e, Uint32 type) {
        float x = 0, y = 0;
        fingerPixels(e, x, y);
        const std::int32_t id = touchId(e.fingerId);
        auto known = std::find(fingers.begin(), fingers.end(), e.fingerId);
        if (type == SDL_FINGERDOWN) {
            // A second down for a listed finger would begin the same touch twice.
            if (known != fingers.end()) return;
            fingers.push_back(e.fingerId);
            touchAction(id, TouchPhase::Began, x, y);
        } else if (known == fingers.end()) {
            return;  // went down before focus was lost and already canceled
        } else if (type == SDL_FINGERMOTION) {
            touchAction(id, TouchPhase::Moved, x, y);
        } else {
            // Reached for a finger going up, the one type left that handle() passes in.
            fingers.erase(known);
            touchAction(id, TouchPhase::Ended, x, y);
        }
    }

    void mouseButton(const SDL_MouseButtonEvent& e, bool down) {
        // Touches already arrive as finger events; skip their mouse echoes.
        if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
        float x = 0, y = 0;
        mousePixels(e.x, e.y, x, y);
        // mouseDown is checked in both directions, so a release that follows a cancellation, or a
        // second press, is not passed on.
        if (down && !mouseDown) {
            mouseDown = true;
            touchAction(kMouseTouchId, TouchPhase::Began, x, y);
        } else if (!down && mouseDown) {
            mouseDown = false;
            touchAction(kMouseTouchId, TouchPhase::Ended, x, y);
        }
    }

    void mouseMotion(const SDL_MouseMotionEvent& e) {
        // The mouse counts as a touch, so moving it with the button up means nothing to the game.
        if (e.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
        float x = 0, y = 0;
        mousePixels(e.x, e.y, x, y);
        touchAction(kMouseTouchId, TouchPhase::Moved, x, y);
    }

    void toggleFullscreen() {
        // The flag is turned back if SDL refuses, so that the next call tries the same change
        // again.
        fullscreen = !fullscreen;
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            fullscreen = !fullscreen;
    }

    void setMuted(bool muted) {
        // Saved at once, so the choice does not depend on a clean exit.
        settings.muted = muted;
        applyMute();
        saveSettings(settingsFolder, settings);
    }

    void applyMute() {
        // Without a mixer the setting simply waits; openAudio() applies it when the device comes
        // up.
        if (mixer) mixer->setMuted(settings.muted);
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}
SdlPlatform::~SdlPlatform() = default;

// Returns null with `error` set when there is no usable display, window or renderer. Failures
// before the platform object exists call SDL_Quit() themselves where SDL was started; later ones
// leave it to the destructor of Impl, which also frees what was made so far.
std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlPlatformOptions& options, std::string& error) {
    // Nearest-neighbour scaling. SDL reads this hint when a texture is created, so it has to be
    // set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    // SDL falls back to an invisible off-screen "display"; without an explicit request for a
    // driver, take no X11 or Wayland display to mean no display at all.
    const char* chosenDriver = SDL_getenv("SDL_VIDEODRIVER");
    // An empty variable counts as no choice.
    const bool driverChosen = chosenDriver != nullptr && *chosenDriver != '\0';
#if defined(__linux__)
    if (!driverChosen && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set); try --headless";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + "); try --headless";
        SDL_Quit();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver != nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = "no display available; try --headless";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    Impl& p = *platform->impl_;

    // Fit the window inside the desktop when the screen is small, keeping 16:9.
    int w = options.width, h = options.height;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (w > usable.w || h > usable.h)) {
        // The smaller of the two ratios keeps the shape, and 0.9 leaves a margin. A 1920 x 1080
        // window on a usable 1024 x 768 gets min(0.48, 0.64) = 0.48 and becomes 921 x 518.
        const float fit = std::min(0.9f * static_cast<float>(usable.w) / static_cast<float>(w),
                                   0.9f * static_cast<float>(usable.h) / static_cast<float>(h));
        w = std::max(320, static_cast<int>(static_cast<float>(w) * fit));
        h = std::max(180, static_cast<int>(static_cast<float>(h) * fit));
    }
    p.window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0));
    if (p.window == nullptr) {
        error = std::string("no display available (") + SDL_GetError() + "); try --headless";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p.window, 160, 90);
    p.renderer = sdl::createWindowRenderer(p.window);
    if (p.renderer == nullptr) {
        error = std::string("cannot draw to the window (") + SDL_GetError() + "); try --headless";
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(p.renderer, &info) == 0) {
        // SDL's software renderer reports vsync, but its present never waits for the display: the
        // loop must sleep between frames, or it draws the same frame again several times over.
        p.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        p.rendererName = info.name != nullptr ? info.name : "?";
    }
    // The renderer's claim is the first guess; present() replaces it after measuring.
    p.presentWaits = p.vsync;

    // Has to be set before the first present(), which is where uploading begins.
    if (options.atlasCopyGoes) p.atlas.giveBackUploadedBands();
    p.wantAudio = options.audio;

    p.settingsFolder = options.settingsFolder.empty() ? settingsFolder() : options.settingsFolder;
    // The folder is kept with its separator at the end. An empty one stays empty, as adding a
    // slash would make it the root folder.
    if (!p.settingsFolder.empty() && p.settingsFolder.back() != '/' && p.settingsFolder.back() != '\\') {
        p.settingsFolder += '/';
    }
    p.settings = loadSettings(p.settingsFolder);
    p.applyMute();
    return platform;
}

void SdlPlatform::show() {
    SDL_ShowWindow(impl_->window);
}

AudioSink& SdlPlatform::openAudio() {
    return impl_->openAudio();
}

bool SdlPlatform::hasAudioDevice() const {
    return impl_->mixer != nullptr;
}

bool SdlPlatform::playsClip(const Pcm& clip) const {
    // Without a device no clip can be playing, so the answer is false.
    return impl_->mixer && impl_->mixer->plays(clip);
}

void SdlPlatform::forgetClip(const Pcm& clip) {
    if (impl_->mixer) impl_->mixer->forget(clip);
}

bool SdlPlatform::pollEvents(InputTracker& tracker, const std::function<void(const InputAction&)>& record) {
    Impl& p = *impl_;
    p.tracker = &tracker;
    p.record = &record;
    // Each event is handled before `open` is looked at, so those queued after a close request
    // still reach the tracker and the recorder, and a later event cannot undo the request.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) open = p.handle(e) && open;
    // The references are good only during this call, so the pointers must not outlive it.
    p.tracker = nullptr;
    p.record = nullptr;
    return open;
}

bool SdlPlatform::paused() const {
    // A visible window without focus counts as paused too, whereas minimized() tells whether there
    // is anything to see.
    return impl_->minimized || !impl_->focused;
}

bool SdlPlatform::minimized() const {
    return impl_->minimized;
}

void SdlPlatform::setAudioPaused(bool paused) {
    Impl& p = *impl_;
    // Repeated calls with the same value do not reach the mixer, so this can be called each frame.
    if (paused == p.audioPaused) return;
    p.audioPaused = paused;
    if (!p.mixer) return;
    if (paused) {
        p.mixer->pause();
    } else {
        p.mixer->resume();
    }
}

void SdlPlatform::outputSize(int& w, int& h) const {
    impl_->pixelSize(w, h);
}

void SdlPlatform::present(const DrawList& list, const Atlas& atlas) {
    Impl& p = *impl_;
    std::string error;
    // The sync comes before drawing because the list's quads read the bands it uploads. After a
    // failure drawing still goes on: without a texture, plain rectangles appear and textured quads
    // are skipped.
    if (!p.atlas.sync(p.renderer, atlas, error, &list) && !p.atlasErrorShown) {
        tellStderr(error);
        p.atlasErrorShown = true;
    }
    int w = 0, h = 0;
    p.pixelSize(w, h);
    sdl::drawFrame(p.renderer, p.frame, p.atlas.texture(), list, w, h);
    SDL_RenderPresent(p.renderer);
    // Controllers are optional and looking for them takes milliseconds, so only once the first
    // picture is up; devices already plugged in arrive as "added" events.
    if (!p.controllersLookedFor) {
        // Set before the subsystem starts, so it is started once whether or not that succeeds.
        p.controllersLookedFor = true;
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The rest of the atlas follows eight bands a frame (a few milliseconds), so that the game's
    // own copy can go within the first frames.
    p.atlas.uploadMore(atlas, kAtlasBandsPerFrame);

    // No display refreshes 400 times a second: presents that close together do not wait.
    const double t = now();
    // Measures 30 intervals, which takes 31 presents, and then settles the answer for good. At 60
    // Hz the mean is about 0.0167 s, above 0.0025, so presents wait; a mean of 0.0005 s says they
    // do not. A renderer that claims no vsync is not measured.
    if (p.vsync && p.lastPresent >= 0.0 && p.presentCount < 30) {
        p.presentIntervals += t - p.lastPresent;
        if (++p.presentCount == 30) p.presentWaits = p.presentIntervals / 30.0 > 0.0025;
    }
    p.lastPresent = t;
}

bool SdlPlatform::atlasUploaded() const {
    // True once no band is left to send, so from then on drawing no longer needs the atlas's own
    // pixels until it is repacked.
    return impl_->atlas.complete();
}

bool SdlPlatform::presentWaits() const {
    return impl_->presentWaits;
}

void SdlPlatform::sleep(double seconds) {
#if defined(__EMSCRIPTEN__)
    // The browser paces the loop by its animation frames; waiting here would only spin.
    (void)seconds;
#else
    if (seconds <= 0.0) return;
    // SDL counts in whole milliseconds and the fraction is cut off: 0.0169 s waits 16 ms. Very
    // short waits are raised to 1 ms, since 0 would not sleep.
    SDL_Delay(static_cast<Uint32>(std::max(1.0, seconds * 1000.0)));
#endif
}

void SdlPlatform::waitForEvents(double seconds) {
#if defined(__EMSCRIPTEN__)
    (void)seconds;  // the browser calls the loop when it has something to show
#else
    if (seconds <= 0.0) return;
    // With a null event SDL leaves what arrives in the queue, so the next pollEvents() still gets
    // it. At least 1 ms, for the same reason as in sleep().
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max(1.0, seconds * 1000.0)));
#endif
}

bool SdlPlatform::takeExposed() {
    // Reading clears the flag, so one exposure leads to one redraw.
    const bool was = impl_->exposed;
    impl_->exposed = false;
    return was;
}

double SdlPlatform::now() const {
    // The counter's starting point is arbitrary, so only differences between two calls mean
    // something.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double SdlPlatform::sinceProcessStart() const {
    return secondsSinceProcessStart();
}

double SdlPlatform::secondsSinceProcessStart() {
    // The steady clock does not jump when the system time is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

bool SdlPlatform::muted() const {
    return impl_->settings.muted;
}

void SdlPlatform::setMuted(bool muted) {
    // Goes the same way as the M key, so the choice is saved here too.
    impl_->setMuted(muted);
}

void SdlPlatform::toggleFullscreen() {
    impl_->toggleFullscreen();
}

std::string SdlPlatform::describe() const {
    const Impl& p = *impl_;
    // Shows what the renderer claims next to what was measured, as the two can differ: for
    // instance "renderer opengl (vsync, waits), no audio device".
    std::string s = "renderer " + p.rendererName + (p.vsync ? " (vsync" : " (no vsync");
    s += p.presentWaits ? ", waits)" : ", does not wait)";
    if (p.mixer) {
        s += ", audio " + std::to_string(p.mixer->channelCount()) + " channels";
    } else {
        s += ", no audio device";
    }
    return s;
}

}  // namespace vk
