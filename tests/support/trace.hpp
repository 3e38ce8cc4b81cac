#pragma once
// Reading the event trace back: parsing its lines and picking events out of it.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

using Events = std::vector<nlohmann::json>;

inline Events parseTrace(const std::vector<std::string>& lines) {
    Events out;
    for (const auto& line : lines)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

inline Events readTrace(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return parseTrace(lines);
}

// Every event that has each key of `match` with its value.
inline Events eventsMatching(const Events& trace, const nlohmann::json& match) {
    Events out;
    for (const auto& e : trace) {
        bool ok = true;
        for (const auto& [k, v] : match.items()) ok = ok && e.contains(k) && e[k] == v;
        if (ok) out.push_back(e);
    }
    return out;
}

// The first event matching, or null.
inline nlohmann::json firstEvent(const Events& trace, const nlohmann::json& match) {
    Events all = eventsMatching(trace, match);
    return all.empty() ? nlohmann::json() : all.front();
}

// Events of one kind, optionally for one object.
inline Events eventsOf(const Events& trace, const std::string& ev, const std::string& obj = "") {
    Events out;
    for (const auto& e : trace)
        if (e.value("ev", "") == ev && (obj.empty() || e.value("obj", "") == obj)) out.push_back(e);
    return out;
}

}  // namespace testing_support
