#include "app/resident_memory.hpp"

#include <fstream>
#include <string>

namespace varkun {

std::int64_t residentKilobytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            return std::stoll(line.substr(6));
        } catch (...) {
            return -1;
        }
    }
    return -1;
}

}  // namespace varkun
