#!/usr/bin/env python3
"""Independent figures for the fit and confidence-limit tests of the engine (python3 standard
library only; nothing of the C++ code is used).

Pearson type III by its own regularized incomplete gamma (series and continued fraction, as in
Press et al., Numerical Recipes, 2nd ed., section 6.2) and bisection for its inverse; the normal
quantile from statistics.NormalDist.  Prints every figure the tests quote.
"""
import math
from statistics import NormalDist

RETURN_PERIODS = [2, 5, 10, 25, 50, 100, 200, 500, 1000]


def gamma_p(a, x):
    if x <= 0:
        return 0.0
    if x < a + 1:
        term = total = 1.0 / a
        ap = a
        for _ in range(100000):
            ap += 1
            term *= x / ap
            total += term
            if abs(term) < abs(total) * 1e-17:
                break
        return total * math.exp(-x + a * math.log(x) - math.lgamma(a))
    return 1.0 - gamma_q_cf(a, x)


def gamma_q_cf(a, x):
    tiny = 1e-300
    b = x + 1 - a
    c = 1 / tiny
    d = 1 / b
    h = d
    for i in range(1, 100000):
        an = -i * (i - a)
        b += 2
        d = an * d + b
        d = tiny if abs(d) < tiny else d
        c = b + an / c
        c = tiny if abs(c) < tiny else c
        d = 1 / d
        delta = d * c
        h *= delta
        if abs(delta - 1) < 1e-16:
            break
    return math.exp(-x + a * math.log(x) - math.lgamma(a)) * h


def pearson3_cdf(k, g):
    """F of the standardised Pearson type III variate k with skew g."""
    if abs(g) < 1e-6:
        return NormalDist().cdf(k)
    a = 4 / (g * g)
    if g > 0:
        return gamma_p(a, a + k * math.sqrt(a))
    return 1 - gamma_p(a, a - k * math.sqrt(a))


def pearson3_factor(p, g):
    """Standardised Pearson type III quantile (the exact frequency factor) by bisection."""
    lo, hi = -20.0, 40.0
    if g > 0:
        lo = max(lo, -2 / g)
    if g < 0:
        hi = min(hi, -2 / g)
    for _ in range(200):
        mid = (lo + hi) / 2
        if pearson3_cdf(mid, g) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def log10(x):
    return math.log(x) / math.log(10)


def statistics_of(values):
    n = len(values)
    mean = sum(values) / n
    sd = math.sqrt(sum((x - mean) ** 2 for x in values) / (n - 1))
    logs = [log10(x) for x in values]
    ml = sum(logs) / n
    sl = math.sqrt(sum((y - ml) ** 2 for y in logs) / (n - 1))
    s3 = sum((y - ml) ** 3 for y in logs)
    g = n * s3 / ((n - 1) * (n - 2) * sl ** 3)
    ms = sum(x * x for x in values) / n
    return n, mean, sd, ml, sl, g, ms


# Gumbel small-sample table, the sizes used here.
YN = {10: 0.4952, 20: 0.5236, 30: 0.5362}
SN = {10: 0.9496, 20: 1.0628, 30: 1.1124}


def gumbel_quantile(n, mean, sd, t):
    return mean + (-math.log(math.log(t / (t - 1))) - YN[n]) / SN[n] * sd


def gumbel_cdf(n, mean, sd, x):
    return math.exp(-math.exp(-(YN[n] + SN[n] * (x - mean) / sd)))


def fit_figures(name, values):
    n, mean, sd, ml, sl, g, _ = statistics_of(values)
    order = sorted(range(n), key=lambda i: (-values[i], i))
    rows = []
    for m, i in enumerate(order, start=1):
        x = values[i]
        rows.append((m, x, (n + 1) / m, 1 - m / (n + 1)))
    dg = max(abs(p - gumbel_cdf(n, mean, sd, x)) for _, x, _, p in rows)
    seg = math.sqrt(sum((x - gumbel_quantile(n, mean, sd, t)) ** 2 for _, x, t, _ in rows) / (n - 2))
    dl = max(abs(p - pearson3_cdf((log10(x) - ml) / sl, g)) for _, x, _, p in rows)
    sel = math.sqrt(sum((x - 10 ** (ml + sl * pearson3_factor(p, g))) ** 2 for _, x, _, p in rows) / (n - 3))
    print(f"{name}: n {n} mean {mean:.6f} sd {sd:.6f} skew {g:.6f}")
    print(f"  Gumbel delta {dg:.6f} standard error {seg:.6f}")
    print(f"  LPIII  delta {dl:.6f} standard error {sel:.6f}")


def noncentral_t_limits(n, k, z):
    a = 1 - z * z / (2 * (n - 1))
    b = k * k - z * z / n
    r = math.sqrt(k * k - a * b)
    return (k - r) / a, (k + r) / a


def main():
    # The 30 annual peaks (m3/s, 1980-2009) of the published Gumbel Smirnov-Kolmogorov example
    # cited in tests/engine/goodness_of_fit_test.cpp.
    peaks = [418, 522, 367, 610, 779, 1410, 818, 824, 520, 740, 683, 917, 557, 1030, 600,
             824, 1230, 581, 563, 369, 658, 876, 1120, 1150, 618, 934, 921, 1660, 3800, 2280]
    fit_figures("published 30 peaks", peaks)

    print("normal quantiles:", [f"{NormalDist().inv_cdf((1 + c) / 2):.9f}" for c in (0.8, 0.9, 0.95, 0.99)])
    for n, k, level in [(10, 2.326, 0.90), (30, 3.09, 0.95), (50, -0.164, 0.80), (100, 1.282, 0.99)]:
        z = NormalDist().inv_cdf((1 + level) / 2)
        lo, up = noncentral_t_limits(n, k, z)
        print(f"K limits n {n} K {k} level {level}: lower {lo:.9f} upper {up:.9f}")

    # The ten values of the worked example of the methods (n = 10).
    ten = [100, 120, 90, 150, 80, 200, 110, 95, 130, 105]
    n, mean, sd, ml, sl, g, _ = statistics_of(ten)
    z = NormalDist().inv_cdf(0.95)
    print(f"ten values: mean {mean} sd {sd:.9f} skew {g:.9f}")
    for t in (2, 100, 1000):
        k = (-math.log(math.log(t / (t - 1))) - YN[10]) / SN[10]
        x = mean + k * sd
        s = sd / math.sqrt(n) * math.sqrt(1 + 1.1396 * k + 1.1 * k * k)
        print(f"  Gumbel 90% T {t}: {x - z * s:.6f} {x + z * s:.6f}")
    # LPIII at 90 %: the method's factors interpolated at g between the rows of skew 0.9 and 1.0.
    row09 = [-0.148, 0.769, 1.339, 2.018, 2.498, 2.957, 3.401, 3.969, 4.395]
    row10 = [-0.164, 0.757, 1.340, 2.043, 2.542, 3.022, 3.489, 4.088, 4.540]
    f = (g - 0.9) / (1.0 - 0.9)
    for j, t in enumerate(RETURN_PERIODS):
        if t not in (2, 100, 1000):
            continue
        k = row09[j] + f * (row10[j] - row09[j])
        lo, up = noncentral_t_limits(n, k, z)
        print(f"  LPIII 90% T {t}: {10 ** (ml + lo * sl):.6f} {10 ** (ml + up * sl):.6f}")

    # Exact frequency factors at the rows of the method's table, for the deviation it shows.
    for g in (3.0, 1.0, 0.0, -1.0, -1.4, -2.2, -3.0):
        print(f"exact K at skew {g}:", " ".join(f"{pearson3_factor(1 - 1 / t, g):.4f}" for t in RETURN_PERIODS))


if __name__ == "__main__":
    main()
