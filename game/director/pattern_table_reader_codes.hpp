#pragma once
// The table's placement codes: "C", "W3", "T", "L(24, -4.5)", "M(x + 20, -4)".
#include <string_view>
#include <vector>

#include "game/director/pattern_table.hpp"
#include "game/director/pattern_table_reader_expression.hpp"

namespace varkun::pattern_text {

// Appends what one code places; false when `item` is no code (a LineFault when it is one, badly
// written).
bool code(std::string_view item, const Names& names, std::vector<Placement>& out);

// Every code, as a fault about an unknown one lists them.
inline constexpr const char* kKnownCodes =
    "C, Q, D, P, G, B, W1 to W6, Wr, Wp1, Wp2, H1 to H6, Hr, Hp1, Hp2, L, L1, L2, L3, L+6, T, C(x, y), "
    "G(x, y), L(x, y), M(x, y), or a formation or wave named above";

}  // namespace varkun::pattern_text
