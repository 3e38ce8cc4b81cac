// The pattern table as the game reads it from its assets, checked against the hazard schedules
// written out by hand (end frames, what each pattern places and every placement in order, for all
// hundred), and what the reader says about a malformed line.
#include "game/director/pattern_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "game/register.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/temp_assets.hpp"

namespace varkun::testing {
namespace {

// The assets are loaded once, on the first call, and later calls hand back the same table. The
// registry and the assets are static because the pointer comes out of the assets and has to stay
// valid after the lambda returns.
const PatternTable& gameTable() {
    static const PatternTable* table = [] {
        static vk::BehaviourRegistry registry;
        static vk::Assets assets;
        registerGameBehaviours(registry);
        std::vector<vk::AssetError> errors;
        assets.load(testing_support::gameAssets(), registry, errors);
        // Load errors are non-fatal failures charged to whichever test calls first; the loop lists
        // them before the lookup below, and later callers don't see them again.
        for (const auto& e : errors) ADD_FAILURE() << e.describe();
        return dynamic_cast<const PatternTable*>(assets.textTable(PatternTable::kPath));
    }();
    // A missing table and a table of another type both come out of the dynamic_cast as null. The
    // static keeps that null, so after a failed load each later call throws here again.
    if (!table) throw std::runtime_error("the game's assets hold no pattern table");
    return *table;
}

// Gives the letter shared by code() and counts(). A new Piece needs a case here and an entry in
// the key list of counts(): without the first it prints as "?", and counts() looks up no "?" key,
// so the piece would vanish from the totals.
const char* letter(Piece p) {
    switch (p) {
        case Piece::Cadrum:
            return "C";
        case Piece::Quessa:
            return "Q";
        case Piece::Dravia:
            return "D";
        case Piece::Pelzar:
            return "P";
        case Piece::Gundra:
            return "G";
        case Piece::Brisel:
            return "B";
        case Piece::Wototo:
            return "W";
        case Piece::Holtar:
            return "H";
        case Piece::PlatformLarge:
            return "L";
        case Piece::Mate:
            return "M";
    }
    return "?";
}

// A placement in the table's own codes: "W3", "Hr", "Wp1", "L2", "L+6", "M(24, -2)".
std::string code(const Placement& p) {
    std::string s = letter(p.piece);
    char point[64];
    // %g prints six significant digits without trailing zeros, so 24.0f becomes "24" and 7.3f,
    // which widens to about 7.3000002, still becomes "7.3". That lets the text match points
    // written as doubles in mates() and formation().
    std::snprintf(point, sizeof point, "(%g, %g)", static_cast<double>(p.point.x),
                  static_cast<double>(p.point.y));
    switch (p.spot) {
        case Spot::Home:
            return s;
        case Spot::Large1:
            return s + "1";
        case Spot::Large2:
            return s + "2";
        case Spot::Large3:
            return s + "3";
        case Spot::LargeRaised:
            return s + "+6";
        case Spot::Point:
            return s + point;
        case Spot::Height:
            return s + std::to_string(p.height);
        // No number is printed, so the text does not depend on which height is drawn.
        case Spot::DrawnHeight:
            return s + "r";
        case Spot::FirstHeight:
            return s + "p1";
        case Spot::SecondHeight:
            return s + "p2";
    }
    return s + "?";
}

// "201: L2 W1 | 260: G": each frame with its placements in order.
std::string schedule(const Pattern& p) {
    // Frames and placements are printed in stored order with nothing sorted, so comparing two of
    // these strings also compares order. A pattern without frames gives an empty string.
    std::string out;
    for (const auto& f : p.frames) {
        out += (out.empty() ? "" : " | ") + std::to_string(f.frame) + ":";
        for (const auto& pl : f.placements) out += " " + code(pl);
    }
    return out;
}

// "C1 W3 L2": how many of each piece, in a fixed order.
std::string counts(const Pattern& p) {
    // Totals are gathered over the whole pattern, whatever the frame: "201: L2 | 260: G | 350: B"
    // becomes "G1 B1 L1".
    std::map<std::string, int> n;
    for (const auto& f : p.frames)
        for (const auto& pl : f.placements) ++n[letter(pl.piece)];
    std::string out;
    // The list fixes the output order, which the pieces in kExpected have to follow; the map alone
    // would give alphabetical order. n[k] adds a zero for an absent piece, and the test then
    // leaves it out.
    for (const char* k : {"C", "Q", "D", "P", "G", "B", "W", "H", "L", "M"})
        if (n[k]) out += (out.empty() ? "" : " ") + std::string(k) + std::to_string(n[k]);
    return out;
}

// One line of the check table. The pieces are compared with the text of counts(), so they need its
// order and single spaces, and a piece that isn't placed is left out, not written as 0.
struct Expected {
    int number;
    int end;
    const char* pieces;
};

// Counted by hand from the schedules: C cadrum, Q quessa, D dravia, P pelzar, G gundra, B brisel,
// W wototo, H Holtar, L large platforms, M collectibles.
const Expected kExpected[] = {
    {1, 201, "C1"},
    {2, 201, "W1"},
    {3, 201, "H1"},
    {4, 201, "Q1"},
    {5, 201, "D1"},
    {6, 201, "P1"},
    {7, 400, "G1 L1"},
    {8, 400, "B1 L1"},
    {9, 400, "G1 B1 L1"},
    {10, 400, "G1 B1 H1 L1"},
    {11, 400, "G1 B1 W1 L1"},
    {12, 201, "D1 W1"},
    {13, 201, "D1 W1 H1"},
    {14, 201, "D1 H1"},
    {15, 400, "D1 G1 L1"},
    {16, 400, "D1 G1 W1 L1"},
    {17, 400, "D1 G1 H1 L1"},
    {18, 400, "D1 G1 W1 H1 L1"},
    {19, 201, "W2 H2"},
    {20, 201, "W3 H3"},
    {21, 201, "Q1 P1 W3 H3"},
    {22, 350, "Q1 D1 P1 W3 H3"},
    {23, 201, "W2 H2"},
    {24, 1100, "Q1 W8 H10"},
    {25, 1100, "D1 W9 H9"},
    {26, 1250, "P1 W9 H9"},
    {27, 1180, "G1 W9 H9 L1"},
    {28, 1180, "B1 W9 H9 L1"},
    {29, 650, "Q1 D1 P1 B1 W1 H1 L1"},
    {30, 750, "Q1 D1 P1 G1 B1 W1 H1 L2"},
    {31, 700, "D3 W3 H1"},
    {32, 700, "D4 W3 H1"},
    {33, 251, "P5"},
    {34, 251, "Q5"},
    {35, 251, "Q5 P5"},
    {36, 310, "W4 H4 L2"},
    {37, 360, "Q1 H4 L2"},
    {38, 360, "Q1 W4 L2"},
    {39, 360, "Q1 W4 H4 L2"},
    {40, 741, "W6 H5 L24"},
    {41, 741, "W6 H5 L24"},
    {42, 851, "W20 L27"},
    {43, 851, "H20 L27"},
    {44, 641, "G4 W5 H1 L18"},
    {45, 741, "Q4 W6 H4 L24"},
    {46, 741, "D5 W3 L24"},
    {47, 651, "W15 H1 L18"},
    {48, 861, "Q2 P1 B3 W3 H3 L27"},
    {49, 751, "P1 W10 H10 L15"},
    {50, 201, "M8"},
    {51, 201, "M8"},
    {52, 201, "M40"},
    {53, 201, "M20"},
    {54, 201, "M20"},
    {55, 201, "M15"},
    {56, 201, "M32"},
    {57, 201, "M17"},
    {58, 840, "Q4 D4"},
    {59, 201, "C1"},
    {60, 450, "C3"},
    {61, 251, "B1"},
    {62, 251, "B1"},
    {63, 251, "C5 B1"},
    {64, 550, "C3 W3"},
    {65, 550, "C3 H6"},
    {66, 600, "C8 G1 W6 L2"},
    {67, 701, "G5 L2"},
    {68, 701, "C9 G5 L2"},
    {69, 701, "C4 P3"},
    {70, 251, "C5 Q1"},
    {71, 701, "C4 Q3"},
    {72, 701, "C7 D5 L2"},
    {73, 301, "B1 W3"},
    {74, 271, "B1 H3"},
    {75, 301, "Q1 W3"},
    {76, 271, "Q1 H3"},
    {77, 701, "C7 D5 L2"},
    {78, 701, "C2 D14"},
    {79, 600, "C1 D1 P1 H2"},
    {80, 600, "C1 D2 W2 H2"},
    {81, 500, "G12"},
    {82, 700, "G13"},
    {83, 700, "C3 G13 W1 H1"},
    {84, 1000, "C5 W15"},
    {85, 1000, "C6 H15"},
    {86, 401, "C1 Q1 P1 B1"},
    {87, 451, "C2 Q1 P1 B1"},
    {88, 451, "C2 Q1 P1 B1 W2 H2"},
    {89, 400, "Q1 D1 P1 B1"},
    {90, 750, "C29"},
    {91, 340, "W5"},
    {92, 340, "W5"},
    {93, 340, "W5"},
    {94, 340, "H5"},
    {95, 340, "H5"},
    {96, 340, "H5"},
    {97, 301, "M90"},
    {98, 700, "L10 M60"},
    {99, 551, "M51"},
    {100, 551, "C3 M51"},
};

// Runs once per entry of kExpected, so a wrong pattern fails under its own name and the others
// still run.
class EveryPattern : public ::testing::TestWithParam<Expected> {};

// Checks totals and frame bounds. Two placements swapped between frames would pass here;
// EveryRowPlacesEveryThingInOrder is what catches that.
TEST_P(EveryPattern, EndsWhereItsRowSaysAndPlacesWhatItLists) {
    const Expected& e = GetParam();
    const Pattern* p = gameTable().pattern(e.number);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->end, e.end);
    EXPECT_EQ(counts(*p), e.pieces) << schedule(*p);
    // Fatal, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(p->frames.empty());
    // Testing the first and last frame covers the ones between as long as frames are stored in
    // rising order, which the row comparison further down pins.
    EXPECT_GE(p->frames.front().frame, PatternTable::kFirstFrame);
    EXPECT_LE(p->frames.back().frame, p->end);
}

// The suffix, such as Pattern7, becomes part of the test's name, and GoogleTest needs it unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, EveryPattern, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return "Pattern" + std::to_string(info.param.number); });

// The numbers just outside both ends, and a negative one, have to give null and not a neighbouring
// pattern.
TEST(PatternTable, HoldsNoPatternOutsideOneToAHundred) {
    EXPECT_EQ(gameTable().pattern(0), nullptr);
    EXPECT_EQ(gameTable().pattern(101), nullptr);
    EXPECT_EQ(gameTable().pattern(-1), nullptr);
}

TEST(PatternTable, IdenticalPairsPlaceTheSameThings) {
    // The first pair names its type and the braces after it convert to the same std::pair<int,
    // int>. Comparing the schedule text covers frames, spots and order, not just totals.
    for (auto [a, b] : {std::pair{1, 59}, {40, 41}, {53, 54}, {61, 62}, {72, 77}}) {
        const Pattern& x = *gameTable().pattern(a);
        const Pattern& y = *gameTable().pattern(b);
        EXPECT_EQ(x.end, y.end) << a << " and " << b;
        EXPECT_EQ(schedule(x), schedule(y)) << a << " and " << b;
    }
}

TEST(PatternTable, FiftyAndFiftyOnePlaceTheSameEightInOppositeOrders) {
    const auto& a = gameTable().pattern(50)->frames;
    const auto& b = gameTable().pattern(51)->frames;
    // Both need exactly one frame: [0] is read below, and a second frame would go unnoticed by the
    // comparison.
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // A copy, because the shared table is const. The comparison then uses Placement's own ==, not
    // the printed code.
    auto reversed = b[0].placements;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(a[0].placements == reversed);
}

// The rows written out in full, frame by frame, from the schedules' text.
std::string mates(std::initializer_list<std::pair<double, double>> points) {
    // Each point starts with a space, so the result goes straight after a frame's colon: {{40,
    // 4.7}} gives " M(40, 4.7)". The number format is the one code() uses, so both sides round
    // alike.
    std::string out;
    char buf[64];
    for (auto [x, y] : points) {
        std::snprintf(buf, sizeof buf, " M(%g, %g)", x, y);
        out += buf;
    }
    return out;
}

// Seventeen frames, 50 apart, from 250 to 1050. The flag changes frame 550 alone: "H1 Hr" when
// true, "Wr H1" when false. The text ends on frame 1050 without a separator, so a caller adding "
// Q" puts Q on 1050, while " | 1150: P" opens a new frame.
std::string alternationA(bool swapped550) {
    return "250: Wr | 300: Hr | 350: W1 | 400: Hr | 450: Wr | 500: Hr | 550: " +
           std::string(swapped550 ? "H1 Hr" : "Wr H1") +
           " | 600: Wr | 650: Hr | 700: Wr | 750: Hr | 800: Wr | 850: Hr | 900: Wr | 950: Hr | 1000: Wr | "
           "1050: Hr";
}

// Builds a one-frame schedule with the points on 201 in the order given, so the order of the
// vector is part of what is checked.
std::string formation(const std::vector<std::pair<double, double>>& points) {
    std::string out = "201:";
    char buf[64];
    for (auto [x, y] : points) {
        std::snprintf(buf, sizeof buf, " M(%g, %g)", x, y);
        out += buf;
    }
    return out;
}

// One entry of a row as the table's text gives it: the placements ("L2 + W1"; "T" for L1, L2 and L3)
// and the frames they go on. Entries sharing a frame place in the order they are given.
struct Entry {
    std::string what;
    std::vector<int> frames;
};

// Turns entries into the text schedule() prints: "Q + C" on 201 and "C" on 211 give "201: Q C |
// 211: C".
std::string row(const std::vector<Entry>& entries) {
    // Sorted by frame, so a row can be listed piece by piece and still come out in frame order.
    // Codes for a frame that is already there are appended after the earlier ones.
    std::map<int, std::string> at;
    for (const auto& e : entries) {
        std::string codes;
        std::size_t from = 0;
        while (from <= e.what.size()) {
            // The separator includes its spaces, which keeps "L+6" in one piece. At the last
            // placement plus becomes the text's size, from moves three past it and the loop ends.
            std::size_t plus = e.what.find(" + ", from);
            if (plus == std::string::npos) plus = e.what.size();
            const std::string one = e.what.substr(from, plus - from);
            codes += one == "T" ? " L1 L2 L3" : " " + one;
            from = plus + 3;
        }
        for (int f : e.frames) at[f] += codes;
    }
    std::string out;
    for (const auto& [f, what] : at) out += (out.empty() ? "" : " | ") + std::to_string(f) + ":" + what;
    return out;
}

// The ladder frames not later than `last`.
std::vector<int> ladderUpTo(int last) {
    std::vector<int> out;
    // The steps are 80 frames except for 601 to 661, so the list is written out. With "T" putting
    // three platforms on each frame, ladderUpTo(601) makes 6 x 3 = 18 platforms, 741 makes 24 and
    // 821 makes 27, as kExpected counts them.
    for (int f : {201, 281, 361, 441, 521, 601, 661, 741, 821})
        if (f <= last) out.push_back(f);
    return out;
}

// The last frame is included when the step lands on it: every(201, 241, 10) gives 201, 211, 221,
// 231 and 241. The step must be positive, or the loop would not end.
std::vector<int> every(int first, int last, int step) {
    std::vector<int> out;
    for (int f = first; f <= last; f += step) out.push_back(f);
    return out;
}

// Gives the expected schedule text of each pattern by its number. The rows must match schedule()
// to the character, since whole strings are compared. A row copied from another has to be assigned
// after its source is filled in.
std::map<int, std::string> everyRow() {
    std::map<int, std::string> rows = {
        {1, "201: C"},
        {3, "201: H3"},
        {7, "201: L | 260: G"},
        {10, "201: L2 | 250: H2 | 260: G | 350: B"},
        {11, "201: L2 W1 | 260: G | 350: B"},
        {13, "201: D Wp1 Hp2"},
        {18, "201: L Wp1 Hp2 | 260: G D"},
        {20, "201: W4 W2 W3 H2 H4 H3"},
        {22, "201: W4 W2 W3 H2 H4 H3 P Q | 250: D"},
        {23, "201: Wp1 Hp1 Wp2 Hp2"},
        {24, alternationA(true) + " Q"},
        {25, alternationA(false) + " D"},
        {26, alternationA(false) + " | 1150: P"},
        {27, alternationA(false) + " L | 1110: G"},
        {28, alternationA(false) + " | 1060: L | 1170: B"},
        {30, "201: P L | 320: B | 400: D | 420: Q | 500: Hr | 550: Wr | 620: L | 680: G"},
        {31, "201: D | 300: D Wr | 350: Wr | 400: D Hr | 450: Wr"},
        {35, "201: Q P | 211: Q P | 221: Q P | 231: Q P | 241: Q P"},
        {36, "201: L(24, -4.5) | 251: L(24, -4.5) | 300: W1 W2 W3 W6 H1 H2 H3 H6"},
        {37, "201: L(24, -4.5) | 251: L(24, -4.5) | 300: H1 H2 H3 H6 | 330: Q"},
        {45,
         "201: L1 L2 L3 | 281: L1 L2 L3 | 300: W6 H5 | 305: W1 W2 | 350: H5 | 361: L1 L2 L3 | "
         "400: W5 H6 Q | 441: L1 L2 L3 | 500: H6 Q | 521: L1 L2 L3 | 550: W5 Q | 600: W6 Q | "
         "601: L1 L2 L3 | 661: L1 L2 L3 | 741: L1 L2 L3"},
        {49,
         "201: L1 L2 L3 | 220: Hr | 240: Wr | 260: Hr | 280: Wr | 281: L1 L2 L3 | 300: Hr | 320: Wr | "
         "340: Hr | 360: Wr | 361: L1 L2 L3 | 380: Hr | 400: Wr | 420: Hr | 440: Wr | 441: L1 L2 L3 | "
         "460: Hr | 480: Wr | 500: Wr | 520: Hr | 521: L1 L2 L3 | 540: Wr | 560: Hr | 580: Wr | "
         "600: Hr | 750: P"},
        {58, "230: Q D | 430: Q D | 630: Q D | 830: Q D"},
        {65, "201: H1 | 301: C H1 | 401: H1 C | 501: H1 H2 H3 C"},
        {66,
         "201: L C W2 | 211: W2 | 231: W2 | 251: C | 261: W2 | 291: W2 | 301: L+6 C | 351: C | "
         "401: C W3 G | 451: C | 501: C | 551: C"},
        {68,
         "201: L C | 251: C | 301: L+6 C | 351: C | 381: G | 401: C | 451: C | 461: G | 501: G C | "
         "541: G | 551: C | 601: C | 621: G"},
        {74, "201: H2 | 202: H1 | 203: H3 | 205: B"},
        {83,
         "205: G(18, -4.5) | 222: G(18, -4.5) | 239: G(18, -4.5) | 256: G(18, -4.5) | 295: G(18, 0) | "
         "301: H1 | 302: W1 | 312: G(18, 0) | 329: G(18, 0) | 346: G(18, 0) | 403: C | 405: G | "
         "422: G | 439: G | 456: G | 503: C | 566: G(18, 6) | 603: C"},
        {85,
         "201: C | 250: Hr | 300: Hr | 350: Hr C | 400: Hr | 450: Hr | 500: Hr C | 550: Hr | 600: Hr | "
         "650: Hr C | 700: H6 | 750: H5 | 800: H4 C | 850: H3 | 900: H2 | 950: H1 C"},
        {88, "201: W1 C | 202: W2 | 230: H1 H2 | 231: B Q | 361: P | 419: C"},
        {92, "201: W1 | 203: W2 | 205: W4 | 207: W5 | 209: W6"},
        {96, "201: H1 | 203: H2 | 205: H3 | 207: H5 | 209: H6"},
    };
    // The rest of the hundred, each from its row's text.
    rows[2] = "201: W3";
    rows[4] = "201: Q";
    rows[5] = "201: D";
    rows[6] = "201: P";
    rows[8] = "201: L2 | 350: B";
    rows[9] = "201: L2 | 260: G | 350: B";
    rows[12] = "201: D W1";
    rows[14] = "201: D Hp2";
    rows[15] = "201: L | 260: G D";
    rows[16] = "201: L Wp1 | 260: G D";
    rows[17] = "201: L Hp2 | 260: G D";
    rows[19] = "201: W1 W2 H2 H1";
    rows[21] = "201: W4 W2 W3 H2 H4 H3 P Q";
    rows[29] = "201: P L | 320: B | 400: D | 420: Q | 500: Hr | 550: Wr";
    // Entries with different spacing interleave by frame: this becomes "201: D H1 W1 | 300: D |
    // 301: W1 | 350: D | 400: D | 401: W1", the D4 W3 H1 of kExpected.
    rows[32] = row({{"D + H1 + W1", {201}}, {"D", {300, 350, 400}}, {"W1", {301, 401}}});
    rows[33] = row({{"P", every(201, 241, 10)}});
    rows[34] = row({{"Q", every(201, 241, 10)}});
    rows[38] = "201: L(24, -4.5) | 251: L(24, -4.5) | 300: W1 W2 W3 W6 | 330: Q";
    rows[39] = "201: L(24, -4.5) | 251: L(24, -4.5) | 300: W1 W2 W3 W6 H1 H2 H3 H6 | 330: Q";
    // Sixteen frames with one W and two with a pair make the 20 of kExpected. "Wr + Wr" is how one
    // frame gets the same code twice.
    rows[42] = row({{"T", ladderUpTo(821)},
                    {"Wr", {250, 300, 350, 400, 450, 500, 550, 570, 600, 630, 650, 670, 700, 790, 800, 840}},
                    {"Wr + Wr", {750, 850}}});
    rows[44] = row({{"T", ladderUpTo(601)},
                    {"W6", {305, 365, 415, 435, 525}},
                    {"H6", {395}},
                    {"G", {460, 470, 480, 490}}});
    rows[46] = row({{"T", ladderUpTo(741)},
                    {"D", {300, 400, 500, 550, 600}},
                    {"W1", {302}},
                    {"W2", {304}},
                    {"W3", {306}}});
    // Grouped by code, so the movement shows once row() has sorted it: W1, W2, W4, W5, W6 from 300
    // to 350, then W6 down to W1 from 450 to 500, then four more from 600 to 630.
    rows[47] = row({{"T", ladderUpTo(601)},
                    {"W1", {300, 500}},
                    {"W2", {310, 490}},
                    {"W4", {330, 470, 630}},
                    {"W5", {340, 460, 600}},
                    {"W6", {350, 450, 610}},
                    {"W3", {480}},
                    {"W3 + H6", {620}}});
    rows[48] = row({{"T", ladderUpTo(821)},
                    {"P", {221}},
                    {"B", {321, 851}},
                    {"Hr", {400, 500, 700}},
                    {"Wr", {450, 550, 600}},
                    {"Q", {481}},
                    {"Q + B", {581}}});
    rows[59] = "201: C";
    rows[60] = "201: C | 301: C | 401: C";
    rows[61] = "201: B";
    rows[62] = "201: B";
    rows[63] = row({{"B + C", {201}}, {"C", {211, 221, 231, 241}}});
    rows[64] = row({{"W1", {251, 351, 451}}, {"C", {301, 401, 501}}});
    rows[67] = row({{"L", {201}}, {"L+6", {301}}, {"G", {381, 461, 501, 541, 621}}});
    rows[69] = row({{"C", {201, 351, 501, 651}}, {"P", {281, 401, 561}}});
    rows[70] = row({{"Q + C", {201}}, {"C", {211, 221, 231, 241}}});
    rows[71] = row({{"C", {201, 351, 501, 651}}, {"Q", {281, 401, 561}}});
    // Frames 201, 301 and 501 hold two placements each, with C second; swapping the codes around
    // the plus would fail the comparison.
    rows[72] = row({{"L + C", {201}},
                    {"C", {251, 351, 401, 451}},
                    {"L+6 + C", {301}},
                    {"D", {381, 461, 541, 621}},
                    {"D + C", {501}}});
    rows[73] = "201: W2 | 202: W1 | 203: W3 | 250: B";
    rows[75] = "201: W2 | 202: W1 | 203: W3 | 220: Q";
    rows[76] = "201: H2 | 202: H1 | 203: H3 | 205: Q";
    rows[78] = row(
        {{"C", {201, 251}}, {"D", {230, 250, 260, 300, 360, 370, 400, 410, 450, 480, 490, 500, 550, 559}}});
    rows[79] = "201: D | 260: C | 280: H1 H2 | 450: P";
    rows[80] = row({{"D", {201, 351}}, {"H1", {300, 450}}, {"W1", {301, 481}}, {"C", {599}}});
    // Three runs of four, 17 frames apart within a run, the first two at given points and the last
    // with the bare code. Row 81 takes them as they are, 12 G; row 82 works on a copy and adds a
    // thirteenth on 566.
    const std::vector<Entry> drops = {{"G(18, -4.5)", {205, 222, 239, 256}},
                                      {"G(18, 0)", {295, 312, 329, 346}},
                                      {"G", {405, 422, 439, 456}}};
    rows[81] = row(drops);
    {
        auto more = drops;
        more.push_back({"G(18, 6)", {566}});
        rows[82] = row(more);
    }
    // Wr up to 650, then the heights step down from W6 to W1, 50 frames apart. C joins every 150
    // frames from 350 to 950, which makes 15 W and 5 C.
    rows[84] = row({{"Wr", {250, 300, 400, 450, 550, 600}},
                    {"Wr + C", {350, 500, 650}},
                    {"W6", {700}},
                    {"W5", {750}},
                    {"W4 + C", {800}},
                    {"W3", {850}},
                    {"W2", {900}},
                    {"W1 + C", {950}}});
    rows[86] = "201: C | 231: B Q | 361: P";
    rows[87] = row({{"C", {201, 419}}, {"B + Q", {231}}, {"P", {361}}});
    rows[89] = "231: P | 331: B Q | 351: D";
    // Rows 91 to 96 each place five of the six heights, two frames apart, and differ in the one
    // left out: 1, 3 and 4 for W in 91, 92 and 93, then the same three for H in 94, 95 and 96.
    rows[91] = "201: W2 | 203: W3 | 205: W4 | 207: W5 | 209: W6";
    rows[93] = "201: W1 | 203: W2 | 205: W3 | 207: W5 | 209: W6";
    rows[94] = "201: H2 | 203: H3 | 205: H4 | 207: H5 | 209: H6";
    rows[95] = "201: H1 | 203: H2 | 205: H4 | 207: H5 | 209: H6";
    // The ladder of three stacked platforms, with Alternation A's frames up to 700.
    rows[40] =
        "201: L1 L2 L3 | 250: Wr | 281: L1 L2 L3 | 300: Hr | 350: W1 | 361: L1 L2 L3 | 400: Hr | "
        "441: L1 L2 L3 | 450: Wr | 500: Hr | 521: L1 L2 L3 | 550: Wr H1 | 600: Wr | 601: L1 L2 L3 | "
        "650: Hr | 661: L1 L2 L3 | 700: Wr | 741: L1 L2 L3";
    // These are the frames of row 42 with Hr in place of Wr, including the pairs on 750 and 850.
    rows[43] =
        "201: L1 L2 L3 | 250: Hr | 281: L1 L2 L3 | 300: Hr | 350: Hr | 361: L1 L2 L3 | 400: Hr | "
        "441: L1 L2 L3 | 450: Hr | 500: Hr | 521: L1 L2 L3 | 550: Hr | 570: Hr | 600: Hr | "
        "601: L1 L2 L3 | 630: Hr | 650: Hr | 661: L1 L2 L3 | 670: Hr | 700: Hr | 741: L1 L2 L3 | "
        "750: Hr Hr | 790: Hr | 800: Hr | 821: L1 L2 L3 | 840: Hr | 850: Hr Hr";
    {
        // Eight C on 201, then three runs of seven (211 to 271, 411 to 471, 611 to 671): 8 + 21 =
        // 29.
        std::string s = "201: C C C C C C C C";
        for (int from : {211, 411, 611})
            for (int f = from; f <= from + 60; f += 10) s += " | " + std::to_string(f) + ": C";
        rows[90] = s;
    }
    {
        // One vector serves the formations below. It is cleared between them, or the earlier
        // points would lead the next row; row 51 instead reverses the points of row 50. In the
        // grids the inner loop finishes a column before x moves on, and that order is checked too.
        std::vector<std::pair<double, double>> m;
        for (int i = 0; i <= 7; ++i) m.push_back({24 + i, -2 - i});
        rows[50] = formation(m);
        std::reverse(m.begin(), m.end());
        rows[51] = formation(m);
        m.clear();
        for (int x = 24; x <= 33; ++x)
            for (int y : {-3, -4, -5, -6}) m.push_back({x, y});
        rows[52] = formation(m);
        m.clear();
        for (int x = 24; x <= 32; x += 2)
            for (int y : {-1, -3, -5, -7}) m.push_back({x, y});
        rows[53] = formation(m);
        m.clear();
        // Each step of x adds three points, (24, -4), (44, -4) and (34, -9) on the first, so the
        // three groups are interleaved and not listed one after the other.
        for (int x = 24; x <= 32; x += 2) {
            m.push_back({x, -4});
            m.push_back({x + 20, -4});
            m.push_back({x + 10, -9});
        }
        rows[55] = formation(m);
        m.clear();
        // Four diagonals of eight. Their starting columns do not run from left to right, and
        // sorting them would change the expected order.
        for (int s : {34, 26, 30, 38})
            for (int i = 0; i <= 7; ++i) m.push_back({s + i, -2 - i});
        rows[56] = formation(m);
        m.clear();
        for (int x = 24; x <= 32; x += 2)
            for (int y : {-3, -6, -9}) m.push_back({x, y});
        // Two loose points after the 5 x 3 grid bring the total to 17.
        m.push_back({24, -4.45});
        m.push_back({32, -7.46});
        rows[57] = formation(m);
        m.clear();
        // Fifteen columns of six make 90 collectibles, the most of any pattern in kExpected.
        for (int x = 24; x <= 52; x += 2)
            for (int y : {2, 0, -2, -4, -6, -8}) m.push_back({x, y});
        rows[97] = formation(m);
    }
    {
        // Platforms rising in three steps, then at the top height; triples on multiples of 15.
        std::map<int, std::string> frames = {{201, " L(40, -4.5)"}, {301, " L(40, 0)"}};
        // These fall on 401, 441 and so on to 681, never on a multiple of 15, so the assignment on
        // the next line overwrites none of them. The result is 2 + 8 = 10 platforms and 20
        // triples, the L10 M60 of kExpected.
        for (int f = 401; f <= 681; f += 40) frames[f] = " L(40, 4.5)";
        for (int f = 405; f <= 690; f += 15) frames[f] = mates({{40, 4.7}, {41.5, 6}, {40, 7.3}});
        std::string s;
        for (const auto& [f, what] : frames) s += (s.empty() ? "" : " | ") + std::to_string(f) + ":" + what;
        rows[98] = s;
    }
    // The rows that say "as N".
    rows[41] = rows[40];
    rows[54] = rows[53];
    rows[77] = rows[72];
    // Patterns 99 and 100 share the same three arcs; the second pass adds a C to each crest and
    // fills row 100.
    for (bool cadrum : {false, true}) {
        std::map<int, std::string> frames;
        for (int start : {201, 301, 401}) {
            for (int k = 0; k <= 16; ++k) {
                // Rises from -8 at k = 0 to 0 at k = 8 and is back at -8 at k = 16, one unit every
                // five frames. Three arcs of 17 points give the M51.
                const int height = k <= 8 ? -8 + k : 8 - k;
                frames[start + 5 * k] = mates({{40, height}});
            }
            // start + 40 is k = 8, the crest, whose frame already has its collectible. Appending
            // puts C after it, as in "241: M(40, 0) C(40, -9.25)".
            if (cadrum) frames[start + 40] += " C(40, -9.25)";
        }
        std::string s;
        for (const auto& [f, what] : frames) s += (s.empty() ? "" : " | ") + std::to_string(f) + ":" + what;
        rows[cadrum ? 100 : 99] = s;
    }
    return rows;
}

// Every row written out from its text, so a wrong gap, a skipped height or a moved frame fails.
TEST(PatternTable, EveryRowPlacesEveryThingInOrder) {
    const auto rows = everyRow();
    // Runs over the numbers and not over the map, so a row missing from everyRow() is reported and
    // the check goes on with the next one.
    for (int n = 1; n <= 100; ++n) {
        const auto it = rows.find(n);
        if (it == rows.end()) {
            ADD_FAILURE() << "pattern " << n << " is not written out here";
            continue;
        }
        const Pattern* p = gameTable().pattern(n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(schedule(*p), it->second) << "pattern " << n;
    }
}

TEST(PatternTable, NinetyEightsTriplesRunFrom405To690AndNeverMeetAPlatform) {
    const Pattern& p = *gameTable().pattern(98);
    int triples = 0;
    for (const auto& f : p.frames) {
        // A frame is taken for a triple by its first placement. A platform added behind the triple
        // would make the size 4, and one added in front would skip the frame and bring the count
        // below 20.
        if (f.placements.front().piece != Piece::Mate) continue;
        ++triples;
        EXPECT_EQ(f.frame % 15, 0) << f.frame;
        EXPECT_EQ(f.placements.size(), 3u) << f.frame;
    }
    // (690 - 405) / 15 + 1 = 20.
    EXPECT_EQ(triples, 20);
    // at() gives null for a frame with nothing on it. 700 is the pattern's end frame, and 400 lies
    // just before the platform on 401.
    EXPECT_EQ(p.at(700), nullptr);
    EXPECT_NE(p.at(405), nullptr);
    EXPECT_EQ(p.at(400), nullptr);
}

// The reader: a table of a hundred one-line patterns with one line changed.
struct Fault {
    const char* name;
    int line;              // the line to change (1 to 100: pattern N's line), or 0 to add `text` at the end
    const char* text;      // the new line ("" drops it)
    const char* before;    // lines put before the table, "" for none
    const char* expected;  // the error, after "FILE:"
};

// The unchanged lines are ones the reader accepts, so the single error comes from the fault. An
// empty text drops the line with its newline, which leaves that pattern out of the table.
std::string table(const Fault& f) {
    std::string out = f.before;
    for (int n = 1; n <= 100; ++n) {
        if (n == f.line) {
            if (*f.text) out += std::string(f.text) + "\n";
        } else {
            out += std::to_string(n) + " | C at 201 | 201\n";
        }
    }
    if (f.line == 0) out += std::string(f.text) + "\n";
    return out;
}

class ReaderFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ReaderFault, NamesTheLineAndWhatWasExpected) {
    const Fault& f = GetParam();
    std::vector<vk::AssetError> errors;
    auto read = PatternTable::read(table(f), "patterns.txt", errors);
    EXPECT_EQ(read, nullptr);
    // One fault must give one message, with no follow-up about, say, the same pattern being
    // missing. When there are more, the second is printed to show what followed.
    ASSERT_EQ(errors.size(), 1u) << (errors.size() > 1 ? errors[1].describe() : "");
    EXPECT_EQ(errors[0].describe(), std::string("patterns.txt") + f.expected);
}

const Fault kFaults[] = {
    {"UnknownCode", 4, "4 | X at 201 | 201", "",
     ":line 4: unknown placement \"X\" (known: C, Q, D, P, G, B, W1 to W6, Wr, Wp1, Wp2, H1 to H6, Hr, Hp1, "
     "Hp2, L, L1, L2, L3, L+6, T, C(x, y), G(x, y), L(x, y), M(x, y), or a formation or wave named above)"},
    {"HeightSeven", 2, "2 | W7 at 201 | 201", "",
     ":line 2: unknown placement \"W7\" (known: C, Q, D, P, G, B, W1 to W6, Wr, Wp1, Wp2, H1 to H6, Hr, Hp1, "
     "Hp2, L, L1, L2, L3, L+6, T, C(x, y), G(x, y), L(x, y), M(x, y), or a formation or wave named above)"},
    {"FrameBefore201", 5, "5 | C at 200 | 201", "",
     ":line 5: frame 200 comes before 201: a pattern places nothing before its frame 201"},
    {"FrameAfterTheEnd", 5, "5 | C at 201, 202 | 201", "",
     ":line 5: frame 202 comes after the end frame 201"},
    {"EndBefore201", 5, "5 | C at 201 | 200", "", ":line 5: expected an end frame of 201 or more, got 200"},
    {"EndFarPastAnyPattern", 5, "5 | C at 201 | 100001", "",
     ":line 5: expected an end frame from 0 to 100000, got 100001"},
    {"ListedTwice", 0, "7 | Q at 201 | 201", "", ":line 101: pattern 7 is listed twice"},
    {"Missing", 100, "", "", ": pattern 100 is missing"},
    {"NumberPastAHundred", 0, "101 | C at 201 | 201", "",
     ":line 101: expected a pattern number from 1 to 100, got 101"},
    {"BadCoordinate", 9, "9 | L(24, -4.x) at 201 | 201", "", ":line 9: expected a number, got \"-4.x\""},
    {"CoordinateOutOfRange", 9, "9 | L(24, 1e38) at 201 | 201", "",
     ":line 9: expected a number from -10000 to 10000 (a place in the world), got \"1e38\": out of range"},
    {"CoordinateBeyondDouble", 9, "9 | M(-1e400, 0) at 201 | 201", "",
     ":line 9: expected a number from -10000 to 10000 (a place in the world), got \"-1e400\": out of range"},
    {"OneCoordinate", 9, "9 | M(24) at 201 | 201", "", ":line 9: expected two coordinates in \"M(24)\""},
    {"FramesGoingDown", 9, "9 | C at 251, 201 | 300", "", ":line 9: frames go up: 201 after 251"},
    {"EntriesOutOfOrder", 9, "9 | C at 251; Q at 201 | 300", "",
     ":line 9: entries go in the order of their first frame: \"Q at 201\" starts on 201, the one before it "
     "on 251"},
    {"NoEndColumn", 3, "3 | C at 201", "", ":line 3: expected \"NUMBER | SCHEDULE | END FRAME\""},
    {"NoAt", 3, "3 | C 201 | 201", "", ":line 3: expected \"PLACEMENTS at FRAMES\", got \"C 201\""},
    {"UnknownFrameList", 3, "3 | C at ladder | 201", "", ":line 3: no frame list named \"ladder\" above"},
    {"CopyOfALaterPattern", 3, "3 | as 4 | 201", "", ":line 3: pattern 4 is not listed above this line"},
    {"SwapOfAnAbsentCode", 3, "3 | as 2 with Hr for Wr | 201", "", ":line 3: pattern 2 places no \"Wr\""},
    {"ExceptOnAnEmptyFrame", 3, "3 | S except 300: Q | 400", "schedule S | C at 250\n",
     ":line 4: \"S\" places nothing on frame 300"},
    {"UnknownLoopName", 3, "3 | C at 201 | 201", "formation F | for i in 0 to 3: M(24 + j, 0)\n",
     ":line 1: no loop value named \"j\" in \"24 + j\""},
    {"NameThatIsACode", 3, "3 | C at 201 | 201", "formation T | M(0, 0)\n",
     ":line 1: expected a name of letters and digits that is not a placement code, got \"T\""},
    {"CountOfNone", 3, "3 | 0 C at 201 | 201", "", ":line 3: expected a count from 1 to 100, got 0"},
    {"WaveWithOthers", 3, "3 | Z + C at 201 | 300", "wave Z | M(40, -8) at +0\n",
     ":line 4: the wave \"Z\" stands alone before \"at\""},
    // A short line can copy a thousand-collectible formation a hundred times, more than once; the
    // reading stops at the line that passes the budget, with no pattern then reported missing.
    {"PlacementsPastTheBudget", 3, "3 | 100 F + 100 F + 100 F at 201 | 201",
     "formation F | for i in 0 to 999: M(i, 0)\n",
     ":line 4: the table makes more than 200000 placements, copies included"},
    {"CopiesOfALargeSchedulePastTheBudget", 3, "3 | S; S | 201",
     "formation F | for i in 0 to 999: M(i, 0)\nschedule S | 50 F at 201\n",
     ":line 5: the table makes more than 200000 placements, copies included"},
};

INSTANTIATE_TEST_SUITE_P(Table, ReaderFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Reaches the reader through the game's own load, from files on disk: the error has to carry the
// file's path, and the table must not be left in the assets.
TEST(PatternTable, ABrokenTableIsAnAssetErrorOfTheGamesLoad) {
    testing_support::TempAssets files;
    files.write("scenes/main.json",
                R"({"objects": [{"name": "director", "behaviours": [{"type": "problemSpawner"}]}]})");
    // Frame 199 is the fault looked for. Patterns 2 to 100 are absent too, so the test compares
    // the first error and does not count them.
    files.write("patterns/patterns.txt", "1 | C at 199 | 201\n");
    vk::BehaviourRegistry registry;
    registerGameBehaviours(registry);
    vk::Assets assets;
    auto errors = files.load(assets, registry);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), files.file("patterns/patterns.txt") +
                                  ":line 1: frame 199 comes before 201: a pattern places nothing before its "
                                  "frame 201");
    EXPECT_EQ(assets.textTable(PatternTable::kPath), nullptr);
}

}  // namespace
}  // namespace varkun::testing
