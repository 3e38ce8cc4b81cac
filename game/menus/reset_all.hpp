#pragma once
// Clears saved progress once, when its object starts; the skin and the code symbols stay.
#include "engine/core/behaviour.hpp"

namespace varkun {

class resetAll : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "resetAll";

    void start() override;
};

}  // namespace varkun
