// Reads a data file of annual maximum values, one per line, into a SampleSeries with its running
// sums. Locale-independent: the decimal separator of the file is always the point.
#pragma once

#include "analysis_error.h"
#include "sample_statistics.h"

#include <string>
#include <string_view>
#include <variant>

namespace frecuencias {

// Largest data file read at all. A series of 150 annual values takes a few kilobytes; anything far
// larger is not a series, and reading it whole would only cost time and memory.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{1024} * 1024;

enum class LineStatus {
    Number,       // the line begins with a number
    Empty,        // nothing but blanks, tabs and line feeds
    NotANumber,   // the line does not begin with a number (its value is 0)
    DecimalComma, // a number directly followed by a comma and a digit, as in "12,5"
    OutOfRange,   // the number lies beyond the range of a double, as "1e999" or "1e-999"
};

struct LineReading {
    double value = 0; // the number the line stands for; 0 unless status is Number
    LineStatus status = LineStatus::Empty;

    bool operator==(const LineReading&) const = default;
};

// The number that one line stands for. Blanks, tabs and line feeds are dropped wherever they
// stand ("1 250" is 1250); then an optional sign, digits with at most one point and an optional
// exponent ("3.2E2") are read from the start, and anything after them is ignored ("87 m3/s").
[[nodiscard]] LineReading LineValue(std::string_view line);

struct SampleInput {
    SampleSeries series;
    RunningSums sums;
};

using SampleInputOutcome = std::variant<SampleInput, AnalysisError>;

// Splits the bytes of a data file into lines and reads every line's value into the series.
// A line ends at CR LF, CR or LF; a line end after the last line adds no value. Refuses the file
// at its first line that is no value greater than 0, or at a 151st line.
[[nodiscard]] SampleInputOutcome ReadSampleSeries(std::string_view fileBytes);

using FileBytesOutcome = std::variant<std::string, AnalysisError>;

// The whole content of a data file, at most kMaxDataFileBytes; the file is closed on return.
[[nodiscard]] FileBytesOutcome ReadDataFile(const std::string& path);

} // namespace frecuencias
