#pragma once
// The pattern table's numbers: places in the world, and sums of numbers and loop names
// ("24 + i", "-2 - i", "x + 20") inside a formation's loops.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace varkun::pattern_text {

// The values of the loops being expanded, by name.
using Names = std::map<std::string, double, std::less<>>;

// A place in the world: a number from -10000 to 10000.
double number(std::string_view s);

// Letters then letters or digits: a loop name, or a name the table defines.
bool isName(std::string_view s);

// A sum of numbers and loop names; a LineFault when it is not one.
double expression(std::string_view s, const Names& names);

}  // namespace varkun::pattern_text
