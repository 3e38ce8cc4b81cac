/*
 * Turns the words of a score into numbers: lengths into reduced fractions of a beat, pitch names
 * into frequencies, drum words into hits. The parsers answer false for a word they refuse and
 * leave the message to the caller. parseLength rests on parseRational and that on parseCount,
 * whose cap keeps the first products small. Sums can still outgrow 64 bits, so the Beats operators
 * set an overflow flag that sticks through later sums and products.
 */
#include "engine/sound/synth_notes.hpp"

#include <cctype>
#include <cmath>
#include <numeric>

#include "engine/base/text_scanner.hpp"

namespace vk {

namespace synth {

// 6/8 becomes 3/4, and zero beats become 0/1, as gcd(0, 8) is 8. Only 0/0 has a gcd of 0, and it
// would otherwise divide by zero.
Beats normalised(std::int64_t num, std::int64_t den) {
    std::int64_t g = std::gcd(num, den);
    if (g == 0) return {0, 1};
    return {num / g, den / g};
}

std::string beatsText(Beats b) {
    if (b.den == 1) return std::to_string(b.num);
    return std::to_string(b.num) + "/" + std::to_string(b.den);
}

bool parseCount(std::string_view s, std::int64_t& out) {
    if (s.size() > 9) return false;
    const auto v = text::wholeNumber<std::int64_t>(s);
    if (!v) return false;
    out = *v;
    return true;
}

bool parseRational(std::string_view s, Beats& out) {
    std::size_t slash = s.find('/');
    if (slash != std::string_view::npos) {
        std::int64_t n = 0, d = 0;
        if (!parseCount(s.substr(0, slash), n) || !parseCount(s.substr(slash + 1), d) || d <= 0) return false;
        out = normalised(n, d);
        return true;
    }
    std::size_t dot = s.find('.');
    std::string digits(s);
    std::int64_t den = 1;
    if (dot != std::string_view::npos) {
        std::size_t decimals = s.size() - dot - 1;
        if (decimals == 0 || decimals > 6) return false;
        // Without its dot the number is a whole count of decimal fractions: "1.5" gives 15 over
        // 10, reduced to 3/2.
        digits.erase(dot, 1);
        for (std::size_t i = 0; i < decimals; ++i) den *= 10;
    }
    std::int64_t n = 0;
    if (!parseCount(digits, n)) return false;
    out = normalised(n, den);
    return true;
}

bool parseLength(std::string_view s, Beats& out) {
    Beats total;
    while (true) {
        std::size_t plus = s.find('+');
        std::string_view term = s.substr(0, plus);
        bool beats = !term.empty() && term.back() == 'b';
        if (beats) term.remove_suffix(1);
        Beats b;
        if (!parseRational(term, b) || b.num <= 0) return false;
        // A note value counts whole notes of four beats: "1/2+1/8" is 2 + 1/2 = 5/2 beats, while
        // "2b" stays 2.
        if (!beats) b = b * 4;
        total += b;
        if (plus == std::string_view::npos) break;
        s = s.substr(plus + 1);
    }
    out = total;
    return true;
}

bool looksLikeLength(std::string_view token) {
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
        // An empty part is kept, so "C4+" gives "C4" and "" and the caller can refuse the second.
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

}  // namespace synth

using synth::normalised;

// Checked: lengths with ever finer fractions could outgrow 64 bits; the parser reports that.
Beats& Beats::operator+=(Beats other) {
    // 1/2 + 3/4 gives a = 4, b = 6, n = 10 and d = 8, then 5/4. The unreduced products are what
    // must fit.
    std::int64_t a = 0, b = 0, n = 0, d = 0;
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
    return static_cast<long double>(num) * other.den < static_cast<long double>(other.num) * den;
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
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const int octave = name[i] - '0';
    // C4 gives 5 * 12 + 0 = 60 and A4 gives 69, the 440 Hz reference. Bb5 is 6 * 12 + 10 = 82.
    const int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::exp2((midi - 69) / 12.0);
    return true;
}

}  // namespace vk
