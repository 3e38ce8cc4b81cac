#pragma once
// A title-only object: it goes once the director has started the run.
#include "engine/core/behaviour.hpp"

namespace varkun {

class Destroystart : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "Destroystart";

    vk::ObjectRef scripter;  // the object carrying the director

    void fields(vk::FieldVisitor& v) override { v("scripter", scripter); }
    void update() override;
};

}  // namespace varkun
