// The browser build's stand-in for the floating-point from_chars and to_chars (its libc++ lacks
// them), held against the desktop's own library: every sheet, sound description and input
// script is read through them, so they must read and write exactly what the desktop does.
#define VARKUN_WEB_COMPAT_HELPERS_ONLY
#include "cmake/web-compat/float_charconv.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    std::chars_format format = std::chars_format::general;
};

// Both read the text; the outcome (characters taken, error, value or untouched) must agree.
template <class T>
void expectSameRead(const ReadCase& c) {
    const char* last = c.text + std::strlen(c.text);
    T want = 7, got = 7;
    const auto w = std::from_chars(c.text, last, want, c.format);
    const auto g = varkun_web_compat::parse(c.text, last, got, c.format);
    EXPECT_EQ(g.ptr - c.text, w.ptr - c.text) << c.text;
    EXPECT_EQ(static_cast<int>(g.ec), static_cast<int>(w.ec)) << c.text;
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << c.text;
    else
        EXPECT_EQ(got, want) << c.text;
}

class FloatRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FloatRead, ReadsAsTheLibraryDoes) {
    expectSameRead<double>(GetParam());
    expectSameRead<float>(GetParam());
}

constexpr auto kFixed = std::chars_format::fixed;

INSTANTIATE_TEST_SUITE_P(
    Texts, FloatRead,
    ::testing::Values(ReadCase{"whole", "12"}, ReadCase{"fraction", "1.5"}, ReadCase{"negative", "-0.25"},
                      ReadCase{"noLeadingDigit", ".5"}, ReadCase{"noTrailingDigit", "5."},
                      ReadCase{"exponent", "1e3"}, ReadCase{"negativeExponent", "25E-1"},
                      ReadCase{"fixedStopsAtAnExponent", "1e3", kFixed},
                      ReadCase{"exponentWithoutDigits", "2e"}, ReadCase{"stopsAtALetter", "3.5px"},
                      ReadCase{"hexPrefixNotRead", "0x10"}, ReadCase{"infinity", "inf"},
                      ReadCase{"longInfinity", "-Infinity"}, ReadCase{"notANumber", "nan"},
                      ReadCase{"plusSign", "+1"}, ReadCase{"leadingSpace", " 1"}, ReadCase{"empty", ""},
                      ReadCase{"lonePoint", "."}, ReadCase{"loneMinus", "-"}, ReadCase{"tooLarge", "1e400"},
                      ReadCase{"tooSmall", "1e-400"}, ReadCase{"floatSubnormal", "1e-45"},
                      ReadCase{"floatOverflowOnly", "1e39"},
                      ReadCase{"manyDigits", "0.1000000000000000055511"}),
    [](const auto& info) { return std::string(info.param.name); });

// A spread of floats over every exponent, and the kind of numbers the assets hold.
TEST(FloatWrite, WritesAsTheLibraryDoesAndReadsBack) {
    std::uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;  // a plain LCG: any spread of bit patterns will do
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (i % 2 == 1) v = static_cast<float>(bits % 100000) / static_cast<float>(1 + bits % 997);
        if (!std::isfinite(v)) continue;
        char want[64], got[64];
        const auto w = std::to_chars(want, want + sizeof want, v);
        const auto g = varkun_web_compat::format(got, got + sizeof got, v);
        ASSERT_EQ(std::string(got, g.ptr), std::string(want, w.ptr)) << "bits " << bits;
        float back = 0;
        varkun_web_compat::parse(got, g.ptr, back, std::chars_format::general);
        ASSERT_EQ(back, v) << std::string(got, g.ptr);
    }
}

TEST(FloatWrite, RefusesABufferTooSmall) {
    char small[2];
    EXPECT_EQ(varkun_web_compat::format(small, small + sizeof small, 123.5f).ec, std::errc::value_too_large);
}

}  // namespace
