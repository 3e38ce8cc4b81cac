/*
 * Keeps the desktop preferences as key=value lines in a small text file. With an empty folder,
 * loading gives the defaults and saving reports false without touching the disk.
 */
#include "engine/platform/sdl/settings.hpp"

#include <SDL.h>

#include <fstream>
#include <sstream>

namespace vk {

namespace {
std::string fileIn(const std::string& folder) {
    // Adds no separator, so the folder must end with one: "/a/b" would give "/a/bsettings.txt".
    return folder + "settings.txt";
}
}  // namespace

std::string settingsFolder() {
    // The same folder as the saved progress: ~/.local/share/varkun/ on Linux.
    char* path = SDL_GetPrefPath("", "varkun");
    if (path == nullptr) return {};
    std::string folder(path);
    SDL_free(path);
    return folder;  // ends with a separator
}

Settings loadSettings(const std::string& folder) {
    Settings settings;
    if (folder.empty()) return settings;
    std::ifstream in(fileIn(folder));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, value;
        // "mute=1" mutes and "mute=0" does not; a line without '=' or with nothing after it is
        // skipped.
        if (std::getline(fields, key, '=') && std::getline(fields, value)) {
            if (key == "mute") settings.muted = value == "1";
        }
    }
    return settings;
}

bool saveSettings(const std::string& folder, const Settings& settings) {
    if (folder.empty()) return false;
    std::ofstream out(fileIn(folder), std::ios::trunc);
    out << "mute=" << (settings.muted ? 1 : 0) << '\n';
    return static_cast<bool>(out);
}

}  // namespace vk
