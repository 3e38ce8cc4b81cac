#pragma once
// A text file of the assets that the game reads as data of its own (a table of rows, say). The
// engine only finds the file across the asset layers and hands its text to the parser the game
// registered for it; the parser checks every line and reports faults as asset errors ("line N").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"

namespace vk {

// What a parser makes of the file; behaviours read it back through Behaviour::textTable and cast
// it to the game's own type.
class TextTable {
public:
    virtual ~TextTable() = default;
};

// Reads `text` (the contents of `file`); returns the table, or nullptr after adding at least one
// error to `errors`.
using TextTableParser = std::function<std::unique_ptr<TextTable>(
    const std::string& text, const std::string& file, std::vector<AssetError>& errors)>;

struct TextTableType {
    std::string path;    // relative to the assets folder, as "patterns/patterns.txt"
    std::string usedBy;  // the behaviour that reads it: the file must exist when any object has one
    TextTableParser parse;
};

}  // namespace vk
