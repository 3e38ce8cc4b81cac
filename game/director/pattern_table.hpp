#pragma once
// The director's hundred hazard patterns: for each, its end frame and what it places on which of
// its frames. They are data, read from assets/patterns/patterns.txt (whose head describes the
// notation); the reading checks every line and reports a fault with its file and line.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text_table.hpp"
#include "engine/base/types.hpp"

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

// What a placement creates: one of the director's templates.
enum class Piece : std::int32_t {
    Cadrum,
    Quessa,
    Dravia,
    Pelzar,
    Gundra,
    Brisel,
    Wototo,
    Holtar,
    PlatformLarge,
    Mate,
};

// Where it goes.
enum class Spot : std::int32_t {
    Home,          // the piece's own fixed position (cadrumPosition, ..., platformLargePosition)
    Large1,        // platformLargePosition1
    Large2,        // platformLargePosition2
    Large3,        // platformLargePosition3
    LargeRaised,   // platformLargePosition raised by 6
    Point,         // the coordinates in `point`
    Height,        // the wototo or Holtar position of height index `height`
    DrawnHeight,   // a height index drawn from 1 to 6 at the moment of placing
    FirstHeight,   // the height index the director drew with the pattern (randomPosition)
    SecondHeight,  // its second one (randomPosition2)
};

struct Placement {
    Piece piece = Piece::Mate;
    Spot spot = Spot::Home;
    vk::Vec2 point{};
    std::int32_t height = 0;
};
bool operator==(const Placement& a, const Placement& b);

// The placements of one frame of a pattern, in the order they are made.
struct PatternFrame {
    std::int32_t frame = 0;
    std::vector<Placement> placements;
};

struct Pattern {
    std::int32_t end = 0;
    std::vector<PatternFrame> frames;  // ascending, each between 201 and `end`

    // What frame `frame` places; nullptr when it places nothing.
    const std::vector<Placement>* at(std::int32_t frame) const;
};

class PatternTable : public vk::TextTable {
public:
    static constexpr const char* kPath = "patterns/patterns.txt";
    static constexpr std::int32_t kCount = 100;
    // No pattern places anything before its frame 201.
    static constexpr std::int32_t kFirstFrame = 201;

    // Pattern 1 to 100; nullptr for any other number.
    const Pattern* pattern(std::int32_t number) const;

    // Reads the whole table; every fault is an error naming its line. Null when there was one.
    static std::unique_ptr<PatternTable> read(const std::string& text, const std::string& file,
                                              std::vector<vk::AssetError>& errors);

private:
    std::array<Pattern, kCount + 1> patterns_{};
};

// Declares the table to the assets loader, which reads it for the director.
void registerPatternTable(vk::BehaviourRegistry& registry);

}  // namespace varkun
