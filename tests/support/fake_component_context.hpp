#pragma once
// A component's context without a game: it keeps the trace in memory, records what reaches the
// audio sink, the warnings and the animation-event calls, and knows the clips it is told about.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/audio_sink.hpp"
#include "engine/base/component_context.hpp"
#include "engine/base/pcm.hpp"
#include "engine/base/trace.hpp"

namespace testing_support {

// What a sound source sent to its sink, one line each: "play ID CLIP-SAMPLES", "oneshot ...",
// "stop ID".
class RecordingAudio final : public vk::AudioSink {
public:
    bool hears = true;
    std::vector<std::string> log;

    void play(vk::ObjectId source, const vk::Pcm& clip, float, bool loop) override {
        log.push_back("play " + std::to_string(source) + " " + std::to_string(clip.samples.size()) +
                      (loop ? " loop" : ""));
    }
    void oneShot(vk::ObjectId source, const vk::Pcm& clip, float) override {
        log.push_back("oneshot " + std::to_string(source) + " " + std::to_string(clip.samples.size()));
    }
    void stop(vk::ObjectId source) override { log.push_back("stop " + std::to_string(source)); }
    void stopAll() override { log.push_back("stopAll"); }
    bool hearsAnything() const override { return hears; }
};

class FakeComponentContext final : public vk::ComponentContext {
public:
    vk::Trace traceLines;
    RecordingAudio sink;
    std::int64_t frame = 0;
    std::vector<std::string> warnings;
    std::vector<std::pair<vk::ObjectId, std::string>> calls;  // animation events, in order
    std::map<std::string, vk::Pcm> clips;                     // name -> samples
    // Stands for the behaviours of the object an animation event calls, when set.
    std::function<void(vk::ObjectId, std::string_view)> onEvent;

    FakeComponentContext() { traceLines.openMemory(); }

    // A component's owner in this context.
    vk::ComponentOwner owner(vk::ObjectId id, const std::string& name) { return {this, id, &name}; }
    // A clip of that many seconds of silence.
    void addClip(const std::string& name, double seconds) {
        vk::Pcm pcm;
        pcm.samples.assign(static_cast<std::size_t>(seconds * vk::Pcm::kSampleRate), 0);
        clips[name] = std::move(pcm);
    }

    vk::Trace& trace() override { return traceLines; }
    vk::AudioSink& audio() override { return sink; }
    std::int64_t frameNumber() const override { return frame; }
    void warnOnce(const std::string& line) override {
        for (const auto& w : warnings)
            if (w == line) return;
        warnings.push_back(line);
    }
    bool hasClip(const std::string& name) const override { return clips.count(name) != 0; }
    double clipLength(const std::string& name) const override {
        auto it = clips.find(name);
        return it == clips.end() ? 0.0 : it->second.seconds();
    }
    const vk::Pcm* clipForPlay(const std::string& name) override {
        auto it = clips.find(name);
        return it == clips.end() ? nullptr : &it->second;
    }
    void callAll(vk::ObjectId object, std::string_view method) override {
        calls.emplace_back(object, std::string(method));
        if (onEvent) onEvent(object, method);
    }
};

}  // namespace testing_support
