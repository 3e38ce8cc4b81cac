// Scores (.song): tempo and bar, instrument blocks of key = value lines, and voice lines of notes
// ("lead: C4 1/4 E4 G4", "bass x4: ..."), checked against the limits of ClipLimits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/base/text_scanner.hpp"
#include "engine/sound/synth.hpp"
#include "engine/sound/synth_lines.hpp"
#include "engine/sound/synth_notes.hpp"
#include "engine/sound/synth_signal.hpp"
#include "engine/sound/synth_tone_keys.hpp"
#include "engine/sound/synth_voices.hpp"

namespace vk {

using namespace synth;
using text::quoted;

namespace {

// Reported wherever a Beats sum has set its overflow flag: in a line, a held note or a voice's
// total.
const char* const kTooFine =
    "these lengths do not add up exactly (use simpler fractions, such as 1/8 or 1/12)";
const text::Range<double> kTempo{20.0, 400.0};
const text::Range<std::int64_t> kRepeats{1, ClipLimits::kRepeats};

// Reads a score in one pass, then runs the checks that need the whole song. An error does not stop
// the reading, so one run can report several lines. A parser serves a single text: its fields
// build up from line to line, and a successful parse moves the clip away.
class ScoreParser {
public:
    ScoreParser(const std::string& file, std::vector<AssetError>& errors) : err_(file, errors) {
        clip_.kind = ClipDescription::Kind::Score;
    }

    bool parse(const std::string& text, ClipDescription& out) {
        for (const Line& line : splitLines(text)) this->line(line);
        // The order matters: length and cost are each skipped once there is an error, so their
        // figures come from a song that was read whole, and a song that is too long is not also
        // charged for its cost.
        checkSongLength();
        checkRenderCost();
        checkWhole();
        // Counts this parser's errors only; entries already in the caller's vector do not make it
        // fail.
        if (err_.count() > 0) return false;
        out = std::move(clip_);
        return true;
    }

private:
    struct VoiceState {
        // One beat to begin with. It belongs to the voice and not to the line, so the voice's next
        // line carries on with it.
        Beats lastLength{1, 1};  // a note without a length takes the previous one's
        SeenKeys seen;
    };
    // Kept for checkSongLength, which looks for the line that made a voice too long.
    struct VoiceLine {
        int line;
        std::size_t voice;
        Beats total;  // the voice's beats after this line
    };
    // The notes of one voice line, before they are written (times over) into their voice.
    struct Phrase {
        int line = 0;
        std::size_t voice = 0;
        std::int64_t times = 1;
        std::vector<Note> notes;
        // Beats from the start of the line to the next note; addPhrase adds the voice's own
        // position.
        Beats cursor;
        // Beats since the last bar line, which checkBar sets back to zero.
        Beats sinceBar;
    };

    Errors err_;
    ClipDescription clip_;
    Beats bar_;  // 0: bars are not checked
    // Runs parallel to clip_.voices: the same index means the same instrument, so both must grow
    // together.
    std::vector<VoiceState> states_;
    // std::less<> lets voiceLine look up a string_view without making a string.
    std::map<std::string, std::size_t, std::less<>> byName_;
    // An index into clip_.voices, or -1 when no block is open.
    int current_ = -1;  // the instrument block being read
    // Zero until the key has been seen.
    int tempoLine_ = 0, barLine_ = 0;
    std::int64_t noteCount_ = 0;  // notes and rests, repeats included
    // Set by the first line over the limit, so that later lines do not repeat the error.
    bool tooManyNotes_ = false;
    std::vector<VoiceLine> voiceLines_;

    void line(const Line& line) {
        const std::size_t colon = line.text.find(':');
        const std::size_t eq = line.text.find('=');
        // The word must end after its ten letters, so "instrument2: C4" is still read as a voice
        // line.
        if (line.text.rfind("instrument", 0) == 0 &&
            (line.text.size() == 10 || line.text[10] == ' ' || line.text[10] == '\t')) {
            instrument(line);
        } else if (eq != std::string::npos && (colon == std::string::npos || eq < colon)) {
            // An '=' was found above, so the split cannot fail. Coming before any colon, it makes
            // the line a setting even when its value holds a colon.
            KeyValue kv;
            splitKeyValue(line.text, kv);
            if (kv.key == "tempo" || kv.key == "bar")
                songKey(line, kv);
            else
                instrumentKey(line, kv);
        } else if (colon == std::string::npos) {
            err_.at(line.number,
                    "expected key = value, instrument NAME or NAME: notes, got " + quoted(line.text));
        } else {
            // A voice line closes the block, so a setting below it is reported and not applied to
            // the last instrument.
            current_ = -1;
            voiceLine(line, colon);
        }
    }

    void instrument(const Line& line) {
        std::string name(text::trim(std::string_view(line.text).substr(10)));
        if (!validName(name)) {
            err_.at(line.number,
                    "expected instrument NAME (letters, digits, _ or -), got " + quoted(line.text));
            // With no block open, the settings that follow cannot land in the instrument before
            // this one.
            current_ = -1;
            return;
        }
        if (byName_.count(name)) {
            err_.at(line.number, "instrument " + quoted(name) + " is defined twice");
            current_ = -1;
            return;
        }
        // The extra instrument is still added after the error, so that its settings and voice
        // lines do not bring errors of their own.
        if (clip_.voices.size() == static_cast<std::size_t>(ClipLimits::kVoices))
            err_.at(line.number, "a song may have at most " + std::to_string(ClipLimits::kVoices) +
                                     " instruments (each is a voice the synth renders)");
        // The size before push_back is the index the new voice will get.
        current_ = static_cast<int>(clip_.voices.size());
        byName_[name] = clip_.voices.size();
        clip_.voices.push_back(Voice{});
        clip_.voices.back().name = name;
        states_.emplace_back();
    }

    // tempo = N or bar = N, once each.
    void songKey(const Line& line, const KeyValue& kv) {
        int& seenLine = kv.key == "tempo" ? tempoLine_ : barLine_;
        if (seenLine) {
            err_.at(line.number, kv.key + " is set twice (first on line " + std::to_string(seenLine) + ")");
            return;
        }
        // Noted before the value is checked, so a bad tempo is not reported as missing too.
        seenLine = line.number;
        if (kv.key == "tempo") {
            const auto v = text::wholeNumber<double>(kv.value);
            if (!v || !kTempo.holds(*v))
                err_.at(line.number, "expected a tempo in beats per minute " + kTempo.text() + ", got " +
                                         quoted(kv.value));
            else
                clip_.tempo = *v;
        } else if (!parseRational(kv.value, bar_) || bar_.num <= 0) {
            err_.at(line.number, "expected the beats of a bar (such as 4 or 3), got " + quoted(kv.value));
            // "bar = 0" parses and has been stored by now. Back at zero, bars go unchecked, and
            // one bad setting does not bring an error for each bar.
            bar_ = {};
        }
    }

    void instrumentKey(const Line& line, const KeyValue& kv) {
        if (current_ < 0) {
            err_.at(line.number,
                    "unknown key " + quoted(kv.key) + " (expected tempo, bar or instrument NAME)");
            return;
        }
        Voice& voice = clip_.voices[static_cast<std::size_t>(current_)];
        // A key given twice is reported by first(), and the earlier value stands.
        if (!states_[static_cast<std::size_t>(current_)].seen.first(kv.key, line.number, err_)) return;
        if (kv.key == "wave") {
            // "drums" is a flag on the voice and not a Wave: it makes readChord read hits where it
            // would read pitches.
            if (kv.value == "drums")
                voice.drums = true;
            else if (!parseWave(kv.value, voice.tone.wave))
                err_.at(line.number, "unknown wave " + quoted(kv.value) +
                                         " (expected square, saw, triangle, sine, noise or drums)");
            return;
        }
        const NumberKey* k = findNumberKey(kv.key);
        // freq, freqEnd and hold are refused whatever the table says, as a score takes pitch and
        // length from its notes.
        if (!k || kv.key == "freq" || kv.key == "freqEnd" || kv.key == "hold") {
            err_.at(line.number, "unknown instrument key " + quoted(kv.key) +
                                     " (expected wave, duty, attack, decay, sustain, release, vibratoDepth, "
                                     "vibratoRate, volume, lowpass or highpass)");
            return;
        }
        setToneNumber(*k, kv.value, voice.tone, line.number, err_);
    }

    // A voice line: "NAME: notes" or "NAME xN: notes" (the notes N times).
    void voiceLine(const Line& line, std::size_t colon) {
        // "lead x4" gives two words, and the second sets times to 4. A second word that is not a
        // count, such as "x4b", stays in head and is refused by the size check below. An
        // instrument that is itself named "x4" works, since a single word is never taken for a
        // repeat.
        std::vector<std::string_view> head = text::words(std::string_view(line.text).substr(0, colon));
        Phrase phrase;
        phrase.line = line.number;
        if (head.size() == 2 && head[1].size() > 1 && head[1][0] == 'x' &&
            parseCount(head[1].substr(1), phrase.times)) {
            if (!kRepeats.holds(phrase.times)) {
                err_.at(line.number,
                        "expected a number of repeats " + kRepeats.text() + ", got " + quoted(head[1]));
                return;
            }
            head.pop_back();
        }
        if (head.size() != 1) {
            err_.at(line.number, "expected NAME: notes or NAME xN: notes before the colon");
            return;
        }
        // Only names defined further up are known, because the text is read once from top to
        // bottom.
        auto found = byName_.find(head[0]);
        if (found == byName_.end()) {
            err_.at(line.number, "no instrument " + quoted(head[0]) +
                                     " above this line (expected instrument " + std::string(head[0]) + ")");
            return;
        }
        phrase.voice = found->second;
        // A line with an error adds nothing to its voice.
        if (readPhrase(text::words(std::string_view(line.text).substr(colon + 1)), phrase)) addPhrase(phrase);
    }

    // The end of a line is a bar line too: bars never span lines.
    bool checkBar(int line, Beats& beats) {
        // Zero beats fit as well, so a line may start or end with "|". With bar = 4, "C4 1/4 D4 E4
        // F4 |" has 4 beats at the bar line and 0 at the end of the line. The comparison relies on
        // both sides being reduced.
        const bool fits = bar_.num == 0 || beats.num == 0 || beats == bar_;
        if (!fits)
            err_.at(line, "this bar has " + beatsText(beats) + " beats, expected " + beatsText(bar_) +
                              " (bar = " + beatsText(bar_) + ")");
        beats = {};
        return fits;
    }

    bool readPhrase(const std::vector<std::string_view>& tokens, Phrase& phrase) {
        bool ok = true;
        // The first error ends the line: with a note lost, the bar counts after it would be wrong
        // too. readNote moves i on when it takes a length.
        for (std::size_t i = 0; i < tokens.size() && ok; ++i)
            ok = tokens[i] == "|" ? checkBar(phrase.line, phrase.sinceBar) : readNote(tokens, i, phrase);
        return ok && checkBar(phrase.line, phrase.sinceBar);
    }

    // The note (or rest, or tie) at tokens[i], with its length when one follows (i then moves
    // past it); false with an error when it is wrong.
    bool readNote(const std::vector<std::string_view>& tokens, std::size_t& i, Phrase& phrase) {
        const std::string_view tok = tokens[i];
        // A note takes the length right after it, so one met here has no note, like the second in
        // "C4 1/4 1/8".
        if (looksLikeLength(tok)) {
            err_.at(phrase.line, "the length " + quoted(tok) + " needs a note before it");
            return false;
        }
        Voice& voice = clip_.voices[phrase.voice];
        Note note;
        note.line = phrase.line;
        note.start = phrase.cursor;
        const bool tie = tok == "~";
        // A rest skips readChord and stays a note without pitches or hits: it takes up time and
        // counts towards the note limit.
        if (!tie && tok != "R" && tok != "r" && !readChord(tok, voice.drums, note)) return false;
        Beats length = states_[phrase.voice].lastLength;
        if (i + 1 < tokens.size() && looksLikeLength(tokens[i + 1])) {
            if (!parseLength(tokens[i + 1], length)) {
                err_.at(phrase.line,
                        "bad length " + quoted(tokens[i + 1]) +
                            " (expected a note value such as 1/4, 3/8 or 1, beats such as 2b, or "
                            "ties such as 1/2+1/8)");
                return false;
            }
            // Steps over the length, so that the loop in readPhrase does not meet it as a note.
            ++i;
        }
        // Rests and ties set it too: in "C4 1/4 ~ 1/2 E4" the E4 lasts 2 beats.
        states_[phrase.voice].lastLength = length;
        if (tie) {
            if (!holdPrevious(length, phrase)) return false;
        } else {
            note.length = length;
            phrase.notes.push_back(std::move(note));
        }
        // A tie moves time on as a note does: after "C4 1/4 ~ 1/2" the C4 is 3 beats long and the
        // next note starts at beat 3.
        phrase.cursor += length;
        phrase.sinceBar += length;
        // Also catches a length that overflowed inside parseLength, as the flag carries over into
        // the sums.
        if (phrase.cursor.overflow || phrase.sinceBar.overflow) {
            err_.at(phrase.line, kTooFine);
            return false;
        }
        return true;
    }

    // The pitches or drum hits of one note, "C4", "C4+E4+G4", "kick+hat".
    bool readChord(std::string_view tok, bool drums, Note& note) {
        const std::vector<std::string_view> parts = splitPlus(tok);
        // Checked before the parts are read, and the message quotes at most 24 characters of a
        // long chord.
        if (parts.size() > static_cast<std::size_t>(ClipLimits::kChord)) {
            err_.at(note.line, std::to_string(parts.size()) + (drums ? " hits" : " pitches") + " in " +
                                   quoted(std::string(tok.substr(0, 24)) + (tok.size() > 24 ? "..." : "")) +
                                   ", at most " + std::to_string(ClipLimits::kChord) + " may sound together");
            return false;
        }
        // splitPlus gives at least one part, so a note that passes has a pitch or a hit, and only
        // rests have neither.
        for (std::string_view part : parts) {
            if (drums) {
                Drum d{};
                if (!parseDrum(part, d)) {
                    err_.at(note.line,
                            "unknown drum " + quoted(part) + " (expected kick, snare, hat, openhat or R)");
                    return false;
                }
                note.drums.push_back(d);
            } else {
                double hz = 0.0;
                if (!noteFrequency(std::string(part), hz)) {
                    err_.at(note.line, "bad note " + quoted(part) +
                                           " (expected a note such as C4, F#3 or Bb5, a chord such as "
                                           "C4+E4+G4, R or ~)");
                    return false;
                }
                note.freqs.push_back(hz);
            }
        }
        return true;
    }

    // "~": the note before it (on this line, or the voice's last when the line is not repeated)
    // sounds `length` longer.
    bool holdPrevious(Beats length, Phrase& phrase) {
        Voice& voice = clip_.voices[phrase.voice];
        // In a repeated line a leading "~" would follow a different note each time round: the
        // earlier line's at first, then this line's own last one. It may therefore reach back into
        // the voice only when times is 1. That note is already written and is lengthened in place.
        Note* previous = !phrase.notes.empty()                         ? &phrase.notes.back()
                         : (phrase.times == 1 && !voice.notes.empty()) ? &voice.notes.back()
                                                                       : nullptr;
        if (!previous) {
            err_.at(phrase.line, "~ holds the note before it, but there is none");
            return false;
        }
        previous->length += length;
        if (previous->length.overflow) {
            err_.at(phrase.line, kTooFine);
            return false;
        }
        return true;
    }

    // Writes a line's notes into its voice, times over.
    void addPhrase(const Phrase& phrase) {
        // Counted before the repeats are written out, so a runaway line costs nothing.
        noteCount_ += static_cast<std::int64_t>(phrase.notes.size()) * phrase.times;
        // Past the limit no line is written, so the voices and their totals stop growing.
        if (tooManyNotes_ || noteCount_ > ClipLimits::kNotes) {
            if (!tooManyNotes_)
                err_.at(phrase.line, "this line brings the song to " + std::to_string(noteCount_) +
                                         " notes and rests, more than the " +
                                         std::to_string(ClipLimits::kNotes) + " a song may have");
            tooManyNotes_ = true;
            return;
        }
        Voice& voice = clip_.voices[phrase.voice];
        for (std::int64_t k = 0; k < phrase.times; ++k) {
            // With the voice at beat 8, a line of 4 beats written 3 times starts at beats 8, 12
            // and 16 and leaves the total at 20.
            Beats offset = voice.total;
            offset += phrase.cursor * k;
            // A copy for each round, since the phrase's own starts must stay relative to the line.
            for (Note n : phrase.notes) {
                n.start += offset;
                voice.notes.push_back(std::move(n));
            }
        }
        // A line of ties alone has no notes to write but still moves the voice on.
        voice.total += phrase.cursor * phrase.times;
        if (voice.total.overflow) {
            err_.at(phrase.line, kTooFine);
            // The flag would stick, and each later line of this voice would report it again.
            voice.total = {};
        }
        voiceLines_.push_back({phrase.line, phrase.voice, voice.total});
    }

    void checkSongLength() {
        if (err_.count() != 0 || clip_.seconds() <= ClipLimits::kSongSeconds) return;
        // Named at the first line that takes a voice past the limit.
        for (const VoiceLine& v : voiceLines_) {
            // 240 beats at tempo 120 make 240 * 60 / 120 = 120 s.
            const double seconds = v.total.value() * 60.0 / clip_.tempo;
            if (seconds <= ClipLimits::kSongSeconds) continue;
            err_.at(v.line, "this line takes instrument " + quoted(clip_.voices[v.voice].name) + " to " +
                                std::to_string(seconds) + " s, more than the " +
                                std::to_string(static_cast<int>(ClipLimits::kSongSeconds)) +
                                " s a song may last");
            break;
        }
    }

    // What rendering costs: every pitch and hit, rings included, in the order they are written.
    void checkRenderCost() {
        if (err_.count() != 0) return;
        const std::size_t total = clip_.sampleCount();
        std::vector<std::pair<int, std::size_t>> work;
        for (const Voice& v : clip_.voices)
            for (const Note& n : v.notes) work.emplace_back(n.line, renderedSamples(clip_, v, n, total));
        std::stable_sort(work.begin(), work.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto budget = static_cast<std::size_t>(ClipLimits::kRenderedSeconds * kRate);
        std::size_t sum = 0;
        for (const auto& [lineNumber, samples] : work) {
            sum += samples;
            if (sum <= budget) continue;
            err_.at(lineNumber,
                    "by this line the song asks for " +
                        std::to_string(sum / static_cast<std::size_t>(kRate)) +
                        " s of sound summed over its notes (each pitch, hit and release counts, vibrato "
                        "twice), more than the " +
                        std::to_string(static_cast<int>(ClipLimits::kRenderedSeconds)) +
                        " s the synth renders for a song (use fewer voices, chords, repeats or shorter "
                        "releases)");
            break;
        }
    }

    void checkWhole() {
        if (tempoLine_ == 0)
            err_.at(1, "missing tempo (expected tempo = beats per minute, such as tempo = 120)");
        // An empty score stops here with the missing tempo as its one error.
        if (err_.count() != 0) return;
        bool any = false;
        // The total measures beats, so rests count as well.
        for (const auto& v : clip_.voices) any = any || v.total.num > 0;
        if (!any) err_.at(1, "no notes (expected lines such as lead: C4 1/4 E4 G4)");
    }
};

}  // namespace

// Errors are added to those already in the vector, and out is written only on success.
bool parseScore(const std::string& text, const std::string& file, ClipDescription& out,
                std::vector<AssetError>& errors) {
    return ScoreParser(file, errors).parse(text, out);
}

}  // namespace vk
