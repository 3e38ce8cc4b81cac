#pragma once
// The flying fighter that comes in from the right at one of the six heights.
#include "game/hazards/hazard.hpp"

namespace varkun {

class wototoController : public Hazard {
public:
    static constexpr std::string_view kName = "wototoController";

    vk::ObjectRef varkun;  // looked up at start

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;
};

}  // namespace varkun
