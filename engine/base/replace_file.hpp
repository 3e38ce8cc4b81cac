#pragma once
// Output files that are either complete or untouched.
#include <string>
#include <string_view>

namespace vk {

// Writes `bytes` to a new file beside `path` (same folder, unique name) and renames it over
// `path` only once it is fully written. On failure only that temporary file is removed: whatever
// was at `path` stays as it was. Returns false with the reason ("PATH: why") in `error`.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vk
