/*
 * Sends a line to stderr and then to the watcher, if one is set; warnOnce() and reportFault()
 * remember what they have said, so repeats stay silent.
 */
#include "engine/core/warnings.hpp"

#include "engine/base/program_name.hpp"
#include "engine/core/object.hpp"

namespace vk {

void Warnings::warn(const std::string& line) {
    tellStderr(line);
    if (watcher_) watcher_(line);
}

void Warnings::warnOnce(const std::string& line) {
    if (warnedOnce_.insert(line).second) warn(line);
}

void Warnings::reportFault(const Behaviour& behaviour, std::string_view what) {
    // Behaviours are compared by address, so the same fault on another behaviour is still
    // reported.
    for (const auto& fault : faults_)
        if (fault.first == &behaviour && fault.second == what) return;
    faults_.emplace_back(&behaviour, std::string(what));
    warn(std::string(what) + " of " + behaviour.typeName() + " on \"" + behaviour.object().name +
         "\" failed (reported once)");
}

}  // namespace vk
