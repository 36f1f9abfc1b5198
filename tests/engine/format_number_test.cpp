#include "format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace frecuencias {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(FormatNumber, PatternsWithPointSeparator)
{
    const FormatCase cases[] = {
        // Worked example of the four result patterns, reproduced by
        // tests/reference/frequency_reference.py, section format_number.
        {118, "#0.000", "118.000"},
        {118, "##.000", "118.000"},
        {118, "#0.00", "118.00"},
        {118, "##.00", "118.00"},
        {35.29242915, "#0.000", "35.292"},
        {35.29242915, "##.000", "35.292"},
        {35.29242915, "#0.00", "35.29"},
        {35.29242915, "##.00", "35.29"},
        {0.0523, "#0.000", "0.052"},
        {0.0523, "##.000", ".052"},
        {0.0523, "#0.00", "0.05"},
        {0.0523, "##.00", ".05"},
        {0, "#0.000", "0.000"},
        {0, "##.000", ".000"},
        {0, "#0.00", "0.00"},
        {0, "##.00", ".00"},
        {-0.25, "#0.000", "-0.250"},
        {-0.25, "##.000", "-.250"},
        {-0.25, "#0.00", "-0.25"},
        {-0.25, "##.00", "-.25"},
        // The count pattern and the chart's axis pattern.
        {37, "0", "37"},
        {0, "0", "0"},
        {36.6, "0", "37"},
        {0.5, "##.00", ".50"},
        {0.5, "#.0", ".5"},
        {1234.56, "#.0", "1234.6"},
        {0.04, "#.0", ".0"},
        // Rounding works on the shortest decimal text of the double, half away from zero: the
        // binary values of 100.0125 and 2.675 lie just below the half.
        {100.0125, "#0.000", "100.013"},
        {2.675, "#0.00", "2.68"},
        {-2.675, "#0.00", "-2.68"},
        {0.125, "##.00", ".13"},
        {-0.5, "0", "-1"},
        // A value that rounds to zero has no sign.
        {-0.004, "#0.00", "0.00"},
        {-0.0004, "##.000", ".000"},
        {-0.0, "#0.000", "0.000"},
        {-0.4, "0", "0"},
        // Carries through every digit.
        {9.9996, "#0.000", "10.000"},
        {99.995, "##.00", "100.00"},
        {0.9996, "##.000", "1.000"},
        {-9.9996, "#0.000", "-10.000"},
        // Large values: every integer digit, no thousands separator, no exponent.
        {1e15, "#0.00", "1000000000000000.00"},
        {123456789.125, "#0.00", "123456789.13"},
        {1e22, "0", "10000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by \"" << c.pattern << "\"");
        EXPECT_EQ(FormatNumber(c.value, c.pattern, "."), c.expected);
    }
}

TEST(FormatNumber, UsesTheGivenDecimalSeparator)
{
    // Worked examples of the method for a locale with the decimal comma (reproduced by
    // tests/reference/frequency_reference.py, section format_number).
    EXPECT_EQ(FormatNumber(118, "#0.000", ","), "118,000");
    EXPECT_EQ(FormatNumber(94.09, "#0.00", ","), "94,09");
    EXPECT_EQ(FormatNumber(-0.25, "##.00", ","), "-,25");
    EXPECT_EQ(FormatNumber(37, "0", ","), "37");
}

TEST(FormatRoundTrip, ShortestTextAlwaysWithPointOrExponent)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {118, "118.0"},      {0, "0.0"},
        {-5, "-5.0"},        {35.29242915351047, "35.29242915351047"},
        {0.1, "0.1"},        {2.9999999999999996, "2.9999999999999996"},
        {1e300, "1.0e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string text = FormatRoundTrip(c.value);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(std::stod(text), c.value);
    }
}

// The value a text shows is the text's own decimal value, at full precision, also where the
// rounding carries into a new digit or the binary value lies just below the half.
TEST(ValueAsFormatted, IsTheNumberTheTextShows)
{
    const struct {
        double value;
        const char* pattern;
        double shown;
    } cases[] = {
        {310.0812, "##.00", 310.08}, {129.996, "##.00", 130.0}, {129.994, "##.00", 129.99},
        {2.675, "#0.00", 2.68}, // binary 2.67499999..., shown 2.68
        {0.004, "##.00", 0.0},       {-0.004, "##.00", 0.0},    {-25.004, "##.00", -25.0},
        {99.95, "#.0", 100.0},       {1e300, "##.00", 1e300},   {118.5, "0", 119.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.pattern);
        EXPECT_EQ(ValueAsFormatted(c.value, c.pattern), c.shown);
        // The same number as the text read back with the point (strtod reads ".50" and "-.25").
        EXPECT_EQ(ValueAsFormatted(c.value, c.pattern),
                  std::strtod(FormatNumber(c.value, c.pattern, ".").c_str(), nullptr));
    }
    EXPECT_FALSE(std::signbit(ValueAsFormatted(-0.004, "##.00"))); // no minus on a shown zero
}

} // namespace
} // namespace frecuencias
