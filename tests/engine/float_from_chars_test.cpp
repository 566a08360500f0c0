/*
 * Holds the strtod-based reader to the behaviour of from_chars. One table of texts goes through
 * both StrtodFromChars and FloatFromChars, and the value, the stopping place and the error must
 * agree. A second test covers what the table cannot: the narrower range of float, and a range that
 * ends before its text does.
 */
#include "engine/float_from_chars.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Case {
    const char* text;
    std::errc error;
    // Also counts for a number out of range: "1e999" is read to its end, 5 characters, and then
    // refused. Invalid text uses 0.
    size_t used; // characters read
    double value; // when read without error
};

// Each case read by the stand-in must answer as the library's from_chars
// does: what it reads, how far, and which error.
const Case CASES[] = {
    {"1.5", std::errc(), 3, 1.5},
    {"-2", std::errc(), 2, -2.0},
    {"1e3", std::errc(), 3, 1000.0},
    {"-.5", std::errc(), 3, -0.5},
    {"0.75x", std::errc(), 4, 0.75},
    {"1e", std::errc(), 1, 1.0},
    {"7.", std::errc(), 2, 7.0},
    {"0x10", std::errc(), 1, 0.0},
    {"-0X1p3", std::errc(), 2, -0.0},
    {"+1", std::errc::invalid_argument, 0, 0.0},
    {" 1", std::errc::invalid_argument, 0, 0.0},
    {"", std::errc::invalid_argument, 0, 0.0},
    {"-", std::errc::invalid_argument, 0, 0.0},
    {"- 1", std::errc::invalid_argument, 0, 0.0},
    {".", std::errc::invalid_argument, 0, 0.0},
    {"abc", std::errc::invalid_argument, 0, 0.0},
    {"1e999", std::errc::result_out_of_range, 5, 0.0},
    {"-1e999", std::errc::result_out_of_range, 6, 0.0},
};

TEST(FloatFromCharsTest, TheStandInReadsDoublesAsFromCharsDoes) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::string text = c.text;
        // No case reads as 42, so finding it afterwards proves that the value was not written.
        double value = 42.0;
        const auto [ptr, ec] = engine::detail::StrtodFromChars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(ec, c.error);
        // "0x10" stops after 1 character: the 0 is a number and the x is not part of it. "1e" also
        // stops after 1, as an exponent needs digits.
        EXPECT_EQ(static_cast<size_t>(ptr - text.data()), c.used);
        if (c.error == std::errc()) {
            EXPECT_EQ(value, c.value);
            // -0.0 equals 0.0 in a comparison, so a lost sign in "-0X1p3" would show only here.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        } else {
            EXPECT_EQ(value, 42.0) << "an unread number leaves the value alone";
        }
        double library = 42.0;
        const auto [lptr, lec] = engine::FloatFromChars(text.data(), text.data() + text.size(), library);
        EXPECT_EQ(lec, ec);
        EXPECT_EQ(lptr, ptr);
        EXPECT_EQ(library, value);
    }
}

TEST(FloatFromCharsTest, FloatsOutOfTheirRangeAreRefused) {
    // Fine as a double, too large for a float.
    const std::string big = "1e300";
    float value = 3.0f;
    const auto [ptr, ec] = engine::detail::StrtodFromChars(big.data(), big.data() + big.size(), value);
    EXPECT_EQ(ec, std::errc::result_out_of_range);
    EXPECT_EQ(ptr, big.data() + big.size());
    EXPECT_EQ(value, 3.0f);
    const std::string half = "0.5";
    EXPECT_EQ(engine::detail::StrtodFromChars(half.data(), half.data() + half.size(), value).ec, std::errc());
    EXPECT_EQ(value, 0.5f);
    // The text need not end in a NUL: only the given range is read.
    const std::string digits = "12345";
    // The end lies after "12". A reader that ran on to the NUL would give 12345.
    EXPECT_EQ(engine::detail::StrtodFromChars(digits.data(), digits.data() + 2, value).ptr, digits.data() + 2);
    EXPECT_EQ(value, 12.0f);
}

} // namespace
