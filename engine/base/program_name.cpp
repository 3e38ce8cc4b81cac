/*
 * Keeps one process-wide name in a function-local static; the setter replaces it and the stderr
 * writer reads it anew for each line.
 */
#include "engine/base/program_name.hpp"

#include <cstdio>
#include <utility>

namespace vk {

namespace {
std::string& name() {
    static std::string n;
    return n;
}
}  // namespace

void setProgramName(std::string n) {
    name() = std::move(n);
}

const std::string& programName() {
    return name();
}

void tellStderr(const std::string& line) {
    if (name().empty())
        std::fprintf(stderr, "%s\n", line.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", name().c_str(), line.c_str());
}

}  // namespace vk
