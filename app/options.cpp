#include "app/options.hpp"

#include <charconv>

namespace varkun {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "F:FILE" with F a frame number of 1 or more; on a bad value sets `error`.
bool parseFrameFile(const std::string& option, const std::string& text, std::int64_t& frame,
                    std::string& file, std::string& error) {
    auto colon = text.find(':');
    if (colon == std::string::npos || !parseNumber(text.substr(0, colon), frame) || frame < 1) {
        error = option + " needs F:FILE with F a frame of 1 or more, not \"" + text + "\"";
        return false;
    }
    file = text.substr(colon + 1);
    if (file.empty()) {
        error = option + " needs a file name after \"" + text + "\"";
        return false;
    }
    return true;
}

// A requested output at a frame the run never reaches would silently not be written.
bool checkFrameInRun(const char* option, std::int64_t frame, const Options& o, std::string& error) {
    if (frame < 0 || !o.frames || frame <= *o.frames) return true;
    error = std::string(option) + " frame " + std::to_string(frame) +
            " comes after the last frame (--frames " + std::to_string(*o.frames) + ")";
    return false;
}

}  // namespace

const char* usage() {
    return "usage: varkun [options]\n"
           "  --scene NAME          start in another scene (default: intro)\n"
           "  --assets DIR          read assets from DIR (again: a layer over the folders before)\n"
           "  --headless            no window, no audio device\n"
           "  --frames N            stop after N frames\n"
           "  --seed S              seed of the random generator (default: from the clock)\n"
           "  --save PATH           the saved-progress database\n"
           "  --input FILE          scripted input\n"
           "  --record FILE         write this session's input in the same format\n"
           "  --trace FILE          write every event as one JSON object per line\n"
           "  --dump F:FILE         at the end of frame F, write every live object as JSON\n"
           "  --screenshot F:FILE   write frame F as a PNG\n"
           "  --pattern N           the director always picks pattern N (1 to 100)\n"
           "  --bot                 a built-in player gives the input (progress in memory without --save)\n"
           "  --check-assets        validate every asset and exit\n"
           "  --help, --version\n"
           "keys: arrows or WASD (up jumps, down slides), M mutes, F11 or Alt+Enter toggles fullscreen\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& o, bool& help, bool& version,
                  std::string& error) {
    help = version = false;
    bool assetsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty value is a mistake in the calling script, never "the default".
            if (out.empty()) {
                error = a + " needs a value, not \"\"";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--check-assets") {
            o.checkAssets = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--assets") {
            // Given again, a folder is a layer over the ones before.
            if (!value(v)) return false;
            (assetsGiven ? o.assetLayers.emplace_back() : o.assets) = v;
            assetsGiven = true;
        } else if (a == "--save") {
            if (!value(o.save)) return false;
        } else if (a == "--input") {
            if (!value(o.input)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of 0 or more, not \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, n)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return false;
            }
            o.seed = n;
        } else if (a == "--dump") {
            if (!value(v)) return false;
            if (!parseFrameFile(a, v, o.dumpFrame, o.dumpFile, error)) return false;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (!parseFrameFile(a, v, o.screenshotFrame, o.screenshotFile, error)) return false;
        } else if (a == "--pattern") {
            std::int32_t n = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, n) || n < 1 || n > 100) {
                error = "--pattern needs a whole number from 1 to 100, not \"" + v + "\"";
                return false;
            }
            o.pattern = n;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return checkFrameInRun("--dump", o.dumpFrame, o, error) &&
           checkFrameInRun("--screenshot", o.screenshotFrame, o, error);
}

}  // namespace varkun
