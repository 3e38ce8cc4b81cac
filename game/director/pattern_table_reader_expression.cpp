/*
 * Reads the pattern table's numbers and works out sums of numbers and loop names from left to
 * right. expression() cuts out one term at a time, uses isName() to tell a name from a number, and
 * takes the value from the given names or from number(). Text that does not fit throws a LineFault
 * that quotes it.
 */
#include "game/director/pattern_table_reader_expression.hpp"

#include <cctype>

#include "engine/base/text_scanner.hpp"
#include "game/director/pattern_table_reader_text.hpp"

namespace varkun::pattern_text {

namespace {

// Coordinates and loop values stay within the world: ±10,000 units (the view is 40 across).
const vk::text::Range<double> kCoordinates{-10000.0, 10000.0};

}  // namespace

// Text that is no number and a number outside kCoordinates get separate messages; the second
// covers both a value scanNumber() could not hold and one that fails the range check.
double number(std::string_view s) {
    const auto n = vk::text::scanNumber<double>(s);
    if (n.fault == vk::text::NumberFault::NotANumber) throw LineFault{"expected a number, got " + quoted(s)};
    if (n.fault == vk::text::NumberFault::OutOfRange || !kCoordinates.holds(n.value))
        throw LineFault{"expected a number " + kCoordinates.text() + " (a place in the world), got " +
                        quoted(s) + ": out of range"};
    return n.value;
}

bool isName(std::string_view s) {
    // The cast is needed because isalpha() is undefined for negative char values.
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A sum of numbers and loop names: "24 + i", "-2 - i", "x + 20".
double expression(std::string_view s, const Names& names) {
    double total = 0;
    // Starting from 0 with '+' lets the first term take the same step as the rest. With i = 3, "-2
    // - i" runs 0 + -2 = -2, then -2 - 3 = -5.
    char op = '+';
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    for (;;) {
        skipSpaces();
        const std::size_t from = i;
        // A minus here belongs to the term, not to the sum, so "2 - -3" gives 5.
        if (i < s.size() && s[i] == '-') ++i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
        std::string_view term = s.substr(from, i - from);
        const bool negated = term.starts_with("-");
        std::string_view bare = negated ? term.substr(1) : term;
        double value = 0;
        if (isName(bare)) {
            auto it = names.find(bare);
            if (it == names.end())
                throw LineFault{"no loop value named " + quoted(bare) + " in " + quoted(s)};
            value = negated ? -it->second : it->second;
        } else {
            // Takes the term with its sign, unlike the lookup above, which needs the bare name.
            value = number(term);
        }
        total = op == '+' ? total + value : total - value;
        skipSpaces();
        if (i >= s.size()) break;
        if (s[i] != '+' && s[i] != '-') throw LineFault{"expected + or - in " + quoted(s)};
        op = s[i++];
    }
    return total;
}

}  // namespace varkun::pattern_text
