// The desktop backend: off-screen drawing checked pixel by pixel, and the real game binary run in
// a window on a virtual X display (skipped where there is no Xvfb).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/gfx/atlas.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/draw_list.hpp"
#include "engine/platform/sdl/renderer_choice.hpp"
#include "engine/platform/sdl/screenshot.hpp"
#include "engine/platform/sdl/sdl_audio.hpp"
#include "engine/platform/sdl/sdl_draw.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

Rgba pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// The screen pixel at the centre of a world point.
Rgba worldPixel(const std::vector<std::uint8_t>& rgba, int w, int h, float wx, float wy) {
    const vk::Vec2 p = vk::Camera::worldToScreen(vk::Vec2{wx, wy}, w, h);
    return pixelAt(rgba, w, static_cast<int>(p.x), static_cast<int>(p.y));
}

fs::path scratchDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("varkun_window_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A two-pixel picture: red on the left, green on the right.
vk::Atlas twoColourAtlas() {
    vk::Atlas atlas;
    atlas.addFrame("pair", 2, 1, {0xff0000ffu, 0xff00ff00u}, 1.0f);
    atlas.pack();
    return atlas;
}

// The atlas picture `name` drawn over the world box at (x, y), w by h units.
vk::DrawQuad pictureQuad(const vk::Atlas& atlas, const char* name, float x, float y, float w, float h) {
    const vk::AtlasFrame* f = atlas.find(name);
    vk::DrawQuad q;
    q.x = x;
    q.y = y;
    q.w = w;
    q.h = h;
    q.srcX = f->x;
    q.srcY = f->y;
    q.srcW = f->w;
    q.srcH = f->h;
    return q;
}

vk::DrawQuad pairQuad(const vk::Atlas& atlas, float x, float y, bool flip) {
    vk::DrawQuad q = pictureQuad(atlas, "pair", x, y, 4.0f, 2.0f);
    q.flipX = flip;
    return q;
}

// A scene of known colours: blue sky, a plain grey rectangle, the pair picture straight and
// flipped, a half-transparent white rectangle over the sky.
vk::DrawList knownList(const vk::Atlas& atlas) {
    vk::DrawList list;
    list.clear = vk::Color{0.0f, 0.0f, 1.0f, 1.0f};
    vk::DrawQuad grey;
    grey.x = -20.0f;
    grey.y = -11.25f;
    grey.w = 10.0f;
    grey.h = 5.0f;
    grey.tint = vk::Color{0.5f, 0.5f, 0.5f, 1.0f};
    list.quads.push_back(grey);
    list.quads.push_back(pairQuad(atlas, 0.0f, 0.0f, false));
    list.quads.push_back(pairQuad(atlas, 0.0f, -5.0f, true));
    vk::DrawQuad glass;
    glass.x = 10.0f;
    glass.y = 5.0f;
    glass.w = 4.0f;
    glass.h = 4.0f;
    glass.tint = vk::Color{1.0f, 1.0f, 1.0f, 0.5f};
    list.quads.push_back(glass);
    return list;
}

// GL_RENDERER strings as drivers report them: only those drawn by the processor hand the window
// to SDL's software renderer.
TEST(SdlRendererChoice, SoftwareOnlyWhereGlItselfRunsOnTheProcessor) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"GDI Generic", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vk::sdl::softwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

struct ScreenCase {
    const char* name;
    int w, h;
};

class SdlOffscreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SdlOffscreen, DrawsTheListWhereTheCameraPutsIt) {
    const ScreenCase& c = GetParam();
    const vk::Atlas atlas = twoColourAtlas();
    std::vector<std::uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(vk::renderOffscreen(knownList(atlas), atlas, c.w, c.h, rgba, error)) << error;
    ASSERT_EQ(rgba.size(), static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4);

    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, grey{128, 128, 128, 255};
    EXPECT_EQ(worldPixel(rgba, c.w, c.h, 15.0f, -8.0f), blue) << "clear colour";
    EXPECT_EQ(worldPixel(rgba, c.w, c.h, -15.0f, -8.0f), grey) << "plain rectangle (world y up)";
    EXPECT_EQ(worldPixel(rgba, c.w, c.h, 1.0f, 1.0f), red) << "picture, left half";
    EXPECT_EQ(worldPixel(rgba, c.w, c.h, 3.0f, 1.0f), green) << "picture, right half";
    EXPECT_EQ(worldPixel(rgba, c.w, c.h, 1.0f, -4.0f), green) << "flipped picture, left half";
    EXPECT_EQ(worldPixel(rgba, c.w, c.h, 3.0f, -4.0f), red) << "flipped picture, right half";
    const Rgba glass = worldPixel(rgba, c.w, c.h, 12.0f, 7.0f);
    EXPECT_NEAR(glass.r, 128, 2) << "half-transparent white over blue";
    EXPECT_EQ(glass.b, 255);

    // Black bars outside the 16:9 area.
    const vk::Viewport v = vk::Camera::letterbox(c.w, c.h);
    if (v.x >= 1.0f) {
        EXPECT_EQ(pixelAt(rgba, c.w, 0, c.h / 2), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(pixelAt(rgba, c.w, c.w - 1, c.h / 2), (Rgba{0, 0, 0, 255}));
    }
    if (v.y >= 1.0f) {
        EXPECT_EQ(pixelAt(rgba, c.w, c.w / 2, 0), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(pixelAt(rgba, c.w, c.w / 2, c.h - 1), (Rgba{0, 0, 0, 255}));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlOffscreen,
                         ::testing::Values(ScreenCase{"exact", 320, 180}, ScreenCase{"wide", 400, 180},
                                           ScreenCase{"tall", 320, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdlScreenshot, PngHoldsTheOffscreenPicture) {
    const vk::Atlas atlas = twoColourAtlas();
    const vk::DrawList list = knownList(atlas);
    const fs::path dir = scratchDir("png");
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(vk::saveScreenshot(list, atlas, 320, 180, path, error)) << error;
    std::vector<std::uint8_t> drawn, read;
    ASSERT_TRUE(vk::renderOffscreen(list, atlas, 320, 180, drawn, error)) << error;
    int w = 0, h = 0;
    ASSERT_TRUE(vk::readPng(path, w, h, read, error)) << error;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    EXPECT_TRUE(read == drawn);

    EXPECT_FALSE(vk::saveScreenshot(list, atlas, 320, 180, (dir / "missing" / "shot.png").string(), error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

// Quads are cut to the view before they are drawn: a picture partly outside shows the same
// texels where it is seen, and one far larger than the view costs what is seen (drawn whole it
// would need a scaled copy of terabytes).
struct ClipCase {
    const char* name;
    float x, y, w, h;  // world units
    bool flip;
    float probeX, probeY;  // a world point in the view
    bool red;              // the texel seen there: the pair's left (red) or right (green) one
};

class SdlClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SdlClipping, ShowsTheTexelsSeenWhereverTheQuadReaches) {
    const ClipCase& c = GetParam();
    const vk::Atlas atlas = twoColourAtlas();
    vk::DrawList list;
    list.clear = vk::Color{0.0f, 0.0f, 1.0f, 1.0f};
    vk::DrawQuad q = pairQuad(atlas, c.x, c.y, c.flip);
    q.w = c.w;
    q.h = c.h;
    list.quads.push_back(q);
    vk::DrawQuad grey;  // a plain rectangle as large, below the view's middle
    grey.x = -1.0e6f;
    grey.y = -2.0e6f;
    grey.w = 2.0e6f;
    grey.h = 2.0e6f - 10.0f;
    grey.tint = vk::Color{0.5f, 0.5f, 0.5f, 1.0f};
    list.quads.push_back(grey);
    for (const auto& [w, h] : {std::pair{640, 360}, std::pair{1280, 720}, std::pair{400, 300}}) {
        std::vector<std::uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(vk::renderOffscreen(list, atlas, w, h, rgba, error)) << error;
        const Rgba want = c.red ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        EXPECT_EQ(worldPixel(rgba, w, h, c.probeX, c.probeY), want) << w << "x" << h;
        EXPECT_EQ(worldPixel(rgba, w, h, 0.0f, -10.75f), (Rgba{128, 128, 128, 255})) << w << "x" << h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quads, SdlClipping,
    ::testing::Values(ClipCase{"left_edge", -22.0f, 0.0f, 4.0f, 2.0f, false, -19.0f, 1.0f, false},
                      ClipCase{"left_edge_flipped", -22.0f, 0.0f, 4.0f, 2.0f, true, -19.0f, 1.0f, true},
                      ClipCase{"right_edge", 18.0f, 0.0f, 4.0f, 2.0f, false, 19.0f, 1.0f, true},
                      ClipCase{"right_edge_flipped", 18.0f, 0.0f, 4.0f, 2.0f, true, 19.0f, 1.0f, false},
                      ClipCase{"top_edge", 0.0f, 10.0f, 4.0f, 4.0f, false, 3.0f, 11.0f, false},
                      ClipCase{"both_edges_one_texel", -21.0f, -3.0f, 82.0f, 2.0f, false, 19.5f, -2.0f, true},
                      ClipCase{"huge", -1.0e5f, -1.0e5f, 2.0e5f, 2.0e5f, false, 0.5f, 3.0f, false},
                      ClipCase{"huge_flipped", -1.0e5f, -1.0e5f, 2.0e5f, 2.0e5f, true, -0.5f, 3.0f, false},
                      ClipCase{"huge_off_centre", -2.0e5f + 10.0f, -50.0f, 2.0e5f, 100.0f, false, 9.5f, 0.0f,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the 640 x 360 picture goes on a screen: whole pixels where they fill most of it, centred.
struct PlacementCase {
    const char* name;
    int outW, outH;
    SDL_Rect want;
};

class SdlFramePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SdlFramePlacement, ScalesByWholePixelsWhereTheScreenAllows) {
    const PlacementCase& c = GetParam();
    const SDL_Rect r = vk::sdl::framePlacement(c.outW, c.outH);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
    // Input goes back through the same placement: the picture's corners and centre.
    float fx = 0, fy = 0;
    vk::sdl::outputToFrame(static_cast<float>(r.x), static_cast<float>(r.y), c.outW, c.outH, fx, fy);
    EXPECT_FLOAT_EQ(fx, 0.0f);
    EXPECT_FLOAT_EQ(fy, 0.0f);
    vk::sdl::outputToFrame(static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h), c.outW, c.outH, fx,
                           fy);
    EXPECT_FLOAT_EQ(fx, 640.0f);
    EXPECT_FLOAT_EQ(fy, 360.0f);
    vk::sdl::outputToFrame(static_cast<float>(r.x) - 10.0f, 0.0f, c.outW, c.outH, fx, fy);
    EXPECT_LT(fx, 0.0f) << "the bars lie outside the picture";
    // A click on an art pixel reaches the game at that pixel's world point.
    for (const auto& [px, py] :
         {std::pair{0, 0}, std::pair{320, 180}, std::pair{639, 359}, std::pair{501, 77}}) {
        const float ox =
            static_cast<float>(r.x) + (static_cast<float>(px) + 0.5f) * static_cast<float>(r.w) / 640.0f;
        const float oy =
            static_cast<float>(r.y) + (static_cast<float>(py) + 0.5f) * static_cast<float>(r.h) / 360.0f;
        float gx = 0, gy = 0;
        vk::sdl::outputToLetterbox(ox, oy, c.outW, c.outH, gx, gy);
        const vk::Vec2 got = vk::Camera::screenToWorld(gx, gy, c.outW, c.outH);
        const vk::Vec2 want =
            vk::Camera::screenToWorld(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, 640, 360);
        EXPECT_NEAR(got.x, want.x, 1e-3f) << px << "," << py;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << px << "," << py;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlFramePlacement,
                         ::testing::Values(PlacementCase{"own_size", 640, 360, {0, 0, 640, 360}},
                                           PlacementCase{"twice", 1280, 720, {0, 0, 1280, 720}},
                                           PlacementCase{"full_hd", 1920, 1080, {0, 0, 1920, 1080}},
                                           PlacementCase{"laptop", 1366, 768, {43, 24, 1280, 720}},
                                           PlacementCase{
                                               "phone_landscape", 2532, 1170, {306, 45, 1920, 1080}},
                                           PlacementCase{"between_scales", 1000, 600, {0, 18, 1000, 563}},
                                           PlacementCase{"tall", 800, 1000, {80, 320, 640, 360}},
                                           PlacementCase{"small", 320, 180, {0, 0, 320, 180}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list that draws one picture of the atlas over the whole view.
vk::DrawList fillingList(const vk::Atlas& atlas, const char* name) {
    vk::DrawList list;
    list.quads.push_back(pictureQuad(atlas, name, -20.0f, -11.25f, 40.0f, 22.5f));
    return list;
}

// SDL's software renderer on a 320 x 180 picture in memory.
struct SoftwareScreen {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer{SDL_CreateSoftwareRenderer(surface.get()),
                                                                    SDL_DestroyRenderer};
    // Draws the list through `texture` (synced with it first when `withList`) and reads the picture.
    std::vector<std::uint8_t> draw(vk::sdl::AtlasTexture& texture, const vk::Atlas& atlas,
                                   const vk::DrawList& list, bool withList = true) {
        std::string error;
        EXPECT_TRUE(texture.sync(renderer.get(), atlas, error, withList ? &list : nullptr)) << error;
        vk::sdl::drawList(renderer.get(), texture.texture(), list, 320, 180);
        std::vector<std::uint8_t> rgba(320 * 180 * 4);
        EXPECT_EQ(SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), 320 * 4),
                  0);
        return rgba;
    }
};

// Two pictures on bands of their own: a tall red one at the top, a green strip below it.
vk::Atlas tallAndStripAtlas() {
    vk::Atlas atlas;
    const int rows = vk::sdl::AtlasTexture::kBandRows;
    atlas.addFrame("tall", 300, 4 * rows - 2, std::vector<std::uint32_t>(300 * (4 * rows - 2), 0xff0000ffu),
                   1.0f);
    atlas.addFrame("strip", 300, 10, std::vector<std::uint32_t>(300 * 10, 0xff00ff00u), 1.0f);
    EXPECT_TRUE(atlas.pack());
    return atlas;
}

// The atlas goes up by bands of rows: what a list draws from is uploaded before it is drawn, the
// rest when asked for.
TEST(SdlAtlasTexture, UploadsTheBandsAListDrawsFromBeforeDrawingIt) {
    const vk::Atlas atlas = tallAndStripAtlas();
    ASSERT_GE(atlas.find("strip")->y, 4 * vk::sdl::AtlasTexture::kBandRows)
        << "the strip shares a band with the tall picture";
    SoftwareScreen screen;
    ASSERT_TRUE(screen.renderer);
    vk::sdl::AtlasTexture texture;
    auto drawn = [&](const char* name, bool withList) {
        return pixelAt(screen.draw(texture, atlas, fillingList(atlas, name), withList), 320, 160, 90);
    };
    EXPECT_EQ(drawn("strip", true), (Rgba{0, 255, 0, 255})) << "first list, its own band only";
    EXPECT_EQ(drawn("tall", true), (Rgba{255, 0, 0, 255})) << "a later list, bands not yet uploaded";
    texture.uploadMore(atlas, 100);
    EXPECT_EQ(drawn("strip", false), (Rgba{0, 255, 0, 255})) << "the whole atlas";
}

// Where the game lets its copy go, each band's memory goes back once uploaded: the texture shows
// the same pictures, and the uploaded rows of the copy are gone (read as zeros).
TEST(SdlAtlasTexture, GivesBackEachBandOnceUploadedAndShowsTheSame) {
    auto pictures = [](const vk::Atlas& atlas, bool giveBack) {
        SoftwareScreen screen;
        vk::sdl::AtlasTexture texture;
        if (giveBack) texture.giveBackUploadedBands();
        std::vector<std::vector<std::uint8_t>> shown;
        for (const char* name : {"strip", "tall"}) {
            shown.push_back(screen.draw(texture, atlas, fillingList(atlas, name)));
            texture.uploadMore(atlas, 1);
        }
        return shown;
    };
    const vk::Atlas kept = tallAndStripAtlas();
    const vk::Atlas given = tallAndStripAtlas();
    const auto shown = pictures(given, true);
    EXPECT_TRUE(shown == pictures(kept, false)) << "the texture shows other pixels";
    EXPECT_EQ(pixelAt(shown[1], 320, 160, 90), (Rgba{255, 0, 0, 255}));
    const vk::AtlasFrame* tall = given.find("tall");
    const std::size_t inside = static_cast<std::size_t>(tall->y + vk::sdl::AtlasTexture::kBandRows / 2) *
                                   static_cast<std::size_t>(given.width()) +
                               static_cast<std::size_t>(tall->x + 150);
    EXPECT_EQ(kept.pixels()[inside], 0xff0000ffu);
    EXPECT_EQ(given.pixels()[inside], 0u) << "an uploaded band's memory was kept";
}

// --- The game in a window on a virtual display ---------------------------------------------

std::optional<std::string> findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// A child process, killed and reaped when it goes out of scope.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    bool spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::string& logFile = "/dev/null") {
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const std::string key = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const auto& x : extraEnv) replaced = replaced || x.rfind(key + "=", 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
        return pid_ > 0;
    }

    // The exit code, or nullopt when it ran past the timeout (it is then killed).
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop();
        return std::nullopt;
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide.
class VirtualDisplay {
public:
    bool start(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const bool ok = server_.spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                       "1280x720x24", "-nolisten", "tcp", "-noreset"},
                                      {});
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ok && std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }

private:
    Child server_;
    std::string display_;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string gameBinary() {
    if (const char* env = std::getenv("VARKUN_BINARY"); env != nullptr && *env != '\0') return env;
    return VARKUN_BINARY;
}

// The engine's component scene: a pressable button (world (10, -4)) that stores skin 3.
const char* const kButtonEffect = "\"ev\":\"store\",\"key\":\"skinSaved\",\"value\":3";

int countLines(const std::string& text, const std::string& needle) {
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) n += line.find(needle) != std::string::npos;
    return n;
}

// The position on the first recorded line that holds `prefix`.
std::optional<vk::Vec2> touchAt(const std::string& recorded, const std::string& prefix) {
    std::istringstream lines(recorded);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(prefix);
        if (at == std::string::npos) continue;
        std::istringstream rest(line.substr(at + prefix.size()));
        vk::Vec2 p;
        if (rest >> p.x >> p.y) return p;
    }
    return std::nullopt;
}

TEST(SdlWindow, PlaysInAWindowWithInputScreenshotAndTrace) {
    const auto xvfb = findOnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    // The test scenes over the game's own assets.
    const std::string assets = std::string(VARKUN_SOURCE_DIR) + "/assets";
    const std::string layer = std::string(VARKUN_SOURCE_DIR) + "/tests/fixtures/layer";

    // Larger than the window, so the window keeps its 1280 x 720 pixels.
    VirtualDisplay display;
    ASSERT_TRUE(display.start(*xvfb)) << "Xvfb did not start";
    const int windowW = 1280, windowH = 720;
    const vk::Vec2 button = vk::Camera::worldToScreen(vk::Vec2{10.0f, -4.0f}, windowW, windowH);
    const std::string bx = std::to_string(static_cast<int>(button.x)),
                      by = std::to_string(static_cast<int>(button.y));

    // Real clicks and keys through the X server when xdotool is there to make them; otherwise
    // the same click as a scripted touch.
    const auto xdotool = findOnPath("xdotool");
    const fs::path dir = scratchDir("run");
    {
        std::ofstream input(dir / "input.txt");
        if (!xdotool)
            input << "30 touch 7 began " << bx << " " << by << "\n35 touch 7 ended " << bx << " " << by
                  << "\n";
    }
    const fs::path trace = dir / "trace.jsonl", shot = dir / "shot.png", record = dir / "record.txt";
    const fs::path log = dir / "log.txt";
    Child game;
    ASSERT_TRUE(
        game.spawn({gameBinary(),
                    "--assets",
                    assets,
                    "--assets",
                    layer,
                    "--scene",
                    "components",
                    "--frames",
                    "240",
                    "--seed",
                    "7",
                    "--save",
                    (dir / "progress.db").string(),
                    "--trace",
                    trace.string(),
                    "--input",
                    (dir / "input.txt").string(),
                    "--record",
                    record.string(),
                    "--screenshot",
                    "60:" + shot.string()},
                   // The X, D-Bus and GL libraries under the window keep allocations of their own until exit,
                   // which the leak checker of a sanitizer build would count against the game.
                   {"DISPLAY=" + display.display(), "SDL_AUDIODRIVER=dummy", "VARKUN_TIMING=1",
                    "XDG_DATA_HOME=" + (dir / "data").string(), "ASAN_OPTIONS=detect_leaks=0"},
                   log.string()));
    Child user;
    if (xdotool) {
        // Down arrow and S overlap: both hold "down", which must go down once and up once.
        // The window shows once the game has started; the pause lets it settle before the click.
        user.spawn({*xdotool,      "search",  "--sync", "--onlyvisible", "--name",    "^Varkun$",
                    "windowfocus", "--sync",  "sleep",  "0.3",           "mousemove", "--window",
                    "%1",          bx,        by,       "mousedown",     "1",         "sleep",
                    "0.1",         "mouseup", "1",      "keydown",       "Down",      "keydown",
                    "s",           "keyup",   "Down",   "keyup",         "s"},
                   {"DISPLAY=" + display.display()});
    }
    const std::optional<int> code = game.wait(std::chrono::seconds(20));
    ASSERT_TRUE(code.has_value()) << "the game did not end\n" << readFile(log);
    ASSERT_EQ(*code, 0) << readFile(log);

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(vk::readPng(shot.string(), w, h, rgba, error)) << error << "\n" << readFile(log);
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size() && colours.size() < 3; i += 4) {
        colours.insert(rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16));
    }
    EXPECT_GE(colours.size(), 2u) << "the screenshot is one flat colour";
    // A virtual X server's GL is drawn by the processor, so SDL's software renderer draws the window.
    const char* chosenRenderer = std::getenv("SDL_RENDER_DRIVER");
    if (chosenRenderer == nullptr || *chosenRenderer == '\0') {
        EXPECT_NE(readFile(log).find("renderer software"), std::string::npos) << readFile(log);
    }

    const std::string traced = readFile(trace);
    EXPECT_EQ(countLines(traced, kButtonEffect), 1) << "the click did not press the button\n" << traced;

    if (xdotool) {
        ASSERT_EQ(user.wait(std::chrono::seconds(2)), 0) << "xdotool failed";
        const std::string recorded = readFile(record);
        const std::optional<vk::Vec2> began = touchAt(recorded, "touch 1000 began");
        ASSERT_TRUE(began.has_value()) << recorded;
        EXPECT_NEAR(began->x, button.x, 1.0f);
        EXPECT_NEAR(began->y, button.y, 1.0f);
        EXPECT_EQ(countLines(recorded, "touch 1000 ended"), 1) << recorded;
        EXPECT_EQ(countLines(recorded, "key down down"), 1) << recorded;
        EXPECT_EQ(countLines(recorded, "key down up"), 1) << recorded;
        EXPECT_EQ(countLines(recorded, "screen 1280 720"), 1) << recorded;
    }
    fs::remove_all(dir);
}

// Plays the run scene for 300 frames in a window, with `save` as the progress file (and a data
// folder of its own in `dir`), while xdotool presses `key` once the window shows. Returns the
// game's exit code; nullopt (with a failure) when it did not end.
std::optional<int> playPressing(const VirtualDisplay& display, const fs::path& dir, const fs::path& save,
                                const std::vector<std::string>& more, const std::string& xdotool,
                                const std::string& key) {
    const fs::path log = dir / "log.txt";
    std::vector<std::string> args = {gameBinary(), "--scene", "juego",  "--frames",   "300",
                                     "--seed",     "5",       "--save", save.string()};
    args.insert(args.end(), more.begin(), more.end());
    Child game;
    EXPECT_TRUE(game.spawn(args,
                           {"DISPLAY=" + display.display(), "SDL_AUDIODRIVER=dummy",
                            "XDG_DATA_HOME=" + (dir / "data").string(), "ASAN_OPTIONS=detect_leaks=0"},
                           log.string()));
    Child user;
    user.spawn({xdotool, "search", "--sync", "--onlyvisible", "--name", "^Varkun$", "windowfocus", "--sync",
                "sleep", "0.3", "key", key},
               {"DISPLAY=" + display.display()});
    const std::optional<int> code = game.wait(std::chrono::seconds(20));
    EXPECT_TRUE(code.has_value()) << "the game did not end\n" << readFile(log);
    EXPECT_EQ(code.value_or(0), 0) << readFile(log);
    EXPECT_EQ(user.wait(std::chrono::seconds(2)), 0) << "xdotool failed";
    return code;
}

TEST(SdlWindow, AnArrowKeyInTheWindowMakesTheRunnerJump) {
    const auto xvfb = findOnPath("Xvfb");
    const auto xdotool = findOnPath("xdotool");
    if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(*xvfb)) << "Xvfb did not start";
    const fs::path dir = scratchDir("jump");
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(playPressing(display, dir, dir / "progress.db", {"--trace", trace.string()}, *xdotool, "Up"),
              0);
    const std::string traced = readFile(trace);
    EXPECT_EQ(countLines(traced, "\"state\":\"VarkunJump2\""), 1) << traced;
    EXPECT_GE(countLines(traced, "\"ev\":\"sound\",\"obj\":\"varkun\""), 1) << traced;
    fs::remove_all(dir);
}

// The mute setting is kept beside the progress file given with --save, not in the default data
// folder, so a test or a second profile never changes the player's own.
TEST(SdlWindow, MuteIsKeptBesideTheProgressFile) {
    const auto xvfb = findOnPath("Xvfb");
    const auto xdotool = findOnPath("xdotool");
    if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(*xvfb)) << "Xvfb did not start";
    const fs::path dir = scratchDir("mute");
    ASSERT_EQ(playPressing(display, dir, dir / "profile" / "progress.db", {}, *xdotool, "m"), 0);
    EXPECT_EQ(readFile(dir / "profile" / "settings.txt"), "mute=1\n");
    EXPECT_FALSE(fs::exists(dir / "data" / "varkun" / "settings.txt"));
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A clip of `seconds` of a quiet square wave.
vk::Pcm tone(double seconds) {
    vk::Pcm pcm;
    pcm.samples.resize(static_cast<size_t>(seconds * vk::Pcm::kSampleRate));
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = (i / 50) % 2 == 0 ? 2000 : -2000;
    return pcm;
}

TEST(SdlAudio, SourcesKeepTheirOwnChannelsAndFreeThemWhenStopped) {
    auto audio = vk::SdlAudio::openWithDriver("dummy");
    if (!audio) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const vk::Pcm loop = tone(0.5), blip = tone(0.01);

    audio->play(1, loop, 1.0f, true);
    audio->play(2, loop, 0.5f, true);
    const int a = audio->channelOf(1), b = audio->channelOf(2);
    ASSERT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->playing(a));
    // Playing again restarts on the same channel; one-shots never take a source's channel. The
    // restart loops: a clip that ended here would free its channel for the source made below.
    audio->play(1, blip, 1.0f, true);
    EXPECT_EQ(audio->channelOf(1), a);
    for (int i = 0; i < 40; ++i) audio->oneShot(1, blip, 1.0f);
    EXPECT_EQ(audio->channelOf(2), b);
    EXPECT_TRUE(audio->playing(b));

    audio->stop(2);
    EXPECT_EQ(audio->channelOf(2), -1);
    EXPECT_FALSE(audio->playing(b));
    audio->play(3, loop, 1.0f, true);
    EXPECT_EQ(audio->channelOf(3), b) << "a stopped source's channel is reused";

    // Many sources that come and go do not grow the channel count without end.
    for (vk::ObjectId id = 10; id < 200; ++id) {
        audio->play(id, loop, 1.0f, false);
        audio->stop(id);
    }
    EXPECT_LE(audio->channelCount(), 48);

    audio->stopAll();
    EXPECT_EQ(audio->channelOf(1), -1);
    EXPECT_EQ(audio->channelOf(3), -1);
    EXPECT_FALSE(audio->playing(b));
}

}  // namespace
