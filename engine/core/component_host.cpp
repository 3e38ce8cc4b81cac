/*
 * Forwards what components ask for to the game and its clip assets, keeping no state but the game
 * reference, so components depend on the context interface rather than on Game.
 */
#include "engine/core/component_host.hpp"

#include "engine/core/game.hpp"
#include "engine/data/assets.hpp"

namespace vk {

Trace& ComponentHost::trace() {
    return game_.trace();
}

AudioSink& ComponentHost::audio() {
    return game_.audio();
}

std::int64_t ComponentHost::frameNumber() const {
    return game_.frameNumber();
}

void ComponentHost::warnOnce(const std::string& line) {
    game_.warnOnce(line);
}

bool ComponentHost::hasClip(const std::string& name) const {
    return game_.assets().clips().has(name);
}

double ComponentHost::clipLength(const std::string& name) const {
    return game_.assets().clips().length(name);
}

const Pcm* ComponentHost::clipForPlay(const std::string& name) {
    return game_.assets().clips().forPlay(name);
}

void ComponentHost::callAll(ObjectId object, std::string_view method) {
    // Components name the object by id, which may outlive it; a call to one already gone does
    // nothing.
    if (Object* o = game_.get(object)) game_.callAll(*o, method);
}

}  // namespace vk
