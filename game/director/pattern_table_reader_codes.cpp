/*
 * Turns one written code into placements, trying the forms in turn: the three-platform code, the
 * fixed codes of a lookup table, a letter with a height digit, and a letter with a point.
 * Coordinates go through splitTop() and expression(), so they may use loop names. A false result
 * leaves the output untouched, so the caller can still read the item as something else.
 */
#include "game/director/pattern_table_reader_codes.hpp"

#include <map>
#include <string>

#include "game/director/pattern_table_reader_text.hpp"

namespace varkun::pattern_text {

namespace {

const std::map<std::string, Placement, std::less<>>& simpleCodes() {
    // Built on the first call and shared from then on. std::less<> lets find() take a string_view
    // without making a std::string of it.
    static const std::map<std::string, Placement, std::less<>> codes = {
        {"C", {Piece::Cadrum, Spot::Home}},
        {"Q", {Piece::Quessa, Spot::Home}},
        {"D", {Piece::Dravia, Spot::Home}},
        {"P", {Piece::Pelzar, Spot::Home}},
        {"G", {Piece::Gundra, Spot::Home}},
        {"B", {Piece::Brisel, Spot::Home}},
        {"L", {Piece::PlatformLarge, Spot::Home}},
        {"L1", {Piece::PlatformLarge, Spot::Large1}},
        {"L2", {Piece::PlatformLarge, Spot::Large2}},
        {"L3", {Piece::PlatformLarge, Spot::Large3}},
        {"L+6", {Piece::PlatformLarge, Spot::LargeRaised}},
        {"Wr", {Piece::Wototo, Spot::DrawnHeight}},
        {"Wp1", {Piece::Wototo, Spot::FirstHeight}},
        {"Wp2", {Piece::Wototo, Spot::SecondHeight}},
        {"Hr", {Piece::Holtar, Spot::DrawnHeight}},
        {"Hp1", {Piece::Holtar, Spot::FirstHeight}},
        {"Hp2", {Piece::Holtar, Spot::SecondHeight}},
    };
    return codes;
}

}  // namespace

bool code(std::string_view item, const Names& names, std::vector<Placement>& out) {
    if (item == "T") {
        for (Spot s : {Spot::Large1, Spot::Large2, Spot::Large3}) out.push_back({Piece::PlatformLarge, s});
        return true;
    }
    if (auto it = simpleCodes().find(item); it != simpleCodes().end()) {
        out.push_back(it->second);
        return true;
    }
    // "W3" gives a Wototo at height '3' - '0' = 3. "W0" and "W7" fail the digit test and end as
    // unknown.
    if (item.size() == 2 && (item[0] == 'W' || item[0] == 'H') && item[1] >= '1' && item[1] <= '6') {
        out.push_back({item[0] == 'W' ? Piece::Wototo : Piece::Holtar, Spot::Height, {}, item[1] - '0'});
        return true;
    }
    const auto open = item.find('(');
    // An empty item never reaches back(), as find() then gives npos.
    if (open == 1 && item.back() == ')') {
        static const std::map<char, Piece> atPoint = {
            {'C', Piece::Cadrum}, {'G', Piece::Gundra}, {'L', Piece::PlatformLarge}, {'M', Piece::Mate}};
        auto piece = atPoint.find(item[0]);
        // A letter with no point form makes an unknown code, not a badly written one.
        if (piece == atPoint.end()) return false;
        // "L(24, -4.5)" has 11 characters, so the 8 from index 2 are taken: "24, -4.5".
        const auto args = splitTop(item.substr(2, item.size() - 3), ",");
        if (args.size() != 2) throw LineFault{"expected two coordinates in " + quoted(item)};
        out.push_back({piece->second,
                       Spot::Point,
                       {static_cast<float>(expression(args[0], names)),
                        static_cast<float>(expression(args[1], names))}});
        return true;
    }
    return false;
}

}  // namespace varkun::pattern_text
