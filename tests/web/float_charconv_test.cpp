// Number reading and writing as the browser build does it. Its libc++ may lack the floating-point
// from_chars and to_chars, and cmake/web-compat stands in for them: every sheet, sound and input
// script goes through these, so they must read exactly what the desktop's library reads.
// Built for Node by the browser build and run by scripts/web-test; prints each failing case.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

int failures = 0;

void fail(const char* name, const std::string& why) {
    std::printf("FAIL %s: %s\n", name, why.c_str());
    ++failures;
}

struct ReadCase {
    const char* name;
    const char* text;
    std::chars_format format;
    std::errc error;
    std::size_t used;  // characters taken
    double value;      // when read (the value stays 7 otherwise)
};

constexpr auto general = std::chars_format::general;
constexpr auto fixed = std::chars_format::fixed;
constexpr std::errc ok{};
constexpr std::errc bad = std::errc::invalid_argument;
constexpr std::errc range = std::errc::result_out_of_range;

const ReadCase kReads[] = {
    {"whole", "12", general, ok, 2, 12.0},
    {"fraction", "1.5", general, ok, 3, 1.5},
    {"negative", "-0.25", general, ok, 5, -0.25},
    {"no leading digit", ".5", general, ok, 2, 0.5},
    {"no trailing digit", "5.", general, ok, 2, 5.0},
    {"exponent", "1e3", general, ok, 3, 1000.0},
    {"negative exponent", "25E-1", general, ok, 5, 2.5},
    {"fixed stops at an exponent", "1e3", fixed, ok, 1, 1.0},
    {"an exponent without digits is not taken", "2e", general, ok, 1, 2.0},
    {"stops at a letter", "3.5px", general, ok, 3, 3.5},
    {"hex prefix is not read", "0x10", general, ok, 1, 0.0},
    {"infinity", "inf", general, ok, 3, INFINITY},
    {"long infinity", "-Infinity", general, ok, 9, -INFINITY},
    {"not a number", "nan", general, ok, 3, NAN},
    {"plus sign refused", "+1", general, bad, 0, 7.0},
    {"leading space refused", " 1", general, bad, 0, 7.0},
    {"empty refused", "", general, bad, 0, 7.0},
    {"a lone point refused", ".", general, bad, 0, 7.0},
    {"a lone minus refused", "-", general, bad, 0, 7.0},
    {"too large", "1e400", general, range, 5, 7.0},
    {"too small even for a subnormal", "1e-400", general, range, 6, 7.0},
    {"a subnormal float is read", "1e-45", general, ok, 5, 1e-45},
};

template <class T>
void checkRead(const ReadCase& c) {
    T value = 7;
    const char* last = c.text + std::strlen(c.text);
    const auto [ptr, ec] = std::from_chars(c.text, last, value, c.format);
    const std::string kind = sizeof(T) == sizeof(float) ? " (float)" : " (double)";
    if (ec != c.error) fail(c.name, "error " + std::to_string(static_cast<int>(ec)) + kind);
    if (static_cast<std::size_t>(ptr - c.text) != c.used)
        fail(c.name, "took " + std::to_string(ptr - c.text) + " characters" + kind);
    const T want = static_cast<T>(c.value);
    const bool same = std::isnan(want) ? std::isnan(value) : value == want;
    if (!same) fail(c.name, "read " + std::to_string(static_cast<double>(value)) + kind);
}

struct WriteCase {
    const char* name;
    float value;
    const char* text;
};

const WriteCase kWrites[] = {
    {"a tenth", 0.1f, "0.1"},    {"whole", 640.0f, "640"},
    {"negative", -2.5f, "-2.5"}, {"needs all its digits", 123456.79f, "123456.79"},
    {"tiny", 1e-7f, "1e-07"},
};

void checkWrite(const WriteCase& c) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, c.value);
    if (ec != std::errc()) return fail(c.name, "could not write");
    const std::string text(buf, end);
    // The text reads back as the same value, whatever the spelling of its exponent.
    float back = 0.0f;
    std::from_chars(buf, end, back);
    if (back != c.value) fail(c.name, "\"" + text + "\" reads back as another value");
    if (text != c.text && std::strchr(c.text, 'e') == nullptr) fail(c.name, "wrote \"" + text + "\"");
}

}  // namespace

int main() {
    for (const ReadCase& c : kReads) {
        checkRead<double>(c);
        checkRead<float>(c);
    }
    for (const WriteCase& c : kWrites) checkWrite(c);
    char small[2];
    if (std::to_chars(small, small + sizeof small, 123.5f).ec != std::errc::value_too_large)
        fail("too small a buffer", "not refused");
    std::printf("%s\n", failures == 0 ? "float charconv: all cases hold" : "float charconv: failures");
    return failures == 0 ? 0 : 1;
}
