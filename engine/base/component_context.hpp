#pragma once
// What a component reaches of the game that holds it. Components (sprite, animator, text, sound
// source) are given this, never the game, so each can be built and tested alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/types.hpp"

namespace vk {

class AudioSink;
class Trace;
struct Pcm;

class ComponentContext {
public:
    // One simulation frame, in seconds.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    virtual Trace& trace() = 0;
    virtual AudioSink& audio() = 0;
    // Frames are numbered from 1; 0 before the first frame.
    virtual std::int64_t frameNumber() const = 0;
    // A fault that may repeat every frame: said once.
    virtual void warnOnce(const std::string& line) = 0;

    // Sound clips by name: whether one exists, its exact length in seconds, and its samples for
    // a play (nullptr while a long clip is still being made).
    virtual bool hasClip(const std::string& name) const = 0;
    virtual double clipLength(const std::string& name) const = 0;
    virtual const Pcm* clipForPlay(const std::string& name) = 0;

    // Calls the method on every behaviour of the object that has it (animation events).
    virtual void callAll(ObjectId object, std::string_view method) = 0;

protected:
    ~ComponentContext() = default;
};

// The object a component belongs to, as the component sees it: the context it lives in, and the
// owner's id and name for its sounds and trace lines.
struct ComponentOwner {
    ComponentContext* context = nullptr;
    ObjectId id = 0;
    const std::string* name = nullptr;  // the owner's own, so a rename shows in later lines
};

}  // namespace vk
