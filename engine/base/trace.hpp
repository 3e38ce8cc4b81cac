#pragma once
// The event trace: one JSON object per line, for tests and tools.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Starts a new file at `path`; false with error() set when it cannot be made.
    bool open(const std::string& path);
    // Keeps the lines in memory instead of a file (tests read them with takeLines()).
    void openMemory();
    // The lines written to memory since the last call, each without its newline.
    std::vector<std::string> takeLines();
    // False once a write has failed: what follows would be lost anyway.
    bool enabled() const { return (out_ != nullptr && error_.empty()) || inMemory_; }
    // Pushes the lines written so far to the file, so a killed game still leaves them.
    // False once any write has failed (error() says why).
    bool flush();
    // Flushes and closes the file; false when anything written could not be kept.
    bool close();
    bool failed() const { return !error_.empty(); }
    // Why the file could not be written ("PATH: reason"); empty while all is well.
    const std::string& error() const { return error_; }
    void setFrame(std::int64_t frame, const std::string& scene) {
        frame_ = frame;
        scene_ = scene;
    }

    void scene(std::string_view name);
    void spawn(ObjectId id, std::string_view name, std::string_view templ, float x, float y);
    void destroy(ObjectId id, std::string_view name);
    void message(std::string_view from, std::string_view to, std::string_view method);
    void invoke(std::string_view obj, std::string_view method, double delay);
    void call(std::string_view obj, std::string_view method);
    void sound(std::string_view obj, std::string_view clip, bool oneShot);
    void anim(std::string_view obj, std::string_view state);
    void text(std::string_view obj, std::string_view text);
    void sprite(std::string_view obj, bool visible, std::string_view picture, Color tint);
    void store(std::string_view key, std::int32_t value);
    void contact(std::string_view a, std::string_view b, std::string_view kind);

private:
    // Starts a line with "f", "scene" and "ev"; the caller appends fields and calls end().
    std::string& begin(std::string_view ev);
    void end();
    void fail();
    std::FILE* out_ = nullptr;
    std::string path_;
    std::string error_;
    bool inMemory_ = false;
    std::string memory_;
    std::string line_;
    std::int64_t frame_ = 0;
    std::string scene_;
};

}  // namespace vk
