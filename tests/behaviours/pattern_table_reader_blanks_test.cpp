// The pattern table takes any ASCII space for blank around its words (form feeds and vertical tabs
// too, unlike the other formats): the game's table reads the same with them, and one inside a
// word is still refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/director/pattern_table.hpp"
#include "tests/support/paths.hpp"

namespace varkun::testing {
namespace {

std::string withOtherSpaces(const std::string& table) {
    std::string out;
    for (char c : table) {
        if (c == '|')
            out += "\v|\f";
        else if (c == '\n')
            out += "\f\r\n";
        else
            out += c;
    }
    return out;
}

TEST(PatternTableBlanks, FormFeedsAndVerticalTabsAroundWordsReadAsBlanks) {
    const std::string text =
        testing_support::readFile(testing_support::sourcePath("assets/patterns/patterns.txt"));
    std::vector<vk::AssetError> errors;
    const auto plain = PatternTable::read(text, "patterns.txt", errors);
    const auto spaced = PatternTable::read(withOtherSpaces(text), "patterns.txt", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.describe();
    ASSERT_TRUE(plain && spaced);
    for (std::int32_t n = 1; n <= PatternTable::kCount; ++n) {
        const Pattern& a = *plain->pattern(n);
        const Pattern& b = *spaced->pattern(n);
        EXPECT_EQ(a.end, b.end) << n;
        ASSERT_EQ(a.frames.size(), b.frames.size()) << n;
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            EXPECT_EQ(a.frames[i].frame, b.frames[i].frame) << n;
            EXPECT_EQ(a.frames[i].placements, b.frames[i].placements) << n;
        }
    }
}

TEST(PatternTableBlanks, AFormFeedInsideAWordIsRefused) {
    std::vector<vk::AssetError> errors;
    EXPECT_FALSE(PatternTable::read("schedule A | C\fQ at 201\n", "p.txt", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().describe().rfind("p.txt:line 1: unknown placement \"C\fQ\" (known: C, Q,", 0),
              0u)
        << errors.front().describe();
}

}  // namespace
}  // namespace varkun::testing
