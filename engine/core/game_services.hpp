#pragma once
// What a game runs on, given by the app (or a test); a stand-in for each one not given.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vk {

class Assets;
class AudioSink;
class BehaviourRegistry;
class Store;
class Trace;

struct GameServices {
    Assets* assets = nullptr;
    const BehaviourRegistry* registry = nullptr;
    Store* store = nullptr;
    AudioSink* audio = nullptr;  // nullptr: silent
    Trace* trace = nullptr;      // nullptr: no trace
    std::uint64_t seed = 1;
    // The game's own options from its command line, in a type of the game's; behaviours read
    // them with gameOptions<T>().
    std::any gameOptions;
    // Sees every warning line the game prints (tests fail on them); nullptr: stderr only.
    std::function<void(const std::string&)> onWarning;
};

// The services given, with empty assets and registry, a store in memory, silence and no trace
// in place of those that were not.
class ServicesInUse {
public:
    explicit ServicesInUse(const GameServices& given);
    ~ServicesInUse();
    ServicesInUse(const ServicesInUse&) = delete;
    ServicesInUse& operator=(const ServicesInUse&) = delete;

    Assets& assets() const { return *assets_; }
    const BehaviourRegistry& registry() const { return *registry_; }
    Store& store() const { return *store_; }
    AudioSink& audio() const { return *audio_; }
    Trace& trace() const { return *trace_; }

private:
    std::unique_ptr<Assets> ownAssets_;
    std::unique_ptr<BehaviourRegistry> ownRegistry_;
    std::unique_ptr<Store> ownStore_;
    std::unique_ptr<AudioSink> ownAudio_;
    std::unique_ptr<Trace> ownTrace_;
    Assets* assets_;
    const BehaviourRegistry* registry_;
    Store* store_;
    AudioSink* audio_;
    Trace* trace_;
};

}  // namespace vk
