/*
 * Turns the argument strings into Options, then checks that the files a run writes do not collide.
 * parseOptions walks the arguments left to right: a switch is settled at once, while any other
 * known option takes the next argument as its value, which readValue stores. The first error stops
 * the walk and leaves the options partly filled, so a caller must not use them after false.
 * checkOutputPaths is a separate, later step, because it needs the save path the session settles
 * on.
 */
#include "app/options.hpp"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace varkun {

namespace fs = std::filesystem;

namespace {

// The whole text has to be the number: "12x" stops at the x and fails, as do a leading space, a
// plus sign and a value too large for T. `out` may already hold 12 by then, so use it only after
// true.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "F:FILE" with F a frame number of 1 or more; on a bad value sets `error`.
bool parseFrameFile(const std::string& option, const std::string& text, std::vector<FrameOutput>& outputs,
                    std::string& error) {
    // Splits at the first colon, so the file name may hold more of them: "5:a:b.png" is frame 5
    // and file "a:b.png".
    auto colon = text.find(':');
    FrameOutput out;
    if (colon == std::string::npos || !parseNumber(text.substr(0, colon), out.frame) || out.frame < 1) {
        error = option + " needs F:FILE with F a frame of 1 or more, not \"" + text + "\"";
        return false;
    }
    out.file = text.substr(colon + 1);
    if (out.file.empty()) {
        error = option + " needs a file name after \"" + text + "\"";
        return false;
    }
    // Appends, so the option can be given several times, even for the same frame.
    outputs.push_back(out);
    return true;
}

// A requested output at a frame the run never reaches would silently not be written.
bool checkFrameInRun(const char* option, const std::vector<FrameOutput>& outputs, const Options& o,
                     std::string& error) {
    for (const FrameOutput& out : outputs) {
        // Without --frames there is no last frame to pass. With --frames 100, frame 100 is fine
        // and 101 is refused.
        if (!o.frames || out.frame <= *o.frames) continue;
        error = std::string(option) + " frame " + std::to_string(out.frame) +
                " comes after the last frame (--frames " + std::to_string(*o.frames) + ")";
        return false;
    }
    return true;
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

namespace {

// An option that takes no value; false when `a` is none.
bool readSwitch(const std::string& a, Options& o, bool& help, bool& version) {
    // --help and --version just set a flag; the arguments after them are still read and can still
    // fail.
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
    } else {
        return false;
    }
    return true;
}

// Keep this list in step with readValue. A name missing here is reported as unknown, and one
// missing there would take its value and drop it without an error.
bool takesValue(const std::string& a) {
    for (const char* name : {"--scene", "--assets", "--save", "--input", "--record", "--trace", "--frames",
                             "--seed", "--dump", "--screenshot", "--pattern"})
        if (a == name) return true;
    return false;
}

// The argument after option `a`, at `i` + 1 (then `i` moves onto it).
bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, std::string& error) {
    // Bound before `i` moves, so the messages below name the option and not its value.
    const std::string& a = args[i];
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
    }
    // Whatever comes next is the value, even if it looks like an option: "--save --bot" saves to a
    // file named "--bot".
    out = args[++i];
    // An empty value is a mistake in the calling script, never "the default".
    if (out.empty()) {
        error = a + " needs a value, not \"\"";
        return false;
    }
    return true;
}

// A whole number in [min, max]; otherwise `error` says "OPTION needs WHAT, not "V"".
template <class T>
bool readNumber(const char* option, const std::string& v, T min, T max, const char* what, T& out,
                std::string& error) {
    // A number out of range can still land in `out`, which is why callers pass a local and copy it
    // after success: --pattern 101 parses, fails the upper limit and leaves the options alone.
    if (parseNumber(v, out) && out >= min && out <= max) return true;
    error = std::string(option) + " needs " + what + ", not \"" + v + "\"";
    return false;
}

// Sets what option `a` says with its value `v`.
bool readValue(const std::string& a, const std::string& v, Options& o, bool& assetsGiven,
               std::string& error) {
    // A single-valued option given twice keeps its last value.
    if (a == "--scene") {
        o.scene = v;
    } else if (a == "--assets") {
        // Given again, a folder is a layer over the ones before.
        (assetsGiven ? o.assetLayers.emplace_back() : o.assets) = v;
        // For --assets A, B and C in turn, `assets` is A and `assetLayers` holds B and C, the
        // order assetRoots keeps.
        assetsGiven = true;
    } else if (a == "--save") {
        o.save = v;
    } else if (a == "--input") {
        o.input = v;
    } else if (a == "--record") {
        o.record = v;
    } else if (a == "--trace") {
        o.trace = v;
    } else if (a == "--frames") {
        std::int64_t n = 0;
        if (!readNumber<std::int64_t>("--frames", v, 0, std::numeric_limits<std::int64_t>::max(),
                                      "a whole number of 0 or more", n, error))
            return false;
        // 0 is a limit of its own, different from leaving --frames out.
        o.frames = n;
    } else if (a == "--seed") {
        std::uint64_t n = 0;
        // Parsed as unsigned, so a minus sign is an error and does not wrap to a large seed.
        if (!readNumber<std::uint64_t>("--seed", v, 0, std::numeric_limits<std::uint64_t>::max(),
                                       "a whole number", n, error))
            return false;
        o.seed = n;
    } else if (a == "--dump") {
        return parseFrameFile(a, v, o.dumps, error);
    } else if (a == "--screenshot") {
        return parseFrameFile(a, v, o.screenshots, error);
    } else if (a == "--pattern") {
        std::int32_t n = 0;
        if (!readNumber<std::int32_t>("--pattern", v, 1, 100, "a whole number from 1 to 100", n, error))
            return false;
        o.pattern = n;
    }
    return true;
}

}  // namespace

// Resets `help` and `version` but not `o`, which keeps what the caller put there unless an
// argument changes it.
bool parseOptions(const std::vector<std::string>& args, Options& o, bool& help, bool& version,
                  std::string& error) {
    help = version = false;
    bool assetsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (readSwitch(a, o, help, version)) continue;
        if (!takesValue(a)) {
            error = "unknown option \"" + a + "\"";
            return false;
        }
        std::string v;
        if (!takeValue(args, i, v, error) || !readValue(a, v, o, assetsGiven, error)) return false;
    }
    // Waits until the arguments are all read, since --frames may come after --dump or
    // --screenshot.
    return checkFrameInRun("--dump", o.dumps, o, error) &&
           checkFrameInRun("--screenshot", o.screenshots, o, error);
}

namespace {

// Where a path leads: through links, even one that points nowhere yet, to the file it names.
fs::path resolved(const fs::path& given) {
    std::error_code ec;
    // Made absolute first, so that parent_path() below has a folder to give even for a bare file
    // name.
    fs::path p = fs::absolute(given, ec);
    // Follows the last part of the path by hand, because weakly_canonical does not see through a
    // link whose target is missing. The limit of 40 ends a loop of links.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /s/a.db linking to b.db leads to
        // /s/b.db.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    // Resolves links in the folders that exist and tidies the rest as text; if that fails, the
    // whole path is compared as tidied text.
    const fs::path canonical = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : canonical;
}

// One file, however it is named: the same device and inode once it exists (hard links too).
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Comparing device and inode needs both files to be there. Until then the resolved paths
    // decide, which catches two names for a file not yet written.
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return resolved(a) == resolved(b);
}

}  // namespace

// Compares every output with the kept files first, then with the outputs before it, and reports
// the first clash found.
bool checkOutputPaths(const Options& o, const std::string& savePath, std::string& error) {
    struct Named {
        std::string what;
        std::string path;
    };
    std::vector<Named> outputs;
    // Each entry pairs the wording for the message with the bare path to compare.
    if (!o.trace.empty()) outputs.push_back({"--trace " + o.trace, o.trace});
    if (!o.record.empty()) outputs.push_back({"--record " + o.record, o.record});
    for (const auto& d : o.dumps)
        outputs.push_back({"--dump " + std::to_string(d.frame) + ":" + d.file, d.file});
    for (const auto& s : o.screenshots)
        outputs.push_back({"--screenshot " + std::to_string(s.frame) + ":" + s.file, s.file});

    // What an output must never be written over: the progress (and the files SQLite keeps beside
    // it), and the script being played.
    std::vector<Named> kept;
    if (!savePath.empty()) {
        // For progress.db this also covers progress.db-wal, progress.db-shm and
        // progress.db-journal, whether or not they exist yet.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            kept.push_back({"the saved progress " + savePath + suffix, savePath + suffix});
    }
    if (!o.input.empty()) kept.push_back({"the input script " + o.input, o.input});

    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (const Named& k : kept) {
            if (!sameFile(outputs[i].path, k.path)) continue;
            error = outputs[i].what + " would write over " + k.what + "; give it another file";
            return false;
        }
        // Looking just at earlier outputs tests each pair once and never an output against itself.
        // Two dumps at different frames still clash if they share a file.
        for (std::size_t j = 0; j < i; ++j) {
            if (!sameFile(outputs[i].path, outputs[j].path)) continue;
            error = outputs[j].what + " and " + outputs[i].what + " name the same file; give each its own";
            return false;
        }
    }
    return true;
}

}  // namespace varkun
