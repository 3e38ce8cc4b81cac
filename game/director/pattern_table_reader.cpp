// Reads the pattern table's notation (described at the head of assets/patterns/patterns.txt) into
// each pattern's frames. Every line is checked on its own; a fault names the line and what was
// expected there, and the reading goes on with the next line so that all faults are listed.
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "engine/base/text_scanner.hpp"
#include "game/director/pattern_table.hpp"
#include "game/director/pattern_table_reader_codes.hpp"
#include "game/director/pattern_table_reader_expression.hpp"
#include "game/director/pattern_table_reader_text.hpp"

namespace varkun {

namespace {

using namespace pattern_text;

using Schedule = std::map<std::int32_t, std::vector<Placement>>;
// One moment of a wave. The offset is added to the frame the wave is placed at, so one wave can be
// started on many frames.
struct WaveStep {
    std::int32_t offset = 0;
    std::vector<Placement> placements;
};
using Wave = std::vector<WaveStep>;

constexpr std::size_t kMaxRepeat = 100;      // "8 C": instances of one code in one placement
constexpr std::size_t kMaxFormation = 1000;  // collectibles of one formation
constexpr std::size_t kMaxLoop = 1000;       // values of one "for" list
constexpr std::size_t kMaxPlaced = 100000;   // placements of one entry
// Placements the reading of one table may make, copies and rows that fail included: each line is
// short, but one can copy a large schedule, formation or wave many times over. Ours make about 3700.
constexpr std::size_t kMaxMade = 200000;

// Reads the table in one pass from top to bottom. Names and patterns are looked up among what
// earlier lines have stored, so a definition has to stand above its first use. The parsing methods
// report a fault by throwing LineFault, which lines() catches once per line.
class Reader {
public:
    // Empty until a row has passed its checks, so copy() can tell a pattern it may use from one
    // that is absent or faulty.
    std::array<std::optional<Schedule>, PatternTable::kCount + 1> patterns;
    std::array<std::int32_t, PatternTable::kCount + 1> ends{};
    // Rows read, whole or not: a faulty row is reported once, not again as missing.
    std::array<bool, PatternTable::kCount + 1> listed{};

    // Past the budget of placements every further line would fault the same way.
    bool spent() const { return made_ > kMaxMade; }

    // Every line of the table, each fault appended to `errors` with its line.
    void lines(const std::string& text, const std::string& file, std::vector<vk::AssetError>& errors) {
        vk::text::Lines all(text);
        std::string_view line;
        while (all.next(line)) {
            if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
            line = trim(line);
            if (line.empty()) continue;
            // A line that faults stores no result, and the budget it spent stays spent.
            try {
                this->line(line);
            } catch (const LineFault& fault) {
                errors.push_back({file, all.place(), fault.message});
            }
            if (spent()) break;  // the line that spent it says so; the rest goes unread
        }
    }

    void line(std::string_view text) {
        const auto columns = splitTop(text, "|");
        const auto head = cut(columns[0], " ");
        // Without a space the whole column is the kind, so a bare "schedule" reaches the fault
        // below rather than being taken for a pattern number.
        const std::string_view kind = head ? head->first : columns[0];
        if (kind == "schedule" || kind == "frames" || kind == "formation" || kind == "wave") {
            if (columns.size() != 2 || !head)
                throw LineFault{"expected \"" + std::string(kind) + " NAME | DEFINITION\""};
            define(kind, head->second, columns[1]);
            return;
        }
        const std::int32_t n = integer(columns[0], "a pattern number");
        // Marked before the throw on the next line, so that a row with the wrong number of columns
        // is not reported as missing as well.
        if (n >= 1 && n <= PatternTable::kCount && columns.size() != 3) listed[n] = true;
        if (columns.size() != 3) throw LineFault{"expected \"NUMBER | SCHEDULE | END FRAME\""};
        if (n < 1 || n > PatternTable::kCount)
            throw LineFault{"expected a pattern number from 1 to 100, got " + std::to_string(n)};
        if (listed[n]) throw LineFault{"pattern " + std::to_string(n) + " is listed twice"};
        // Set ahead of the remaining checks: if one of them throws, the row still counts as read.
        listed[n] = true;
        const std::int32_t end = frameNumber(columns[2], "an end frame");
        if (end < PatternTable::kFirstFrame)
            throw LineFault{"expected an end frame of 201 or more, got " + std::to_string(end)};
        std::size_t placed = 0;
        // The end is at least 201 here, so it cannot be confused with the 0 that stands for a
        // shared schedule.
        Schedule s = schedule(columns[1], end, placed);
        // The bounds are checked on the finished schedule, so they also cover frames that came
        // from a copy, a shared schedule or a wave's offsets.
        for (const auto& [frame, _] : s) {
            if (frame < PatternTable::kFirstFrame)
                throw LineFault{"frame " + std::to_string(frame) +
                                " comes before 201: a pattern places nothing before its frame 201"};
            if (frame > end)
                throw LineFault{"frame " + std::to_string(frame) + " comes after the end frame " +
                                std::to_string(end)};
        }
        // Stored last, after everything that can throw, so a faulty row cannot be the source of a
        // later "as N".
        patterns[n] = std::move(s);
        patternSizes_[static_cast<std::size_t>(n)] = placed;
        ends[n] = end;
    }

private:
    // The transparent comparator in these maps lets a string_view be looked up without building a
    // std::string.
    std::map<std::string, Schedule, std::less<>> schedules_;
    std::map<std::string, std::vector<std::int32_t>, std::less<>> frameLists_;
    std::map<std::string, std::vector<Placement>, std::less<>> formations_;
    std::map<std::string, Wave, std::less<>> waves_;
    // What each shared schedule and pattern places, so that a copy is paid for before it is made.
    std::map<std::string, std::size_t, std::less<>> scheduleSizes_;
    std::array<std::size_t, PatternTable::kCount + 1> patternSizes_{};
    // Placements made so far; a count of work, not of the table, hence mutable.
    mutable std::size_t made_ = 0;

    // Pays for `n` placements about to be made, wherever the reader copies them.
    void spend(std::size_t n) const {
        // Added before the check and not taken back, so once the limit is passed spent() stays
        // true and lines() stops. Exactly 200000 is still allowed.
        made_ += n;
        if (made_ > kMaxMade) throw LineFault{"the table makes more than 200000 placements, copies included"};
    }

    // Adds `what` to `frame` of `s`, keeping an entry to a size a pattern could ever use.
    void append(Schedule& s, std::int32_t frame, const std::vector<Placement>& what,
                std::size_t& placed) const {
        // Paid before the insertion, so the work stops before the copy that would go over. The
        // count in `placed` belongs to the caller's entry, while spend() counts for the whole
        // table.
        spend(what.size());
        placed += what.size();
        if (placed > kMaxPlaced) throw LineFault{"the entry places more than 100000 things"};
        // Placements already on this frame stay in front, which keeps the order in which they are
        // made.
        auto& into = s[frame];
        into.insert(into.end(), what.begin(), what.end());
    }

    // The four kinds share one set of names. The lookups depend on it: placements() tries waves
    // before formations, and a name in both would hide one of them.
    bool defined(std::string_view name) const {
        return schedules_.count(name) || frameLists_.count(name) || formations_.count(name) ||
               waves_.count(name);
    }

    void define(std::string_view kind, std::string_view name, std::string_view body) {
        std::vector<Placement> scratch;
        // Run only to learn whether the name is already a code; what it yields in `scratch` is
        // dropped. Formations and waves are looked up before codes, so a definition under a code's
        // name would hide the code.
        if (!isName(name) || code(name, {}, scratch))
            throw LineFault{"expected a name of letters and digits that is not a placement code, got " +
                            quoted(name)};
        if (defined(name)) throw LineFault{quoted(name) + " is defined twice"};
        const std::string key(name);
        if (kind == "schedule") {
            std::size_t placed = 0;
            // The right side of an assignment is evaluated first, so a body that throws leaves no
            // empty entry under the name. The 0 makes "as N" and "every" fault inside a shared
            // schedule.
            schedules_[key] = schedule(body, 0, placed);
            // Kept in step with schedules_: entry() looks up the size of a schedule it has found
            // without checking that the size is there.
            scheduleSizes_[key] = placed;
        } else if (kind == "frames") {
            frameLists_[key] = frames(body);
        } else if (kind == "formation") {
            formations_[key] = formation(body);
        } else {
            waves_[key] = wave(body);
        }
    }

    // "a to b", "a to b step s" or "a, b, c".
    static std::vector<double> loopValues(std::string_view s) {
        std::vector<double> out;
        if (auto range = cut(s, " to ")) {
            double step = 0;
            std::string_view last = range->second;
            if (auto stepped = cut(range->second, " step ")) {
                last = stepped->first;
                step = number(stepped->second);
            }
            const double a = number(range->first), b = number(last);
            // Zero means no step was given, and a written "step 0" is treated the same way. The
            // default follows the direction: "5 to 1" steps by -1 and gives 5, 4, 3, 2, 1.
            if (step == 0) step = b >= a ? 1 : -1;
            // A quotient below zero means the step leads away from the last value: "1 to 5 step
            // -1" gives -4.
            if ((b - a) / step < 0) throw LineFault{"the step of " + quoted(s) + " goes the wrong way"};
            // The quotient is one less than the number of values, hence the >=: "0 to 999" gives
            // 1000 values and passes, "0 to 1000" does not. Checking here keeps a huge range from
            // being built first.
            if ((b - a) / step >= kMaxLoop) throw LineFault{"too many values in " + quoted(s)};
            // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3 in
            // doubles, and without it "0 to 0.3 step 0.1" would lose its last value and give three
            // instead of four.
            const auto count = static_cast<std::size_t>(std::floor((b - a) / step + 1e-9)) + 1;
            // Computed from the start each time, so rounding errors do not add up along the list.
            for (std::size_t i = 0; i < count; ++i) out.push_back(a + step * static_cast<double>(i));
            return out;
        }
        for (auto v : splitTop(s, ",")) out.push_back(number(v));
        if (out.size() > kMaxLoop) throw LineFault{"too many values in " + quoted(s)};
        return out;
    }

    // Groups separated by ";", each "for NAME in VALUES: ..." (nested) around a "+" list.
    std::vector<Placement> formation(std::string_view body) const {
        std::vector<Placement> out;
        // Holds the loop names in force with their current values. expand() removes its name when
        // its loop ends, so the next group starts with none and may use the same names again.
        Names names;
        for (auto group : splitTop(body, ";")) expand(group, names, out);
        if (out.empty()) throw LineFault{"the formation places nothing"};
        return out;
    }

    // Calls itself once for each value of a loop, so the leftmost loop is the outermost: "for x in
    // 1, 2: for y in 5, 6: ..." runs with (1, 5), (1, 6), (2, 5), (2, 6). What remains when no
    // "for" is left is a placement list, read with the names' current values.
    void expand(std::string_view group, Names& names, std::vector<Placement>& out) const {
        if (group.starts_with("for ")) {
            const auto colon = group.find(':');
            // With no colon there is no header to cut, and both cases end in the same fault. The
            // first colon closes this loop's header; those of inner loops stay in the rest.
            const auto header =
                colon == std::string_view::npos ? std::nullopt : cut(group.substr(4, colon - 4), " in ");
            if (!header || !isName(header->first))
                throw LineFault{"expected \"for NAME in VALUES: ...\", got " + quoted(group)};
            const std::string name(header->first);
            // An inner loop of the same name would overwrite the outer value and then erase it.
            if (names.count(name)) throw LineFault{"the loop name " + quoted(name) + " is used twice"};
            for (double v : loopValues(header->second)) {
                names[name] = v;
                expand(trim(group.substr(colon + 1)), names, out);
            }
            names.erase(name);
            return;
        }
        auto more = placements(group, names, nullptr);
        out.insert(out.end(), more.begin(), more.end());
        // Checked after each innermost list, so nested loops that multiply into a huge formation
        // stop soon after passing the limit.
        if (out.size() > kMaxFormation) throw LineFault{"the formation places more than 1000 things"};
    }

    // "PLACEMENTS at +OFFSETS; ..." with offsets in frames from the wave's start.
    Wave wave(std::string_view body) const {
        Wave out;
        for (auto entry : splitTop(body, ";")) {
            auto parts = cut(entry, " at ");
            if (!parts) throw LineFault{"expected \"PLACEMENTS at +FRAMES\", got " + quoted(entry)};
            // Read once and then repeated for each offset. The null pointer makes a wave's name
            // fault here, so waves do not nest.
            auto what = placements(parts->first, {}, nullptr);
            for (auto item : splitTop(parts->second, ",")) {
                if (!item.starts_with("+"))
                    throw LineFault{"expected a frame offset such as +5, got " + quoted(item)};
                const std::int32_t offset = frameNumber(item.substr(1), "a frame offset");
                // Compared with the last step of the whole wave, so offsets also have to rise from
                // one entry to the next: after "A at +0, +10" the next entry has to start beyond
                // +10.
                if (!out.empty() && offset <= out.back().offset)
                    throw LineFault{"a wave's offsets go up: +" + std::to_string(offset) + " after +" +
                                    std::to_string(out.back().offset)};
                // placements() paid for the list once; each step holds a further copy.
                spend(what.size());
                out.push_back({offset, what});
            }
        }
        return out;
    }

    // "201, 251", "211 to 271 every 10", "ladder", "ladder up to 741", strictly rising.
    std::vector<std::int32_t> frames(std::string_view s) const {
        std::vector<std::int32_t> out;
        // The forms below all add their frames through this check, so the list rises strictly
        // across items too: a named list ending on 741 can be followed by 751 but not by 741.
        const auto add = [&](std::int32_t f) {
            if (!out.empty() && f <= out.back())
                throw LineFault{"frames go up: " + std::to_string(f) + " after " +
                                std::to_string(out.back())};
            out.push_back(f);
        };
        for (auto item : splitTop(s, ",")) {
            // Tried before the " to " form, because "ladder up to 741" contains " to " as well.
            auto bounded = cut(item, " up to ");
            if (isName(bounded ? bounded->first : item)) {
                const std::string_view name = bounded ? bounded->first : item;
                auto it = frameLists_.find(name);
                if (it == frameLists_.end())
                    throw LineFault{"no frame list named " + quoted(name) + " above"};
                // Without a bound the limit is the largest int, so the whole named list passes.
                const std::int32_t last = bounded ? frameNumber(bounded->second, "a frame") : INT_MAX;
                for (std::int32_t f : it->second)
                    if (f <= last) add(f);
            } else if (auto range = cut(item, " to ")) {
                auto every = cut(range->second, " every ");
                if (!every) throw LineFault{"expected \"FIRST to LAST every STEP\", got " + quoted(item)};
                const std::int32_t a = frameNumber(range->first, "a frame");
                const std::int32_t b = frameNumber(every->first, "a frame");
                const std::int32_t step = integer(every->second, "a step of frames");
                if (step < 1 || b < a) throw LineFault{"expected a rising range, got " + quoted(item)};
                // Counted in 64 bits, since the last addition may go past the 32-bit range before
                // the loop ends. The last frame is used only if a step lands on it: "211 to 271
                // every 10" includes 271, "201 to 220 every 10" ends on 211.
                for (std::int64_t f = a; f <= b; f += step) add(static_cast<std::int32_t>(f));
            } else {
                add(frameNumber(item, "a frame"));
            }
        }
        return out;
    }

    // A "+" list of codes, each optionally repeated ("8 C"). A wave name standing alone is handed
    // back through `wave` when the caller takes one.
    std::vector<Placement> placements(std::string_view s, const Names& names, const Wave** wave) const {
        std::vector<Placement> out;
        const auto items = splitTop(s, " + ");
        for (auto item : items) {
            std::size_t count = 1;
            // A leading digit is read as a count, so "8 C" becomes eight copies of C, and a number
            // without a code after it is a fault.
            if (!item.empty() && std::isdigit(static_cast<unsigned char>(item.front()))) {
                auto repeat = cut(item, " ");
                if (!repeat) throw LineFault{"expected a placement code, got " + quoted(item)};
                const std::int32_t n = integer(repeat->first, "a count");
                if (n < 1 || static_cast<std::size_t>(n) > kMaxRepeat)
                    throw LineFault{"expected a count from 1 to 100, got " + std::to_string(n)};
                count = static_cast<std::size_t>(n);
                item = repeat->second;
            }
            // The wave is handed back as a pointer into waves_, with an empty list as the result.
            // Its steps lie on different frames, so it cannot be joined with other placements or
            // repeated, and a caller that passes null does not accept one.
            if (auto w = waves_.find(item); w != waves_.end()) {
                if (!wave || items.size() != 1 || count != 1)
                    throw LineFault{"the wave " + quoted(item) + " stands alone before \"at\""};
                *wave = &w->second;
                return out;
            }
            std::vector<Placement> one;
            if (auto f = formations_.find(item); f != formations_.end())
                one = f->second;
            else if (!code(item, names, one))
                throw LineFault{"unknown placement " + quoted(item) + " (known: " + kKnownCodes + ")"};
            // All the copies are paid for before the first is made: "8 C" spends eight times what
            // one C places.
            spend(count * one.size());
            for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), one.begin(), one.end());
        }
        return out;
    }

    // The entries of one schedule, separated by ";". `end` is the pattern's end frame (0 for a
    // shared schedule, which cannot use what needs one). `placed`: how many things it places, all told.
    Schedule schedule(std::string_view text, std::int32_t end, std::size_t& placed) const {
        Schedule out;
        // Lower than any frame, so the first entry passes the order check.
        std::int32_t lastFirst = INT_MIN;
        placed = 0;
        const auto entries = splitTop(text, ";");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string_view e = entries[k];
            Schedule part = e.starts_with("as ") ? copy(e, k, end) : entry(e, end);
            // Also what makes begin() below valid. An entry can be well formed and still come out
            // empty, as when "up to" cuts a shared schedule before its first frame.
            if (part.empty()) throw LineFault{quoted(e) + " places nothing"};
            const std::int32_t first = part.begin()->first;
            // Only first frames are compared, and equal ones are allowed. Entries may overlap: one
            // on 201 and 301 can be followed by one on 251, and the map puts the frames in order.
            if (first < lastFirst)
                throw LineFault{"entries go in the order of their first frame: " + quoted(e) + " starts on " +
                                std::to_string(first) + ", the one before it on " +
                                std::to_string(lastFirst)};
            lastFirst = first;
            for (auto& [frame, what] : part) {
                // Paid again, because moving the entry into the result makes another copy of what
                // it already paid for.
                spend(what.size());
                placed += what.size();
                // When entries share a frame, the placements of the earlier entry come first.
                auto& into = out[frame];
                into.insert(into.end(), what.begin(), what.end());
            }
        }
        return out;
    }

    // "as N" or "as N with X for Y": pattern N's schedule, with every Y placed as X instead.
    Schedule copy(std::string_view e, std::size_t index, std::int32_t end) const {
        // An end of 0 marks a shared schedule, which cannot copy a pattern.
        if (index != 0 || end == 0) throw LineFault{"\"as N\" comes first in a pattern's row"};
        auto with = cut(e.substr(3), " with ");
        const std::int32_t n = integer(with ? with->first : e.substr(3), "a pattern number");
        // A row is stored after it has been read whole, so this also refuses a row that copies
        // itself and one that copies a faulty row.
        if (n < 1 || n > PatternTable::kCount || !patterns[n])
            throw LineFault{"pattern " + std::to_string(n) + " is not listed above this line"};
        spend(patternSizes_[static_cast<std::size_t>(n)]);
        // A copy of its own, so the swap below leaves pattern N as it was. Frames past the new
        // row's end are not cut off here; they make the row fault in line().
        Schedule s = *patterns[n];
        if (!with) return s;
        auto swap = cut(with->second, " for ");
        if (!swap) throw LineFault{"expected \"as N with NEW for OLD\", got " + quoted(e)};
        const auto newer = placements(swap->first, {}, nullptr);
        const auto older = placements(swap->second, {}, nullptr);
        // Counted after repeats and formations are expanded, so "2 C" on either side is refused.
        if (newer.size() != 1 || older.size() != 1)
            throw LineFault{"expected one placement on each side of \"for\" in " + quoted(e)};
        // Placements are compared with all their fields, so the same piece at another spot is left
        // alone. If nothing matches, the row faults rather than passing as a plain copy.
        bool replaced = false;
        for (auto& [_, placed] : s)
            for (auto& p : placed)
                if (p == older[0]) {
                    p = newer[0];
                    replaced = true;
                }
        if (!replaced) throw LineFault{"pattern " + std::to_string(n) + " places no " + quoted(swap->second)};
        return s;
    }

    // "A", "A up to F", "A except F: PLACEMENTS", "X every K after F" or "X at FRAMES".
    Schedule entry(std::string_view e, std::int32_t end) const {
        const auto head = cut(e, " ");
        const std::string_view first = head ? head->first : e;
        // A first word that names a shared schedule settles the form of the entry; what follows
        // can then only cut it or change one frame.
        if (auto shared = schedules_.find(first); shared != schedules_.end()) {
            spend(scheduleSizes_.find(first)->second);
            Schedule s = shared->second;
            if (!head) return s;
            if (head->second.starts_with("up to ")) {
                const std::int32_t last = frameNumber(head->second.substr(6), "a frame");
                // upper_bound finds the first frame after the last one wanted, so that frame
                // itself stays: 201, 211, 221 "up to 211" keeps 201 and 211.
                s.erase(s.upper_bound(last), s.end());
                return s;
            }
            if (head->second.starts_with("except ")) {
                auto change = cut(head->second.substr(7), ":");
                if (!change) throw LineFault{"expected \"NAME except FRAME: PLACEMENTS\", got " + quoted(e)};
                const std::int32_t frame = frameNumber(change->first, "a frame");
                // An exception changes a frame that is already there; it cannot add one, so a
                // mistyped frame number is reported.
                if (!s.count(frame))
                    throw LineFault{quoted(first) + " places nothing on frame " + std::to_string(frame)};
                // Replaces everything the shared schedule placed on that frame instead of adding
                // to it. Its other frames are kept.
                s[frame] = placements(change->second, {}, nullptr);
                return s;
            }
            throw LineFault{"expected \"up to FRAME\" or \"except FRAME: PLACEMENTS\" after " +
                            quoted(first)};
        }
        Schedule s;
        // Tried before " every ", since "X at 211 to 271 every 10" contains both and its "every"
        // belongs to the frame list.
        if (auto at = cut(e, " at ")) {
            const Wave* wave = nullptr;
            const auto what = placements(at->first, {}, &wave);
            std::size_t placed = 0;
            for (std::int32_t f : frames(at->second)) {
                if (!wave) {
                    append(s, f, what, placed);
                    continue;
                }
                // Started on 201 and 251, a wave with offsets +0 and +5 fills 201, 206, 251 and
                // 256. A long wave may run past its next start; the map keeps the frames sorted.
                for (const auto& step : *wave) append(s, f + step.offset, step.placements, placed);
            }
            return s;
        }
        if (auto every = cut(e, " every ")) {
            auto after = cut(every->second, " after ");
            if (!after) throw LineFault{"expected \"PLACEMENTS every STEP after FRAME\", got " + quoted(e)};
            if (end == 0) throw LineFault{"\"every\" needs a pattern's end frame: use it in a pattern's row"};
            const auto what = placements(every->first, {}, nullptr);
            const std::int32_t step = integer(after->first, "a step of frames");
            const std::int32_t from = frameNumber(after->second, "a frame");
            if (step < 1) throw LineFault{"expected a step of 1 or more frames, got " + std::to_string(step)};
            std::size_t placed = 0;
            // The frames are multiples of the step, not counted from the "after" frame, which is
            // itself left out. "X every 50 after 220" in a pattern ending on 400 places on 250,
            // 300, 350 and 400.
            for (std::int32_t f = from + 1; f <= end; ++f)
                if (f % step == 0) append(s, f, what, placed);
            return s;
        }
        throw LineFault{"expected \"PLACEMENTS at FRAMES\", got " + quoted(e)};
    }
};

}  // namespace

std::unique_ptr<PatternTable> PatternTable::read(const std::string& text, const std::string& file,
                                                 std::vector<vk::AssetError>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // has grown.
    const std::size_t before = errors.size();
    Reader reader;
    reader.lines(text, file, errors);
    auto table = std::make_unique<PatternTable>();
    for (std::int32_t n = 1; n <= kCount; ++n) {
        const auto& s = reader.patterns[n];
        if (!s) {
            // A row that was read has had its fault reported, and once the budget is spent the
            // rows below were not read, so neither is called missing.
            if (reader.listed[n] || reader.spent()) continue;
            errors.push_back({file, "", "pattern " + std::to_string(n) + " is missing"});
            continue;
        }
        Pattern& p = table->patterns_[static_cast<std::size_t>(n)];
        p.end = reader.ends[n];
        // The map yields its frames in ascending order, which the binary search in Pattern::at
        // depends on.
        for (const auto& [frame, placed] : *s) p.frames.push_back({frame, placed});
    }
    if (errors.size() != before) return nullptr;
    return table;
}

}  // namespace varkun
