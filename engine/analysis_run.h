// One complete frequency analysis of a data file: statistics, the Gumbel, Log-Pearson III and
// SQRT-ETmax design values for the nine return periods, their mean, and every result as text.
#pragma once

#include "analysis_error.h"
#include "return_periods.h"
#include "sample_statistics.h"
#include "sqrt_et_parameters.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace frecuencias {

// Design values of one return period, in data units (m³/s for discharges).
struct QuantileRow {
    double gumbel = 0; // Gumbel
    double lpiii = 0;  // Log-Pearson III
    double sqrtEt = 0; // SQRT-ETmax
    double media = 0;  // mean of the three

    bool operator==(const QuantileRow&) const = default;
};

// Row j − 1 belongs to ReturnPeriods[j − 1].
using QuantileTable = std::array<QuantileRow, kReturnPeriodCount>;

using RowTexts = std::array<std::string, kReturnPeriodCount>;

// Every result exactly as the window shows it and the report writes it (UTF-8).
struct ResultTexts {
    std::string pathText;   // absolute path of the data file
    std::string countText;  // "0"
    std::string meanText;   // "#0.000"
    std::string stdDevText; // "#0.000"
    std::string skewText;   // "#0.000", skew of the base-10 logarithms
    std::string cvText;     // "#0.000", coefficient of variation
    std::string kText;      // "##.000"
    std::string iText;      // "##.000"
    std::string alfaText;   // "##.000"
    RowTexts gumbelText;    // "#0.00", by return period
    RowTexts lpiiiText;     // "#0.00"
    RowTexts sqrtEtText;    // "##.00"
    RowTexts mediaText;     // "##.00"

    bool operator==(const ResultTexts&) const = default;
};

struct AnalysisResult {
    SampleSeries series;
    SampleStatistics statistics;
    double skew = 0; // skew coefficient of the base-10 logarithms
    double cv = 0;   // coefficient of variation
    SqrtEtParameters sqrtEtParameters;
    QuantileTable table{};
    ResultTexts texts;
    std::optional<AnalysisWarning> warning; // a completed analysis whose numbers need care
};

// Either the complete result or why the series was refused; never half of a result.
class [[nodiscard]] AnalysisOutcome {
public:
    AnalysisOutcome(AnalysisResult result) : value_(std::move(result)) {} // NOLINT: implicit by design
    AnalysisOutcome(AnalysisError error) : value_(std::move(error)) {}    // NOLINT: implicit by design

    [[nodiscard]] bool ok() const { return std::holds_alternative<AnalysisResult>(value_); }
    [[nodiscard]] const AnalysisResult& result() const { return std::get<AnalysisResult>(value_); }
    [[nodiscard]] const AnalysisError& error() const { return std::get<AnalysisError>(value_); }

private:
    std::variant<AnalysisResult, AnalysisError> value_;
};

// Analyses the bytes of a data file. `pathText` is shown as the file's path; numbers in the texts
// use `decimalSeparator`, while the file itself always uses the point.
[[nodiscard]] AnalysisOutcome RunAnalysis(std::string_view fileBytes, std::string pathText,
                                          std::string_view decimalSeparator);

// Reads the data file at `path` and analyses it; the file is closed before the analysis starts.
[[nodiscard]] AnalysisOutcome RunAnalysisOnFile(const std::string& path, std::string pathText,
                                                std::string_view decimalSeparator);

} // namespace frecuencias
