// The text scanner every format reads with, and the edges where a format's idea of blank differs
// from the scanner's (space, tab, and a carriage return at a line's end): each format still
// accepts and refuses what it always has.
#include "engine/base/text_scanner.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/input/script.hpp"
#include "engine/sound/synth.hpp"

namespace {

using vk::text::NumberFault;

// Trimming strips spaces, tabs and carriage returns from both ends in whatever order they come,
// and leaves blanks inside the text alone.
TEST(TextScanner, TrimsBlanksAndSplitsWordsAtGaps) {
    EXPECT_EQ(vk::text::trim(" \t\ra b\r \t"), "a b");
    EXPECT_EQ(vk::text::trim("\f a \v"), "\f a \v");  // not blank to the scanner
    // A gap is narrower than a blank: it takes in space and tab but not the carriage return, so
    // skipping gaps at the start of " \r a" removes one space and stops.
    EXPECT_EQ(vk::text::trimStart(" \r a", vk::text::isGap), "\r a");
    const std::vector<std::string_view> expected{"a", "b\r", "c"};
    // A run of gaps counts as one break and gaps at either end add no empty words. The carriage
    // return is no gap, so it stays attached as "b\r".
    EXPECT_EQ(vk::text::words("\t a  b\r\tc "), expected);
    EXPECT_TRUE(vk::text::words(" \t ").empty());
}

// A newline separates lines rather than ending them: "a\n" gives "a" and then an empty line, and
// an empty text still gives one empty line. Carriage returns are left in the line, so each format
// has to decide what to do with them.
TEST(TextScanner, ReadsEveryLineWithItsNumber) {
    struct Case {
        const char* text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\r\n\nb", {"a\r", "", "b"}},
    };
    for (const Case& c : cases) {
        vk::text::Lines lines(c.text);
        std::vector<std::string_view> got;
        std::string_view line;
        while (lines.next(line)) {
            got.push_back(line);
            // The number belongs to the line just handed out and counts from 1, so it matches the
            // size of got only after the push.
            EXPECT_EQ(lines.number(), static_cast<int>(got.size()));
            EXPECT_EQ(lines.place(), "line " + std::to_string(got.size()));
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(TextScanner, SplitsOutsideParenthesesAndCutsAtTheFirstSeparator) {
    // Each piece comes back trimmed, the comma inside L(1, 2) does not split, and the trailing
    // comma yields a last, empty piece.
    const std::vector<std::string_view> parts{"L(1, 2)", "C", ""};
    EXPECT_EQ(vk::text::splitOutsideParentheses(" L(1, 2) , C ,", ","), parts);
    // Only the first " to " cuts, so the second one stays in the right half. A text without the
    // separator gives no pair at all, rather than a pair with an empty half.
    const auto halves = vk::text::cut("a to b to c", " to ");
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->first, "a");
    EXPECT_EQ(halves->second, "b to c");
    EXPECT_FALSE(vk::text::cut("a, b", " to "));
}

// The whole text has to be the number: no blanks around it, no leading plus, nothing left over.
// The two fault columns differ where a text suits one type and not the other.
TEST(TextScanner, TakesOnlyWholeNumbers) {
    struct Case {
        const char* text;
        NumberFault asInt;
        NumberFault asDouble;
    };
    // Leftover characters win over range: "1e999" overflows a double, but "1e999x" is simply not a
    // number. For an int, "1e999" already fails at the e. 3000000000 is above the int32 limit of
    // 2147483647 yet fits a double.
    const Case cases[] = {
        {"12", NumberFault::None, NumberFault::None},
        {"-3", NumberFault::None, NumberFault::None},
        {"", NumberFault::NotANumber, NumberFault::NotANumber},
        {"+1", NumberFault::NotANumber, NumberFault::NotANumber},
        {" 1", NumberFault::NotANumber, NumberFault::NotANumber},
        {"1 ", NumberFault::NotANumber, NumberFault::NotANumber},
        {"1.5", NumberFault::NotANumber, NumberFault::None},
        {"inf", NumberFault::NotANumber, NumberFault::NotANumber},
        {"nan", NumberFault::NotANumber, NumberFault::NotANumber},
        {"3000000000", NumberFault::OutOfRange, NumberFault::None},
        {"1e999", NumberFault::NotANumber, NumberFault::OutOfRange},
        {"1e999x", NumberFault::NotANumber, NumberFault::NotANumber},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vk::text::scanNumber<std::int32_t>(c.text).fault, c.asInt) << c.text;
        EXPECT_EQ(vk::text::scanNumber<double>(c.text).fault, c.asDouble) << c.text;
    }
    EXPECT_EQ(vk::text::wholeNumber<float>("0.25"), 0.25f);
    // The limit is that of the requested type: 1e60 would fit a double but is far beyond the
    // largest float, about 3.4e38.
    EXPECT_FALSE(vk::text::wholeNumber<float>("1e60"));
}

TEST(TextScanner, RangesSayWhatTheyHold) {
    const vk::text::Range<double> closed{0.0, 10000.0};
    EXPECT_EQ(closed.text(), "from 0 to 10000");
    EXPECT_TRUE(closed.holds(0.0));
    EXPECT_TRUE(closed.holds(10000.0));
    EXPECT_FALSE(closed.holds(10000.5));
    // The third argument opens the lower end only: 0 itself is refused and the wording changes to
    // "above", while the upper end still reads "at most".
    const vk::text::Range<double> open{0.0, 1.0, true};
    EXPECT_EQ(open.text(), "above 0 and at most 1");
    EXPECT_FALSE(open.holds(0.0));
    // 0.01f is not exactly 0.01, so the text has to be the short form of the float; its value
    // widened to double would print as 0.00999999977 or so.
    EXPECT_EQ((vk::text::Range<float>{0.01f, 2.5f}.text()), "from 0.01 to 2.5");
    EXPECT_TRUE((vk::text::Range<float>{0.01f, 1.0f}.holds(0.01f)));
}

// ---- each format's own edges ---------------------------------------------------------------------

std::string firstError(const std::vector<vk::AssetError>& errors) {
    // Calling front() on an empty vector is undefined, so no errors becomes an empty string, which
    // then fails a comparison with an expected message in the ordinary way.
    return errors.empty() ? std::string() : errors.front().describe();
}

TEST(TextFormatBlanks, SheetsTakeACarriageReturnOnlyAtALinesEnd) {
    vk::Atlas atlas;
    std::vector<vk::AssetError> errors;
    // Every line ends in CRLF here. The line holding just a carriage return must pass as blank,
    // and the row "a\r" as the single pixel a.
    EXPECT_TRUE(atlas.addSheet("color a #ff0000\r\n\r\nframe dot\r\na\r\n", "crlf.sheet", errors))
        << firstError(errors);
    struct Case {
        const char* text;
        const char* error;
    };
    // Away from the line's end a carriage return is ordinary text: it joins the directive's name
    // in the first case and is looked up as a pixel in the second. A form feed is not blank
    // either, so its line is taken for a pixel row.
    const Case cases[] = {
        {"\rppu 2\n",
         "cr.sheet:line 1: unknown directive \"\rppu\" (expected ppu, pivot, repeat, color or frame)"},
        {"color a #ff0000\nframe f\n \ra\n",
         "cr.sheet:line 3: unknown palette character '\r' in frame \"f\" (define it with \"color \r "
         "#RRGGBB\" "
         "before the frame)"},
        {"\f\n",
         "cr.sheet:line 1: pixel row outside a frame (rows follow \"frame NAME\" with no blank line "
         "between)"},
    };
    for (const Case& c : cases) {
        // A new atlas and a cleared error list keep one case's palette, frames and faults from
        // reaching the next.
        vk::Atlas fresh;
        errors.clear();
        EXPECT_FALSE(fresh.addSheet(c.text, "cr.sheet", errors));
        EXPECT_EQ(firstError(errors), c.error);
    }
}

TEST(TextFormatBlanks, SoundsTakeCarriageReturnsAtBothEndsButNoOtherSpace) {
    vk::ClipDescription clip;
    std::vector<vk::AssetError> errors;
    // Carriage returns are dropped before the key, after the value (even two in a row) and between
    // the equals sign and 440.
    EXPECT_TRUE(vk::parseEffect("\r wave = sine\r\r\n\tfreq =\r440\r\n", "cr.sfx", clip, errors))
        << firstError(errors);
    EXPECT_EQ(clip.layers.front().wave, vk::Wave::Sine);
    EXPECT_EQ(clip.layers.front().freq, 440.0);
    errors.clear();
    // A form feed is not trimmed, so it stays in the value and the wave name "\fsine" matches
    // nothing.
    EXPECT_FALSE(vk::parseEffect("wave =\fsine\n", "ff.sfx", clip, errors));
    EXPECT_EQ(firstError(errors),
              "ff.sfx:line 1: unknown wave \"\fsine\" (expected square, saw, triangle, sine or noise)");
}

TEST(TextFormatBlanks, ScriptsDropOnlyTheCarriageReturnOfACrlfLineEnd) {
    std::string error;
    // Frame 2 has a comment before its CRLF, and frame 3 has a carriage return directly before the
    // #. Both must still read as a plain up or down.
    const auto script = vk::InputScript::parse("1 key up down\r\n2 key up up # done\r\n3 key left down\r#\n",
                                               "crlf.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->actionsAt(2).size(), 1u);
    EXPECT_EQ(script->actionsAt(3).size(), 1u);
    struct Case {
        const char* text;
        const char* error;
    };
    // Just one carriage return goes, and only as the last character: the first case keeps one of
    // its two, and in the second a space follows it. A leading one becomes part of the frame
    // number.
    const Case cases[] = {
        {"1 key up down\r\r\n", "cr.txt:1: expected down or up after the key name, got 'down\r'"},
        {"1 key up down\r \n", "cr.txt:1: expected down or up after the key name, got 'down\r'"},
        {"\r1 key up down\n", "cr.txt:1: expected a frame number first, got '\r1'"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(vk::InputScript::parse(c.text, "cr.txt", error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
