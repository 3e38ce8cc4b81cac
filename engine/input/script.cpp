/*
 * Turns lines such as '12 key up down' into actions filed under their frame number, replays them
 * into an InputTracker, and writes actions back out in the same form. Loading reads the whole
 * file, then each line is split into words and handed to a parser picked by its second word. Those
 * parsers fill in one action and return any complaint as text, which gains the file and line
 * number before it reaches the caller; the first bad line rejects the whole script. The recorder
 * formats and writes one action at a time and holds on to its first error until it is opened
 * again.
 */
#include "engine/input/script.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/text_scanner.hpp"

namespace vk {

namespace {

using text::wholeNumber;

// Far beyond any real screen: a number past these is a broken script, not a gesture.
constexpr float kMaxCoordinate = 100000.0f;
constexpr int kMaxScreenSide = 32768;

std::string quoted(std::string_view s) {
    return text::quoted(s, '\'');
}

// Each returns an empty string or what was wrong with the words after the frame number.
using Words = std::vector<std::string_view>;

// The word list still includes the frame number and the verb, so the arguments start at w[2] and a
// complete key line has exactly four words.
std::string parseKey(const Words& w, InputAction& a) {
    a.kind = InputAction::Kind::Key;
    if (w.size() != 4) return "expected 'key NAME down' or 'key NAME up'";
    auto key = keyFromName(w[2]);
    if (!key) return "unknown key " + quoted(w[2]) + " (expected up, down, left or right)";
    a.key = *key;
    if (w[3] == "down")
        a.down = true;
    else if (w[3] == "up")
        a.down = false;
    else
        return "expected down or up after the key name, got " + quoted(w[3]);
    return {};
}

// The limit itself is accepted: 100000 and -100000 pass, 100001 does not. On that refusal `out`
// already holds the value, so the caller must drop the action whenever a reason comes back.
std::string coordinate(std::string_view text, const char* axis, std::optional<float>& out) {
    out = wholeNumber<float>(text);
    if (!out) return std::string("the touch's ") + axis + " must be a number, got " + quoted(text);
    if (std::fabs(*out) > kMaxCoordinate)
        return std::string("the touch's ") + axis + " " + quoted(text) + " is far off any screen (at most " +
               std::to_string(static_cast<int>(kMaxCoordinate)) + " pixels either way)";
    return {};
}

// Four to six words are valid. '12 touch 3 moved 40' has five, so x becomes 40 and y stays empty,
// which is how the tracker is told that no Y was given.
std::string parseTouch(const Words& w, InputAction& a) {
    a.kind = InputAction::Kind::Touch;
    if (w.size() < 4) return "expected 'touch ID PHASE X [Y]'";
    if (w.size() > 6) return "unexpected " + quoted(w[6]) + " after the touch's Y";
    auto id = wholeNumber<std::int32_t>(w[2]);
    if (!id) return "the touch id must be an integer, got " + quoted(w[2]);
    a.touchId = *id;
    auto phase = touchPhaseFromName(w[3]);
    if (!phase)
        return "unknown touch phase " + quoted(w[3]) +
               " (expected began, moved, stationary, ended or canceled)";
    a.phase = *phase;
    // Later phases may leave the position out: the touch keeps the one it had.
    if (w.size() == 4) {
        if (a.phase == TouchPhase::Began) return "a began touch needs its X position";
        return {};
    }
    if (std::string why = coordinate(w[4], "X", a.x); !why.empty()) return why;
    if (w.size() == 6)
        if (std::string why = coordinate(w[5], "Y", a.y); !why.empty()) return why;
    return {};
}

std::string parseScreen(const Words& w, InputAction& a) {
    a.kind = InputAction::Kind::Screen;
    if (w.size() != 4) return "expected 'screen W H'";
    auto sw = wholeNumber<int>(w[2]), sh = wholeNumber<int>(w[3]);
    // The empty checks come first because the comparisons after them dereference both numbers.
    if (!sw || !sh || *sw <= 0 || *sh <= 0)
        return "the screen size must be two positive integers, got " + quoted(w[2]) + " " + quoted(w[3]);
    if (*sw > kMaxScreenSide || *sh > kMaxScreenSide)
        return "the screen size " + quoted(w[2]) + " " + quoted(w[3]) +
               " is larger than any screen (at most " + std::to_string(kMaxScreenSide) + " pixels a side)";
    a.w = *sw;
    a.h = *sh;
    return {};
}

// Needs the words to be views into `line` itself, since the name's place is found by subtracting
// pointers. In '5 press distance bar' the third word starts at 8 and the last ends at 20, so the
// 12 characters between them are the name. Spacing inside the name is kept as typed, while blanks
// around it are dropped.
std::string parsePress(const Words& w, std::string_view line, InputAction& a) {
    a.kind = InputAction::Kind::Press;
    if (w.size() < 3) return "expected 'press OBJECT'";
    // Object names may hold spaces ("distance bar"): the name is the rest of the line.
    const size_t from = static_cast<size_t>(w[2].data() - line.data());
    const size_t to = static_cast<size_t>(w.back().data() + w.back().size() - line.data());
    a.object = std::string(line.substr(from, to - from));
    return {};
}

// Reads w[1] unchecked, so the caller must have made sure there are at least two words.
std::string parseAction(const Words& w, std::string_view line, InputAction& a) {
    const std::string_view verb = w[1];
    if (verb == "key") return parseKey(w, a);
    if (verb == "touch") return parseTouch(w, a);
    if (verb == "screen") return parseScreen(w, a);
    if (verb == "press") return parsePress(w, line, a);
    return "unknown action " + quoted(verb) + " (expected key, touch, screen or press)";
}

// Without a precision, to_chars gives the shortest text that still identifies the float, so 0.1 is
// written as 0.1 and not 0.100000001. It adds no terminating zero, hence the string is built from
// the end pointer.
std::string formatFloat(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

}  // namespace

// Frames may appear in any order, as the map sorts them, and a text with no actions gives an empty
// script rather than an error. `error` is written only on failure, so a caller should test the
// result and not the string.
std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& file,
                                              std::string& error) {
    InputScript script;
    text::Lines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        // The comment is cut before the words are split, so a '#' ends the line even inside an
        // object name.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Only the one carriage return of a CRLF line end: any other stays in its word, and is refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = text::words(line);
        if (w.empty()) continue;

        auto bad = [&](const std::string& why) {
            error = file + ":" + std::to_string(lines.number()) + ": " + why;
            return std::nullopt;
        };
        auto frame = wholeNumber<std::int64_t>(w[0]);
        if (!frame) return bad("expected a frame number first, got " + quoted(w[0]));
        if (*frame < 1) return bad("frames are numbered from 1, got " + std::string(w[0]));
        if (w.size() < 2)
            return bad("expected an action after the frame number (key, touch, screen or press)");
        // A fresh action for each line keeps values from an earlier line, such as a touch's Y,
        // from leaking into this one.
        InputAction action;
        if (std::string why = parseAction(w, line, action); !why.empty()) return bad(why);
        script.actions_.emplace(*frame, std::move(action));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Opening a folder for reading can succeed on some systems and fail only at the first read, so
    // it is refused here with a clearer reason. With `ec` passed the check does not throw; a
    // missing path counts as no folder and fopen then reports why.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot read the input script: it is a folder";
        return std::nullopt;
    }
    // Read by hand: a stream takes a read error (EIO) for the end of the file, which would play
    // whatever came before it, or nothing, as if it were the whole script.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) {
        error = path + ": cannot read the input script: " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, in.get())) text.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so only this test tells a
    // complete script from a cut one.
    if (std::ferror(in.get())) {
        error = path + ": cannot read the input script: " + std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    return parse(text, path, error);
}

void InputScript::apply(std::int64_t frame, InputTracker& tracker) const {
    // A multimap keeps equal keys in insertion order, so a frame's actions run in file order.
    auto [from, to] = actions_.equal_range(frame);
    for (auto it = from; it != to; ++it) applyAction(it->second, tracker);
}

std::vector<InputAction> InputScript::actionsAt(std::int64_t frame) const {
    std::vector<InputAction> out;
    auto [from, to] = actions_.equal_range(frame);
    for (auto it = from; it != to; ++it) out.push_back(it->second);
    return out;
}

// Only the fields belonging to the action's kind are read; the others keep their defaults and mean
// nothing.
void applyAction(const InputAction& a, InputTracker& tracker) {
    switch (a.kind) {
        case InputAction::Kind::Key:
            tracker.keyEvent(a.key, a.down);
            break;
        case InputAction::Kind::Touch:
            tracker.touchReport(a.touchId, a.phase, a.x, a.y);
            break;
        case InputAction::Kind::Screen:
            tracker.setScreen(a.w, a.h);
            break;
        case InputAction::Kind::Press:
            tracker.press(a.object);
            break;
    }
}

// Writes the word order that the parsers above expect, without a line end, which the recorder
// adds.
std::string formatAction(std::int64_t frame, const InputAction& a) {
    std::string s = std::to_string(frame) + " ";
    switch (a.kind) {
        case InputAction::Kind::Key:
            s += std::string("key ") + keyName(a.key) + (a.down ? " down" : " up");
            break;
        case InputAction::Kind::Touch:
            s += "touch " + std::to_string(a.touchId) + " " + touchPhaseName(a.phase);
            // Y cannot be written without X; a position is all or nothing from the backends.
            if (a.x) {
                s += " " + formatFloat(*a.x);
                if (a.y) s += " " + formatFloat(*a.y);
            }
            break;
        case InputAction::Kind::Screen:
            s += "screen " + std::to_string(a.w) + " " + std::to_string(a.h);
            break;
        case InputAction::Kind::Press:
            s += "press " + a.object;
            break;
    }
    return s;
}

bool InputRecorder::open(const std::string& path) {
    // The old file is closed while path_ still names it, so a failure there is put together with
    // the right path. That error is then cleared, so a caller who wants it must call close()
    // first.
    close();
    path_ = path;
    error_.clear();
    out_.reset(std::fopen(path.c_str(), "w"));
    if (!out_) {
        error_ = path + ": " + std::strerror(errno);
        return false;
    }
    // Cleared so that a failure is not blamed on an error number left by some earlier call.
    errno = 0;
    if (std::fputs("# varkun input recording: frame, then the action\n", out_.get()) < 0 ||
        std::fflush(out_.get()) != 0)
        fail();
    return error_.empty();
}

// Keeps the first error only, since later ones tend to follow from it. An errno of 0 becomes EIO,
// so the message never gives success as the reason.
void InputRecorder::fail() {
    if (error_.empty()) error_ = path_ + ": " + std::strerror(errno != 0 ? errno : EIO);
}

// Does nothing when no file is open or once a write has failed, so the caller can record every
// action unconditionally and look at the error later.
void InputRecorder::record(std::int64_t frame, const InputAction& action) {
    if (!out_ || !error_.empty()) return;
    const std::string line = formatAction(frame, action) + "\n";
    errno = 0;
    // Flushed per line so a session that crashes still leaves the input that led there.
    if (std::fputs(line.c_str(), out_.get()) < 0 || std::fflush(out_.get()) != 0) fail();
}

bool InputRecorder::close() {
    if (out_) {
        errno = 0;
        // Released before closing so that the pointer's deleter cannot close the file a second
        // time, and closed by hand because the deleter would discard the result. A repeated
        // close() skips this and returns the same verdict.
        if (std::fclose(out_.release()) != 0) fail();
    }
    return error_.empty();
}

// A failure in this last close is lost with the object, so call close() beforehand to learn
// whether the recording was kept.
InputRecorder::~InputRecorder() {
    close();
}

}  // namespace vk
