#include "analysis_run.h"

#include "format_number.h"
#include "gumbel.h"
#include "lpiii.h"
#include "sample_input.h"
#include "sqrt_et_solver.h"

#include <algorithm>
#include <cmath>

namespace frecuencias {

namespace {

AnalysisError NotFinite(double returnPeriod = 0)
{
    return AnalysisError{AnalysisErrorKind::ResultNotFinite, 0, {}, 0, returnPeriod};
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

} // namespace

AnalysisOutcome RunAnalysis(std::string_view fileBytes, std::string pathText, std::string_view decimalSeparator)
{
    const auto format = [decimalSeparator](double value, std::string_view pattern) {
        return FormatNumber(value, pattern, decimalSeparator);
    };

    SampleInputOutcome input = ReadSampleSeries(fileBytes);
    if (const auto* error = std::get_if<AnalysisError>(&input)) {
        return *error;
    }
    AnalysisResult result;
    result.series = std::get<SampleInput>(input).series;
    const RunningSums sums = std::get<SampleInput>(input).sums;
    const int n = result.series.count;
    if (n == 0) {
        return AnalysisError{AnalysisErrorKind::EmptyFile, 0, {}, 0, 0};
    }
    if (n < kGumbelMinSampleSize || n > kGumbelMaxSampleSize) {
        return AnalysisError{AnalysisErrorKind::SampleSizeOutOfRange, 0, {}, static_cast<double>(n), 0};
    }

    ResultTexts& texts = result.texts;
    texts.pathText = std::move(pathText);
    texts.countText = format(n, "0");

    const SampleStatistics& statistics = result.statistics = ComputeSampleStatistics(result.series, sums);
    if (!FiniteStatistics(statistics)) {
        return NotFinite();
    }
    texts.meanText = format(statistics.mean, "#0.000");
    texts.stdDevText = format(statistics.stdDev, "#0.000");

    // Gumbel
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        const double value = GumbelQuantile(statistics, ReturnPeriods[j]);
        if (!std::isfinite(value)) {
            return NotFinite(ReturnPeriods[j]);
        }
        result.table[j].gumbel = value;
        texts.gumbelText[j] = format(value, "#0.00");
    }

    // Log-Pearson III; equal values leave the logarithms without spread and the skew undefined.
    if (AllEqual(result.series) || !(statistics.stdDevLog > 0)) {
        return AnalysisError{AnalysisErrorKind::AllValuesEqual, 0, {}, 0, 0};
    }
    result.skew = LpiiiSkew(statistics);
    if (std::isnan(result.skew)) {
        return NotFinite();
    }
    texts.skewText = format(result.skew, "#0.000");
    const auto factors = LpiiiFrequencyFactors(result.skew);
    if (!factors) {
        return AnalysisError{AnalysisErrorKind::SkewBelowRange, 0, {}, result.skew, 0};
    }
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        const double value = LpiiiQuantile(statistics, (*factors)[j]);
        if (!std::isfinite(value)) {
            return NotFinite(ReturnPeriods[j]);
        }
        result.table[j].lpiii = value;
        texts.lpiiiText[j] = format(value, "#0.00");
    }

    // SQRT-ETmax parameters
    result.cv = SqrtEtCv(statistics);
    if (!(result.cv > kSqrtEtMinCv) || std::isinf(result.cv)) {
        return AnalysisError{AnalysisErrorKind::CvOutOfRange, 0, {}, result.cv, 0};
    }
    texts.cvText = format(result.cv, "#0.000");
    const SqrtEtParameters& parameters = result.sqrtEtParameters =
        SqrtEtFit(result.cv, SqrtEtCvBand(result.cv), statistics.mean);
    if (!std::isfinite(parameters.k) || !std::isfinite(parameters.coefI) || !std::isfinite(parameters.alpha) ||
        !(parameters.alpha > 0)) {
        return NotFinite();
    }
    texts.kText = format(parameters.k, "##.000");
    texts.iText = format(parameters.coefI, "##.000");
    texts.alfaText = format(parameters.alpha, "##.000");

    // SQRT-ETmax design values, each started from the Gumbel value, and the mean of the three
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        QuantileRow& row = result.table[j];
        const double probability = 1 - (1 / ReturnPeriods[j]);
        const auto value = SqrtEtQuantileSolver(parameters.k, parameters.alpha, probability, row.gumbel);
        if (!value || !std::isfinite(*value)) {
            return NotFinite(ReturnPeriods[j]);
        }
        row.sqrtEt = *value;
        texts.sqrtEtText[j] = format(row.sqrtEt, "##.00");
        row.media = ((row.lpiii + row.gumbel) + row.sqrtEt) / 3;
        if (!std::isfinite(row.media)) {
            return NotFinite(ReturnPeriods[j]);
        }
        texts.mediaText[j] = format(row.media, "##.00");
    }

    if (result.cv > kSqrtEtMaxFittedCv) {
        result.warning = AnalysisWarning{AnalysisWarningKind::CvAboveFittedRange, result.cv};
    }
    return result;
}

AnalysisOutcome RunAnalysisOnFile(const std::string& path, std::string pathText, std::string_view decimalSeparator)
{
    FileBytesOutcome bytes = ReadDataFile(path);
    if (const auto* error = std::get_if<AnalysisError>(&bytes)) {
        return *error;
    }
    return RunAnalysis(std::get<std::string>(bytes), std::move(pathText), decimalSeparator);
}

} // namespace frecuencias
