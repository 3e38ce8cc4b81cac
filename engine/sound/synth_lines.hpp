#pragma once
// How a sound description is read: its lines (comments off), key = value settings, keys seen in
// a block, and errors placed at their lines.
#include <map>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"

namespace vk::synth {

struct Line {
    int number = 0;
    std::string text;
};

// Non-empty lines without comments. A comment starts with '#' at the start of a line or after a
// space, so that C#4 stays a note.
std::vector<Line> splitLines(const std::string& text);

class Errors {
public:
    Errors(const std::string& file, std::vector<AssetError>& out) : file_(file), out_(out) {}
    void at(int line, std::string message) {
        out_.push_back({file_, "line " + std::to_string(line), std::move(message)});
        ++count_;
    }
    int count() const { return count_; }

private:
    const std::string& file_;
    std::vector<AssetError>& out_;
    int count_ = 0;
};

struct KeyValue {
    std::string key;
    std::string value;
};

// "key = value", both trimmed; false when there is no '='.
bool splitKeyValue(const std::string& text, KeyValue& out);

// Keys seen in one block, to report a key given twice.
class SeenKeys {
public:
    bool first(const std::string& key, int line, Errors& errors) {
        auto [it, inserted] = seen_.emplace(key, line);
        if (!inserted)
            errors.at(line,
                      key + " is set twice in this block (first on line " + std::to_string(it->second) + ")");
        return inserted;
    }
    void clear() { seen_.clear(); }

private:
    std::map<std::string, int> seen_;
};

}  // namespace vk::synth
