#pragma once
// What every warning marker shares: it stands where it was placed for `timer` frames, then makes
// its fighter at a place derived from its own and removes itself. Each marker says where.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class IncomingMarker : public vk::Behaviour {
public:
    vk::TemplateRef Prefab;
    std::int32_t timer = 0;

    // cont, Prefab, timer; a marker with more fields lists these first, then its own.
    void fields(vk::FieldVisitor& v) override;
    void update() override;

    std::int32_t framesWaited() const { return cont; }

protected:
    // Makes what the marker announces, from its own position, on the frame it fires.
    virtual void fire(float x, float y) = 0;
    // An unrotated instance at depth 0.
    void place(const vk::TemplateRef& templ, float x, float y) const;

private:
    std::int32_t cont = 0;
};

}  // namespace varkun
