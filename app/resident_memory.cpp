/*
 * Measures the process's memory from the system's status file and the sanitizer's count, with -1
 * for a figure it cannot get.
 */
#include "app/resident_memory.hpp"

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace varkun {

std::int64_t residentKilobytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        // Searching back from position 0 matches just the start of the line.
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            // stoll skips the blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048.
            return std::stoll(line.substr(6));
        } catch (...) {
            return -1;
        }
    }
    return -1;
}

std::int64_t liveHeapKilobytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return -1;
#endif
}

std::string describeMemory() {
    return "resident " + std::to_string(residentKilobytes()) + " kB live heap " +
           std::to_string(liveHeapKilobytes()) + " kB";
}

}  // namespace varkun
