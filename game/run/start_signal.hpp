#pragma once
// The run starts when key "up" is held or the character has seen its first start touch or key.
// Each waiting behaviour of the run scene tests this every frame until it first holds.
#include "engine/core/behaviour.hpp"

namespace varkun::run {

bool startSignal(const vk::Behaviour& self, vk::ObjectRef varkun);

}  // namespace varkun::run
