#pragma once
// Opening the code screen counts as the first secret, but only while nothing has been found yet.
#include "engine/core/behaviour.hpp"

namespace varkun {

class SecretController : public vk::Behaviour {
public:
    void start() override;
};

}  // namespace varkun
