#include "sqrt_et_solver.h"

#include <algorithm>
#include <cmath>

namespace frecuencias {

namespace {

constexpr double kSearchStep = 10;     // data units between trial points of the outward search
constexpr int kSearchSteps = 500;      // trial points, reaching 5000 units
constexpr int kHalvings = 500;         // bisection steps
constexpr double kTolerance = 1e-7;    // absolute, on the probability
constexpr double kRestartFactor = 1.2; // raises the start value when a search passes below zero

// Bisection between 0 (where F = e^(−k) < P) and an upper end with F > P, found by doubling.
std::optional<double> FallbackRoot(double k, double alpha, double probability, double lastStart)
{
    const auto residual = [&](double x) { return SqrtEtDistribution(k, alpha, x) - probability; };
    double lo = 0;
    double hi = std::max(lastStart, 10.0);
    while (!(residual(hi) > 0)) {
        hi = hi * 2;
        if (std::isinf(hi)) {
            return std::nullopt;
        }
    }
    double m = 0;
    for (int h = 1; h <= kHalvings; ++h) {
        m = (lo + hi) / 2;
        const double dm = residual(m);
        if (std::fabs(dm) < kTolerance) {
            return m;
        }
        if (dm > 0) {
            hi = m;
        } else {
            lo = m;
        }
    }
    return m;
}

} // namespace

double SqrtEtDistribution(double k, double alpha, double x)
{
    const double u = alpha * x;
    const double r = std::sqrt(u);
    const double e = std::exp(-r);
    double g = (-k) * (1 + r);
    g = g * e;
    return std::exp(g);
}

std::optional<double> SqrtEtQuantileSolver(double k, double alpha, double probability, double start)
{
    const auto residual = [&](double x) { return SqrtEtDistribution(k, alpha, x) - probability; };
    // F is defined for x ≥ 0 only; a negative Gumbel value (an extremely dispersed series) starts at 0.
    double x = start < 0 ? 0.0 : start;
    for (;;) {
        const double d0 = residual(x);
        const int direction = d0 > 0 ? -1 : 1;
        // F rises with x, so an upward search whose farthest trial point, 5000 units away, still
        // lies below the root finds no sign change at any nearer one: skip the 500 evaluations.
        // This is the case of a coefficient of variation beyond the fitted range, whose roots lie
        // thousands of units above the Gumbel start values.
        if (direction > 0 && !(d0 * residual(x + kSearchStep * kSearchSteps) < 0)) {
            return FallbackRoot(k, alpha, probability, x);
        }
        double z = x;
        bool bracketed = false;
        bool restart = false;
        for (int i = 1; i <= kSearchSteps; ++i) {
            z = x + direction * kSearchStep * i;
            if (z < 0) {
                restart = true;
                break;
            }
            const double d1 = residual(z);
            if (d0 * d1 < 0) {
                bracketed = true;
                break;
            }
        }
        if (restart && x > 0) {
            // Shifts the grid of trial points until one lands between zero and the root; once the
            // start value passes 5000 a downward search cannot pass below zero any more.
            x = x * kRestartFactor;
            continue;
        }
        if (!bracketed) {
            // Also reached from a start at 0 whose residual is positive, which k ≥ 1 rules out
            // but which must not raise 0 by 1.2 for ever.
            return FallbackRoot(k, alpha, probability, x);
        }
        // The residuals F − P of the two ends change only when an end moves to the midpoint, so
        // they are carried along instead of evaluated anew each halving (the residual is a pure
        // function of x: the same numbers, a third of the exponentials; this is the engine's hot
        // path).
        double dz = residual(z);
        double dx = d0;
        for (int h = 1; h <= kHalvings; ++h) {
            const double m = (z + x) / 2;
            const double dm = residual(m);
            if (std::fabs(dm) < kTolerance) {
                return x;
            }
            const bool moveZ = dz * dm > 0;
            const bool moveX = dx * dm > 0;
            if (moveZ) {
                z = m;
                dz = dm;
            }
            if (moveX) {
                x = m;
                dx = dm;
            }
        }
        return x;
    }
}

} // namespace frecuencias
