// The three methods as fitted to one series, for judging the fit and for confidence limits after
// an analysis: which methods have a valid result, and the parameters each was fitted with.
#pragma once

#include "return_periods.h"
#include "sample_statistics.h"
#include "sqrt_et_parameters.h"

#include <array>
#include <optional>

namespace frecuencias {

using DesignValues = std::array<double, kReturnPeriodCount>; // by return period, in data units

// A method left out (no valid result for this series) is false or nullopt and has no figures.
struct FittedMethods {
    SampleStatistics statistics;            // of the series
    bool gumbel = false;                    // Gumbel, from count, mean and stdDev
    std::optional<double> lpiiiSkew;        // Log-Pearson III, with the skew g of the logarithms
    std::optional<SqrtEtParameters> sqrtEt; // SQRT-ETmax, with its k and alpha

    bool operator==(const FittedMethods&) const = default;
};

struct SqrtEtFitResult {
    SqrtEtParameters parameters;
    DesignValues designValues{}; // from the quantile solver, each started at the Gumbel value
};

// The SQRT-ETmax fit as the analysis makes it: CV, its band, k, I and alpha, and the nine design
// values. nullopt where the analysis would give no valid result (CV at or below 0.19, a parameter
// or a design value that is not a finite number, a sample size outside 10..100).
[[nodiscard]] std::optional<SqrtEtFitResult> FitSqrtEt(const SampleStatistics& statistics);

// Fits the three methods to the statistics of a series, each left out where it has no valid result;
// none for a size outside 10..100, which the analysis refuses as a whole.
[[nodiscard]] FittedMethods FitMethods(const SampleStatistics& statistics);

// Whether the statistics admit the Gumbel method (sizes 10..100, a positive spread).
[[nodiscard]] bool GumbelApplies(const SampleStatistics& statistics);

} // namespace frecuencias
