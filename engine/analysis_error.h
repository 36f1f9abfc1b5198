// Why an analysis was refused, or what a completed one warns about, as data.
// The words for the user are composed in one place, DescribeError / DescribeWarning.
#pragma once

#include <string>
#include <string_view>

namespace frecuencias {

enum class AnalysisErrorKind {
    FileUnreadable,       // the data file cannot be opened or read; `detail` holds the reason
    FileTooLarge,         // far larger than any series of annual values; `number` holds its size in bytes
    TooManyLines,         // a 151st line: a series holds at most 150 values
    EmptyLine,            // an empty line (or one of blanks only) stands for no value
    NotANumber,           // a line that does not begin with a number; `detail` holds its text
    DecimalComma,         // "12,5": a decimal comma, which would silently read as 12
    ThousandsSeparator,   // "1.254,5" or "1,254.5": a thousands separator, which would cut the number
    TwoNumbers,           // "12 5": blanks between digits that are no digit groups
    YearLineInValueFile,  // a year and a value on a line, while the first line holds one value
    ValueLineInYearFile,  // a line without year and value, while the first line holds both
    NotPositive,          // a value of 0 or below has no logarithm
    ValueOutOfRange,      // a value that is not finite, or whose square overflows
    EmptyFile,            // no value at all
    SampleSizeOutOfRange, // fewer than 10 or more than 100 values (the Gumbel table's range)
    AllValuesEqual,       // the logarithms have no spread, so the skew is undefined
    SkewBelowRange,       // skew of the logarithms below -3.0, the end of the Log-Pearson III table
    CvOutOfRange,         // coefficient of variation at or below 0.19, or none at all
    ResultNotFinite,      // a design value or coefficient beyond the range of a double
};

struct [[nodiscard]] AnalysisError {
    AnalysisErrorKind kind = AnalysisErrorKind::FileUnreadable;
    int line = 0;            // 1-based line of the data file; 0 when the error belongs to no line
    std::string detail{};    // offending line text, or the reason a file could not be read
    double number = 0;       // value count, statistic or file size that the message shows
    double returnPeriod = 0; // years, for ResultNotFinite; 0 when the error is not a design value's

    bool operator==(const AnalysisError&) const = default;
};

enum class AnalysisWarningKind {
    // CV above 0.9999: the SQRT-ETmax fit falls back to k = I = 1, outside the range its
    // polynomials were fitted to; its design values (and the mean) come out far too high.
    CvAboveFittedRange,
};

struct AnalysisWarning {
    AnalysisWarningKind kind = AnalysisWarningKind::CvAboveFittedRange;
    double number = 0; // the coefficient of variation

    bool operator==(const AnalysisWarning&) const = default;
};

// The Spanish message for a refusal, without the file name or line (the front ends add those).
// Numbers in it use `decimalSeparator`, as the window's texts do.
[[nodiscard]] std::string DescribeError(const AnalysisError& error, std::string_view decimalSeparator);

// The Spanish message for a warning of a completed analysis.
[[nodiscard]] std::string DescribeWarning(const AnalysisWarning& warning, std::string_view decimalSeparator);

} // namespace frecuencias
