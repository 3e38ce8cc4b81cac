#pragma once
// The game as its components see it: the context every sprite, animator, text and sound source of
// the game is given.
#include "engine/base/component_context.hpp"

namespace vk {

class Game;

class ComponentHost final : public ComponentContext {
public:
    explicit ComponentHost(Game& game) : game_(game) {}

    Trace& trace() override;
    AudioSink& audio() override;
    std::int64_t frameNumber() const override;
    void warnOnce(const std::string& line) override;
    bool hasClip(const std::string& name) const override;
    double clipLength(const std::string& name) const override;
    const Pcm* clipForPlay(const std::string& name) override;
    void callAll(ObjectId object, std::string_view method) override;

private:
    Game& game_;
};

}  // namespace vk
