#include "sqrt_et_solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace frecuencias {

namespace {

constexpr double kSearchStep = 10;     // data units between trial points of the outward search
constexpr int kSearchSteps = 500;      // trial points, reaching 5000 units
constexpr int kHalvings = 500;         // bisection steps
constexpr double kTolerance = 1e-7;    // absolute, on the probability
constexpr double kRestartFactor = 1.2; // raises the start value when a search passes below zero

// Whether two doubles are the same bits: a bisection whose ends keep their bits from one halving
// to the next repeats that halving to its last step.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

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
        const double loBefore = lo;
        const double hiBefore = hi;
        if (dm > 0) {
            hi = m;
        } else {
            lo = m;
        }
        // The interval no longer shrinks (its ends are neighbouring doubles, or the residual is
        // NaN): every further halving gives this same midpoint, which the last one returns.
        if (SameBits(lo, loBefore) && SameBits(hi, hiBefore)) {
            return m;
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
        const auto trialPoint = [&](int i) { return x + direction * kSearchStep * i; };
        // The trial points usable before the downward search would pass below zero: 1 .. last.
        int last = kSearchSteps;
        if (direction < 0) {
            int firstNegative = static_cast<int>(std::min<double>(kSearchSteps + 1, std::floor(x / kSearchStep) + 1));
            while (firstNegative > 1 && trialPoint(firstNegative - 1) < 0) {
                --firstNegative;
            }
            while (firstNegative <= kSearchSteps && !(trialPoint(firstNegative) < 0)) {
                ++firstNegative;
            }
            last = firstNegative - 1;
        }
        // The first trial point whose residual has the other sign. F rises with x, so once a trial
        // point has it every farther one has it too: a galloping search (points 1, 2, 4, ... and
        // the last, then halving between the last two probed) finds the same first point as one
        // trial point after the other, with a few evaluations instead of up to 500. Its farthest
        // probe, 5000 units up, is the one that tells a root beyond the search.
        int before = 0; // a trial point without the sign change (0: the start itself)
        int found = 0;  // the nearest probed trial point with it, 0 while none
        double dFound = 0;
        for (int i = 1; i <= last; i = i < last && i * 2 > last ? last : i * 2) {
            const double d1 = residual(trialPoint(i));
            if (d0 * d1 < 0) {
                found = i;
                dFound = d1;
                break;
            }
            before = i;
            if (i == last) {
                break;
            }
        }
        if (found > 0) {
            while (found - before > 1) {
                const int middle = before + (found - before) / 2;
                const double d1 = residual(trialPoint(middle));
                if (d0 * d1 < 0) {
                    found = middle;
                    dFound = d1;
                } else {
                    before = middle;
                }
            }
        } else if (last < kSearchSteps && x > 0) {
            // The downward search reached below zero first. Shifts the grid of trial points until
            // one lands between zero and the root; once the start value passes 5000 a downward
            // search cannot pass below zero any more.
            x = x * kRestartFactor;
            continue;
        } else {
            // No root within 5000 units (the case of a coefficient of variation beyond the fitted
            // range, whose roots lie thousands of units above the Gumbel start values); also
            // reached from a start at 0 whose residual is positive, which k ≥ 1 rules out but
            // which must not raise 0 by 1.2 for ever.
            return FallbackRoot(k, alpha, probability, x);
        }
        // The residuals F − P of the two ends change only when an end moves to the midpoint, so
        // they are carried along instead of evaluated anew each halving (the residual is a pure
        // function of x: the same numbers, a third of the exponentials; this is the engine's hot
        // path).
        double z = trialPoint(found);
        double dz = dFound;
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
            // Neither end moved: every further halving repeats this one, and the last returns x.
            if (!moveZ && !moveX) {
                return x;
            }
        }
        return x;
    }
}

} // namespace frecuencias
