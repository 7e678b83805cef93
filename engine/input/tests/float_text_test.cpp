// The browser build's stand-in for the floating-point std::to_chars / std::from_chars: held to the
// library's own functions here, where both exist, so that recordings read the same in both builds.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/input/float_text.h"

using namespace hex;

namespace {

// Compares float_text with the standard library in both directions: writing must give the same
// characters, and reading must accept the same texts and return the same bits. The first two tests
// pass chosen and random values through expectAgrees, which writes, compares and reads back; the
// last feeds texts, many of them malformed, to both parsers.
template <class F> std::string library(F v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
template <class F> std::string ours(F v) {
    std::string s;
    float_text::appendShortest(s, v);
    return s;
}
// Compares bytes because == would call 0.0 and -0.0 equal and so miss a lost sign.
template <class F> bool sameBits(F a, F b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A failed ASSERT returns only from this helper, not from the test that called it, so a long loop
// has to check for the failure itself.
template <class F> void expectAgrees(F v) {
    const std::string text = library(v);
    ASSERT_EQ(ours(v), text) << "for " << text;
    F back{};
    ASSERT_TRUE(float_text::parse(text, back)) << text;
    ASSERT_TRUE(sameBits(back, v)) << text;
}

} // namespace

TEST(FloatText, WritesAsToChars) {
    // Fixed against scientific (shorter wins, fixed on a tie), powers of two, the ends of the range.
    const float floats[] = {0.0f,   -0.0f,       1.0f,         -1.5f,       0.1f,          1.0f / 3.0f,
                            1e6f,   1234567.0f,  123456790.0f, 1.2e8f,      1e-5f,         0.0001f,
                            0.001f, 100.0f,      1e21f,        16777216.0f, 3.4028235e38f, 1.17549435e-38f,
                            1e-45f, 8.589973e9f, 0.3f,         640.0f,      -180.0f};
    for (const float f : floats)
        expectAgrees(f);
    // Every power of two a float can hold, from the smallest subnormal, 2^-149, to 2^127.
    for (int e = -149; e <= 127; ++e)
        expectAgrees(std::ldexp(1.0f, e));
    const double doubles[] = {0.0,
                              0.016666666666666666,
                              0.1 + 0.2,
                              0.02,
                              1e23,
                              5e-324,
                              1.7976931348623157e308,
                              9007199254740993.0,
                              123456789012345680.0,
                              1e-7,
                              -2.5};
    for (const double d : doubles)
        expectAgrees(d);
    // Steps of 7 sample the double range from the smallest subnormal, 2^-1074, up to 2^1019.
    for (int e = -1074; e <= 1023; e += 7)
        expectAgrees(std::ldexp(1.0, e));
}

TEST(FloatText, RandomBitsAgree) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 bits(20270101);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t b = bits();
        float f;
        // Random bits rather than random numbers spread the values over all exponents, subnormals
        // included; infinities and NaNs also turn up and are skipped.
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f)) continue;
        expectAgrees(f);
        // Stops at the first mismatch instead of reporting up to 200000 of them.
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::mt19937_64 wide(7);
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t b = wide();
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (!std::isfinite(d)) continue;
        expectAgrees(d);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(FloatText, ReadsWhatFromCharsReads) {
    // Each text accepted (whole) or refused as std::from_chars does.
    const char* texts[] = {"1",    "-2.5",  "1e+06", "1E6",   ".5",     "5.", "inf", "-nan",
                           "0x10", "+1",    " 1",    "1 ",    "",       "-",  "e5",  "1e",
                           "1e+",  "1.2.3", "--1",   "1e400", "nan(1)", "1x"};
    for (const char* t : texts) {
        float lib = 0, mine = 0;
        const std::string_view s(t);
        const auto r = std::from_chars(s.data(), s.data() + s.size(), lib);
        // from_chars succeeds on a valid prefix, so the end is checked too: "1x" reads as 1 but
        // stops at the x and counts as refused. "1e400" fails through ec, being out of range for a
        // float.
        const bool libOk = r.ec == std::errc() && r.ptr == s.data() + s.size();
        EXPECT_EQ(float_text::parse(s, mine), libOk) << '"' << t << '"';
        // For a NaN only acceptance is compared, as its bits need not match.
        if (libOk && !std::isnan(lib)) {
            EXPECT_TRUE(sameBits(lib, mine)) << t;
        }
    }
}
