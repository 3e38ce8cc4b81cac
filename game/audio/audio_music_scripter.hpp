#pragma once
// The run's music: silent in the title state, then one of three themes, each an opening, a loop
// until the character dies and an ending, chained on one source a little before each clip ends.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class AudioMusicScripter : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "AudioMusicScripter";
    // The delayed calls of the chain.
    static vk::MethodTable methods();

    vk::ObjectRef varkun;
    vk::ClipRef clipSub1, clipSub2, clipSub3, clipSub4, clipSub5;
    vk::ClipRef clipFu1, clipFu2, clipFu3;
    vk::ClipRef clipBridge1, clipBridge2, clipBridge3;
    std::int32_t choosen = 0;
    bool getStart = false;
    bool clip1 = false;
    bool clip5 = false;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Delayed calls of the chain.
    void loopSubway();
    void loopFu();
    void loopBridge();
    void SubwayEnd();
    void FuEnd();
    void BridgeEnd();
    void BridgeEnd2();

private:
    bool varkunDead() const;
    // Puts the clip on the source from its beginning; its length, read back from the source.
    double playTimed(const vk::ClipRef& clip);
    // Schedules the next link of the chain a little before the clip just started ends.
    void chain(const char* method, double length);
    void loop(const vk::ClipRef& clip, const char* method);
};

}  // namespace varkun
