#pragma once
// How much memory the process holds, for the soak's check that a long session stays bounded.
#include <cstdint>
#include <string>

namespace varkun {

// Resident set size in kilobytes (VmRSS of /proc/self/status); -1 where that cannot be read.
std::int64_t residentKilobytes();
// Heap the program holds live, in kilobytes, as the address sanitizer counts it (without its
// quarantine and its own tables); -1 in a build without it.
std::int64_t liveHeapKilobytes();
// "resident N kB live heap M kB"
std::string describeMemory();

}  // namespace varkun
