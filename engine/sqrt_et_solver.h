// Design values of the SQRT-ETmax distribution: the x at which F(x) reaches the non-exceedance
// probability P = 1 − 1/T, found by an outward search in steps of 10 data units and bisection.
#pragma once

#include <optional>

namespace frecuencias {

// F(x) = exp(−k·(1 + √(α·x))·e^(−√(α·x))) for x ≥ 0, the non-exceedance probability of x.
[[nodiscard]] double SqrtEtDistribution(double k, double alpha, double x);

// The design value for probability P from the start value x0 (the Gumbel value of the same return
// period), in data units. With a bracket, it returns the start-side end of the bisection once a
// midpoint's residual |F − P| is below 1e-7. Without one (the root lies more than 5000 units
// away, or closer to zero than any trial point), it bisects between 0 and a doubled upper end
// instead. nullopt only when no upper end with F > P exists within the range of a double.
[[nodiscard]] std::optional<double> SqrtEtQuantileSolver(double k, double alpha, double probability, double start);

} // namespace frecuencias
