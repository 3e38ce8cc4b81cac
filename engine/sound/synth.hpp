#pragma once
// Our synthesiser: parses the text descriptions of assets/sounds (.sfx effects, .song scores) and
// renders them to PCM. The same description always renders to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/pcm.hpp"

namespace vk {

struct AssetError;

enum class Wave : std::int32_t { Square, Saw, Triangle, Sine, Noise };
enum class Drum : std::int32_t { Kick, Snare, Hat, OpenHat };

// An exact count of beats (1/3 of a beat stays 1/3), so a score's length is exact.
struct Beats {
    std::int64_t num = 0;
    std::int64_t den = 1;
    bool overflow = false;  // set when a sum or product no longer fits; stays set
    Beats& operator+=(Beats other);
    Beats operator*(std::int64_t times) const;
    bool operator==(const Beats&) const = default;
    bool operator<(const Beats& other) const;
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

// Attack, decay (down to sustain), hold at sustain, release, in seconds.
struct Envelope {
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.5;
    double hold = 0.0;
    double release = 0.1;
    double length() const { return attack + decay + hold + release; }
};

// One oscillator with its envelope: an effect's layer or a score's instrument.
struct Tone {
    Wave wave = Wave::Square;
    double freq = 440.0;
    double freqEnd = 0.0;  // 0: no slide
    double duty = 0.5;
    Envelope env;
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 0.0;   // Hz
    double volume = 0.5;
    double lowpass = 0.0;   // cutoff in Hz, 0: off
    double highpass = 0.0;  // cutoff in Hz, 0: off
};

struct Note {
    int line = 0;  // where it was written, for errors
    Beats start;
    Beats length;
    std::vector<double> freqs;  // empty: a rest (or a drum hit, see drums)
    std::vector<Drum> drums;
};

struct Voice {
    std::string name;
    bool drums = false;
    Tone tone;  // for drums only volume counts
    std::vector<Note> notes;
    Beats total;
};

struct ClipDescription {
    enum class Kind : std::int32_t { Effect, Score };
    Kind kind = Kind::Effect;
    // Effect: layers[0] is the main block, whose envelope sets the clip's length.
    std::vector<Tone> layers;
    // Score.
    double tempo = 0.0;  // beats (quarter notes) per minute
    std::vector<Voice> voices;

    // Exact length in seconds: attack + decay + hold + release of an effect, the longest voice's
    // beats × 60 / tempo of a score.
    double seconds() const;
    std::size_t sampleCount() const;
    // What rendering costs, in seconds of sound the synth makes: every layer, or every pitch and
    // hit of a score with its release (a tone with vibrato counts twice, it costs about that).
    double renderedSeconds() const;
};

// What a description may ask for, checked while parsing so that no accepted clip takes more than
// about a second to render (documented in assets/sounds/README.md).
struct ClipLimits {
    static constexpr double kEffectSeconds = 10.0;    // attack + decay + hold + release of an effect
    static constexpr double kEnvelopeSeconds = 10.0;  // any one of attack, decay, hold, release
    static constexpr int kLayers = 8;                 // layers of an effect, besides its main block
    static constexpr double kSongSeconds = 180.0;     // length of a song
    static constexpr int kVoices = 16;                // instruments of a song
    static constexpr int kChord = 8;                  // pitches (or drum hits) sounding as one note
    static constexpr int kRepeats = 1000;             // N of "NAME xN:"
    static constexpr int kNotes = 50000;              // notes and rests of a song, repeats included
    // ClipDescription::renderedSeconds() of a song: what rendering time follows.
    static constexpr double kRenderedSeconds = 750.0;
};

// Both return false (and append errors naming `file` and "line N") when the text is broken.
bool parseEffect(const std::string& text, const std::string& file, ClipDescription& out,
                 std::vector<AssetError>& errors);
bool parseScore(const std::string& text, const std::string& file, ClipDescription& out,
                std::vector<AssetError>& errors);

// Renders a description a slice at a time, so that a long score can be spread over many frames.
// However it is sliced, the bytes are those of render(). The description must outlive it.
class ClipRender {
public:
    explicit ClipRender(const ClipDescription& clip);
    ~ClipRender();
    ClipRender(const ClipRender&) = delete;
    ClipRender& operator=(const ClipRender&) = delete;
    // Does up to `work` more units of rendering (a unit is about a sample of a plain tone; every
    // pitch and hit is counted, filters, vibrato and drums weigh more); the work done, less than
    // asked only when the clip is now whole.
    std::size_t step(std::size_t work);
    bool done() const;
    // Renders whatever is left and hands the PCM over (once).
    Pcm finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

Pcm render(const ClipDescription& clip);

// Frequency of a note name such as "A4", "C#5" or "Eb3"; false when it is not one.
bool noteFrequency(const std::string& name, double& hz);

// Every clip is rendered this far under its described level (9 dB), so that several sounding at
// once still sum under full scale; the desktop's master limiter gives the level back.
inline constexpr double kClipLevel = 0.35;

// Bumped whenever rendering changes, so cached PCM of an older synth is not reused.
inline constexpr std::uint32_t kSynthVersion = 3;

}  // namespace vk
