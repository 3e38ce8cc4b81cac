/*
 * Turns the text of a sound effect or a score into a checked clip description, and a description
 * into 16-bit samples. Both parsers cut the text into numbered lines, collect errors by line and
 * hand over a description only when they found none. Rendering then runs through phases in a fixed
 * order: the mix buffer is zeroed, layers or notes are added into it as doubles, and the sum is
 * clipped, faded and rounded. All of that progress lives in one state object, so the work can be
 * done in slices of any size with the same samples as a render in one go. The state keeps a
 * reference to the description, which must outlive it.
 */
#include "engine/sound/synth.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>

#include "engine/base/asset_error.hpp"

namespace vk {

namespace {

constexpr double kRate = Pcm::kSampleRate;
constexpr double kTwoPi = 6.283185307179586476925;
// Shortest ramps, so that a note or a clip never starts or stops with a click.
constexpr double kMinAttack = 0.002;
constexpr double kMinRelease = 0.004;
constexpr double kEdgeFade = 0.002;

// ---- beats ---------------------------------------------------------------------------------

Beats normalised(std::int64_t num, std::int64_t den) {
    // Reducing keeps the terms small, so that the checked sums in += run out of 64 bits as late as
    // possible, and it lets beatsText print 8/4 as 2. A zero length becomes 0/1 because gcd(0,
    // den) is den; g is 0 only when both terms are.
    std::int64_t g = std::gcd(num, den);
    if (g == 0) return {0, 1};
    return {num / g, den / g};
}

std::string beatsText(Beats b) {
    if (b.den == 1) return std::to_string(b.num);
    return std::to_string(b.num) + "/" + std::to_string(b.den);
}

// ---- lines and numbers -----------------------------------------------------------------------

struct Line {
    int number = 0;
    std::string text;
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Non-empty lines without comments. A comment starts with '#' at the start of a line or after a
// space, so that C#4 stays a note.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t pos = 0;
    // The comparison includes text.size() so that a last line without a newline is still read.
    // Text that ends in a newline gets one more, empty line here, which is dropped below. The loop
    // ends because pos then becomes size + 1.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        ++number;
        std::string_view line(text.data() + pos, end - pos);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        }
        line = trim(line);
        // The number counts blank and comment lines too, so an error names the line as an editor
        // shows it.
        if (!line.empty()) lines.push_back({number, std::string(line)});
        pos = end + 1;
    }
    return lines;
}

std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

bool parseNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    double v = 0.0;
    // from_chars ignores the locale, so a decimal point is read the same way on every machine. The
    // whole text must be used up, which refuses "0.5s", and isfinite refuses the "inf" and "nan"
    // that from_chars accepts. out is left alone on failure.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseCount(std::string_view s, std::int64_t& out) {
    // Nine characters at most keep the value below 10^9, so it fits with plenty of room for the
    // beat arithmetic that follows. A minus sign still gets through, so callers test the lower
    // bound themselves.
    if (s.empty() || s.size() > 9) return false;
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s) + "\"".
std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

// Collects errors for one parse. The count covers just the errors added through this object, so
// entries already in the caller's vector do not make this text fail. The file name and the vector
// are held by reference and must outlive it.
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

// ---- keys shared by effects and instruments ------------------------------------------------

struct NumberKey {
    const char* name;
    double min;
    double max;
    // Set for freq and duty, where zero itself is refused. A layer with a slide divides by freq
    // and takes a logarithm, so freq has to stay above zero.
    bool minExcluded;
    // Returns a reference into the given tone, so one table row serves both for the range check
    // and for storing the value, in effects and instruments alike.
    double& (*field)(Tone&);
};

constexpr double kMaxSeconds = ClipLimits::kEnvelopeSeconds;

// Zero switches a feature off where the range allows it: freqEnd 0 means no slide, lowpass or
// highpass 0 no filter, and vibratoDepth or vibratoRate 0 no vibrato. The depth is in semitones,
// so its top of 12 is an octave either way.
const NumberKey kNumberKeys[] = {
    {"freq", 0.0, 20000.0, true, [](Tone& t) -> double& { return t.freq; }},
    {"freqEnd", 0.0, 20000.0, false, [](Tone& t) -> double& { return t.freqEnd; }},
    {"duty", 0.0, 1.0, true, [](Tone& t) -> double& { return t.duty; }},
    {"attack", 0.0, kMaxSeconds, false, [](Tone& t) -> double& { return t.env.attack; }},
    {"decay", 0.0, kMaxSeconds, false, [](Tone& t) -> double& { return t.env.decay; }},
    {"sustain", 0.0, 1.0, false, [](Tone& t) -> double& { return t.env.sustain; }},
    {"hold", 0.0, kMaxSeconds, false, [](Tone& t) -> double& { return t.env.hold; }},
    {"release", 0.0, kMaxSeconds, false, [](Tone& t) -> double& { return t.env.release; }},
    {"vibratoDepth", 0.0, 12.0, false, [](Tone& t) -> double& { return t.vibratoDepth; }},
    {"vibratoRate", 0.0, 100.0, false, [](Tone& t) -> double& { return t.vibratoRate; }},
    {"volume", 0.0, 1.0, false, [](Tone& t) -> double& { return t.volume; }},
    {"lowpass", 0.0, 20000.0, false, [](Tone& t) -> double& { return t.lowpass; }},
    {"highpass", 0.0, 20000.0, false, [](Tone& t) -> double& { return t.highpass; }},
};

const NumberKey* findNumberKey(std::string_view name) {
    for (const auto& k : kNumberKeys)
        if (name == k.name) return &k;
    return nullptr;
}

std::string rangeText(const NumberKey& k) {
    auto num = [](double v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals, so 20000 arrives as "20000.000000". Stripping zeros stops
        // at the point, which leaves "20000." and protects the zeros of the whole part; the point
        // goes next. 0.5 ends as "0.5".
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    if (k.minExcluded) return "a number above " + num(k.min) + " and at most " + num(k.max);
    return "a number from " + num(k.min) + " to " + num(k.max);
}

bool parseWave(std::string_view s, Wave& out) {
    static const std::pair<const char*, Wave> kWaves[] = {{"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"sine", Wave::Sine},
                                                          {"noise", Wave::Noise}};
    for (const auto& [name, wave] : kWaves)
        if (s == name) {
            out = wave;
            return true;
        }
    return false;
}

// Sets one key of a tone; false (with an error) when the key or its value is wrong.
bool setToneNumber(const NumberKey& k, std::string_view value, Tone& tone, int line, Errors& errors) {
    double v = 0.0;
    if (!parseNumber(value, v)) {
        errors.at(line, std::string("expected a number for ") + k.name + ", got " + quoted(value));
        return false;
    }
    bool low = k.minExcluded ? v <= k.min : v < k.min;
    if (low || v > k.max) {
        errors.at(line,
                  std::string("expected ") + rangeText(k) + " for " + k.name + ", got " + quoted(value));
        return false;
    }
    // Reached only after both checks, so a refused value leaves the tone as it was.
    k.field(tone) = v;
    return true;
}

struct KeyValue {
    std::string key;
    std::string value;
};

bool splitKeyValue(const std::string& text, KeyValue& out) {
    // Splits at the first '=', and any later one stays in the value. An empty key or value still
    // counts as a split: parseEffect tests the key itself, and an empty value fails later as a
    // number or a wave name.
    std::size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    out.key = std::string(trim(std::string_view(text).substr(0, eq)));
    out.value = std::string(trim(std::string_view(text).substr(eq + 1)));
    return true;
}

// Keys seen in one block, to report a key given twice.
class SeenKeys {
public:
    bool first(const std::string& key, int line, Errors& errors) {
        // emplace leaves an existing entry alone, so a third setting still points to the first
        // line. The key is remembered even when its value turns out wrong, and a caller that gets
        // false skips the line, so the first setting stands.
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

// ---- notes and lengths ---------------------------------------------------------------------

bool parseRational(std::string_view s, Beats& out) {
    std::size_t slash = s.find('/');
    if (slash != std::string_view::npos) {
        std::int64_t n = 0, d = 0;
        if (!parseCount(s.substr(0, slash), n) || !parseCount(s.substr(slash + 1), d) || d <= 0) return false;
        out = normalised(n, d);
        return true;
    }
    // Decimals become exact fractions by dropping the point and counting the digits after it:
    // "1.5" gives 15 over 10, which reduces to 3/2, and ".5" gives 1/2. "2." is refused for having
    // no decimals, and a second point stays in the digits and makes parseCount fail.
    std::size_t dot = s.find('.');
    std::string digits(s);
    std::int64_t den = 1;
    if (dot != std::string_view::npos) {
        std::size_t decimals = s.size() - dot - 1;
        if (decimals == 0 || decimals > 6) return false;
        digits.erase(dot, 1);
        for (std::size_t i = 0; i < decimals; ++i) den *= 10;
    }
    std::int64_t n = 0;
    if (!parseCount(digits, n)) return false;
    out = normalised(n, den);
    return true;
}

// "1/4" is a quarter note (one beat), "3/8" a dotted quarter, "1" a whole note, "2b" two beats;
// "1/2+1/8" ties lengths together.
bool parseLength(std::string_view s, Beats& out) {
    Beats total;
    while (true) {
        std::size_t plus = s.find('+');
        // Without a plus, substr(0, npos) takes the whole rest. A trailing plus, as in "1/4+",
        // leaves an empty term for the next round, which parseRational refuses.
        std::string_view term = s.substr(0, plus);
        bool beats = !term.empty() && term.back() == 'b';
        if (beats) term.remove_suffix(1);
        Beats b;
        if (!parseRational(term, b) || b.num <= 0) return false;
        // A bare fraction is a share of a whole note, which is four beats: "3/8" becomes 12/8, or
        // 3/2 beats, while "2b" stays at 2. "1/2+1/8" thus adds 2 and 1/2 to 5/2 beats.
        if (!beats) b = b * 4;
        total += b;
        if (plus == std::string_view::npos) break;
        s = s.substr(plus + 1);
    }
    // A sum that overflowed still returns true and carries its overflow flag out. parseScore sees
    // the flag once the length is added to a note or to the cursor, and reports it there.
    out = total;
    return true;
}

bool looksLikeLength(const std::string& token) {
    // The first character is enough to tell, because notes, drums, rests, ties and bar lines do
    // not start with a digit or a point. The cast matters: isdigit is undefined for a negative
    // char, which UTF-8 bytes can be.
    return !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '.');
}

bool parseDrum(std::string_view s, Drum& out) {
    static const std::pair<const char*, Drum> kDrums[] = {
        {"kick", Drum::Kick}, {"snare", Drum::Snare}, {"hat", Drum::Hat}, {"openhat", Drum::OpenHat}};
    for (const auto& [name, drum] : kDrums)
        if (s == name) {
            out = drum;
            return true;
        }
    return false;
}

std::vector<std::string_view> splitPlus(std::string_view s) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t plus = s.find('+');
        // The parts are views into the caller's text and must not outlive it. "C4+E4+G4" gives
        // three; "C4+" gives "C4" and an empty part, which the caller then rejects as a bad note
        // or drum.
        parts.push_back(s.substr(0, plus));
        if (plus == std::string_view::npos) break;
        s = s.substr(plus + 1);
    }
    return parts;
}

bool validName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// ---- rendering -------------------------------------------------------------------------------

// xorshift32 (Marsaglia): our own noise, the same on every compiler.
struct Noise {
    std::uint32_t state;
    // A state of zero would stay zero through every shift and xor, so a zero seed is swapped for a
    // fixed nonzero one.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x6d2b79f5u) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits run from 0 to 16777215, so this maps them onto -1 to 1 with both ends
        // included.
        return static_cast<double>(state >> 8) * (2.0 / 16777215.0) - 1.0;
    }
};

std::uint32_t seedFor(std::size_t index) {
    // The seed depends on nothing but the index, so rendering a clip again gives the same noise.
    // An odd multiplier maps different 32-bit indexes to different seeds, which keeps noise layers
    // of one clip from being copies of each other.
    return 0x9e3779b9u * static_cast<std::uint32_t>(index + 1) ^ 0x85ebca6bu;
}

struct Oscillator {
    // Position within the current cycle, from 0 up to but not including 1. It carries over between
    // stretches, so a slice boundary leaves no jump in the wave.
    double phase = 0.0;
    double held = 0.0;
    // Not owned. LayerRun and NoteRun set it at the start of each stretch, the latter to the noise
    // its voice shares among its notes.
    Noise* noise = nullptr;

    double step(Wave wave, double freq, double duty) {
        double v = 0.0;
        switch (wave) {
            case Wave::Square:
                // A pulse centred on zero: a narrow duty would otherwise carry its mean (2 duty - 1)
                // as a DC offset that eats the mix's headroom. What is heard stays the same.
                v = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0;
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 through 0 at a quarter to 1 at a half, then back down.
                v = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Noise:
                v = held;
                break;
        }
        phase += freq / kRate;
        // The value was taken before the phase moved, so the first sample is at phase 0. floor
        // brings the phase below 1 even when one step spans more than a cycle. Noise draws a new
        // value at each wrap and repeats it in between, so freq sets how coarse the noise sounds:
        // at 100 Hz a value lasts a hundredth of a second.
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (wave == Wave::Noise && noise) held = noise->next();
        }
        return v;
    }
};

double filterCoefficient(double cutoff) {
    // The share of the gap to its input that a one-pole filter closes in one sample, between 0 and
    // 1. When the cutoff is the sample rate divided by two pi, the share is 1 - 1/e, about 0.63.
    // Zero means the filter is off, and Filter tests for that.
    return cutoff <= 0.0 ? 0.0 : 1.0 - std::exp(-kTwoPi * cutoff / kRate);
}

// One-pole low-pass and high-pass, enough to darken or thin a wave.
struct Filter {
    double lowA = 0.0;
    double highA = 0.0;
    double low = 0.0;
    double highLow = 0.0;
    Filter(double lowpass, double highpass)
        : lowA(filterCoefficient(lowpass)), highA(filterCoefficient(highpass)) {}
    // Must be called once per sample and in order, because each result depends on the state left
    // by the previous one. The high-pass works by following the slow part of the signal and
    // subtracting it, and it acts on what the low-pass let through.
    double apply(double x) {
        if (lowA > 0.0) {
            low += lowA * (x - low);
            x = low;
        }
        if (highA > 0.0) {
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        return x;
    }
};

// Attack, decay and hold of an envelope at time t (seconds from its start); release after.
double envelopeAt(const Envelope& e, double t) {
    // Each part is tested with a strict "less than", so a part of length zero is skipped and never
    // divided by. With attack 0.1, decay 0.1 and sustain 0.5, time 0.15 is 0.05 into the decay,
    // and the level is 1 - 0.5 * 0.5 = 0.75.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return 1.0 + (e.sustain - 1.0) * t / e.decay;
    t -= e.decay;
    if (t < e.hold) return e.sustain;
    t -= e.hold;
    if (t < e.release) return e.sustain * (1.0 - t / e.release);
    return 0.0;
}

double vibratoFactor(const Tone& tone, double t) {
    if (tone.vibratoDepth <= 0.0 || tone.vibratoRate <= 0.0) return 1.0;
    // The swing is in semitones, so it is even to the ear in both directions: a depth of 12 moves
    // the pitch between half and double, a depth of 1 by about 6 percent at the peak.
    return std::exp2(tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
}

// What a sample costs to render, in units of a plain tone's sample, so that slices of equal work
// take about equal time: filters and vibrato (a sine and a power of two) cost more, and so does a
// drum hit.
std::size_t toneWork(const Tone& tone) {
    const bool filtered = tone.lowpass > 0.0 || tone.highpass > 0.0;
    const bool vibrato = tone.vibratoDepth > 0.0 && tone.vibratoRate > 0.0;
    // Gives 1, 2, 4 or 5. It is never 0, which the run methods rely on when they divide by it.
    return 1 + (filtered ? 1 : 0) + (vibrato ? 3 : 0);
}
constexpr std::size_t kDrumWork = 4;

// How many samples of [from, end) a slice of `left` samples covers.
std::size_t sliceEnd(std::size_t from, std::size_t end, std::size_t left) {
    if (from >= end) return from;
    // Compares the distance rather than computing from + left first, because finish() passes the
    // largest size_t and that sum would wrap around.
    return end - from <= left ? end : from + left;
}

// One layer of an effect, rendered a stretch at a time.
struct LayerRun {
    const Tone& tone;
    // Members are initialised in the order they are declared, and length needs env while count
    // needs length, so these three must keep their order.
    const Envelope env;
    const double length;
    // Capped at the size of the mix, since run() writes mix[s] without a check of its own.
    const std::size_t count;
    std::size_t s = 0;
    Noise noise;
    Oscillator osc;
    Filter filter;
    double slide = 0.0;

    LayerRun(const Tone& t, std::size_t index, std::size_t total)
        : tone(t),
          env(t.env),
          length(env.length()),
          count(std::min<std::size_t>(total, static_cast<std::size_t>(std::llround(length * kRate)))),
          noise(seedFor(index)),
          filter(t.lowpass, t.highpass) {
        // The oscillator draws noise only when its phase wraps, so without this first draw a noise
        // layer would be silent for its whole first cycle.
        osc.held = noise.next();
        // The rate of an exponential glide, which covers equal intervals in equal times: from 200
        // Hz to 800 Hz in one second the rate is ln 4, and the half-way point is 400 Hz.
        slide = tone.freqEnd > 0.0 ? std::log(tone.freqEnd / tone.freq) / length : 0.0;
    }
    bool done() const { return s >= count; }
    // Renders up to `left` units of work; the work it did.
    std::size_t run(std::vector<double>& mix, std::size_t left) {
        osc.noise = &noise;
        const std::size_t work = toneWork(tone);
        // At least one sample is made even if the budget is below the price of one, or a small
        // slice would never get anywhere. The work returned can therefore exceed what was asked: a
        // tone at 5 units a sample with 3 left makes one sample and reports 5. ClipRender::step()
        // allows for that.
        const std::size_t from = s, stop = sliceEnd(s, count, std::max<std::size_t>(left / work, 1));
        for (; s < stop; ++s) {
            // Time comes from the sample index instead of a running sum, so it gathers no rounding
            // error and does not depend on where the slices fall.
            const double t = static_cast<double>(s) / kRate;
            double freq = tone.freq;
            if (slide != 0.0) freq *= std::exp(slide * t);
            freq *= vibratoFactor(tone, t);
            const double x = filter.apply(osc.step(tone.wave, freq, tone.duty));
            // Adds to what is there, since layers share the buffer. The mix has to be zeroed
            // before the first layer runs.
            mix[s] += x * envelopeAt(env, t) * tone.volume;
        }
        return (s - from) * work;
    }
};

std::size_t sampleAt(Beats b, double tempo) {
    // Positions are rounded from exact beats counted from the start of the clip, so rounding does
    // not pile up from note to note. Beat 3/2 at tempo 120 is 0.75 s. The tempo must not be zero;
    // parseScore accepts 20 to 400.
    return static_cast<std::size_t>(std::llround(b.value() * 60.0 / tempo * kRate));
}

// A short ramp to silence at the end of a hit, which the exponential tail never reaches.
double tailFade(std::size_t k, std::size_t length) {
    const std::size_t fade = static_cast<std::size_t>(0.004 * kRate);
    // The factor is 1 up to the last 4 ms and then falls in a line to 1/fade at the last sample. k
    // must stay below length, or the unsigned subtraction wraps.
    return k + fade >= length ? static_cast<double>(length - k) / static_cast<double>(fade) : 1.0;
}

// How long a hit rings, whatever its written length.
double drumSeconds(Drum drum) {
    // renderDrum and renderedSamples both read their length from here, so a changed ring also
    // changes what a hit counts towards the song's render budget.
    switch (drum) {
        case Drum::Kick:
            return 0.35;
        case Drum::Snare:
            return 0.22;
        case Drum::Hat:
            return 0.07;
        case Drum::OpenHat:
            return 0.35;
    }
    return 0.0;
}

// The samples a note's pitch sounds over: from its start through its release, cut at the end.
struct NoteSpan {
    // All are sample positions in the mix except releaseCount, which is the full length of the
    // release. It is not shortened when the end is cut at the clip's end, so the ramp keeps its
    // slope there.
    std::size_t start = 0, gateEnd = 0, end = 0, releaseCount = 0;
    std::size_t samples() const { return end > start ? end - start : 0; }
};

NoteSpan noteSpan(const Tone& tone, const Note& note, double tempo, std::size_t total) {
    NoteSpan span;
    span.start = sampleAt(note.start, tempo);
    Beats endBeat = note.start;
    // The end is added up in exact beats before rounding. The next note starts at the same sum, so
    // both round to the same sample, with no gap or overlap between them.
    endBeat += note.length;
    span.gateEnd = sampleAt(endBeat, tempo);
    // A note shorter than a sample can round to nothing. It gets an empty span and no release, so
    // it stays silent rather than clicking.
    if (span.gateEnd <= span.start) {
        span.end = span.start;
        return span;
    }
    const double release = std::max(tone.env.release, kMinRelease);
    span.releaseCount = static_cast<std::size_t>(std::llround(release * kRate));
    span.end = std::min(total, span.gateEnd + span.releaseCount);
    return span;
}

// A whole hit at once (at most a third of a second); the work it did.
std::size_t renderDrum(Drum drum, std::vector<double>& mix, std::size_t start, double volume, Noise& noise) {
    const std::size_t length = static_cast<std::size_t>(drumSeconds(drum) * kRate);
    const std::size_t end = std::min(mix.size(), start + length);
    if (end <= start) return 0;
    double phase = 0.0;
    // The filters are new for each hit, so a hit carries nothing over from the one before except
    // the place in the noise sequence, which belongs to the voice.
    Filter bright(0.0, drum == Drum::Snare ? 1500.0 : 7000.0);
    Filter click(3000.0, 0.0);
    for (std::size_t s = start; s < end; ++s) {
        const std::size_t k = s - start;
        const double t = static_cast<double>(k) / kRate;
        double x = 0.0;
        switch (drum) {
            case Drum::Kick: {
                // A sine whose pitch drops fast, with a short noise click on top.
                const double freq = 48.0 + 112.0 * std::exp(-t / 0.025);
                // The pitch starts at 48 + 112 = 160 Hz and has dropped to about 89 Hz after 25
                // ms, on its way to 48. The click dies within a few milliseconds and marks the
                // start of the hit.
                x = std::sin(kTwoPi * phase) * std::exp(-t / 0.09) +
                    click.apply(noise.next()) * std::exp(-t / 0.004) * 0.5;
                // The phase is summed step by step because the frequency changes with each sample;
                // the sine of frequency times time would not follow the intended sweep.
                phase += freq / kRate;
                phase -= std::floor(phase);
                break;
            }
            case Drum::Snare: {
                // A 185 Hz triangle gives the drum its body. It fades faster than the noise, so
                // the hit ends as a rattle.
                const double body = 1.0 - 4.0 * std::abs(phase - 0.5);
                x = bright.apply(noise.next()) * std::exp(-t / 0.05) * 0.9 +
                    body * std::exp(-t / 0.03) * 0.45;
                phase += 185.0 / kRate;
                phase -= std::floor(phase);
                break;
            }
            case Drum::Hat:
                x = bright.apply(noise.next()) * std::exp(-t / 0.012) * 0.6;
                break;
            case Drum::OpenHat:
                x = bright.apply(noise.next()) * std::exp(-t / 0.09) * 0.5;
                break;
        }
        // The fade is measured against the full ring, not against the cut end, so a hit that runs
        // into the end of the clip is not faded here. The clip's own edge fade in convert() covers
        // that case.
        mix[s] += x * volume * tailFade(k, length);
    }
    return (end - start) * kDrumWork;
}

// One pitch of a score's note, rendered a stretch at a time. The voice's noise runs on through
// its notes in order, so a voice's notes are rendered one after another.
struct NoteRun {
    const Tone& tone;
    // A copy, because the constructor adapts it to a written note: the attack gets its minimum and
    // the hold is stretched. The voice's tone stays as parsed.
    Envelope env;
    NoteSpan span;
    // gate counts samples from the note's start, while s is a position in the whole mix.
    std::size_t gate = 0, s = 0;
    double gateLevel = 0.0, freq = 0.0, scale = 0.0;
    Oscillator osc;
    Filter filter;

    NoteRun(const Voice& voice, const Note& note, double f, double sc, double tempo, std::size_t total)
        : tone(voice.tone), env(tone.env), freq(f), scale(sc), filter(tone.lowpass, tone.highpass) {
        env.attack = std::max(env.attack, kMinAttack);
        env.hold = 1e9;  // held at sustain until the note ends
        span = noteSpan(tone, note, tempo, total);
        s = span.start;
        if (silent()) return;
        gate = span.gateEnd - span.start;
        // The level at the moment the note ends, from which the release falls. A note of 0.05 s
        // with an attack of 0.1 s has only reached 0.5, and releasing from there instead of from
        // sustain avoids a jump.
        gateLevel = envelopeAt(env, static_cast<double>(gate) / kRate);
    }
    bool silent() const { return span.gateEnd <= span.start; }
    // The first draw of the voice's noise, made only by a note that sounds.
    void begin(Noise& noise) { osc.held = noise.next(); }
    bool done() const { return s >= span.end; }
    std::size_t run(std::vector<double>& mix, std::size_t left, Noise& noise) {
        osc.noise = &noise;
        const std::size_t work = toneWork(tone);
        const std::size_t from = s, stop = sliceEnd(s, span.end, std::max<std::size_t>(left / work, 1));
        for (; s < stop; ++s) {
            const std::size_t k = s - span.start;
            const double t = static_cast<double>(k) / kRate;
            // Past the gate the level is a straight line from gateLevel to zero over releaseCount
            // samples, which noteSpan has made at least as long as the shortest release. The
            // envelope's own release is never reached because of the long hold.
            const double level = k < gate ? envelopeAt(env, t)
                                          : gateLevel * (1.0 - static_cast<double>(k - gate) /
                                                                   static_cast<double>(span.releaseCount));
            const double x = filter.apply(osc.step(tone.wave, freq * vibratoFactor(tone, t), tone.duty));
            mix[s] += x * level * scale;
        }
        return (s - from) * work;
    }
};

// The samples rendering makes for one note of a score, each pitch and hit counted.
std::size_t renderedSamples(const ClipDescription& clip, const Voice& voice, const Note& note,
                            std::size_t total) {
    // Uses the same positions and ring lengths as the renderer, so the budget checked in
    // parseScore follows what will really be rendered. Hits are cut at the end of the clip here as
    // well.
    if (voice.drums) {
        const std::size_t start = sampleAt(note.start, clip.tempo);
        std::size_t sum = 0;
        for (Drum d : note.drums) {
            const std::size_t end = std::min(total, start + static_cast<std::size_t>(drumSeconds(d) * kRate));
            sum += end > start ? end - start : 0;
        }
        return sum;
    }
    // Vibrato (a sine and a power of two each sample) costs about as much again as the tone.
    const std::size_t weight = voice.tone.vibratoDepth > 0.0 && voice.tone.vibratoRate > 0.0 ? 2 : 1;
    // A chord is rendered once per pitch, so three pitches over 1000 samples count 3000, and 6000
    // with vibrato. A rest has no pitches and counts nothing.
    return noteSpan(voice.tone, note, clip.tempo, total).samples() * note.freqs.size() * weight;
}

// Linear up to 0.8, then bends smoothly towards 1: loud mixes saturate instead of wrapping.
double softClip(double x) {
    // The curve leaves the knee with slope 1, so there is no corner to hear. An input of 1.0 gives
    // 0.8 + 0.2 * tanh(1), about 0.95, and larger ones approach 1.
    constexpr double knee = 0.8;
    const double a = std::abs(x);
    if (a <= knee) return x;
    const double y = knee + (1.0 - knee) * std::tanh((a - knee) / (1.0 - knee));
    return x < 0.0 ? -y : y;
}

}  // namespace

// ---- Beats -----------------------------------------------------------------------------------

// Checked: lengths with ever finer fractions could outgrow 64 bits; the parser reports that.
Beats& Beats::operator+=(Beats other) {
    std::int64_t a = 0, b = 0, n = 0, d = 0;
    // Cross-multiplies and then reduces: 1/4 + 1/6 is (6 + 4) / 24, which becomes 5/12. The
    // overflow flag sticks, since a sum with a flagged operand is flagged too, so a caller may
    // test once after several additions.
    if (overflow || other.overflow || __builtin_mul_overflow(num, other.den, &a) ||
        __builtin_mul_overflow(other.num, den, &b) || __builtin_add_overflow(a, b, &n) ||
        __builtin_mul_overflow(den, other.den, &d)) {
        *this = Beats{0, 1, true};
        return *this;
    }
    *this = normalised(n, d);
    return *this;
}

Beats Beats::operator*(std::int64_t times) const {
    std::int64_t n = 0;
    if (overflow || __builtin_mul_overflow(num, times, &n)) return Beats{0, 1, true};
    return normalised(n, den);
}

bool Beats::operator<(const Beats& other) const {
    // The cross products could outgrow 64 bits, so they are formed in floating point. The
    // comparison holds for positive denominators, which parseRational ensures. An overflowed value
    // compares as zero.
    return static_cast<long double>(num) * other.den < static_cast<long double>(other.num) * den;
}

// ---- descriptions ----------------------------------------------------------------------------

double ClipDescription::seconds() const {
    // The main block alone sets the length of an effect; parseEffect refuses a layer that lasts
    // longer.
    if (kind == Kind::Effect) return layers.empty() ? 0.0 : layers[0].env.length();
    if (tempo <= 0.0) return 0.0;
    Beats longest;
    for (const auto& v : voices)
        if (longest < v.total) longest = v.total;
    // The written beats of the longest voice. Releases and drum rings do not lengthen a song: what
    // would sound past this point is cut.
    return longest.value() * 60.0 / tempo;
}

double ClipDescription::renderedSeconds() const {
    if (kind == Kind::Effect) {
        double sum = 0.0;
        // A layer is capped at the clip's length, just as LayerRun caps its sample count.
        for (const Tone& t : layers) sum += std::min(t.env.length(), seconds());
        return sum;
    }
    if (tempo <= 0.0) return 0.0;
    const std::size_t total = sampleCount();
    std::size_t sum = 0;
    for (const Voice& v : voices)
        for (const Note& n : v.notes) sum += renderedSamples(*this, v, n, total);
    return static_cast<double>(sum) / kRate;
}

std::size_t ClipDescription::sampleCount() const {
    return static_cast<std::size_t>(std::llround(seconds() * kRate));
}

bool noteFrequency(const std::string& name, double& hz) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        // After a sharp or a flat, i points at the octave digit. A 'b' counts as a flat only if
        // something follows it, and the first letter is never taken for one: "b4" is the note B,
        // "bb4" is B flat.
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const int octave = name[i] - '0';
    // Number 69 is A4: (4 + 1) * 12 + 9, which gives 440 Hz; C4 is 60, about 261.6 Hz. An
    // accidental may cross the octave, so Cb4 is 59, the same as B3. The octave is a single digit,
    // 0 to 9.
    const int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::exp2((midi - 69) / 12.0);
    return true;
}

bool parseEffect(const std::string& text, const std::string& file, ClipDescription& out,
                 std::vector<AssetError>& errors) {
    Errors err(file, errors);
    ClipDescription clip;
    clip.kind = ClipDescription::Kind::Effect;
    clip.layers.push_back(Tone{});
    // Runs parallel to clip.layers and holds the line on which each layer starts. The first entry
    // stands for the main block and is not used in messages.
    std::vector<int> layerLines{0};
    SeenKeys seen;
    Tone spare;  // where the keys of layers past the limit go
    bool tooManyLayers = false;
    bool tooLong = false;
    const std::vector<Line> lines = splitLines(text);
    // An empty file would otherwise pass as the default beep.
    if (lines.empty()) err.at(1, "empty description (expected key = value lines, such as wave = square)");
    for (const Line& line : lines) {
        if (line.text == "layer") {
            // Each layer is a block of its own and may set keys again that the main block has set.
            seen.clear();
            if (tooManyLayers || clip.layers.size() > static_cast<std::size_t>(ClipLimits::kLayers)) {
                if (!tooManyLayers)
                    err.at(line.number, "an effect may have at most " + std::to_string(ClipLimits::kLayers) +
                                            " layers (each renders over the whole clip)");
                tooManyLayers = true;
                // Lines of the surplus layers are still checked for mistakes, but their values
                // land in this throwaway tone. Starting from the main block mirrors what a real
                // layer would do.
                spare = clip.layers.front();
                continue;
            }
            clip.layers.push_back(clip.layers.front());  // a layer starts as a copy of the main block
            layerLines.push_back(line.number);
            continue;
        }
        KeyValue kv;
        if (!splitKeyValue(line.text, kv) || kv.key.empty()) {
            err.at(line.number, "expected key = value or layer, got " + quoted(line.text));
            continue;
        }
        // A repeated key is reported and skipped, so its second value is neither checked nor
        // stored.
        if (!seen.first(kv.key, line.number, err)) continue;
        Tone& tone = tooManyLayers ? spare : clip.layers.back();
        if (kv.key == "wave") {
            if (!parseWave(kv.value, tone.wave))
                err.at(line.number, "unknown wave " + quoted(kv.value) +
                                        " (expected square, saw, triangle, sine or noise)");
        } else if (const NumberKey* k = findNumberKey(kv.key)) {
            // The main block's envelope is the clip's length; it is checked where it grows.
            if (setToneNumber(*k, kv.value, tone, line.number, err) && clip.layers.size() == 1 && !tooLong &&
                tone.env.length() > ClipLimits::kEffectSeconds + 1e-12) {
                err.at(line.number, "the effect lasts " + std::to_string(tone.env.length()) +
                                        " s (attack + decay + hold + release), more than the " +
                                        std::to_string(static_cast<int>(ClipLimits::kEffectSeconds)) +
                                        " s an effect may last");
                // One message is enough: once the main block is too long, later keys that also add
                // to its length would repeat it.
                tooLong = true;
            }
        } else {
            err.at(line.number,
                   "unknown key " + quoted(kv.key) +
                       " (expected wave, freq, freqEnd, duty, attack, decay, sustain, hold, release, "
                       "vibratoDepth, vibratoRate, volume, lowpass, highpass or layer)");
        }
    }
    // Layers are compared after the whole text is read, because a layer starts with the main
    // block's times and may pass through a longer sum before its last key shortens it again.
    const double length = clip.layers.front().env.length();
    for (std::size_t i = 1; i < clip.layers.size(); ++i) {
        const double l = clip.layers[i].env.length();
        // The tolerance is for sums of doubles: 0.1 + 0.2 comes out slightly above 0.3, and a
        // layer built that way must not fail against a main block of 0.3.
        if (l > length + 1e-12)
            err.at(layerLines[i], "this layer lasts " + std::to_string(l) + " s, longer than the clip's " +
                                      std::to_string(length) +
                                      " s (attack + decay + hold + release of the main block)");
    }
    if (err.count() > 0) return false;
    out = std::move(clip);
    return true;
}

bool parseScore(const std::string& text, const std::string& file, ClipDescription& out,
                std::vector<AssetError>& errors) {
    Errors err(file, errors);
    ClipDescription clip;
    clip.kind = ClipDescription::Kind::Score;
    Beats bar;  // 0: bars are not checked
    struct VoiceState {
        Beats lastLength{1, 1};  // a note without a length takes the previous one's
        SeenKeys seen;
    };
    // Runs parallel to clip.voices, with byName mapping a name to the shared index. Indexes are
    // kept instead of pointers because both vectors move their elements when they grow.
    std::vector<VoiceState> states;
    std::map<std::string, std::size_t> byName;
    int current = -1;  // the instrument block being read
    int tempoLine = 0, barLine = 0;
    std::int64_t noteCount = 0;  // notes and rests, repeats included
    bool tooManyNotes = false;
    struct VoiceLine {
        int line;
        std::size_t voice;
        Beats total;  // the voice's beats after this line
    };
    std::vector<VoiceLine> voiceLines;
    const std::string tooFine =
        "these lengths do not add up exactly (use simpler fractions, such as 1/8 or 1/12)";

    for (const Line& line : splitLines(text)) {
        const std::size_t colon = line.text.find(':');
        const std::size_t eq = line.text.find('=');
        if (line.text.rfind("instrument", 0) == 0 &&
            (line.text.size() == 10 || line.text[10] == ' ' || line.text[10] == '\t')) {
            std::string name(trim(std::string_view(line.text).substr(10)));
            if (!validName(name)) {
                err.at(line.number,
                       "expected instrument NAME (letters, digits, _ or -), got " + quoted(line.text));
                // After a bad header no block is open, so the keys below it are reported instead
                // of silently changing the instrument above.
                current = -1;
                continue;
            }
            if (byName.count(name)) {
                err.at(line.number, "instrument " + quoted(name) + " is defined twice");
                current = -1;
                continue;
            }
            // The surplus voice is reported but still added, so that its keys and notes can be
            // checked without misleading errors about a missing instrument. Testing for equality
            // gives the message once, at the first voice too many.
            if (clip.voices.size() == static_cast<std::size_t>(ClipLimits::kVoices))
                err.at(line.number, "a song may have at most " + std::to_string(ClipLimits::kVoices) +
                                        " instruments (each is a voice the synth renders)");
            current = static_cast<int>(clip.voices.size());
            byName[name] = clip.voices.size();
            clip.voices.push_back(Voice{});
            clip.voices.back().name = name;
            states.emplace_back();
            continue;
        }
        // The sign that comes first decides what the line is: an '=' after a colon belongs to the
        // notes and fails there as a bad note.
        if (eq != std::string::npos && (colon == std::string::npos || eq < colon)) {
            KeyValue kv;
            splitKeyValue(line.text, kv);
            if (kv.key == "tempo" || kv.key == "bar") {
                int& seenLine = kv.key == "tempo" ? tempoLine : barLine;
                if (seenLine) {
                    err.at(line.number,
                           kv.key + " is set twice (first on line " + std::to_string(seenLine) + ")");
                    continue;
                }
                // Recorded even if the value turns out bad, so that a wrong tempo is not also
                // reported as missing at the end. Line numbers start at 1, which leaves 0 free to
                // mean "not seen".
                seenLine = line.number;
                double v = 0.0;
                if (kv.key == "tempo") {
                    if (!parseNumber(kv.value, v) || v < 20.0 || v > 400.0)
                        err.at(line.number, "expected a tempo in beats per minute from 20 to 400, got " +
                                                quoted(kv.value));
                    else
                        clip.tempo = v;
                } else if (!parseRational(kv.value, bar) || bar.num <= 0) {
                    err.at(line.number,
                           "expected the beats of a bar (such as 4 or 3), got " + quoted(kv.value));
                    // Back to zero, which turns bar checks off; otherwise one bad value would
                    // bring an error for each bar that follows.
                    bar = {};
                }
                continue;
            }
            if (current < 0) {
                err.at(line.number,
                       "unknown key " + quoted(kv.key) + " (expected tempo, bar or instrument NAME)");
                continue;
            }
            Voice& voice = clip.voices[static_cast<std::size_t>(current)];
            if (!states[static_cast<std::size_t>(current)].seen.first(kv.key, line.number, err)) continue;
            if (kv.key == "wave") {
                if (kv.value == "drums")
                    voice.drums = true;
                else if (!parseWave(kv.value, voice.tone.wave))
                    err.at(line.number, "unknown wave " + quoted(kv.value) +
                                            " (expected square, saw, triangle, sine, noise or drums)");
                continue;
            }
            const NumberKey* k = findNumberKey(kv.key);
            // These three are valid for effects but not here, because a note's pitch and written
            // length take their place.
            if (!k || kv.key == "freq" || kv.key == "freqEnd" || kv.key == "hold") {
                err.at(line.number,
                       "unknown instrument key " + quoted(kv.key) +
                           " (expected wave, duty, attack, decay, sustain, release, vibratoDepth, "
                           "vibratoRate, volume, lowpass or highpass)");
                continue;
            }
            setToneNumber(*k, kv.value, voice.tone, line.number, err);
            continue;
        }
        if (colon == std::string::npos) {
            err.at(line.number,
                   "expected key = value, instrument NAME or NAME: notes, got " + quoted(line.text));
            continue;
        }

        // A voice line: "NAME: notes" or "NAME xN: notes" (the notes N times).
        current = -1;
        std::vector<std::string> head = splitWords(std::string_view(line.text).substr(0, colon));
        std::int64_t times = 1;
        // For "lead x4" the second word must be an x followed by a count. Anything else leaves two
        // words in head and falls through to the general message below. times stays 1 unless the
        // count was read.
        if (head.size() == 2 && head[1].size() > 1 && head[1][0] == 'x' &&
            parseCount(std::string_view(head[1]).substr(1), times)) {
            if (times < 1 || times > ClipLimits::kRepeats) {
                err.at(line.number, "expected a number of repeats from 1 to " +
                                        std::to_string(ClipLimits::kRepeats) + ", got " + quoted(head[1]));
                continue;
            }
            head.pop_back();
        }
        if (head.size() != 1) {
            err.at(line.number, "expected NAME: notes or NAME xN: notes before the colon");
            continue;
        }
        auto found = byName.find(head[0]);
        if (found == byName.end()) {
            err.at(line.number, "no instrument " + quoted(head[0]) +
                                    " above this line (expected instrument " + head[0] + ")");
            continue;
        }
        Voice& voice = clip.voices[found->second];
        VoiceState& state = states[found->second];
        std::vector<std::string> tokens = splitWords(std::string_view(line.text).substr(colon + 1));
        std::vector<Note> notes;
        Beats cursor;
        Beats sinceBar;
        // The end of a line is a bar line too: bars never span lines.
        auto checkBar = [&](Beats& beats) {
            // An empty stretch always fits, so a bar line may open or close a line and two may
            // stand side by side. With bar = 4, "C4 1/4 E4 G4 C5 |" has 4 beats at the bar line
            // and 0 at the end of the line.
            const bool fits = bar.num == 0 || beats.num == 0 || beats == bar;
            if (!fits)
                err.at(line.number, "this bar has " + beatsText(beats) + " beats, expected " +
                                        beatsText(bar) + " (bar = " + beatsText(bar) + ")");
            beats = {};
            return fits;
        };
        bool ok = true;
        for (std::size_t i = 0; i < tokens.size() && ok; ++i) {
            const std::string& tok = tokens[i];
            if (tok == "|") {
                ok = checkBar(sinceBar);
                continue;
            }
            // A length is consumed together with the note before it, so one met here has nothing
            // to belong to.
            if (looksLikeLength(tok)) {
                err.at(line.number, "the length " + quoted(tok) + " needs a note before it");
                ok = false;
                break;
            }
            Note note;
            note.line = line.number;
            note.start = cursor;
            const bool tie = tok == "~";
            // A rest skips this block and is stored as a note without pitches or hits. It takes up
            // time and counts towards the note limit, and a later ~ can lengthen it.
            if (!tie && tok != "R" && tok != "r") {
                const std::vector<std::string_view> parts = splitPlus(tok);
                if (parts.size() > static_cast<std::size_t>(ClipLimits::kChord)) {
                    err.at(line.number,
                           std::to_string(parts.size()) + (voice.drums ? " hits" : " pitches") + " in " +
                               quoted(tok.substr(0, 24) + (tok.size() > 24 ? "..." : "")) + ", at most " +
                               std::to_string(ClipLimits::kChord) + " may sound together");
                    ok = false;
                    break;
                }
                for (std::string_view part : parts) {
                    if (voice.drums) {
                        Drum d{};
                        if (!parseDrum(part, d)) {
                            err.at(line.number, "unknown drum " + quoted(part) +
                                                    " (expected kick, snare, hat, openhat or R)");
                            ok = false;
                            break;
                        }
                        note.drums.push_back(d);
                    } else {
                        double hz = 0.0;
                        if (!noteFrequency(std::string(part), hz)) {
                            err.at(line.number, "bad note " + quoted(part) +
                                                    " (expected a note such as C4, F#3 or Bb5, a chord such "
                                                    "as C4+E4+G4, R or ~)");
                            ok = false;
                            break;
                        }
                        note.freqs.push_back(hz);
                    }
                }
                if (!ok) break;
            }
            // The previous length carries over within a voice, across lines too, and starts at one
            // beat. In "C4 1/2 E4" both notes last two beats. A length written after a rest or a ~
            // is carried on in the same way.
            Beats length = state.lastLength;
            if (i + 1 < tokens.size() && looksLikeLength(tokens[i + 1])) {
                if (!parseLength(tokens[i + 1], length)) {
                    err.at(line.number,
                           "bad length " + quoted(tokens[i + 1]) +
                               " (expected a note value such as 1/4, 3/8 or 1, beats such as 2b, or ties "
                               "such as 1/2+1/8)");
                    ok = false;
                    break;
                }
                ++i;
            }
            state.lastLength = length;
            if (tie) {
                // At the start of a line, ~ reaches back to the voice's last note, which ends
                // exactly where this line begins. That is refused for a repeated line, since its
                // second pass would need a different note to hold than the first.
                Note* previous = !notes.empty()                         ? &notes.back()
                                 : (times == 1 && !voice.notes.empty()) ? &voice.notes.back()
                                                                        : nullptr;
                if (!previous) {
                    err.at(line.number, "~ holds the note before it, but there is none");
                    ok = false;
                    break;
                }
                previous->length += length;
                if (previous->length.overflow) {
                    err.at(line.number, tooFine);
                    ok = false;
                    break;
                }
            } else {
                note.length = length;
                notes.push_back(std::move(note));
            }
            cursor += length;
            sinceBar += length;
            if (cursor.overflow || sinceBar.overflow) {
                err.at(line.number, tooFine);
                ok = false;
            }
        }
        if (ok) ok = checkBar(sinceBar);
        // A line with an error adds nothing to its voice. Reading goes on, so that one parse can
        // report mistakes on several lines.
        if (!ok) continue;
        // Counted before the repeats are written out, so a runaway line costs nothing.
        noteCount += static_cast<std::int64_t>(notes.size()) * times;
        if (tooManyNotes || noteCount > ClipLimits::kNotes) {
            if (!tooManyNotes)
                err.at(line.number, "this line brings the song to " + std::to_string(noteCount) +
                                        " notes and rests, more than the " +
                                        std::to_string(ClipLimits::kNotes) + " a song may have");
            // Later lines are still checked but no longer stored, and this message is not
            // repeated.
            tooManyNotes = true;
            continue;
        }
        for (std::int64_t k = 0; k < times; ++k) {
            // Each pass is shifted by whole copies of the line: 4 beats repeated three times in a
            // voice that stands at 8 start at 8, 12 and 16, and leave the voice at 20. The loop
            // below takes each note by value because the next pass needs the originals.
            Beats offset = voice.total;
            offset += cursor * k;
            for (Note n : notes) {
                n.start += offset;
                voice.notes.push_back(std::move(n));
            }
        }
        voice.total += cursor * times;
        if (voice.total.overflow) {
            err.at(line.number, tooFine);
            // Cleared so that the next line of this voice does not report the same overflow again.
            // The parse has already failed by then.
            voice.total = {};
        }
        voiceLines.push_back({line.number, found->second, voice.total});
    }
    if (err.count() == 0 && clip.seconds() > ClipLimits::kSongSeconds) {
        // Named at the first line that takes a voice past the limit.
        for (const VoiceLine& v : voiceLines) {
            // The entries are in file order and hold running totals, so the first one past the
            // limit is the line that crossed it.
            const double seconds = v.total.value() * 60.0 / clip.tempo;
            if (seconds <= ClipLimits::kSongSeconds) continue;
            err.at(v.line, "this line takes instrument " + quoted(clip.voices[v.voice].name) + " to " +
                               std::to_string(seconds) + " s, more than the " +
                               std::to_string(static_cast<int>(ClipLimits::kSongSeconds)) +
                               " s a song may last");
            break;
        }
    }
    if (err.count() == 0) {
        // What rendering costs: every pitch and hit, rings included, in the order they are written.
        const std::size_t total = clip.sampleCount();
        std::vector<std::pair<int, std::size_t>> work;
        for (const Voice& v : clip.voices)
            for (const Note& n : v.notes) work.emplace_back(n.line, renderedSamples(clip, v, n, total));
        // The notes were gathered voice by voice, while voices may alternate in the text. Sorting
        // by line lets the running sum cross the budget at the line a reader would reach first.
        std::stable_sort(work.begin(), work.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto budget = static_cast<std::size_t>(ClipLimits::kRenderedSeconds * kRate);
        std::size_t sum = 0;
        for (const auto& [lineNumber, samples] : work) {
            sum += samples;
            if (sum <= budget) continue;
            err.at(lineNumber,
                   "by this line the song asks for " + std::to_string(sum / static_cast<std::size_t>(kRate)) +
                       " s of sound summed over its notes (each pitch, hit and release counts, vibrato "
                       "twice), more than the " +
                       std::to_string(static_cast<int>(ClipLimits::kRenderedSeconds)) +
                       " s the synth renders for a song (use fewer voices, chords, repeats or shorter "
                       "releases)");
            break;
        }
    }
    if (tempoLine == 0) err.at(1, "missing tempo (expected tempo = beats per minute, such as tempo = 120)");
    if (err.count() == 0) {
        bool any = false;
        // Tests beats, not pitches, so a song made of rests alone is accepted.
        for (const auto& v : clip.voices) any = any || v.total.num > 0;
        if (!any) err.at(1, "no notes (expected lines such as lead: C4 1/4 E4 G4)");
    }
    if (err.count() > 0) return false;
    out = std::move(clip);
    return true;
}

// ---- rendering in slices ----------------------------------------------------------------------

struct ClipRender::State {
    const ClipDescription& clip;
    std::vector<double> mix;  // zeroed a slice at a time: a long score's is tens of megabytes
    // The final size of the mix, fixed at the start. Every write into the mix is bounded by it,
    // directly or through mix.size().
    const std::size_t total;
    enum class Phase { Clear, Mix, Convert, Done } phase = Phase::Clear;
    // Where the mix has got to: an effect's layer, or a score's voice, note and pitch.
    std::size_t layer = 0, voice = 0, note = 0, pitch = 0;
    std::optional<LayerRun> layerRun;
    std::optional<Noise> voiceNoise;
    std::optional<NoteRun> noteRun;
    std::size_t converted = 0, fade = 0;
    Pcm pcm;

    // Reserving up front means the inserts in clear() never have to move what is already there,
    // and the zeros are written bit by bit as the slices come.
    explicit State(const ClipDescription& c) : clip(c), total(c.sampleCount()) { mix.reserve(total); }

    // Each returns the work it did (at least 1, so that every call moves on).
    std::size_t clear(std::size_t left) {
        // A clip without samples gives n = 0 and goes straight on to mixing, still reporting 1 so
        // that the caller's budget shrinks.
        const std::size_t n = std::min(left, total - mix.size());
        mix.insert(mix.end(), n, 0.0);
        if (mix.size() == total) phase = Phase::Mix;
        return std::max<std::size_t>(n, 1);
    }

    std::size_t mixEffect(std::size_t left) {
        if (!layerRun) {
            if (layer >= clip.layers.size()) {
                phase = Phase::Convert;
                return 1;
            }
            // The layer's index also picks its noise seed, so changing the order of noise layers
            // changes the samples.
            layerRun.emplace(clip.layers[layer], layer, mix.size());
        }
        const std::size_t made = layerRun->run(mix, left);
        if (layerRun->done()) {
            layerRun.reset();
            ++layer;
        }
        return std::max<std::size_t>(made, 1);
    }

    std::size_t mixScore(std::size_t left) {
        // A pitch in progress comes first. Otherwise one call makes a single move: on to the next
        // voice, note or pitch, a whole drum note, or the start of a new pitch. Such moves cost 1,
        // which keeps a long run of rests within the budget.
        if (noteRun) {
            const std::size_t made = noteRun->run(mix, left, *voiceNoise);
            if (noteRun->done()) {
                noteRun.reset();
                ++pitch;
            }
            return std::max<std::size_t>(made, 1);
        }
        if (voice >= clip.voices.size()) {
            phase = Phase::Convert;
            return 1;
        }
        const Voice& v = clip.voices[voice];
        // Made once per voice and kept until its last note is done. Making it anew for each note
        // would give all of them the same noise.
        if (!voiceNoise) voiceNoise.emplace(seedFor(voice));
        if (note >= v.notes.size()) {
            ++voice;
            note = pitch = 0;
            voiceNoise.reset();
            return 1;
        }
        const Note& n = v.notes[note];
        if (v.drums) {
            const std::size_t start = sampleAt(n.start, clip.tempo);
            std::size_t made = 0;
            // Hits that belong together are rendered whole, so this may do far more work than is
            // left in the slice; step() cuts the figure down.
            for (Drum d : n.drums) made += renderDrum(d, mix, start, v.tone.volume, *voiceNoise);
            ++note;
            return std::max<std::size_t>(made, 1);
        }
        if (pitch >= n.freqs.size()) {
            ++note;
            pitch = 0;
            return 1;
        }
        // A chord sounds about as loud as one of its notes.
        const double scale = v.tone.volume / std::sqrt(static_cast<double>(n.freqs.size()));
        // Dividing by the root of the number of pitches gives each pitch of a four-note chord half
        // the volume. The order of the pitches matters for noise, since they draw from the same
        // sequence.
        noteRun.emplace(v, n, n.freqs[pitch], scale, clip.tempo, mix.size());
        if (noteRun->silent()) {
            noteRun.reset();
            ++pitch;
            return 1;
        }
        noteRun->begin(*voiceNoise);
        return 1;
    }

    std::size_t convert(std::size_t left) {
        if (converted == 0) {
            pcm.samples.resize(mix.size());
            // Limited to half the clip, so that the fades at both ends do not overlap in a very
            // short one.
            fade = std::min(static_cast<std::size_t>(kEdgeFade * kRate), mix.size() / 2);
        }
        const std::size_t from = converted, stop = sliceEnd(converted, mix.size(), left);
        for (std::size_t i = from; i < stop; ++i) {
            double y = softClip(mix[i]) * kClipLevel;
            if (i < fade) y *= static_cast<double>(i) / static_cast<double>(fade);
            // The ramp reaches exactly zero at the last sample, as the one at the front starts
            // from zero, so the clip can begin and end in silence without a step.
            if (i + fade >= mix.size() && fade > 0)
                y *= static_cast<double>(mix.size() - 1 - i) / static_cast<double>(fade);
            const long v = std::lround(y * 32767.0);
            // Clamped evenly to 32767 on both sides, so rounding can never wrap a loud sample to
            // the opposite sign.
            pcm.samples[i] = static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L));
        }
        converted = stop;
        if (converted >= mix.size()) {
            phase = Phase::Done;
            // The swap gives the memory back at once; clear() on the vector would keep it until
            // the state is destroyed.
            std::vector<double>().swap(mix);
        }
        return std::max<std::size_t>(stop - from, 1);
    }
};

ClipRender::ClipRender(const ClipDescription& clip) : state_(std::make_unique<State>(clip)) {}
// Defined here because unique_ptr needs the complete State to delete it.
ClipRender::~ClipRender() = default;

std::size_t ClipRender::step(std::size_t work) {
    State& st = *state_;
    std::size_t left = work;
    while (left > 0 && st.phase != State::Phase::Done) {
        std::size_t made = 0;
        if (st.phase == State::Phase::Clear)
            made = st.clear(left);
        else if (st.phase == State::Phase::Convert)
            made = st.convert(left);
        else if (st.clip.kind == ClipDescription::Kind::Effect)
            made = st.mixEffect(left);
        else
            made = st.mixScore(left);
        // A call may report more than was left, and the unsigned subtraction would then wrap to a
        // huge budget, so the figure is cut to what remains.
        left -= std::min(made, left);
    }
    // At most the work asked for, and less only when the clip was finished before the budget ran
    // out.
    return work - left;
}

bool ClipRender::done() const {
    return state_->phase == State::Phase::Done;
}

Pcm ClipRender::finish() {
    // Does whatever is left, so finish() may be called at any point, even before the first step().
    // The samples are moved out, which makes it a call for once per clip.
    step(std::numeric_limits<std::size_t>::max());
    return std::move(state_->pcm);
}

Pcm render(const ClipDescription& clip) {
    // The same path as a render in slices, so both give identical samples.
    return ClipRender(clip).finish();
}

}  // namespace vk
