#!/usr/bin/env python3
"""Independent reference for the engine tests: the whole frequency analysis of a series of annual
maxima, written again in plain Python (standard library only) from the description of the methods,
not from the C++ sources. It prints the texts the window shows, and the numbers behind them at full
precision, so that the expected values in tests/engine can be checked or produced anew:

    python3 tests/reference/frequency_reference.py                 # the series of the tests
    python3 tests/reference/frequency_reference.py datos.txt ...   # any data files

Python floats are IEEE doubles and every formula is evaluated in the same order as in the engine,
so the texts agree digit for digit. The constant tables are the engine's.
"""

import math
import sys
from decimal import ROUND_HALF_UP, Decimal

RETURN_PERIODS = [2, 5, 10, 25, 50, 100, 200, 500, 1000]

# Gumbel: expected mean yn and standard deviation sn of the reduced extremes, sample size 10..100.
GUMBEL_YN = [
    0.4952, 0.4996, 0.5035, 0.5070, 0.5100, 0.5128, 0.5157, 0.5181, 0.5202, 0.5220,
    0.5236, 0.5252, 0.5268, 0.5283, 0.5296, 0.5309, 0.5320, 0.5332, 0.5343, 0.5353,
    0.5362, 0.5371, 0.5380, 0.5388, 0.5396, 0.5402, 0.5410, 0.5418, 0.5424, 0.5430,
    0.5436, 0.5442, 0.5448, 0.5453, 0.5458, 0.5463, 0.5468, 0.5473, 0.5477, 0.5481,
    0.5485, 0.5489, 0.5493, 0.5497, 0.5501, 0.5504, 0.5508, 0.5511, 0.5515, 0.5518,
    0.5521, 0.5524, 0.5527, 0.5530, 0.5533, 0.5535, 0.5538, 0.5540, 0.5543, 0.5545,
    0.5548, 0.5550, 0.5552, 0.5555, 0.5557, 0.5559, 0.5561, 0.5563, 0.5565, 0.5567,
    0.5569, 0.5570, 0.5572, 0.5574, 0.5576, 0.5578, 0.5580, 0.5581, 0.5583, 0.5585,
    0.5586, 0.5587, 0.5589, 0.5591, 0.5592, 0.5593, 0.5595, 0.5596, 0.5598, 0.5599,
    0.5600,
]
GUMBEL_SN = [
    0.9496, 0.9676, 0.9833, 0.9971, 1.0095, 1.0206, 1.0316, 1.0411, 1.0493, 1.0565,
    1.0628, 1.0696, 1.0754, 1.0811, 1.0864, 1.0915, 1.0961, 1.1004, 1.1047, 1.1086,
    1.1124, 1.1159, 1.1193, 1.1226, 1.1255, 1.1285, 1.1313, 1.1339, 1.1363, 1.1388,
    1.1413, 1.1436, 1.1458, 1.1480, 1.1499, 1.1519, 1.1538, 1.1557, 1.1574, 1.1590,
    1.1607, 1.1623, 1.1638, 1.1658, 1.1667, 1.1681, 1.1696, 1.1708, 1.1721, 1.1734,
    1.1747, 1.1759, 1.1770, 1.1782, 1.1793, 1.1803, 1.1814, 1.1824, 1.1834, 1.1844,
    1.1854, 1.1863, 1.1873, 1.1881, 1.1890, 1.1898, 1.1906, 1.1915, 1.1923, 1.1930,
    1.1938, 1.1945, 1.1953, 1.1959, 1.1967, 1.1973, 1.1980, 1.1987, 1.1994, 1.2001,
    1.2007, 1.2013, 1.2020, 1.2026, 1.2032, 1.2038, 1.2044, 1.2049, 1.2055, 1.2060,
    1.2065,
]

# Pearson type III frequency factors by skew (row 0 is the zero row above 3.0).
LPIII_TABLE = [
    (0.0, [0, 0, 0, 0, 0, 0, 0, 0, 0]),
    (3.0, [-0.396, 0.400, 1.180, 2.278, 3.152, 4.051, 4.970, 6.242, 7.152]),
    (2.5, [-0.360, 0.518, 1.250, 2.262, 3.048, 3.845, 4.652, 5.728, 6.600]),
    (2.2, [-0.330, 0.574, 1.284, 2.240, 2.970, 3.705, 4.444, 5.424, 6.200]),
    (2.0, [-0.307, 0.609, 1.302, 2.219, 2.912, 3.605, 4.298, 5.214, 5.910]),
    (1.8, [-0.282, 0.643, 1.318, 2.193, 2.848, 3.499, 4.147, 4.999, 5.660]),
    (1.6, [-0.254, 0.675, 1.329, 2.163, 2.780, 3.388, 3.990, 4.778, 5.390]),
    (1.4, [-0.225, 0.705, 1.337, 2.128, 2.706, 3.271, 3.828, 4.553, 5.110]),
    (1.2, [-0.195, 0.733, 1.340, 2.087, 2.626, 3.149, 3.661, 4.323, 4.820]),
    (1.0, [-0.164, 0.757, 1.340, 2.043, 2.542, 3.022, 3.489, 4.088, 4.540]),
    (0.9, [-0.148, 0.769, 1.339, 2.018, 2.498, 2.957, 3.401, 3.969, 4.395]),
    (0.8, [-0.132, 0.780, 1.336, 1.998, 2.453, 2.891, 3.312, 3.849, 4.250]),
    (0.7, [-0.116, 0.790, 1.333, 1.967, 2.407, 2.824, 3.223, 3.729, 4.105]),
    (0.6, [-0.099, 0.799, 1.328, 1.939, 2.359, 2.755, 3.132, 3.608, 3.960]),
    (0.5, [-0.083, 0.808, 1.323, 1.910, 2.311, 2.686, 3.041, 3.487, 3.815]),
    (0.4, [-0.066, 0.816, 1.317, 1.880, 2.261, 2.615, 2.949, 3.365, 3.670]),
    (0.3, [-0.050, 0.824, 1.309, 1.849, 2.211, 2.544, 2.856, 3.243, 3.525]),
    (0.2, [-0.033, 0.830, 1.301, 1.818, 2.159, 2.472, 2.763, 3.121, 3.380]),
    (0.1, [-0.017, 0.837, 1.292, 1.785, 2.107, 2.400, 2.670, 2.999, 3.235]),
    (0.0, [0.000, 0.842, 1.282, 1.751, 2.054, 2.326, 2.576, 2.878, 3.090]),
    (-0.1, [0.017, 0.846, 1.270, 1.716, 2.000, 2.252, 2.482, 2.757, 2.950]),
    (-0.2, [0.033, 0.849, 1.258, 1.680, 1.945, 2.178, 2.388, 2.637, 2.810]),
    (-0.3, [0.050, 0.853, 1.245, 1.643, 1.890, 2.104, 2.294, 2.517, 2.675]),
    (-0.4, [0.066, 0.855, 1.231, 1.606, 1.834, 2.029, 2.201, 2.399, 2.540]),
    (-0.5, [0.083, 0.856, 1.216, 1.567, 1.777, 1.955, 2.108, 2.283, 2.400]),
    (-0.6, [0.099, 0.857, 1.200, 1.528, 1.720, 1.880, 2.016, 2.169, 2.275]),
    (-0.7, [0.116, 0.857, 1.183, 1.488, 1.663, 1.806, 1.926, 2.057, 2.150]),
    (-0.8, [0.132, 0.856, 1.166, 1.448, 1.606, 1.733, 1.837, 1.948, 2.035]),
    (-0.9, [0.148, 0.854, 1.147, 1.407, 1.549, 1.660, 1.749, 1.842, 1.910]),
    (-1.0, [0.164, 0.852, 1.128, 1.366, 1.492, 1.588, 1.664, 1.741, 1.880]),
    (-1.4, [0.225, 0.832, 1.041, 1.198, 1.270, 1.318, 1.351, 1.380, 1.465]),
    (-1.8, [0.282, 0.798, 0.945, 1.035, 1.069, 1.087, 1.097, 1.105, 1.130]),
    (-2.2, [0.330, 0.752, 0.844, 0.888, 0.900, 0.905, 0.907, 0.908, 0.910]),
    (-3.0, [0.396, 0.500, 0.660, 0.666, 0.666, 0.667, 0.667, 0.667, 0.668]),
]

# SQRT-ETmax: coefficients of ln k on ln CV and of ln I on ln k, [term][band - 1].
LN_K_COEF = [
    [1.318615, 1.801513, -3978.189941],
    [-3.16463, 2.473761, -18497.5],
    [-1.59532, 23.5562, -35681.398438],
    [-6.26911, 49.957272, -36581.5],
    [-11.3177, 59.775639, -21017.800781],
    [-22.697599, 35.69688, -6417.120117],
    [-22.066299, 8.505713, -813.380981],
]
LN_I_COEF = [
    [2.307319, 2.342697, -0.93151],
    [-0.13667, -0.14978, 2.156709],
    [-0.07504, -0.09931, -0.77977],
    [-0.01346, 0.003444, 0.112962],
    [0.003228, 0.001014, -0.00934],
    [0.000521, -0.00014, 0.000412],
    [0.00014, 0.00000549, -0.0000075],
]

# The series of tests/engine/analysis_run_test.cpp.
TEST_SERIES = {
    "diez valores": [100, 120, 90, 150, 80, 200, 110, 95, 130, 105],
    "disperso (CV sobre 0,9999)": [5, 10, 15, 20, 30, 50, 80, 150, 300, 600],
}


def fmt(value, pattern):
    """A number as text by a pattern: decimals after the point, half away from zero on the shortest
    decimal text of the double, a zero integer digit only for "0" before the point."""
    integer, _, decimals = pattern.partition(".")
    rounded = Decimal(repr(abs(value))).quantize(Decimal(1).scaleb(-len(decimals)), rounding=ROUND_HALF_UP)
    text = f"{rounded:f}"
    if text.startswith("0") and "0" not in integer:
        text = text[1:]
    if value < 0 and rounded != 0:
        text = "-" + text
    return text


def log10(x):
    return math.log(x) / math.log(10)


def statistics(values):
    n = len(values)
    sum_x = sum_xx = sum_l = 0.0
    for x in values:
        sum_x += x
        sum_xx += x * x
        sum_l += log10(x)
    mean, mean_log, mean_square = sum_x / n, sum_l / n, sum_xx / n
    s1 = s2 = s3 = 0.0
    for x in values:
        s1 += (x - mean) ** 2
        s2 += (log10(x) - mean_log) ** 2
        s3 += (log10(x) - mean_log) ** 3
    return {"n": n, "mean": mean, "stdDev": (s1 / (n - 1)) ** 0.5, "meanLog": mean_log,
            "stdDevLog": (s2 / (n - 1)) ** 0.5, "sumCubedLogDev": s3, "meanSquare": mean_square}


def gumbel(s, t):
    y = -math.log(math.log(t / (t - 1)))
    return s["mean"] + ((y - GUMBEL_YN[s["n"] - 10]) / GUMBEL_SN[s["n"] - 10]) * s["stdDev"]


def lpiii_skew(s):
    n = s["n"]
    return ((n * s["sumCubedLogDev"]) / (n - 1)) / (n - 2) / s["stdDevLog"] ** 3


def lpiii_factors(g):
    for i in range(1, len(LPIII_TABLE)):
        if LPIII_TABLE[i][0] <= g:
            upper, lower = LPIII_TABLE[i - 1], LPIII_TABLE[i]
            f = (g - lower[0]) / (upper[0] - lower[0])
            return [lower[1][j] + f * (upper[1][j] - lower[1][j]) for j in range(9)]
    raise ValueError("skew below the rows of this script")


def sqrt_et_fit(s):
    mean = s["mean"]
    cv = (s["meanSquare"] - mean * mean) ** 0.5 / mean
    band = 0
    if cv <= 0.9999:
        band = 1
    if cv <= 0.7:
        band = 2
    if 0.19 < cv < 0.3:
        band = 3

    def poly(coef, t):
        total = 0.0
        for i in range(7):
            total = total + t ** float(i) * (0.0 if band == 0 else coef[i][band - 1])
        return total

    k = math.exp(poly(LN_K_COEF, math.log(cv)))
    coef_i = math.exp(poly(LN_I_COEF, math.log(k)))
    alpha = (k * coef_i / (1 - math.exp(-k))) / 2 / mean
    return cv, k, coef_i, alpha


def distribution(k, alpha, x):
    r = math.sqrt(alpha * x)
    return math.exp(((-k) * (1 + r)) * math.exp(-r))


def bisect_from_zero(k, alpha, p, start):
    """No bracket within 5000 units: bisection between 0 and an upper end doubled until F > P."""
    lo, hi = 0.0, max(start, 10.0)
    while not distribution(k, alpha, hi) - p > 0:
        hi *= 2
    m = 0.0
    for _ in range(500):
        m = (lo + hi) / 2
        dm = distribution(k, alpha, m) - p
        if abs(dm) < 1e-7:
            return m
        if dm > 0:
            hi = m
        else:
            lo = m
    return m


def sqrt_et_quantile(k, alpha, p, start):
    """Outward search in steps of 10 from the Gumbel value, then bisection that returns the
    start-side end once a midpoint's residual is below 1e-7."""
    d = lambda x: distribution(k, alpha, x) - p  # noqa: E731
    x = max(start, 0.0)
    while True:
        d0 = d(x)
        s = -1 if d0 > 0 else 1
        z, bracketed, restart = x, False, False
        for i in range(1, 501):
            z = x + s * 10 * i
            if z < 0:
                restart = True
                break
            if d0 * d(z) < 0:
                bracketed = True
                break
        if restart and x > 0:
            x *= 1.2
            continue
        if not bracketed:
            return bisect_from_zero(k, alpha, p, x)
        for _ in range(500):
            m = (z + x) / 2
            dz, dx, dm = d(z), d(x), d(m)
            if abs(dm) < 1e-7:
                return x
            if dz * dm > 0:
                z = m
            if dx * dm > 0:
                x = m
        return x


def analyse(values):
    s = statistics(values)
    rows = [{"T": t, "gumbel": gumbel(s, t)} for t in RETURN_PERIODS]
    g = lpiii_skew(s)
    for row, factor in zip(rows, lpiii_factors(g)):
        row["lpiii"] = 10 ** (s["meanLog"] + s["stdDevLog"] * factor)
    cv, k, coef_i, alpha = sqrt_et_fit(s)
    for row in rows:
        row["sqrtEt"] = sqrt_et_quantile(k, alpha, 1 - 1 / row["T"], row["gumbel"])
        row["media"] = ((row["lpiii"] + row["gumbel"]) + row["sqrtEt"]) / 3
    return s, g, cv, k, coef_i, alpha, rows


def report(name, values):
    s, g, cv, k, coef_i, alpha, rows = analyse(values)
    print(f"== {name}")
    print(f"count {s['n']}  mean {fmt(s['mean'], '#0.000')}  stdDev {fmt(s['stdDev'], '#0.000')}"
          f"  skew {fmt(g, '#0.000')} ({g!r})  cv {fmt(cv, '#0.000')} ({cv!r})")
    print(f"k {fmt(k, '##.000')} ({k!r})  I {fmt(coef_i, '##.000')}  alfa {fmt(alpha, '##.000')}")
    for column, pattern in (("gumbel", "#0.00"), ("lpiii", "#0.00"), ("sqrtEt", "##.00"), ("media", "##.00")):
        print(f"{column:7}", ", ".join(f'"{fmt(row[column], pattern)}"' for row in rows))


def main(paths):
    if not paths:
        for name, values in TEST_SERIES.items():
            report(name, values)
        return
    for path in paths:
        with open(path, encoding="ascii") as f:
            report(path, [float(line) for line in f.read().splitlines()])


if __name__ == "__main__":
    main(sys.argv[1:])
