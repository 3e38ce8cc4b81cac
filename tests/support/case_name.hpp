#pragma once
// Readable names for parameterised cases, so a failure says which case: only letters, digits and _.
#include <cmath>
#include <cstdio>
#include <string>

namespace testing_support {

// A number as a name part: 0.25 -> "0p25", -1 -> "m1".
inline std::string numberName(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::fabs(v));
    std::string out = v < 0 ? "m" : "";
    for (const char* c = buf; *c; ++c) out += *c == '.' ? 'p' : *c;
    return out;
}

// Any text as a name part, spelling out what gtest does not allow ("" -> "Empty", " 1" -> "Space1").
inline std::string textName(const std::string& text) {
    if (text.empty()) return "Empty";
    std::string out;
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
        else if (c == ' ')
            out += "Space";
        else if (c == '-')
            out += "Minus";
        else if (c == '+')
            out += "Plus";
        else if (c == '.')
            out += "Dot";
        else
            out += "_";
    }
    return out;
}

}  // namespace testing_support
