#include "analysis_run.h"

#include "gumbel.h"
#include "lpiii.h"
#include "sample_input.h"
#include "sample_values.h"
#include "sqrt_et_solver.h"

#include <algorithm>
#include <cmath>

namespace frecuencias {

namespace {

AnalysisError NotFinite(double returnPeriod = 0)
{
    return AnalysisError{.kind = AnalysisErrorKind::ResultNotFinite, .returnPeriod = returnPeriod};
}

bool AllEqual(const SampleSeries& series)
{
    const auto* first = series.values.data();
    const auto* last = first + series.count;
    return std::adjacent_find(first, last, std::not_equal_to<>()) == last;
}

bool FiniteStatistics(const SampleStatistics& s)
{
    return std::isfinite(s.mean) && std::isfinite(s.stdDev) && std::isfinite(s.meanLog) && std::isfinite(s.stdDevLog) &&
           std::isfinite(s.sumCubedLogDev) && std::isfinite(s.meanSquare);
}

// Everything after reading, the same for a data file and for a series given as numbers.
AnalysisOutcome AnalyseSampleInput(const SampleInputOutcome& input)
{
    if (const auto* error = std::get_if<AnalysisError>(&input)) {
        return *error;
    }
    AnalysisResult result;
    result.series = std::get<SampleInput>(input).series;
    const RunningSums sums = std::get<SampleInput>(input).sums;
    const int n = result.series.count;
    if (n == 0) {
        return AnalysisError{.kind = AnalysisErrorKind::EmptyFile};
    }
    if (n < kGumbelMinSampleSize || n > kGumbelMaxSampleSize) {
        return AnalysisError{.kind = AnalysisErrorKind::SampleSizeOutOfRange, .number = static_cast<double>(n)};
    }

    const SampleStatistics& statistics = result.statistics = ComputeSampleStatistics(result.series, sums);
    if (!FiniteStatistics(statistics)) {
        return NotFinite();
    }

    // Gumbel
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        const double value = GumbelQuantile(statistics, ReturnPeriods[j]);
        if (!std::isfinite(value)) {
            return NotFinite(ReturnPeriods[j]);
        }
        result.table[j].gumbel = value;
    }

    // Log-Pearson III; equal values leave the logarithms without spread and the skew undefined.
    if (AllEqual(result.series) || !(statistics.stdDevLog > 0)) {
        return AnalysisError{.kind = AnalysisErrorKind::AllValuesEqual};
    }
    result.skew = LpiiiSkew(statistics);
    if (std::isnan(result.skew)) {
        return NotFinite();
    }
    const auto factors = LpiiiFrequencyFactors(result.skew);
    if (!factors) {
        return AnalysisError{.kind = AnalysisErrorKind::SkewBelowRange, .number = result.skew};
    }
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        const double value = LpiiiQuantile(statistics, (*factors)[j]);
        if (!std::isfinite(value)) {
            return NotFinite(ReturnPeriods[j]);
        }
        result.table[j].lpiii = value;
    }

    // SQRT-ETmax parameters
    result.cv = SqrtEtCv(statistics);
    if (!(result.cv > kSqrtEtMinCv) || std::isinf(result.cv)) {
        return AnalysisError{.kind = AnalysisErrorKind::CvOutOfRange, .number = result.cv};
    }
    const SqrtEtParameters& parameters = result.sqrtEtParameters =
        SqrtEtFit(result.cv, SqrtEtCvBand(result.cv), statistics.mean);
    if (!std::isfinite(parameters.k) || !std::isfinite(parameters.coefI) || !std::isfinite(parameters.alpha) ||
        !(parameters.alpha > 0)) {
        return NotFinite();
    }

    // SQRT-ETmax design values, each started from the Gumbel value, and the mean of the three
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        QuantileRow& row = result.table[j];
        const double probability = 1 - (1 / ReturnPeriods[j]);
        const auto value = SqrtEtQuantileSolver(parameters.k, parameters.alpha, probability, row.gumbel);
        if (!value || !std::isfinite(*value)) {
            return NotFinite(ReturnPeriods[j]);
        }
        row.sqrtEt = *value;
        row.media = ((row.lpiii + row.gumbel) + row.sqrtEt) / 3;
        if (!std::isfinite(row.media)) {
            return NotFinite(ReturnPeriods[j]);
        }
    }

    if (result.cv > kSqrtEtMaxFittedCv) {
        result.warning = AnalysisWarning{AnalysisWarningKind::CvAboveFittedRange, result.cv};
    }
    return result;
}

} // namespace

AnalysisOutcome RunAnalysis(std::string_view fileBytes)
{
    return AnalyseSampleInput(ReadSampleSeries(fileBytes));
}

AnalysisOutcome RunAnalysisOfValues(std::span<const double> values, std::span<const std::int16_t> years)
{
    return AnalyseSampleInput(ReadSampleValues(values, years));
}

AnalysisOutcome RunAnalysisOnFile(const std::string& path)
{
    FileBytesOutcome bytes = ReadDataFile(path);
    if (const auto* error = std::get_if<AnalysisError>(&bytes)) {
        return *error;
    }
    return RunAnalysis(std::get<std::string>(bytes));
}

} // namespace frecuencias
