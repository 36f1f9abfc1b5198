#include "goodness_of_fit.h"

#include "fitted_distributions.h"
#include "gumbel.h"
#include "sqrt_et_solver.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace frecuencias {

namespace {

// Critical values of the two-sided Kolmogorov statistic D_n at the 5 % level, n = 1..35: the
// exact distribution of Marsaglia, Tsang and Wang (2003, J. Stat. Software 8(18)) to five
// decimals, as tests/reference/kolmogorov_critical.py computes them. They agree with L. H. Miller
// (1956), "Table of percentage points of Kolmogorov statistics", J. Amer. Statist. Assoc. 51,
// 111–121, and rounded with the 5 % column of F. J. Massey (1951), J. Amer. Statist. Assoc. 46,
// 68–78, which hydrology textbooks reprint (0.41 for n = 10, 0.29 for 20, 0.24 for 30).
constexpr std::array<double, kKolmogorovTableSize> kCriticalAt5Percent{
    0.97500, 0.84189, 0.70760, 0.62394, 0.56328, 0.51926, 0.48342, 0.45427, 0.43001, 0.40925, // 1..10
    0.39122, 0.37543, 0.36143, 0.34890, 0.33760, 0.32733, 0.31796, 0.30936, 0.30143, 0.29408, // 11..20
    0.28724, 0.28087, 0.27490, 0.26931, 0.26404, 0.25907, 0.25438, 0.24993, 0.24571, 0.24170, // 21..30
    0.23788, 0.23424, 0.23076, 0.22743, 0.22425,                                              // 31..35
};

// Asymptotic 5 % point of √n·D_n (Kolmogorov's limit distribution), used above the table.
constexpr double kAsymptoticCritical = 1.36;

using Inverse = std::function<std::optional<double>(const PlottingPosition&)>;

// Δ, Δ₀ and the standard error of one method, or nullopt if any of them is not a finite number.
std::optional<MethodFit> FitOf(const std::vector<ObservedFit>& observed, std::optional<double> ObservedFit::*field,
                               const Inverse& inverse, int parameterCount)
{
    const int n = static_cast<int>(observed.size());
    MethodFit fit;
    double sumSquares = 0;
    for (const ObservedFit& row : observed) {
        const double f = (row.*field).value_or(std::numeric_limits<double>::quiet_NaN());
        const double difference = std::fabs(row.position.probability - f);
        if (!std::isfinite(difference)) {
            return std::nullopt;
        }
        fit.delta = std::max(fit.delta, difference);
        const auto estimate = inverse(row.position);
        if (!estimate || !std::isfinite(*estimate)) {
            return std::nullopt;
        }
        const double residual = row.position.value - *estimate;
        sumSquares += residual * residual;
    }
    fit.critical = KolmogorovSmirnovCritical(n);
    fit.passes = fit.delta < fit.critical;
    fit.standardError = std::sqrt(sumSquares / (n - parameterCount));
    if (n <= parameterCount || !std::isfinite(fit.standardError) || !std::isfinite(fit.critical)) {
        return std::nullopt;
    }
    return fit;
}

} // namespace

double KolmogorovSmirnovCritical(int count)
{
    if (count < 1) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (count <= kKolmogorovTableSize) {
        return kCriticalAt5Percent[static_cast<std::size_t>(count - 1)];
    }
    return kAsymptoticCritical / std::sqrt(static_cast<double>(count));
}

GoodnessOfFit ComputeGoodnessOfFit(const SampleSeries& series, const FittedMethods& methods)
{
    GoodnessOfFit result;
    const std::vector<PlottingPosition> positions = WeibullPlottingPositions(series);
    const SampleStatistics& statistics = methods.statistics;
    const bool gumbel = methods.gumbel && GumbelApplies(statistics);
    std::optional<LpiiiDistributionParameters> lpiii;
    if (methods.lpiiiSkew && statistics.stdDevLog > 0) {
        lpiii = LpiiiDistributionParameters{statistics.meanLog, statistics.stdDevLog, *methods.lpiiiSkew};
    }
    std::optional<SqrtEtParameters> sqrtEt;
    if (methods.sqrtEt && methods.sqrtEt->alpha > 0) {
        sqrtEt = methods.sqrtEt;
    }

    result.observed.reserve(positions.size());
    for (const PlottingPosition& position : positions) {
        ObservedFit row{position, std::nullopt, std::nullopt, std::nullopt};
        if (gumbel) {
            row.gumbel = GumbelDistribution(statistics, position.value);
        }
        if (lpiii) {
            row.lpiii = LpiiiDistribution(*lpiii, position.value);
        }
        if (sqrtEt) {
            row.sqrtEt = SqrtEtDistribution(sqrtEt->k, sqrtEt->alpha, position.value);
        }
        result.observed.push_back(row);
    }

    if (gumbel) {
        result.gumbel = FitOf(
            result.observed, &ObservedFit::gumbel,
            [&](const PlottingPosition& p) -> std::optional<double> {
                return GumbelQuantile(statistics, p.returnPeriod);
            },
            kGumbelParameterCount);
    }
    if (lpiii) {
        result.lpiii = FitOf(
            result.observed, &ObservedFit::lpiii,
            [&](const PlottingPosition& p) -> std::optional<double> { return LpiiiInverse(*lpiii, p.probability); },
            kLpiiiParameterCount);
    }
    if (sqrtEt) {
        SqrtEtInverseFunction inverse(*sqrtEt, statistics);
        result.sqrtEt = FitOf(
            result.observed, &ObservedFit::sqrtEt, [&](const PlottingPosition& p) { return inverse(p.probability); },
            kSqrtEtParameterCount);
    }
    // A method without figures has no F column either, so the table never shows half a method.
    const auto clear = [&](const std::optional<MethodFit>& fit, std::optional<double> ObservedFit::*field) {
        if (!fit) {
            for (ObservedFit& row : result.observed) {
                row.*field = std::nullopt;
            }
        }
    };
    clear(result.gumbel, &ObservedFit::gumbel);
    clear(result.lpiii, &ObservedFit::lpiii);
    clear(result.sqrtEt, &ObservedFit::sqrtEt);
    return result;
}

} // namespace frecuencias
