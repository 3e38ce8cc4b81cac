#pragma once
// Output files that are either complete or untouched.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vk {

// Writes `bytes` to a new file beside `path` (same folder, unique name) and renames it over
// `path` only once it is fully written. On failure only that temporary file is removed: whatever
// was at `path` stays as it was. Returns false with the reason ("PATH: why") in `error`.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error);
// The same with the bytes given in parts, one after another: a large buffer is not copied to join them.
bool replaceFileFromParts(const std::string& path, std::initializer_list<std::string_view> parts,
                          std::string& error);

}  // namespace vk
