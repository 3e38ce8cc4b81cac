#pragma once
// The one way asset text becomes JSON: every fault is an AssetError with the file and line, never
// an exception or a blown stack.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"

namespace vk {

// Deeper than this no asset of ours goes; anything deeper is refused before it is parsed.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text` (read from `file`) into `out`. A syntax error, a number beyond the range of a
// double (1e400) or nesting deeper than kMaxJsonDepth adds one error naming the line and returns
// false.
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::vector<AssetError>& errors);

}  // namespace vk
