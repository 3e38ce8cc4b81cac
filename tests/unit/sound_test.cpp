// Our synth (effect and score descriptions), the clip library with its cache, and SoundSource.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/audio_sink.hpp"
#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/sound/clip_library.hpp"
#include "engine/sound/pending_audio.hpp"
#include "engine/sound/synth.hpp"
#include "engine/store/store.hpp"
#include "tests/support/fake_component_context.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

// Opened in binary so that no newline is translated on the way in. A file that cannot be opened
// gives an empty string rather than an error, so a wrong path shows up later, in whatever the
// caller does with the text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The path starts from the source folder set by the build, so the tests find their fixtures
// whatever directory they run from.
std::string fixture(const std::string& name) {
    return readFile(std::string(VARKUN_SOURCE_DIR) + "/tests/fixtures/sounds/" + name);
}

// A library holding one clip; fails the test with the parse errors when it does not load.
struct OneClip {
    vk::ClipLibrary library;
    std::vector<vk::AssetError> errors;
    bool ok = false;
    // The clip is stored under the name "clip", which is the name the tests look up. The
    // constructor only records the outcome: gtest's ASSERT macros return from the enclosing
    // function, which a constructor does not allow, so the tests check ok themselves.
    OneClip(const std::string& file, const std::string& text) {
        ok = library.add("clip", text, file, errors);
    }
    // The empty check matters because front() on an empty vector is undefined, and a load may fail
    // or succeed before this is called.
    std::string firstError() const { return errors.empty() ? "" : errors.front().describe(); }
};

// Zero crossings going up, about one per period of a tone.
int risingCrossings(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int n = 0;
    // Starts one past from because each step looks back at s[i - 1]; no pair reaches outside the
    // range from..to.
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

// ---- lengths ---------------------------------------------------------------------------------

struct LengthCase {
    const char* what;
    const char* file;
    std::string text;
    // Written in the tables as the sum or product it comes from, in envelope order (attack, decay,
    // hold, release), because it is compared exactly and floating-point addition can give another
    // last bit in another order.
    double seconds;
};

// Two instruments at half a second a beat, for the voice comparison: a plays one whole note, 4
// beats, while b plays 4 + 2 beats across a bar line, so the song lasts 6 beats or 3 s.
const std::string kInstrument = "tempo = 120\ninstrument a\ninstrument b\n";

TEST(SoundSynth, ClipLengthIsExactForBothFormats) {
    // A whole note is 4 beats, and a note without a length takes the one before it. So "C4 1/2+1/8
    // D4 2b E4 0.25b" is 2.5 + 2 + 0.25 = 4.75 beats, 2.375 s at tempo 120, and six notes of 1/12
    // make exactly 2 beats. A layer does not change the length: the layered effect stays at 1.45 s
    // although its layer holds for 0.1 s.
    const LengthCase cases[] = {
        {"effect defaults", "d.sfx", "wave = sine\n", 0.01 + 0.1 + 0.0 + 0.1},
        {"effect envelope", "e.sfx", "attack = 0.013\ndecay = 0.27\nhold = 0.5\nrelease = 0.333\n",
         0.013 + 0.27 + 0.5 + 0.333},
        {"effect with a layer", "l.sfx",
         "attack = 0\ndecay = 0.2\nhold = 1\nrelease = 0.25\nlayer\nhold = 0.1\n", 0.0 + 0.2 + 1.0 + 0.25},
        {"empty effect", "z.sfx", "attack = 0\ndecay = 0\nhold = 0\nrelease = 0\n", 0.0},
        {"quarter notes", "q.song", "tempo = 120\ninstrument a\na: C4 1/4 D4 E4 F4\n", 4 * 60.0 / 120},
        {"rest and held length", "r.song", "tempo = 90\ninstrument a\na: C4 1/8 R D4 1/2\n", 3.0 * 60.0 / 90},
        {"triplets add up exactly", "t.song", "tempo = 100\ninstrument a\na: C4 1/12 D4 E4 C4 D4 E4\n",
         2.0 * 60.0 / 100},
        {"ties and beats", "b.song", "tempo = 120\ninstrument a\na: C4 1/2+1/8 D4 2b E4 0.25b\n",
         (2.5 + 2 + 0.25) * 60.0 / 120},
        {"hold sign", "h.song", "tempo = 120\ninstrument a\na: C4 1/4 ~ ~ 1/2\n", 4 * 60.0 / 120},
        {"repeated line", "x.song", "tempo = 150\ninstrument a\na x3: C4 1/4 D4\n", 6 * 60.0 / 150},
        {"lines append", "p.song", "tempo = 120\ninstrument a\na: C4 1\na: D4 1/4\n", 5 * 60.0 / 120},
        {"longest voice wins", "v.song", kInstrument + "a: C4 1\nb: C3 1 | D3 1/2\n", 6 * 60.0 / 120},
        {"drums and chords", "c.song",
         "tempo = 132\ninstrument d\nwave = drums\ninstrument p\nd: kick+hat 1/8 hat snare 1/4\np: C4+E4+G4 "
         "3/8\n",
         2 * 60.0 / 132},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneClip clip(c.file, c.text);
        ASSERT_TRUE(clip.ok) << clip.firstError();
        // Compared with EXPECT_EQ rather than a tolerance: the length comes from the description
        // and must not pick up the rounding of the sample count.
        EXPECT_EQ(clip.library.length("clip"), c.seconds);
        const vk::Pcm* pcm = clip.library.pcm("clip");
        // Holds for the empty effect as well: a clip of zero length is a clip with no samples, not
        // a null pointer.
        ASSERT_NE(pcm, nullptr);
        // Rounded to the nearest sample. The envelope case lasts 1.116 s, which is 49215.6 samples
        // at 44100 a second, so 49216 are expected.
        EXPECT_EQ(pcm->samples.size(),
                  static_cast<std::size_t>(std::llround(c.seconds * vk::Pcm::kSampleRate)));
        // Going back from samples to seconds loses at most half a sample to that rounding, so one
        // sample of tolerance is enough.
        EXPECT_LE(std::abs(pcm->seconds() - c.seconds), 1.0 / vk::Pcm::kSampleRate);
    }
}

TEST(SoundSynth, FixturesHaveTheirStatedLengths) {
    // Roughly a quarter of a second, 30 s and 60 s. The queue tests further down lean on these
    // lengths, both for which score is cheaper and for the 40 s limit that leaves the long one
    // out, so a changed fixture can break them too.
    const std::pair<const char*, double> cases[] = {{"example.sfx", 0.005 + 0.08 + 0.05 + 0.12},
                                                    {"example.song", 64 * 60.0 / 128},
                                                    {"score60.song", 60.0}};
    for (const auto& [name, seconds] : cases) {
        SCOPED_TRACE(name);
        OneClip clip(name, fixture(name));
        ASSERT_TRUE(clip.ok) << clip.firstError();
        EXPECT_EQ(clip.library.length("clip"), seconds);
    }
}

// ---- rendering -------------------------------------------------------------------------------

TEST(SoundSynth, RenderingIsByteIdenticalAndStartsAndEndsInSilence) {
    for (const char* name : {"example.sfx", "example.song"}) {
        SCOPED_TRACE(name);
        const std::string text = fixture(name);
        ASSERT_FALSE(text.empty());
        // Two separate libraries without a cache folder, so each one renders for itself and
        // neither can hand back the other's result.
        OneClip first(name, text), second(name, text);
        ASSERT_TRUE(first.ok) << first.firstError();
        ASSERT_TRUE(second.ok);
        const vk::Pcm* a = first.library.pcm("clip");
        const vk::Pcm* b = second.library.pcm("clip");
        // Keeps two empty clips from passing as identical, and makes front() and back() below
        // valid.
        ASSERT_GT(a->samples.size(), 100u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print sample lists into the test
        // output.
        EXPECT_TRUE(a->samples == b->samples);
        // Fades at both ends: no click when the clip starts, stops or loops.
        EXPECT_EQ(a->samples.front(), 0);
        EXPECT_EQ(a->samples.back(), 0);
        int peak = 0;
        for (auto s : a->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "the clip is nearly silent";
    }
}

TEST(SoundSynth, PitchVolumeAndSlideComeOutAsDescribed) {
    // A steady sine: 441 Hz gives 441 periods a second, at volume × sustain.
    OneClip steady(
        "s.sfx",
        "wave = sine\nfreq = 441\nattack = 0\ndecay = 0\nsustain = 1\nhold = 1\nrelease = 0\nvolume = 0.5\n");
    ASSERT_TRUE(steady.ok) << steady.firstError();
    const auto& s = steady.library.pcm("clip")->samples;
    // At 44100 samples a second one period of 441 Hz is exactly 100 samples, and with no attack,
    // decay or release the tone fills the whole second.
    EXPECT_NEAR(risingCrossings(s, 0, s.size()), 441, 2);
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // With sustain at 1 the peak is the volume times the clip level, scaled to 16 bits; the 40
    // steps of slack cover rounding and where the samples fall on the wave.
    EXPECT_NEAR(peak, 0.5 * vk::kClipLevel * 32767, 40);

    // A slide from 200 to 800 Hz: the last tenth runs four times as fast as the first.
    OneClip slide("u.sfx",
                  "wave = square\nfreq = 200\nfreqEnd = 800\nattack = 0\ndecay = 0\nsustain = 1\nhold = "
                  "1\nrelease = 0\n");
    ASSERT_TRUE(slide.ok);
    const auto& u = slide.library.pcm("clip")->samples;
    const std::size_t tenth = u.size() / 10;
    // Kept as double so that the ratio below is not an integer division.
    const double early = risingCrossings(u, 0, tenth);
    const double late = risingCrossings(u, u.size() - tenth, u.size());
    // The pitch rises by equal ratios: 200 × 4^t over the clip. The middle of the first tenth is
    // near 214 Hz and that of the last near 746 Hz, about 21 and 75 crossings, a ratio of 3.48 and
    // not 4. One crossing more or less in the early count moves the ratio by about 0.17, hence the
    // wide tolerance.
    EXPECT_NEAR(late / early, 4.0 * std::pow(2.0, -0.2), 0.4);  // geometric means of the tenths

    // Notes of a score sit where the beats say: A4 for one second, then silence.
    OneClip song("n.song", "tempo = 60\ninstrument a\nwave = sine\nrelease = 0\na: A4 1/4 R\n");
    ASSERT_TRUE(song.ok) << song.firstError();
    const auto& n = song.library.pcm("clip")->samples;
    // A quarter note at tempo 60 is one second, and the rest takes over that length, so the note
    // and the rest fill two seconds.
    ASSERT_EQ(n.size(), 2u * 44100u);
    EXPECT_NEAR(risingCrossings(n, 0, 44100), 440, 2);
    int tail = 0;
    // Skips 441 samples, 10 ms past the end of the note, so that a short fade-out does not count
    // as sound in the rest.
    for (std::size_t i = 44100 + 441; i < n.size(); ++i)
        tail = std::max(tail, std::abs(static_cast<int>(n[i])));
    EXPECT_EQ(tail, 0);
}

TEST(SoundSynth, LoudMixesSaturateInsteadOfWrapping) {
    // Six voices with the same wave, pitch, start and full volume, so their samples add up instead
    // of cancelling. Keys written after an instrument line belong to that instrument.
    std::string text = "tempo = 120\n";
    for (int i = 0; i < 6; ++i)
        text += "instrument v" + std::to_string(i) + "\nwave = square\nvolume = 1\nsustain = 1\n";
    for (int i = 0; i < 6; ++i) text += "v" + std::to_string(i) + ": C4 1\n";
    OneClip clip("loud.song", text);
    ASSERT_TRUE(clip.ok) << clip.firstError();
    const auto& s = clip.library.pcm("clip")->samples;
    // Six squares in phase sum to 6: a wrapped sample would flip sign mid-plateau. They stop at
    // the clip level, which leaves the mix its headroom.
    const std::size_t mid = s.size() / 2;
    // C4 has a period of about 169 samples, so these 40 cover less than a quarter of it. The
    // absolute value is tested because the window may lie on either half of the wave; the lower
    // bound catches a sum that collapsed, the upper one, with one step for rounding, a sum that
    // went past the clip level.
    for (std::size_t i = mid; i < mid + 40; ++i) {
        EXPECT_GT(std::abs(static_cast<int>(s[i])), 0.9 * vk::kClipLevel * 32767) << i;
        EXPECT_LE(std::abs(static_cast<int>(s[i])), vk::kClipLevel * 32767 + 1) << i;
    }
}

TEST(SoundSynth, NoteNames) {
    // A name is a letter in either case, an optional # or b, and one octave digit. That is why
    // "b3" is the note B and "Bb3" the one a semitone lower, "C#4" and "Db4" share a frequency,
    // and "C44", "Cb" and "C#" are refused. Pitches are tempered from A4: C4 lies 9 semitones
    // below, 440 × 2^(-9/12) = 261.6256.
    struct Case {
        const char* name;
        bool ok;
        double hz;
    } cases[] = {{"A4", true, 440.0},     {"A5", true, 880.0},     {"C4", true, 261.6256},
                 {"C#4", true, 277.1826}, {"Db4", true, 277.1826}, {"Bb3", true, 233.0819},
                 {"b3", true, 246.9417},  {"a0", true, 27.5},      {"H4", false, 0},
                 {"C", false, 0},         {"C44", false, 0},       {"Cb", false, 0},
                 {"C#", false, 0},        {"4C", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double hz = 0.0;
        ASSERT_EQ(vk::noteFrequency(c.name, hz), c.ok);
        // The frequency is checked only for accepted names; what a refused name leaves in hz is
        // not pinned down.
        if (c.ok) {
            EXPECT_NEAR(hz, c.hz, 1e-3);
        }
    }
}

// ---- parse errors ----------------------------------------------------------------------------

TEST(SoundSynth, EachParseErrorNamesTheFileAndLine) {
    struct Case {
        const char* file;
        std::string text;
        int line;
        // A fragment that must occur somewhere in the message, so the wording around it can change
        // without touching the table.
        const char* says;
    } cases[] = {
        {"a.sfx", "wave = sine\n\n# comment\nfrez = 3\n", 4, "unknown key \"frez\""},
        {"a.sfx", "# nothing but a comment\n\n", 1, "empty description"},
        {"a.sfx", "freq = 44O\n", 1, "expected a number for freq"},
        {"a.sfx", "volume = 1.5\n", 1, "from 0 to 1"},
        {"a.sfx", "freq = 0\n", 1, "above 0"},
        {"a.sfx", "wave = sqare\n", 1, "unknown wave \"sqare\""},
        {"a.sfx", "wave = sine\nfreq 440\n", 2, "expected key = value"},
        {"a.sfx", "freq = 440\nfreq = 220\n", 2, "set twice"},
        {"a.sfx", "hold = 0.1\nlayer\nhold = 2\n", 2, "longer than the clip"},
        {"a.song", "instrument a\na: C4 1/4\n", 1, "missing tempo"},
        {"a.song", "tempo = fast\n", 1, "expected a tempo"},
        {"a.song", "tempo = 120\ninstrument a\na: C4 1/4 X9 1/4\n", 3, "bad note \"X9\""},
        {"a.song", "tempo = 120\ninstrument a\na: C4 1/0\n", 3, "bad length \"1/0\""},
        {"a.song", "tempo = 120\ninstrument a\na: 1/4 C4\n", 3, "needs a note before it"},
        {"a.song", "tempo = 120\ninstrument a\nlead: C4 1/4\n", 3, "no instrument \"lead\""},
        {"a.song", "tempo = 120\ninstrument a\nwave = organ\n", 3, "unknown wave \"organ\""},
        {"a.song", "tempo = 120\ninstrument a\nfreq = 3\n", 3, "unknown instrument key \"freq\""},
        {"a.song", "tempo = 120\nvolume = 3\n", 2, "expected tempo, bar or instrument"},
        {"a.song", "tempo = 120\ninstrument d\nwave = drums\nd: kick 1/4 bongo\n", 4,
         "unknown drum \"bongo\""},
        {"a.song", "tempo = 120\nbar = 4\ninstrument a\na: C4 1/4 D4 | E4 1\n", 4, "this bar has 2 beats"},
        {"a.song", "tempo = 120\nbar = 4\ninstrument a\na: C4 1 | E4 1/2\n", 4, "this bar has 2 beats"},
        {"a.song", "tempo = 120\ninstrument a\na x2: ~ 1/4\n", 3, "~ holds the note before it"},
        {"a.song", "tempo = 120\ninstrument a\ninstrument a\n", 3, "defined twice"},
        {"a.song", "tempo = 120\ninstrument a\nC4 1/4\n", 3,
         "expected key = value, instrument NAME or NAME: notes"},
        {"a.song", "tempo = 120\ninstrument a\n", 1, "no notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string file = std::string("sounds/") + c.file;
        // Each text is loaded under a folder path so that the check on e.file shows the name is
        // reported as it was given.
        OneClip clip(file, c.text);
        EXPECT_FALSE(clip.ok);
        // A refused description leaves nothing behind under its name, so a later lookup cannot
        // find a half-parsed clip.
        EXPECT_FALSE(clip.library.has("clip"));
        ASSERT_FALSE(clip.errors.empty());
        // Only the first error is compared; a broken line may cause others after it, and those are
        // left open here.
        const auto& e = clip.errors.front();
        EXPECT_EQ(e.file, file);
        EXPECT_EQ(e.place, "line " + std::to_string(c.line));
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
    }
}

TEST(SoundSynth, EveryBrokenLineIsReportedNotJustTheFirst) {
    OneClip clip("many.sfx", "frez = 1\nwave = organ\nvolume = x\n");
    // The parser goes on after a bad line, and the errors come in line order. Here an unknown key,
    // an unknown wave and a bad number each give exactly one.
    ASSERT_EQ(clip.errors.size(), 3u);
    EXPECT_EQ(clip.errors[0].place, "line 1");
    EXPECT_EQ(clip.errors[1].place, "line 2");
    EXPECT_EQ(clip.errors[2].place, "line 3");
}

// ---- limits ----------------------------------------------------------------------------------

// Text repeated n times.
std::string times(int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Eight pitches, the most a chord may have. The error table adds "+E6" to get the ninth.
const std::string kChord8 = "C4+E4+G4+B4+D5+F5+A5+C6";

// "tempo = 120" and instruments i0, i1, ... one a line.
std::string instruments(int n) {
    std::string out = "tempo = 120\n";
    for (int i = 0; i < n; ++i) {
        out += "instrument i";
        out += std::to_string(i);
        out += "\n";
    }
    return out;
}
// An instrument whose notes ring for 10 s, and a silent voice that makes the song 80 s long, so
// the rings are not cut short: each 8-note chord of "a" costs 8 x 10.5 s of synthesis.
const std::string kRinging = "tempo = 120\ninstrument a\nrelease = 10\ninstrument b\nb x40: R 1\n";

struct LimitCase {
    const char* label;
    const char* file;
    std::string text;
    // The accepted cases in the second test leave this at 0 and says empty, as they have no error
    // to compare.
    int line;
    const char* says;
};

// Each thing that multiplies rendering time is bounded where it is written, so a description
// that would stall a start for a minute is an ordinary error on its line.
TEST(SoundLimits, EachBoundIsAnErrorOnItsLine) {
    const LimitCase cases[] = {
        {"envelope segment over 10 s", "a.sfx", "hold = 11\n", 1, "from 0 to 10 for hold"},
        {"effect longer than 10 s", "a.sfx", "hold = 9\nrelease = 2\n", 2, "more than the 10 s an effect"},
        {"more than 8 layers", "a.sfx", "wave = sine\n" + times(9, "layer\nvolume = 0.1\n"), 18,
         "at most 8 layers"},
        {"more than 16 instruments", "a.song", instruments(17) + "i0: C4\n", 18, "at most 16 instruments"},
        {"chord of 9 pitches", "a.song", "tempo = 120\ninstrument a\na: C4 " + kChord8 + "+E6 1/4\n", 3,
         "9 pitches"},
        {"9 drum hits at once", "a.song",
         "tempo = 120\ninstrument d\nwave = drums\nd: kick+snare+hat+openhat+kick+snare+hat+openhat+kick\n",
         4, "9 hits"},
        {"repeats past 1000", "a.song", "tempo = 120\ninstrument a\na x5000: C4 1/4\n", 3, "from 1 to 1000"},
        {"more than 50000 notes", "a.song",
         "tempo = 400\ninstrument a\na x1000: C4 1/256 " + times(49, "R ") + "\na: C4\n", 4,
         "50001 notes and rests"},
        {"song longer than 180 s", "a.song", "tempo = 60\ninstrument a\na x40: C4 1\na x6: C4 1\n", 4,
         "more than the 180 s a song"},
        {"synthesis past the budget", "a.song", kRinging + "a x8: " + kChord8 + " 1/4\na: " + kChord8 + "\n",
         7, "more than the 750 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = std::string("sounds/") + c.file;
        OneClip clip(file, c.text);
        EXPECT_FALSE(clip.ok);
        ASSERT_FALSE(clip.errors.empty());
        // The bound must be the first thing reported, on the line that crosses it and not where
        // the description ends.
        const auto& e = clip.errors.front();
        EXPECT_EQ(e.file, file);
        EXPECT_EQ(e.place, "line " + std::to_string(c.line)) << e.describe();
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.describe();
    }
}

// The largest value of each bound is still accepted, and none costs more than the budget.
TEST(SoundLimits, TheLargestAcceptedDescriptionsStayWithinTheRenderBudget) {
    // These sit on the bounds themselves: four envelope parts of 2.5 s make exactly 10 s, and 45
    // whole notes at tempo 60 exactly 180 s. The 16-instrument song plays 1000 notes of 0.125 s,
    // 125 s in all, which keeps it inside the length limit.
    const LimitCase cases[] = {
        {"10 s effect with 8 layers", "a.sfx",
         "attack = 2.5\ndecay = 2.5\nhold = 2.5\nrelease = 2.5\n" + times(8, "layer\nwave = saw\n"), 0, ""},
        {"16 instruments", "a.song", instruments(vk::ClipLimits::kVoices) + "i15 x1000: C4 1/16\n", 0, ""},
        {"chords of 8 and hits of 8", "a.song",
         "tempo = 120\ninstrument a\ninstrument d\nwave = drums\na: " + kChord8 +
             " 1/4\nd: kick+snare+hat+openhat+kick+snare+hat+openhat 1/4\n",
         0, ""},
        {"50000 notes", "a.song", "tempo = 400\ninstrument a\na x1000: C4 1/256 " + times(49, "R ") + "\n", 0,
         ""},
        {"180 s song", "a.song", "tempo = 60\ninstrument a\na x45: C4 1\n", 0, ""},
        {"just under the synthesis budget", "a.song", kRinging + "a x8: " + kChord8 + " 1/4\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        vk::ClipDescription clip;
        std::vector<vk::AssetError> errors;
        // Calls the parsers directly, choosing by the file's ending, so the largest descriptions
        // are only parsed and measured; rendering them all would make the test slow.
        const bool ok = std::string(c.file).ends_with(".song")
                            ? vk::parseScore(c.text, c.file, clip, errors)
                            : vk::parseEffect(c.text, c.file, clip, errors);
        ASSERT_TRUE(ok) << (errors.empty() ? "" : errors[0].describe());
        // Accepting a description is not enough: the work it reports must fit the budget too, or
        // one bound could let through what another should stop.
        EXPECT_LE(clip.renderedSeconds(), vk::ClipLimits::kRenderedSeconds);
    }
}

// ---- the cache -------------------------------------------------------------------------------

class SoundClipsCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders. The folder is only removed here, never created, so a cache file found
        // later means the library made the folder itself.
        folder = std::filesystem::temp_directory_path() /
                 ("varkun-sound-cache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Gives an empty list while the folder does not exist. Directory order is unspecified, so the
    // tests count the entries, or take the first only where there is exactly one.
    std::vector<std::filesystem::path> cacheFiles() const {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
        return files;
    }
    std::filesystem::path folder;
};

TEST_F(SoundClipsCache, RoundTripGivesTheSamePcmAndAnEditMissesTheCache) {
    const std::string text = fixture("example.sfx");
    std::vector<vk::AssetError> errors;
    std::vector<std::int16_t> rendered;
    {
        // Lives in its own block so that nothing held in memory can reach the second library; only
        // the file on disk is left.
        vk::ClipLibrary first;
        first.setCacheFolder(folder.string());
        ASSERT_TRUE(first.add("jump", text, "example.sfx", errors));
        // Asking for the samples is what renders the clip and writes the cache file. They are
        // copied out because the library is gone at the end of the block.
        rendered = first.pcm("jump")->samples;
    }
    auto files = cacheFiles();
    ASSERT_EQ(files.size(), 1u);

    // The next start reads the file back; marking one sample proves it did not render anew.
    {
        // Opening for both reading and writing keeps the contents; writing alone would empty the
        // file.
        std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
        // The last two bytes are the last sample, which is 0 in a rendered clip. Stored low byte
        // first, 0x34 0x12 reads back as 0x1234, a value that a new render would not give.
        f.seekp(-2, std::ios::end);
        const char mark[2] = {0x34, 0x12};
        f.write(mark, 2);
    }
    vk::ClipLibrary second;
    second.setCacheFolder(folder.string());
    ASSERT_TRUE(second.add("jump", text, "example.sfx", errors));
    const auto& cached = second.pcm("jump")->samples;
    ASSERT_EQ(cached.size(), rendered.size());
    // Leaves out the marked sample; the rest must be what the first library rendered.
    EXPECT_TRUE(std::equal(rendered.begin(), rendered.end() - 1, cached.begin()));
    EXPECT_EQ(cached.back(), 0x1234);

    // An edited description (same length) has another name in the cache and renders anew.
    std::string edited = text;
    // Both strings are 10 characters long. If the fixture loses this line, find() returns npos and
    // replace() throws, so the test cannot go on with an unedited text.
    edited.replace(edited.find("freq = 330"), 10, "freq = 331");
    vk::ClipLibrary third;
    third.setCacheFolder(folder.string());
    ASSERT_TRUE(third.add("jump", edited, "example.sfx", errors));
    // The same length on purpose: neither duration nor sample count tells the two descriptions
    // apart, so the cache has to go by the text.
    EXPECT_EQ(third.length("jump"), second.length("jump"));
    const auto& fresh = third.pcm("jump")->samples;
    // Zero instead of the mark, so the samples did not come from the altered file.
    EXPECT_EQ(fresh.back(), 0);
    EXPECT_FALSE(std::equal(rendered.begin(), rendered.end(), fresh.begin()));
    // The edit adds a second file and leaves the first where it was.
    EXPECT_EQ(cacheFiles().size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundClipsCache, ATruncatedCacheFileIsRenderedAgain) {
    const std::string text = fixture("example.sfx");
    std::vector<vk::AssetError> errors;
    vk::ClipLibrary first;
    first.setCacheFolder(folder.string());
    ASSERT_TRUE(first.add("jump", text, "example.sfx", errors));
    // Renders what was added and writes the cache without asking for a clip by name; the samples
    // copied on the next line are the reference for the second library.
    first.renderAll();
    const auto rendered = first.pcm("jump")->samples;
    auto files = cacheFiles();
    ASSERT_EQ(files.size(), 1u);
    // Half the file keeps the header whole but cuts the samples short, so a good header alone must
    // not be enough for the file to be used.
    std::filesystem::resize_file(files[0], std::filesystem::file_size(files[0]) / 2);

    vk::ClipLibrary second;
    second.setCacheFolder(folder.string());
    ASSERT_TRUE(second.add("jump", text, "example.sfx", errors));
    EXPECT_TRUE(second.pcm("jump")->samples == rendered);
    // ... and written whole again: a header of 15 bytes and two bytes a sample.
    EXPECT_EQ(std::filesystem::file_size(files[0]), 15 + 2 * rendered.size());
    // A name that was never added is answered with a null pointer and a length of zero, not with
    // an exception.
    EXPECT_EQ(second.pcm("nothing"), nullptr);
    EXPECT_EQ(second.length("nothing"), 0.0);
}

// ---- rendering in slices ----------------------------------------------------------------------

std::uint64_t fnv1a(const std::vector<std::int16_t>& samples) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::int16_t s : samples) {
        // Made unsigned before it is split, so a negative sample does not spread its sign into the
        // high byte: -1 goes in as 0xff, 0xff.
        const auto u = static_cast<std::uint16_t>(s);
        for (unsigned byte : {u & 0xffu, static_cast<unsigned>(u >> 8)}) {
            h ^= byte;
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

// Parses a fixture without a library, so the result can be rendered with no cache or queue
// involved. It reports a failure with EXPECT because ASSERT cannot be used in a function that
// returns a value, and so it still returns a clip after an error.
vk::ClipDescription parsed(const std::string& name) {
    vk::ClipDescription clip;
    std::vector<vk::AssetError> errors;
    const bool ok = name.ends_with(".song") ? vk::parseScore(fixture(name), name, clip, errors)
                                            : vk::parseEffect(fixture(name), name, clip, errors);
    EXPECT_TRUE(ok) << (errors.empty() ? "" : errors[0].describe());
    return clip;
}

struct SliceCase {
    // Becomes part of the gtest test name, so it may hold only letters, digits and underscores,
    // and must differ from case to case.
    const char* name;
    const char* file;
    std::size_t slice;  // units of work a step
};

class SoundSlices : public ::testing::TestWithParam<SliceCase> {};

// However it is cut into slices, a clip comes out byte for byte as a whole render does, and as the
// synth rendered it before it could be sliced (these sums change only with kSynthVersion: 3 since
// clips render at kClipLevel and pulses carry no DC).
TEST_P(SoundSlices, GiveTheBytesOfAWholeRender) {
    const SliceCase& c = GetParam();
    const vk::ClipDescription clip = parsed(c.file);
    const vk::Pcm whole = vk::render(clip);
    vk::ClipRender slices(clip);
    int steps = 0;
    while (!slices.done()) {
        // Returns the work actually done. Only the slice that finishes the clip may fall short of
        // its budget; a shorter one earlier would make the time per frame uneven and the queue
        // slower than planned.
        const std::size_t used = slices.step(c.slice);
        EXPECT_TRUE(used == c.slice || slices.done()) << "a slice stopped short of its budget";
        ++steps;
    }
    const vk::Pcm sliced = slices.finish();
    ASSERT_EQ(sliced.samples.size(), whole.samples.size());
    EXPECT_TRUE(sliced.samples == whole.samples);
    // Large slices may finish a clip in a few steps, so the count is checked only below 100000
    // units. Without it a step that ignored its budget and rendered everything would still give
    // equal bytes.
    if (c.slice < 100000) {
        EXPECT_GT(steps, 10) << "the clip was not cut into many slices";
    }
    // Looked up by file name with at(), which throws for an unknown key, so a fixture added to the
    // suite needs its sum here, and an edited one a new sum. Only the whole render is summed,
    // since the sliced one has just been compared with it.
    const std::map<std::string, std::uint64_t> before = {{"example.sfx", 0x657d7b5531de9d19ULL},
                                                         {"example.song", 0xe514247f94dac31bULL},
                                                         {"score60.song", 0x0d55dd04eb427ca6ULL}};
    EXPECT_EQ(fnv1a(whole.samples), before.at(c.file));
}

// A slice of 1 stops after each unit of work, so any state not carried from one step to the next
// shows. 777 and 4099 are odd, which moves the cuts around within the notes and the envelope. The
// last two use the library's own slice size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SoundSlices,
    ::testing::Values(SliceCase{"effect_sample_by_sample", "example.sfx", 1},
                      SliceCase{"effect_odd_slices", "example.sfx", 777},
                      SliceCase{"score_odd_slices", "example.song", 4099},
                      SliceCase{"score_frame_slices", "example.song", vk::ClipLibrary::kSliceWork},
                      SliceCase{"long_score_frame_slices", "score60.song", vk::ClipLibrary::kSliceWork}),
    [](const auto& info) { return std::string(info.param.name); });

class SoundClipsLater : public SoundClipsCache {};

// Cheap clips render at once; scores wait in a queue, cheapest first, a slice at a time; a clip
// asked for half-rendered is finished at once; the second start reads each from the cache in one
// slice.
TEST_F(SoundClipsLater, ScoresRenderASliceAtATimeAndOnDemand) {
    std::vector<vk::AssetError> errors;
    // The long score is added before the short one, so the order in which they render must come
    // from their cost and not from the order of adding.
    auto fill = [&](vk::ClipLibrary& lib) {
        lib.setCacheFolder(folder.string());
        ASSERT_TRUE(lib.add("jump", fixture("example.sfx"), "example.sfx", errors));
        ASSERT_TRUE(lib.add("long", fixture("score60.song"), "score60.song", errors));
        ASSERT_TRUE(lib.add("short", fixture("example.song"), "example.song", errors));
    };
    // Rendered in one piece and outside any library, as the reference for clips that were sliced,
    // finished on demand or read from the cache.
    const vk::Pcm wholeLong = vk::render(parsed("score60.song"));
    const vk::Pcm wholeShort = vk::render(parsed("example.song"));

    vk::ClipLibrary first;
    fill(first);
    // With 10 as the limit, the quarter-second effect is rendered inside this call, while the
    // scores of 30 and 60 s go into the queue.
    first.startSlicing(10.0);
    EXPECT_TRUE(first.ready("jump"));
    EXPECT_FALSE(first.ready("short"));
    EXPECT_FALSE(first.ready("long"));
    EXPECT_EQ(first.queued(), 2u);
    // The cheaper score first: 30 s against 60.
    int slices = 0;
    while (!first.ready("short")) {
        // True means that work is still queued after the slice. It holds through this loop because
        // the long score waits behind the short one.
        ASSERT_TRUE(first.renderSlice());
        ++slices;
        // Bounds the loop, so a queue that makes no progress fails the test and does not hang it.
        ASSERT_LT(slices, 1000);
    }
    EXPECT_GT(slices, 20);
    EXPECT_FALSE(first.ready("long"));
    ASSERT_TRUE(first.renderSlice());  // a start on the long one
    EXPECT_FALSE(first.ready("long"));
    // Asking for a score that is partly rendered finishes it in this call and takes it off the
    // queue; the bytes must not show where the slices ended and the rest began.
    EXPECT_TRUE(first.pcm("long")->samples == wholeLong.samples);
    EXPECT_TRUE(first.pcm("short")->samples == wholeShort.samples);
    EXPECT_FALSE(first.renderSlice()) << "nothing is left";
    EXPECT_EQ(first.queued(), 0u);
    // One file for each clip, whether it was rendered at the start, in slices or on demand.
    EXPECT_EQ(cacheFiles().size(), 3u);

    vk::ClipLibrary second;
    fill(second);
    second.startSlicing(10.0);
    // A cached score is still queued: the start itself does not read it, so a large file costs
    // nothing until its slice comes.
    EXPECT_EQ(second.queued(), 2u);
    // A read from the cache is never split: however small the slice, each takes one.
    EXPECT_TRUE(second.renderSlice(1));
    EXPECT_TRUE(second.ready("short"));
    EXPECT_FALSE(second.ready("long"));
    // False, although this slice did read the long score: the result says whether anything is
    // left, not whether anything was done.
    EXPECT_FALSE(second.renderSlice(1));
    EXPECT_TRUE(second.ready("long"));
    EXPECT_TRUE(second.pcm("long")->samples == wholeLong.samples);
    EXPECT_TRUE(errors.empty());
}

// With nothing rendered up front, one slice gets through many small effects before a score.
TEST(SoundSlicesQueue, OneSliceRendersManySmallClips) {
    vk::ClipLibrary lib;
    std::vector<vk::AssetError> errors;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(lib.add("fx" + std::to_string(i), fixture("example.sfx"), "example.sfx", errors));
    ASSERT_TRUE(lib.add("song", fixture("example.song"), "example.song", errors));
    // Without arguments nothing is rendered in the call, so even the short effects are queued.
    lib.startSlicing();
    EXPECT_EQ(lib.queued(), 5u);
    EXPECT_FALSE(lib.ready("fx0"));
    // The slice has work left over after a small clip and spends it on the next, so the four
    // effects do not take a frame each. It stops inside the score, which still counts as queued.
    EXPECT_TRUE(lib.renderSlice());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(lib.ready("fx" + std::to_string(i))) << i;
    EXPECT_FALSE(lib.ready("song"));
    EXPECT_EQ(lib.queued(), 1u);
}

// What a source plays while slicing: a cheap clip at once, a costly one not now but first in
// line, filled in place where the source was given it; without slicing, everything at once.
TEST(SoundClipsForPlay, CostlyClipsWaitForTheirSlicesAtTheHeadOfTheQueue) {
    std::vector<vk::AssetError> errors;
    // No cache folder is set, so a costly clip cannot be read from a file when played and really
    // has to wait for its slices.
    auto fill = [&](vk::ClipLibrary& lib) {
        ASSERT_TRUE(lib.add("jump", fixture("example.sfx"), "example.sfx", errors));
        ASSERT_TRUE(lib.add("long", fixture("score60.song"), "score60.song", errors));
        ASSERT_TRUE(lib.add("short", fixture("example.song"), "example.song", errors));
    };
    vk::ClipLibrary lib;
    fill(lib);
    lib.startSlicing();
    // The effect is still in the queue at this point; playing it renders it at once, because it is
    // cheap.
    const vk::Pcm* jump = lib.forPlay("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->samples.empty()) << "an effect is rendered when played";
    // The pointer is valid before there are samples. A player can keep it and wait for it to fill,
    // without asking the library again.
    const vk::Pcm* held = lib.forPlay("long");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->samples.empty()) << "the long score was rendered before the frame went on";
    EXPECT_FALSE(lib.ready("long"));
    // The long score goes first although the short one is cheaper.
    int slices = 0;
    // The long score alone may take all these slices: playing it moved it ahead of the cheaper
    // one, which the check after the loop confirms.
    while (!lib.ready("long")) {
        ASSERT_TRUE(lib.renderSlice());
        ASSERT_LT(++slices, 1000);
    }
    EXPECT_FALSE(lib.ready("short"));
    // The same address as before, so the samples appeared in the clip the source already holds.
    // Moving the clip while rendering would leave the source with a stale pointer.
    EXPECT_EQ(held, lib.pcm("long"));
    EXPECT_TRUE(held->samples == vk::render(parsed("score60.song")).samples);
    EXPECT_EQ(lib.forPlay("nothing"), nullptr);

    // Long music left out of the queue is sliced once played, and only then.
    vk::ClipLibrary lazy;
    fill(lazy);
    // The first limit renders nothing at the start; the second keeps clips longer than 40 s out of
    // the queue, so only the effect and the 30 s score are in it.
    lazy.startSlicing(0.0, 40.0);
    EXPECT_EQ(lazy.queued(), 2u) << "the 60 s score was queued";
    while (lazy.renderSlice()) {
    }
    EXPECT_FALSE(lazy.ready("long"));
    // The first play puts the long score in the queue and returns its empty clip; the slices after
    // it do the rendering.
    EXPECT_TRUE(lazy.forPlay("long")->samples.empty());
    EXPECT_EQ(lazy.queued(), 1u);
    while (lazy.renderSlice()) {
    }
    EXPECT_TRUE(lazy.ready("long"));

    vk::ClipLibrary unsliced;
    fill(unsliced);
    // startSlicing() was not called, so nobody is expected to call renderSlice() either and the
    // whole score is rendered here.
    const vk::Pcm* now = unsliced.forPlay("long");
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->samples.empty()) << "without slices nothing is left for later";
    EXPECT_TRUE(errors.empty());
}

// Long music played once is let go once nothing plays it, read back from the cache when played
// again; clips rendered ahead, and music still in use, stay.
TEST_F(SoundClipsCache, LongMusicIsLetGoOnceIdleAndComesBackWhenPlayedAgain) {
    std::vector<vk::AssetError> errors;
    vk::ClipLibrary lib;
    ASSERT_TRUE(lib.add("jump", fixture("example.sfx"), "example.sfx", errors));
    ASSERT_TRUE(lib.add("long", fixture("score60.song"), "score60.song", errors));
    ASSERT_TRUE(lib.add("short", fixture("example.song"), "example.song", errors));
    // Has to be set before the first render. The long score must reach the disk while it is
    // sliced, or it could not be read back after it is let go.
    lib.setCacheFolder(folder.string());
    lib.startSlicing(0.0, 40.0);
    while (lib.renderSlice()) {
    }
    const vk::Pcm* jump = lib.forPlay("jump");
    const vk::Pcm* music = lib.forPlay("long");
    while (lib.renderSlice()) {
    }
    ASSERT_TRUE(lib.ready("long"));
    // A copy, because letting the clip go empties the samples that music points to.
    const std::vector<std::int16_t> whole = music->samples;
    const vk::Pcm* playing = music;
    // Clips are told apart by address. playing is captured by reference, so setting it to null
    // below makes the same function report the music as idle.
    auto inUse = [&](const vk::Pcm& clip) { return &clip == playing; };

    EXPECT_TRUE(lib.releaseIdle(inUse).empty()) << "music still playing was let go";
    EXPECT_TRUE(lib.ready("long"));
    playing = nullptr;
    // Returns the clips it emptied, so the caller can learn which pointers no longer have samples.
    // The clip object itself stays, as the next checks on music need.
    EXPECT_EQ(lib.releaseIdle(inUse), std::vector<const vk::Pcm*>{music});
    EXPECT_TRUE(music->samples.empty());
    EXPECT_FALSE(lib.ready("long"));
    // Both were in the queue from the start. Only the score left out by the 40 s limit and
    // rendered because it was played may be let go.
    EXPECT_TRUE(lib.ready("jump") && lib.ready("short")) << "clips rendered ahead stay";
    EXPECT_FALSE(jump->samples.empty());
    EXPECT_TRUE(lib.releaseIdle(inUse).empty()) << "let go twice";

    // Played again: the same clip, in the same place, read from the cache at once.
    EXPECT_EQ(lib.forPlay("long"), music);
    EXPECT_TRUE(music->samples == whole);
    EXPECT_EQ(lib.queued(), 0u);
    EXPECT_TRUE(errors.empty());
}

// A player with its own copy of every clip (the page) is told only which clip plays: one place
// per clip, the same each time, nothing rendered and nothing moved in the queue, slicing or not.
TEST(SoundClipsForPlay, LeftToThePlayerNothingIsRendered) {
    std::vector<vk::AssetError> errors;
    for (const bool slicing : {false, true}) {
        vk::ClipLibrary lib;
        ASSERT_TRUE(lib.add("jump", fixture("example.sfx"), "example.sfx", errors));
        ASSERT_TRUE(lib.add("long", fixture("score60.song"), "score60.song", errors));
        // Called before slicing starts, and from then on forPlay() gives out clips by identity
        // alone.
        lib.leaveSamplesToPlayer();
        if (slicing) lib.startSlicing();
        // Taken after startSlicing(), so the check at the end compares like with like: plays must
        // not add to the queue in either mode.
        const std::size_t queued = lib.queued();
        const vk::Pcm* jump = lib.forPlay("jump");
        const vk::Pcm* song = lib.forPlay("long");
        ASSERT_NE(jump, nullptr);
        ASSERT_NE(song, nullptr);
        // With empty samples the address is all that identifies a clip, so two clips must never
        // share one and a repeated play must give the same.
        EXPECT_NE(jump, song);
        EXPECT_EQ(lib.forPlay("jump"), jump) << "slicing " << slicing;
        EXPECT_TRUE(jump->samples.empty());
        EXPECT_TRUE(song->samples.empty());
        EXPECT_FALSE(lib.ready("jump"));
        EXPECT_EQ(lib.forPlay("nothing"), nullptr);
        EXPECT_EQ(lib.queued(), queued) << "a play queued its clip";
    }
    EXPECT_TRUE(errors.empty());
}

// PendingAudio passes ready clips straight on and holds the rest until update() finds them filled.
struct PendingCase {
    const char* name;
    // A small script, one step per string. "no target" is handled before the others run, wherever
    // it stands in the list.
    std::vector<std::string> steps;  // play/oneshot SOURCE ready|later [loop], stop SOURCE, stopAll,
                                     // fill, update, target
    std::vector<std::string> heard;  // what reached the target
};

class SoundPendingAudio : public ::testing::TestWithParam<PendingCase> {};

// Names what reached it, in order: "play 1 ready", "oneshot 2 later", "stop 1", "stopAll".
class NamingAudio final : public vk::AudioSink {
public:
    // The address of the clip that is filled late. Once both clips have samples, nothing else
    // tells them apart.
    const vk::Pcm* later = nullptr;
    std::vector<std::string> calls;
    std::string which(const vk::Pcm& clip) const {
        // A clip passed on before it was filled is logged as "empty". No expected list contains
        // that word, so starting a play too early fails the case.
        if (clip.samples.empty()) return "empty";
        return &clip == later ? "later" : "ready";
    }
    void play(vk::ObjectId id, const vk::Pcm& clip, float, bool loop) override {
        calls.push_back("play " + std::to_string(id) + " " + which(clip) + (loop ? " loop" : ""));
    }
    void oneShot(vk::ObjectId id, const vk::Pcm& clip, float) override {
        calls.push_back("oneshot " + std::to_string(id) + " " + which(clip));
    }
    void stop(vk::ObjectId id) override { calls.push_back("stop " + std::to_string(id)); }
    void stopAll() override { calls.push_back("stopAll"); }
};

TEST_P(SoundPendingAudio, HoldsPlaysUntilTheirClipIsRendered) {
    const PendingCase& c = GetParam();
    vk::Pcm ready, later;
    // One clip has samples from the start, the other stays empty until the "fill" step, as a clip
    // does while it waits for its slices.
    ready.samples.assign(10, 1);
    NamingAudio target;
    target.later = &later;
    vk::PendingAudio pending;
    bool targetSet = true;
    for (const std::string& step : c.steps)
        if (step == "no target") targetSet = false;
    // Without "no target" the sink is attached before the first step; with it, the "target" step
    // attaches it later.
    if (targetSet) pending.setTarget(&target);
    for (const std::string& step : c.steps) {
        std::istringstream words(step);
        std::string verb, clip, loop;
        vk::ObjectId id = 0;
        words >> verb;
        if (verb == "play" || verb == "oneshot") {
            // The third word is optional; when it is absent the string stays empty and the play
            // does not loop.
            words >> id >> clip >> loop;
            const vk::Pcm& pcm = clip == "ready" ? ready : later;
            if (verb == "play")
                pending.play(id, pcm, 1.0f, loop == "loop");
            else
                pending.oneShot(id, pcm, 1.0f);
        } else if (verb == "stop") {
            words >> id;
            pending.stop(id);
        } else if (verb == "stopAll") {
            pending.stopAll();
        } else if (verb == "fill") {
            // Fills the same object that the held play refers to, as the library does, so update()
            // can notice it.
            later.samples.assign(20, 2);
        } else if (verb == "update") {
            pending.update();
        } else if (verb == "target") {
            pending.setTarget(&target);
        }
    }
    EXPECT_EQ(target.calls, c.heard);
}

// A held play first sends a stop, so the source's old sound does not run on while the new one
// renders; a held one-shot sends none, since it plays on top. "stopped before ready" therefore
// hears two stops, one for the play and one for the stop step. In the last case 1 and 3 come
// before 2: attaching the target passes on what is ready, and 2 follows at the update after the
// fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPendingAudio,
    ::testing::Values(PendingCase{"ready_clips_pass_at_once",
                                  {"play 1 ready loop", "oneshot 2 ready"},
                                  {"play 1 ready loop", "oneshot 2 ready"}},
                      PendingCase{"a_clip_still_rendering_starts_once_filled",
                                  {"play 1 later loop", "update", "fill", "update", "update"},
                                  {"stop 1", "play 1 later loop"}},
                      PendingCase{"stopped_before_ready_never_plays",
                                  {"play 1 later", "stop 1", "fill", "update"},
                                  {"stop 1", "stop 1"}},
                      PendingCase{"a_later_play_on_the_source_wins",
                                  {"play 1 later", "play 1 ready", "fill", "update"},
                                  {"stop 1", "play 1 ready"}},
                      PendingCase{"a_held_oneshot_outlives_the_sources_stop",
                                  {"oneshot 1 later", "stop 1", "fill", "update"},
                                  {"stop 1", "oneshot 1 later"}},
                      PendingCase{"a_scene_change_drops_what_waits",
                                  {"play 1 later", "oneshot 2 later", "stopAll", "fill", "update"},
                                  {"stop 1", "stopAll"}},
                      PendingCase{"without_a_target_everything_waits_in_order",
                                  {"no target", "play 1 ready", "play 2 later", "oneshot 3 ready", "target",
                                   "fill", "update"},
                                  {"play 1 ready", "oneshot 3 ready", "play 2 later"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- SoundSource -----------------------------------------------------------------------------

// Remembers what the sources asked for.
class RecordingAudio final : public vk::AudioSink {
public:
    std::vector<std::string> calls;
    void play(vk::ObjectId id, const vk::Pcm& clip, float volume, bool loop) override {
        // Logs the number of samples in place of a clip name, which tells the clips here apart:
        // 22050 for the beep and 882 for the tick. The volume is cut to four characters, so 0.5
        // reads "0.50".
        calls.push_back("play " + std::to_string(id) + " " + std::to_string(clip.samples.size()) + " " +
                        std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    }
    void oneShot(vk::ObjectId id, const vk::Pcm& clip, float) override {
        calls.push_back("oneshot " + std::to_string(id) + " " + std::to_string(clip.samples.size()));
    }
    void stop(vk::ObjectId id) override { calls.push_back("stop " + std::to_string(id)); }
    void stopAll() override { calls.push_back("stopAll"); }
};

// A scene with one speaker whose half-second beep plays on start.
struct SpeakerScene {
    testing_support::TempAssets files;
    vk::BehaviourRegistry registry;
    vk::Assets assets;
    vk::MemoryStore store;
    vk::Trace trace;
    RecordingAudio audio;
    // Declared last so that it is destroyed first: the game is given pointers to the assets,
    // registry, store, audio and trace above it.
    std::unique_ptr<vk::Game> game;

    // Only writes the files, so a test can still add to them before boot(). The beep's hold and
    // release add up to half a second, 22050 samples, and the tick is 0.02 s, 882 samples.
    SpeakerScene() {
        files.write("sounds/beep.sfx",
                    "wave = sine\nattack = 0\ndecay = 0\nsustain = 1\nhold = 0.45\nrelease = 0.05\n");
        files.write("sounds/tick.sfx", "wave = noise\nattack = 0\ndecay = 0.02\nhold = 0\nrelease = 0\n");
        files.write("scenes/main.json",
                    R"({"objects": [{"name": "speaker", "sound": {"clip": "beep", "volume": 0.5,
                         "playOnStart": true}}]})");
    }
    // Kept apart from the constructor because ASSERT needs a function returning void. A failed
    // ASSERT leaves only boot(), not the test that called it.
    void boot() {
        auto errors = files.load(assets, registry);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(trace.open(files.file("trace.jsonl")));
        vk::GameServices s;
        s.assets = &assets;
        s.registry = &registry;
        s.store = &store;
        s.audio = &audio;
        s.trace = &trace;
        game = std::make_unique<vk::Game>(s);
        ASSERT_TRUE(game->start("main"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame({});
    }
    // Valid only after boot() has started the scene; before that there is no game to search.
    vk::SoundSource& speaker() { return *game->find("speaker")->sound; }
    std::vector<std::string> soundEvents() {
        // Flushes every open output stream of the C library, so events still buffered there are in
        // the file before it is read.
        std::fflush(nullptr);
        std::ifstream in(files.file("trace.jsonl"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.find(R"("ev":"sound")") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST(SoundSource, PlaysOnStartAndIsPlayingForTheClipsLengthInFrames) {
    SpeakerScene w;
    w.boot();
    // playOnStart takes effect in the first frame, not in start(), which is why the event below
    // carries frame 1.
    w.frames(1);
    const std::string id = std::to_string(w.game->find("speaker")->id());
    ASSERT_EQ(w.audio.calls.size(), 1u);
    EXPECT_EQ(w.audio.calls[0], "play " + id + " 22050 0.50");
    auto events = w.soundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(R"("f":1)"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find(R"("obj":"speaker","clip":"beep","mode":"play")"), std::string::npos)
        << events[0];

    // Half a second is 30 frames: playing through frame 30, done at frame 31.
    EXPECT_DOUBLE_EQ(w.speaker().clipLength(), 0.5);
    EXPECT_TRUE(w.speaker().isPlaying());
    // One frame has run already, so this reaches frame 30, the last in which the half-second beep
    // counts as playing.
    w.frames(29);
    EXPECT_TRUE(w.speaker().isPlaying());
    w.frames(1);
    EXPECT_FALSE(w.speaker().isPlaying());

    // play() restarts from this frame.
    w.speaker().play();
    w.frames(29);
    EXPECT_TRUE(w.speaker().isPlaying());
    w.frames(1);
    EXPECT_FALSE(w.speaker().isPlaying());
}

TEST(SoundSource, LoopingPlaysUntilStopped) {
    SpeakerScene w;
    w.boot();
    w.frames(1);
    w.speaker().loop = true;
    // loop is set on the source beforehand and reaches the sink with this play, which restarts the
    // beep; the call logged second ends in "loop", the first does not.
    w.speaker().play();
    // More than six lengths of the beep, so a source that still counted the clip's length would
    // have stopped.
    w.frames(200);
    EXPECT_TRUE(w.speaker().isPlaying());
    w.speaker().stop();
    EXPECT_FALSE(w.speaker().isPlaying());
    const std::string id = std::to_string(w.game->find("speaker")->id());
    ASSERT_EQ(w.audio.calls.size(), 3u);
    EXPECT_EQ(w.audio.calls[1], "play " + id + " 22050 0.50 loop");
    EXPECT_EQ(w.audio.calls[2], "stop " + id);
}

TEST(SoundSource, OneShotsPlayOnTopAndAreTraced) {
    SpeakerScene w;
    w.boot();
    // Three frames in, so the one-shot's event can be told from the play on start by its frame
    // number, and the half-second beep is still playing.
    w.frames(3);
    w.speaker().playOneShot(vk::ClipRef{"tick"});
    const std::string id = std::to_string(w.game->find("speaker")->id());
    ASSERT_EQ(w.audio.calls.size(), 2u);
    EXPECT_EQ(w.audio.calls[1], "oneshot " + id + " 882");
    // A one-shot does not change what the source itself plays.
    EXPECT_TRUE(w.speaker().isPlaying());
    EXPECT_EQ(w.speaker().clip.name, "beep");
    auto events = w.soundEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[1].find(R"("f":3)"), std::string::npos) << events[1];
    EXPECT_NE(events[1].find(R"("clip":"tick","mode":"oneshot")"), std::string::npos) << events[1];
}

TEST(SoundSource, AnUnknownOrEmptyClipDoesNothingSafely) {
    SpeakerScene w;
    w.boot();
    w.frames(1);
    auto& s = w.speaker();
    // Ends the beep that played on start, then the log is cleared, so the checks below see only
    // what the unknown and empty clips cause.
    s.stop();
    w.audio.calls.clear();
    s.clip = vk::ClipRef{"missing"};
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.clipLength(), 0.0);
    s.clip = vk::ClipRef{};
    // Looping plays have no end, so without a check on the clip itself an empty one would count as
    // playing for good.
    s.loop = true;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot(vk::ClipRef{});
    s.playOneShot(vk::ClipRef{"missing"});
    // Nothing has played since the last stop, so this one is not passed on either and the log
    // stays empty.
    s.stop();
    EXPECT_TRUE(w.audio.calls.empty());
    EXPECT_EQ(w.soundEvents().size(), 1u);  // only the play on start
}

// A sink that hears nothing (headless) gets no clip, yet the trace says every play the same way;
// a stop reaches the sink only after a play.
TEST(SoundSource, TheTraceIsTheSameWhetherOrNotTheSinkHears) {
    for (const bool hears : {true, false}) {
        SCOPED_TRACE(hears ? "hears" : "silent");
        testing_support::FakeComponentContext context;
        // Turning this off stands for a run without sound output; the source is driven the same
        // way in both passes.
        context.sink.hears = hears;
        context.addClip("beep", 0.5);
        const std::string name = "speaker";
        vk::SoundSource source(context.owner(3, name));
        // Before any play, so it must not appear in the sink's log.
        source.stop();
        source.clip = vk::ClipRef{"beep"};
        source.play();
        source.playOneShot(vk::ClipRef{"beep"});
        source.stop();
        const std::vector<std::string> heard = {"play 3 22050", "oneshot 3 22050", "stop 3"};
        // The silent sink still gets the last stop: the play counted for the source even though no
        // clip was handed over.
        EXPECT_EQ(context.sink.log, hears ? heard : std::vector<std::string>{"stop 3"});
        const auto lines = context.traceLines.takeLines();
        // One line for the play and one for the one-shot; stops are not traced.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find(R"("obj":"speaker","clip":"beep","mode":"play")"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find(R"("obj":"speaker","clip":"beep","mode":"oneshot")"), std::string::npos)
            << lines[1];
    }
}

TEST(SoundSource, AZeroLengthClipIsNeverPlaying) {
    vk::ClipLibrary clips;
    std::vector<vk::AssetError> errors;
    ASSERT_TRUE(
        clips.add("nothing", "attack = 0\ndecay = 0\nhold = 0\nrelease = 0\n", "nothing.sfx", errors));
    // A clip without length is accepted by the library, so the source has to cope with one.
    ASSERT_EQ(clips.length("nothing"), 0.0);
    testing_support::FakeComponentContext context;
    context.addClip("nothing", clips.length("nothing"));
    const std::string name = "speaker";
    vk::SoundSource source(context.owner(1, name));
    source.clip = vk::ClipRef{"nothing"};
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.clipLength(), 0.0);
    // A loop has no end frame to compare with, so the zero length must be noticed here too, or the
    // source would report playing until stopped.
    source.loop = true;
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
