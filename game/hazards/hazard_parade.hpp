#pragma once
// A level-design aid for the "hazards" scene: once the run starts, brings each fighter in turn at
// the director's fixed place for it, with a breather of platforms, a bouncer and collectibles in
// between, so each one can be seen coming and played against. Loops until the character is out;
// a scene may set "fighter" (0 Pelzar … 7 Cadrum) to begin with another one.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class hazardParade : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "hazardParade";

    // The fighters, each as what the director places for it; an empty one is skipped.
    vk::TemplateRef incomingPelzar, incomingQuessa, incomingDravia, incomingHoltar, incomingBrisel,
        incomingWototo, incomingGundra, cadrum;
    // The breathers between them.
    vk::TemplateRef platform, platformLarge, mate, bumper;
    std::int32_t gap = 420;   // frames from one fighter to the next
    std::int32_t lead = 120;  // frames from the start to the first fighter
    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void placeFighter();
    void placeBreather();
    void place(const vk::TemplateRef& t, float x, float y) const;

    bool started = false;
    std::int32_t cont = 0;      // frames in play since the start
    std::int32_t fighter = 0;   // the next fighter, 0 to 7
    std::int32_t breather = 0;  // the next breather, 0 to 3
};

}  // namespace varkun
