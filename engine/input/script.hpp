#pragma once
// Scripted input, one action a line ('#' starts a comment):
//   F key NAME down | F key NAME up | F touch ID PHASE X [Y] | F screen W H | F press OBJECT
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace vk {

struct InputAction {
    enum class Kind { Key, Touch, Screen, Press } kind = Kind::Key;
    Key key = Key::Up;
    bool down = false;
    std::int32_t touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    std::optional<float> x, y;
    int w = 0, h = 0;
    std::string object;
};

// Feeds one action to the tracker, as the frame it belongs to begins.
void applyAction(const InputAction& action, InputTracker& tracker);

class InputScript {
public:
    // Parses a script; on a malformed line returns nullopt and sets `error` to "FILE:LINE: why".
    static std::optional<InputScript> parse(const std::string& text, const std::string& file,
                                            std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    // Applies the actions of frame `frame` to the tracker, in file order.
    void apply(std::int64_t frame, InputTracker& tracker) const;
    // The actions of one frame, in file order.
    std::vector<InputAction> actionsAt(std::int64_t frame) const;
    bool empty() const { return actions_.empty(); }

private:
    std::multimap<std::int64_t, InputAction> actions_;
};

// Writes a session's input in the same format.
// Each line is flushed as it is written, so a session that is killed still leaves its input.
class InputRecorder {
public:
    // Starts a new file; false with error() set when it cannot be made.
    bool open(const std::string& path);
    void record(std::int64_t frame, const InputAction& action);
    bool isOpen() const { return out_ != nullptr; }
    // Closes the file; false when anything recorded could not be kept.
    bool close();
    bool failed() const { return !error_.empty(); }
    // Why the recording could not be written ("PATH: reason"); empty while all is well.
    const std::string& error() const { return error_; }
    ~InputRecorder();

private:
    void fail();
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> out_;
    std::string path_;
    std::string error_;
};

std::string formatAction(std::int64_t frame, const InputAction& action);

}  // namespace vk
