#pragma once
// Desktop preferences that are not game progress (kept apart from the progress store).
#include <string>

namespace vk {

struct Settings {
    bool muted = false;
};

// The folder for the settings file: SDL's per-user pref path for the game (empty if none).
std::string settingsFolder();
// Reads `folder`/settings.txt; missing or unreadable files give the defaults.
Settings loadSettings(const std::string& folder);
bool saveSettings(const std::string& folder, const Settings& settings);

}  // namespace vk
