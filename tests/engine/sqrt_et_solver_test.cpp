#include "sqrt_et_solver.h"

#include "format_number.h"
#include "sqrt_et_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frecuencias {
namespace {

// Parameters of a series with mean 100 and CV 0.5, worked example of the method (reproduced by
// tests/reference/frequency_reference.py, section sqrt_et_solver).
constexpr double kK = 44.590676249341264;
constexpr double kAlpha = 0.42585005114323715;

TEST(SqrtEtDistribution, StartsAtExpMinusKAndRises)
{
    EXPECT_DOUBLE_EQ(SqrtEtDistribution(kK, kAlpha, 0), std::exp(-kK));
    EXPECT_DOUBLE_EQ(SqrtEtDistribution(1, 1, 4), std::exp(-3 * std::exp(-2.0))); // r = 2
    EXPECT_LT(SqrtEtDistribution(kK, kAlpha, 100), SqrtEtDistribution(kK, kAlpha, 101));
}

TEST(SqrtEtQuantileSolver, WorkedExamples)
{
    const struct {
        const char* name;
        double alpha;
        double returnPeriod;
        double start;
        double expected;
        double tolerance;
        const char* text;
    } cases[] = {
        // Worked examples of the method, reproduced by tests/reference/frequency_reference.py, section sqrt_et_solver.
        {"T 2, first downward trial brackets", kAlpha, 2, 92.24, 88.184481, 5e-7, "88.18"},
        {"T 200, start-side end never moves", kAlpha, 200, 317.59, 317.59, 0, "317.59"},
        {"T 1000, third upward trial brackets", kAlpha, 1000, 391.26, 419.7365625, 1e-9, "419.74"},
        {"T 100", kAlpha, 100, 285.79, 277.557578125, 1e-9, "277.56"},
        {"mean 1, seventeen restarts", 42.585005114323714, 2, 0.9224, 0.88184501, 5e-9, ".88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double probability = 1 - (1 / c.returnPeriod);
        const auto x = SqrtEtQuantileSolver(kK, c.alpha, probability, c.start);
        ASSERT_TRUE(x.has_value());
        EXPECT_NEAR(*x, c.expected, c.tolerance);
        EXPECT_EQ(FormatNumber(*x, "##.00", "."), c.text);
    }
}

TEST(SqrtEtQuantileSolver, NegativeStartBeginsAtZero)
{
    // A Gumbel value below zero (an extremely dispersed series) is no valid point of F.
    for (const double start : {-4.78, -1e6}) {
        SCOPED_TRACE(start);
        const auto fromNegative = SqrtEtQuantileSolver(kK, kAlpha, 0.5, start);
        const auto fromZero = SqrtEtQuantileSolver(kK, kAlpha, 0.5, 0);
        ASSERT_TRUE(fromNegative.has_value());
        ASSERT_TRUE(fromZero.has_value());
        EXPECT_EQ(*fromNegative, *fromZero);
        EXPECT_NEAR(*fromZero, 88.184481, 0.01); // the 2-year root of the same parameters
    }
}

TEST(SqrtEtQuantileSolver, FindsATrueRootWhenTheOutwardSearchFails)
{
    const SqrtEtParameters band0 = SqrtEtFit(1.2, 0, 100);
    const struct {
        const char* name;
        double k;
        double alpha;
        double probability;
        double start;
        double root; // 0 where only the residual is checked
    } cases[] = {
        // Band 0 with mean 100: the 200-year root lies near 6974, beyond 5000 units from a
        // Gumbel-like start. tests/reference/frequency_reference.py, section sqrt_et_solver, gives the
        // solver's 6974.12109375 (the true root is 6974.1346) and the root next to zero.
        {"root far above the start", band0.k, band0.alpha, 0.995, 500, 6974.12},
        {"root far above, start below 10", band0.k, band0.alpha, 0.999, 5, 0},
        // A huge α puts the root closer to zero than any trial point, even after the restarts.
        {"root next to zero", 1e7, 1e6, 0.5, 105, 0.00038045639},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto x = SqrtEtQuantileSolver(c.k, c.alpha, c.probability, c.start);
        ASSERT_TRUE(x.has_value());
        EXPECT_GE(*x, 0);
        EXPECT_LT(std::fabs(SqrtEtDistribution(c.k, c.alpha, *x) - c.probability), 1e-7);
        if (c.root != 0) {
            EXPECT_NEAR(*x, c.root, c.root * 1e-4);
        }
    }
}

TEST(SqrtEtQuantileSolver, ResultNeverLiesBeyondTheRootFromTheStart)
{
    // The start-side end of the bracket: below the root from below, above it from above.
    for (const double start : {50.0, 80.0, 95.0, 200.0, 3000.0}) {
        SCOPED_TRACE(start);
        const auto x = SqrtEtQuantileSolver(kK, kAlpha, 0.5, start);
        ASSERT_TRUE(x.has_value());
        const double residual = SqrtEtDistribution(kK, kAlpha, *x) - 0.5;
        if (start < 88.18) {
            EXPECT_LE(residual, 0);
        } else {
            EXPECT_GE(residual, 0);
        }
        EXPECT_NEAR(*x, 88.184481, 0.01);
    }
}

} // namespace
} // namespace frecuencias
