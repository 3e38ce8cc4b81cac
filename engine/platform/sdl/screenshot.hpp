#pragma once
// Frames as PNG files, drawn off screen by SDL's software renderer: works with no display and no
// video subsystem, with the same drawing code as the window.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/draw_list.hpp"

namespace vk {

class Atlas;
class Game;

constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;

// Draws the game's current frame at width x height pixels and writes it to `path`.
bool saveScreenshot(const Game& game, const Atlas& atlas, int width, int height, const std::string& path,
                    std::string& error);
// The same for a draw list already built.
bool saveScreenshot(const DrawList& list, const Atlas& atlas, int width, int height, const std::string& path,
                    std::string& error);

// Draws a list off screen into RGBA bytes (R,G,B,A per pixel, rows top to bottom).
bool renderOffscreen(const DrawList& list, const Atlas& atlas, int width, int height,
                     std::vector<std::uint8_t>& rgba, std::string& error);

// RGBA8 PNG files, for screenshots and for tests that read them back.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error);

}  // namespace vk
