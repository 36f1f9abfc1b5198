#include "goodness_of_fit.h"

#include "fit_test_series.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frecuencias {
namespace {

TEST(KolmogorovSmirnovCritical, TableRowsAndTheAsymptoticFormula)
{
    const struct {
        int count;
        double critical;
        double tolerance;
    } cases[] = {
        // Massey (1951), 5 % column as hydrology textbooks reprint it, two decimals.
        {10, 0.41, 0.005},
        {20, 0.29, 0.005},
        {25, 0.27, 0.006}, // Massey prints 0.27 for the exact 0.26404
        {30, 0.24, 0.005},
        {35, 0.23, 0.006}, // and 0.23 for 0.22425
        // Exact to five decimals (Miller 1956; tests/reference/kolmogorov_critical.py).
        {1, 0.97500, 5e-6},
        {15, 0.33760, 5e-6},
        {35, 0.22425, 5e-6},
        // 1.36/√n above the table.
        {36, 1.36 / 6, 1e-15},
        {100, 0.136, 1e-15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_NEAR(KolmogorovSmirnovCritical(c.count), c.critical, c.tolerance);
    }
    EXPECT_TRUE(std::isnan(KolmogorovSmirnovCritical(0)));
}

TEST(ComputeGoodnessOfFit, PublishedGumbelSmirnovKolmogorovExample)
{
    // The published example's own statistics (mean 945.97, standard deviation 662.43 with divisor
    // n): Δ = 0.1807, at its smallest value 367 (P 0.0323, F 0.2130).
    const SampleSeries series = test::PublishedSeries();
    FittedMethods methods;
    methods.statistics.count = 30;
    methods.statistics.mean = 945.97;
    methods.statistics.stdDev = 662.43;
    methods.gumbel = true;
    const GoodnessOfFit fit = ComputeGoodnessOfFit(series, methods);
    ASSERT_TRUE(fit.gumbel.has_value());
    EXPECT_NEAR(fit.gumbel->delta, 0.1807, 5e-5);
    EXPECT_NEAR(fit.gumbel->critical, 0.24170, 5e-6);
    EXPECT_TRUE(fit.gumbel->passes);
    EXPECT_FALSE(fit.lpiii.has_value());
    EXPECT_FALSE(fit.sqrtEt.has_value());

    ASSERT_EQ(fit.observed.size(), 30U);
    const ObservedFit& smallest = fit.observed.back();
    EXPECT_EQ(smallest.position.value, 367);
    EXPECT_NEAR(smallest.position.probability, 0.0323, 5e-5);
    ASSERT_TRUE(smallest.gumbel.has_value());
    EXPECT_NEAR(*smallest.gumbel, 0.2130, 5e-5);
    EXPECT_FALSE(smallest.lpiii.has_value());
    EXPECT_EQ(fit.observed.front().position.value, 3800);
    EXPECT_NEAR(fit.observed.front().position.probability, 0.9677, 5e-5);
}

TEST(ComputeGoodnessOfFit, AllMethodsOnTheSeriesAgainstIndependentFigures)
{
    // The same 30 peaks with this tool's statistics (divisor n − 1); Δ and the standard errors of
    // Gumbel (p = 2) and Log-Pearson III (exact Pearson type III quantiles, p = 3) from
    // tests/reference/fit_reference.py.
    const SampleSeries series = test::PublishedSeries();
    const FittedMethods methods = FitMethods(test::StatisticsOfSeries(series));
    const GoodnessOfFit fit = ComputeGoodnessOfFit(series, methods);
    ASSERT_TRUE(fit.gumbel && fit.lpiii && fit.sqrtEt);
    EXPECT_NEAR(fit.gumbel->delta, 0.186123, 1e-6);
    EXPECT_NEAR(fit.gumbel->standardError, 336.205806, 1e-5);
    EXPECT_NEAR(fit.lpiii->delta, 0.060363, 1e-6);
    EXPECT_NEAR(fit.lpiii->standardError, 258.419487, 1e-4);
    EXPECT_TRUE(fit.gumbel->passes);
    EXPECT_TRUE(fit.lpiii->passes);
    // SQRT-ETmax: Δ is its own F against P; the standard error is positive and finite.
    double delta = 0;
    for (const ObservedFit& row : fit.observed) {
        ASSERT_TRUE(row.sqrtEt.has_value());
        delta = std::max(delta, std::fabs(row.position.probability - *row.sqrtEt));
    }
    EXPECT_EQ(fit.sqrtEt->delta, delta);
    EXPECT_GT(fit.sqrtEt->standardError, 0);
    EXPECT_EQ(fit.sqrtEt->passes, fit.sqrtEt->delta < fit.sqrtEt->critical);
}

TEST(ComputeGoodnessOfFit, MethodsLeftOutHaveNoFigures)
{
    const SampleSeries series = test::PublishedSeries();
    FittedMethods methods = FitMethods(test::StatisticsOfSeries(series));
    methods.gumbel = false;
    methods.lpiiiSkew.reset();
    const GoodnessOfFit onlySqrtEt = ComputeGoodnessOfFit(series, methods);
    EXPECT_FALSE(onlySqrtEt.gumbel.has_value());
    EXPECT_FALSE(onlySqrtEt.lpiii.has_value());
    EXPECT_TRUE(onlySqrtEt.sqrtEt.has_value());
    for (const ObservedFit& row : onlySqrtEt.observed) {
        EXPECT_FALSE(row.gumbel.has_value());
        EXPECT_FALSE(row.lpiii.has_value());
    }

    // A series of nine values lies outside the Gumbel table: no method is fitted.
    SampleSeries nine;
    for (int i = 0; i < 9; ++i) {
        nine.values[static_cast<std::size_t>(nine.count++)] = 100 + 10 * i;
    }
    const GoodnessOfFit none = ComputeGoodnessOfFit(nine, FitMethods(test::StatisticsOfSeries(nine)));
    EXPECT_FALSE(none.gumbel || none.lpiii || none.sqrtEt);
    EXPECT_EQ(none.observed.size(), 9U);
}

} // namespace
} // namespace frecuencias
