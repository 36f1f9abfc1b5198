#include "sample_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frecuencias {
namespace {

TEST(LineValue, ReadsTheNumberAtTheStartOfTheLine)
{
    const struct {
        const char* line;
        LineReading expected;
    } cases[] = {
        // Published examples of the line rule.
        {"125.5", {125.5, LineStatus::Number}},
        {"  \t 125.5", {125.5, LineStatus::Number}},
        {"1 250", {1250, LineStatus::Number}},
        {"3.2E2", {320, LineStatus::Number}},
        {"87 m3/s", {87, LineStatus::Number}},
        {"-5", {-5, LineStatus::Number}},
        {"1985 125.3", {1985125.3, LineStatus::Number}},
        {"", {0, LineStatus::Empty}},
        {"abc", {0, LineStatus::NotANumber}},
        // A decimal comma followed by a digit is refused rather than read as 12.
        {"12,5", {0, LineStatus::DecimalComma}},
        {"1 2,5", {0, LineStatus::DecimalComma}},
        {"3.2E2,5", {0, LineStatus::DecimalComma}},
        // A comma not followed by a digit is trailing text like any other.
        {"12,", {12, LineStatus::Number}},
        {"12,a", {12, LineStatus::Number}},
        // Sign, point and exponent forms.
        {"+5", {5, LineStatus::Number}},
        {".5", {0.5, LineStatus::Number}},
        {"5.", {5, LineStatus::Number}},
        {"-.5", {-0.5, LineStatus::Number}},
        {"1.5.3", {1.5, LineStatus::Number}},
        {"1e3", {1000, LineStatus::Number}},
        {"2.5e-1", {0.25, LineStatus::Number}},
        {"4E+2", {400, LineStatus::Number}},
        {"1 e 3", {1000, LineStatus::Number}},
        {"3.2E", {3.2, LineStatus::Number}},
        {"3.2E+", {3.2, LineStatus::Number}},
        {"3.2Ex", {3.2, LineStatus::Number}},
        {"0", {0, LineStatus::Number}},
        // Blanks, tabs and line feeds only.
        {" \t\n ", {0, LineStatus::Empty}},
        // Nothing that begins a number.
        {"+", {0, LineStatus::NotANumber}},
        {".", {0, LineStatus::NotANumber}},
        {"-.", {0, LineStatus::NotANumber}},
        {"e5", {0, LineStatus::NotANumber}},
        {"+-5", {0, LineStatus::NotANumber}},
        {"&H10", {0, LineStatus::NotANumber}},
        {"&O17", {0, LineStatus::NotANumber}},
        {"inf", {0, LineStatus::NotANumber}},
        {"nan", {0, LineStatus::NotANumber}},
        {"0x10", {0, LineStatus::Number}}, // reads the 0, then "x10" is trailing text
        // Beyond the range of a double.
        {"1e999", {0, LineStatus::OutOfRange}},
        {"-1e999", {0, LineStatus::OutOfRange}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\"");
        const LineReading reading = LineValue(c.line);
        EXPECT_EQ(reading.status, c.expected.status);
        EXPECT_DOUBLE_EQ(reading.value, c.expected.value);
    }
}

std::vector<double> Values(const SampleInput& input)
{
    return {input.series.values.begin(), input.series.values.begin() + input.series.count};
}

TEST(ReadSampleSeries, SplitsLinesAtEveryLineEnd)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<double> expected;
    } cases[] = {
        {"CR LF", "120.5\r\n98.3\r\n101.7", {120.5, 98.3, 101.7}},
        {"CR alone", "120.5\r98.3\r101.7", {120.5, 98.3, 101.7}},
        // LF alone ends a line too: otherwise these three values would merge into 120.598.
        {"LF alone", "120.5\n98.3\n101.7", {120.5, 98.3, 101.7}},
        {"mixed", "120.5\r\n98.3\n101.7\r5", {120.5, 98.3, 101.7, 5}},
        {"final CR LF adds no value", "120.5\r\n98.3\r\n", {120.5, 98.3}},
        {"final CR adds no value", "120.5\r98.3\r", {120.5, 98.3}},
        {"final LF adds no value", "120.5\n98.3\n", {120.5, 98.3}},
        {"no bytes", "", {}},
        // A UTF-8 byte-order mark at the start, as some editors write it, is no part of the value.
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "120.5\r\n98.3",
         {120.5, 98.3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = ReadSampleSeries(c.bytes);
        ASSERT_TRUE(std::holds_alternative<SampleInput>(outcome));
        EXPECT_EQ(Values(std::get<SampleInput>(outcome)), c.expected);
    }
}

TEST(ReadSampleSeries, KeepsRunningSumsInFileOrder)
{
    const auto outcome = ReadSampleSeries("10\r\n100\r\n1000\r\n");
    ASSERT_TRUE(std::holds_alternative<SampleInput>(outcome));
    const SampleInput& input = std::get<SampleInput>(outcome);
    EXPECT_EQ(input.series.count, 3);
    EXPECT_EQ(input.sums.sum, 1110);
    EXPECT_EQ(input.sums.sumSquares, 1010100);
    // ln x / ln 10 for 10, 100 and 1000, added in this order (computed independently with python3).
    EXPECT_EQ(input.sums.sumLog, 6.0);
}

std::string Lines(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += std::to_string(100 + i) + "\r\n";
    }
    return bytes;
}

TEST(ReadSampleSeries, ReadsUpTo150Lines)
{
    const auto outcome = ReadSampleSeries(Lines(150));
    ASSERT_TRUE(std::holds_alternative<SampleInput>(outcome));
    const SampleSeries& series = std::get<SampleInput>(outcome).series;
    EXPECT_EQ(series.count, 150);
    EXPECT_EQ(series.values[0], 101);
    EXPECT_EQ(series.values[149], 250);
}

TEST(ReadSampleSeries, RefusesAtTheFirstBadLine)
{
    const struct {
        const char* name;
        std::string bytes;
        AnalysisErrorKind kind;
        int line;
        const char* detail;
    } cases[] = {
        {"151st line", Lines(151), AnalysisErrorKind::TooManyLines, 151, ""},
        {"151st line without line end", Lines(150) + "7", AnalysisErrorKind::TooManyLines, 151, ""},
        {"151st line is empty", Lines(150) + "\r\n", AnalysisErrorKind::TooManyLines, 151, ""},
        // One more empty line after the final line end is a line of its own.
        {"extra empty line at the end", "100\r\n120\r\n\r\n", AnalysisErrorKind::EmptyLine, 3, ""},
        {"empty line with LF", "100\n\n120", AnalysisErrorKind::EmptyLine, 2, ""},
        {"line of blanks", "100\r\n   \r\n120", AnalysisErrorKind::EmptyLine, 2, "   "},
        {"LF then CR ends an empty line", "100\n\r", AnalysisErrorKind::EmptyLine, 2, ""},
        {"not a number", "100\r\nabc\r\n120", AnalysisErrorKind::NotANumber, 2, "abc"},
        {"hexadecimal", "&H10\r\n", AnalysisErrorKind::NotANumber, 1, "&H10"},
        {"decimal comma", "100\r\n120\r\n12,5\r\n", AnalysisErrorKind::DecimalComma, 3, "12,5"},
        {"zero", "100\r\n0\r\n", AnalysisErrorKind::NotPositive, 2, "0"},
        {"negative", "-5\r\n100", AnalysisErrorKind::NotPositive, 1, "-5"},
        {"not finite", "100\r\n1e999", AnalysisErrorKind::ValueOutOfRange, 2, "1e999"},
        {"underflow", "100\r\n1e-999", AnalysisErrorKind::ValueOutOfRange, 2, "1e-999"},
        {"square overflows", "100\r\n120\r\n1e200\r\n", AnalysisErrorKind::ValueOutOfRange, 3, "1e200"},
        {"first error wins", "abc\r\n0\r\n", AnalysisErrorKind::NotANumber, 1, "abc"},
        // A NUL byte would otherwise cut 120 to 1 without a word.
        {"NUL inside a number",
         std::string("100\r\n1\0"
                     "20\r\n",
                     9),
         AnalysisErrorKind::NotANumber, 2, "1?20"},
        {"control byte after a number", "100\r\n120\x01\r\n", AnalysisErrorKind::NotANumber, 2, "120?"},
        // Its square underflows to nothing, which would make the coefficient of variation wrong.
        {"square underflows", "100\r\n1e-200\r\n", AnalysisErrorKind::ValueOutOfRange, 2, "1e-200"},
        {"byte-order mark only at the start",
         "100\r\n\xEF\xBB\xBF"
         "120",
         AnalysisErrorKind::NotANumber, 2,
         "\xEF\xBB\xBF"
         "120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = ReadSampleSeries(c.bytes);
        ASSERT_TRUE(std::holds_alternative<AnalysisError>(outcome));
        const AnalysisError& error = std::get<AnalysisError>(outcome);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.detail, c.detail);
    }
}

TEST(ReadSampleSeries, ShortensTheQuotedTextOfALongLine)
{
    const std::string line = "x" + std::string(200, 'y');
    const auto outcome = ReadSampleSeries("100\r\n" + line);
    ASSERT_TRUE(std::holds_alternative<AnalysisError>(outcome));
    const AnalysisError& error = std::get<AnalysisError>(outcome);
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.detail, line.substr(0, 40) + "…");
}

} // namespace
} // namespace frecuencias
