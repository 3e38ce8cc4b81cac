#pragma once
// Eases its object's height towards the character's, a fixed step per frame.
#include "engine/core/behaviour.hpp"

namespace varkun {

class ChaseY : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "ChaseY";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
};

}  // namespace varkun
