#include "game/hazards/incoming_marker.hpp"

namespace varkun {

void IncomingMarker::fields(vk::FieldVisitor& v) {
    v("cont", cont);
    v("Prefab", Prefab);
    v("timer", timer);
}

void IncomingMarker::update() {
    ++cont;
    // Exactly equal: a timer of 0 or less is never reached, and the marker waits for good.
    if (cont != timer) return;
    fire(x(), y());
    destroy();
}

void IncomingMarker::place(const vk::TemplateRef& templ, float x, float y) const {
    instantiate(templ, {x, y, 0.0f}, 0.0f);
}

}  // namespace varkun
