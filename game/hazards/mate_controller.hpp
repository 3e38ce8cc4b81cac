#pragma once
// The collectible: looks like the selected skin's treat, scrolls with the world, and counts for the
// run every time the character enters it.
#include <cstdint>

#include "engine/base/random.hpp"
#include "game/hazards/hazard.hpp"

namespace varkun {

class mateController : public Hazard {
public:
    static constexpr std::string_view kName = "mateController";

    vk::ClipRef coin1, coin2, coin3;
    vk::ObjectRef varkun;
    vk::TextRef matesBar;
    vk::ObjectRef GlobalInfo;
    std::int32_t randomxd = 0;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

private:
    // The pickup sound is drawn from a stream of its own, seeded when the collectible starts:
    // whether and when the player takes it never changes what the world draws next.
    vk::Random ownRandom_;
};

}  // namespace varkun
