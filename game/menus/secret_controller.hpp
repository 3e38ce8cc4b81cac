#pragma once
// Opening the code screen counts as the first secret, but only while nothing has been found yet.
#include "engine/core/behaviour.hpp"

namespace varkun {

class SecretController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "SecretController";

    void start() override;
};

}  // namespace varkun
