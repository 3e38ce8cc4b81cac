#pragma once
// A title piece: slides off to the left once the run starts and goes when far off screen.
#include "engine/core/behaviour.hpp"

namespace varkun {

class HuDStartScript : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "HuDStartScript";

    bool gtfo = false;
    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override {
        v("gtfo", gtfo);
        v("varkun", varkun);
    }
    void start() override;
    void update() override;
};

}  // namespace varkun
