#pragma once
// How much memory the process holds, for the soak's check that a long session stays bounded.
#include <cstdint>

namespace varkun {

// Resident set size in kilobytes (VmRSS of /proc/self/status); -1 where that cannot be read.
std::int64_t residentKilobytes();

}  // namespace varkun
