#pragma once
// Clears saved progress once, when its object starts; the skin and the code symbols stay.
#include "engine/core/behaviour.hpp"

namespace varkun {

class resetAll : public vk::Behaviour {
public:
    void start() override;
};

}  // namespace varkun
