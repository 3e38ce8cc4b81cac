#pragma once
// Pelzar drops straight down onto the character; once below the ground line it can no longer hit.
#include "game/hazards/hazard.hpp"

namespace varkun {

class pelzarController : public Hazard {
public:
    static constexpr std::string_view kName = "pelzarController";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;
};

}  // namespace varkun
