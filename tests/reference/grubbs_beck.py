#!/usr/bin/env python3
"""Expected values of the Grubbs-Beck outlier test, computed independently of the C++ engine.

The flood-frequency guidelines (Bulletin 17B, Interagency Advisory Committee on Water Data, 1982,
section V.A.4 and Appendix 4) test the base-10 logarithms of the annual peaks for outliers at the
one-sided 10 % level. Their frequency factor K_N is approximated by

    K_N = -0.9043 + 3.345 * sqrt(log10 n) - 0.4046 * log10 n,

and the thresholds are 10 ** (mean_log -/+ K_N * s_log), s_log with divisor n - 1.

The first section checks that this formula is the fit it claims to be: K_N against the one-sided 10 %
critical value of the Grubbs statistic for a normal sample of n values, from Student's t
distribution (Grubbs and Beck, 1972: G = (n - 1) / sqrt(n) * sqrt(t^2 / (n - 2 + t^2)) with
t the alpha / n quantile of t with n - 2 degrees of freedom). The two agree within 0.01 over
10..150 values (2.036 at n = 10, as the guidelines' table).

The second section prints K_N, the thresholds and the values outside them for the series that
tests/engine/grubbs_beck_test.cpp uses.

Only the Python standard library is used. Run: python3 tests/reference/grubbs_beck.py
"""

import math
import statistics


def k_n(n):
    return -0.9043 + 3.345 * math.sqrt(math.log10(n)) - 0.4046 * math.log10(n)


def incomplete_beta(a, b, x):
    """Regularised incomplete beta function I_x(a, b) by its continued fraction (Lentz)."""
    if x <= 0:
        return 0.0
    if x >= 1:
        return 1.0
    if x > (a + 1) / (a + b + 2):
        return 1.0 - incomplete_beta(b, a, 1 - x)
    front = math.exp(math.lgamma(a + b) - math.lgamma(a) - math.lgamma(b) + a * math.log(x) + b * math.log(1 - x)) / a
    tiny = 1e-300
    c, d, f = 1.0, 0.0, 1.0
    for i in range(400):
        m = i // 2
        if i == 0:
            numerator = 1.0
        elif i % 2 == 0:
            numerator = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
        else:
            numerator = -((a + m) * (a + b + m) * x) / ((a + 2 * m) * (a + 2 * m + 1))
        d = 1 + numerator * d
        d = tiny if abs(d) < tiny else d
        d = 1 / d
        c = 1 + numerator / c
        c = tiny if abs(c) < tiny else c
        f *= c * d
        if abs(1 - c * d) < 1e-15:
            break
    return front * (f - 1)


def t_lower_tail(t, df):
    """P(T <= t) for Student's t with df degrees of freedom, t < 0."""
    return 0.5 * incomplete_beta(df / 2, 0.5, df / (df + t * t))


def t_quantile_lower(p, df):
    """The t < 0 with P(T <= t) = p, by bisection."""
    low, high = -1000.0, 0.0
    for _ in range(200):
        middle = (low + high) / 2
        if t_lower_tail(middle, df) < p:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def grubbs_critical(n, alpha=0.10):
    t = t_quantile_lower(alpha / n, n - 2)
    return (n - 1) / math.sqrt(n) * math.sqrt(t * t / (n - 2 + t * t))


def outliers(values):
    logs = [math.log10(x) for x in values]
    mean_log = statistics.fmean(logs)
    s_log = statistics.stdev(logs)
    k = k_n(len(values))
    low_log, high_log = mean_log - k * s_log, mean_log + k * s_log
    low_lines = [(i + 1, x) for i, x in enumerate(values) if math.log10(x) < low_log]
    high_lines = [(i + 1, x) for i, x in enumerate(values) if math.log10(x) > high_log]
    return k, 10 ** low_log, 10 ** high_log, low_lines, high_lines


SERIES = {
    # Peaks near 1000 m3/s with 1.173 on line 7: "1.173" written with a Spanish thousands dot.
    "thousands dot": [1020, 985, 1130, 870, 1210, 940, 1.173, 1075, 990, 1160, 905, 1045],
    # The ten values of the ordinary test series: 200 on line 6 lies just above the high threshold.
    "ordinary": [100, 120, 90, 150, 80, 200, 110, 95, 130, 105],
    # Twenty steady peaks and one typing slip of a digit too many on line 15.
    "digit too many": [412, 388, 455, 430, 401, 376, 468, 420, 395, 441, 410, 384, 449, 426, 40200, 399, 437, 418,
                       405, 392, 428],
}


def main():
    print("K_N by the guidelines' formula and the one-sided 10 % Grubbs critical value")
    worst = 0.0
    for n in range(10, 151):
        formula, exact = k_n(n), grubbs_critical(n)
        worst = max(worst, abs(formula - exact))
        if n in (10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 150):
            print(f"  n = {n:3d}  K_N = {formula!r:22}  Grubbs = {exact:.4f}")
    print(f"  largest difference over n = 10..150: {worst:.4f}")
    assert worst < 0.01

    print("The test series")
    for name, values in SERIES.items():
        k, low, high, low_lines, high_lines = outliers(values)
        print(f"  {name}: n = {len(values)}, K_N = {k!r}")
        print(f"    low threshold {low!r}, high threshold {high!r}")
        print(f"    low outliers (line, value) {low_lines}, high outliers {high_lines}")


if __name__ == "__main__":
    main()
