#!/usr/bin/env python3
"""Independent reference for the engine tests: the whole frequency analysis of a series of annual
maxima, written again in plain Python (standard library only) from the description of the methods,
not from the C++ sources, down to the reading of a data file's lines. It prints the texts the
window shows, and the numbers behind them at full precision, so that the expected values in
tests/engine can be checked or produced anew. Each section is named after the test file that
quotes its figures (section gumbel for tests/engine/gumbel_test.cpp, and so on); most of them are
the worked examples of the method's description, computed again here:

    python3 tests/reference/frequency_reference.py                      # every section
    python3 tests/reference/frequency_reference.py --section gumbel     # one section (repeatable)
    python3 tests/reference/frequency_reference.py datos.txt ...        # data files, one value a line

Sections: sample_input, sample_statistics, format_number, gumbel, lpiii, sqrt_et_parameters,
sqrt_et_solver, analysis_run.

Python floats are IEEE doubles and every formula is evaluated in the same order as in the engine,
so the texts agree digit for digit. The constant tables are the engine's.
"""

import math
import re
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


def fmt(value, pattern, separator="."):
    """A number as text by a pattern: decimals after the point, half away from zero on the shortest
    decimal text of the double, a zero integer digit only for "0" before the point; the decimal
    separator given (the locale's, a comma in Spanish)."""
    integer, _, decimals = pattern.partition(".")
    rounded = Decimal(repr(abs(value))).quantize(Decimal(1).scaleb(-len(decimals)), rounding=ROUND_HALF_UP)
    text = f"{rounded:f}"
    if text.startswith("0") and "0" not in integer:
        text = text[1:]
    if value < 0 and rounded != 0:
        text = "-" + text
    return text.replace(".", separator)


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


def lpiii_interpolation(g):
    """The rows the skew lies between, by the scan from the top: the first row whose skew is not
    above g, the row above it, and the fraction f of the way from the lower row to the upper."""
    for i in range(1, len(LPIII_TABLE)):
        if LPIII_TABLE[i][0] <= g:
            upper, lower = LPIII_TABLE[i - 1], LPIII_TABLE[i]
            return upper, lower, (g - lower[0]) / (upper[0] - lower[0])
    raise ValueError("skew below the rows of this script")


def lpiii_factors(g):
    upper, lower, f = lpiii_interpolation(g)
    return [lower[1][j] + f * (upper[1][j] - lower[1][j]) for j in range(9)]


def lpiii_quantile(s, factor):
    return 10 ** (s["meanLog"] + s["stdDevLog"] * factor)


def sqrt_et_cv(mean, mean_square):
    """Coefficient of variation from the mean square: standard deviation with divisor n."""
    return (mean_square - mean * mean) ** 0.5 / mean


def sqrt_et_band(cv):
    band = 0
    if cv <= 0.9999:
        band = 1
    if cv <= 0.7:
        band = 2
    if 0.19 < cv < 0.3:
        band = 3
    return band


def sqrt_et_parameters(cv, band, mean):
    def poly(coef, t):
        total = 0.0
        for i in range(7):
            total = total + t ** float(i) * (0.0 if band == 0 else coef[i][band - 1])
        return total

    k = math.exp(poly(LN_K_COEF, math.log(cv)))
    coef_i = math.exp(poly(LN_I_COEF, math.log(k)))
    alpha = (k * coef_i / (1 - math.exp(-k))) / 2 / mean
    return k, coef_i, alpha


def sqrt_et_fit(s):
    cv = sqrt_et_cv(s["mean"], s["meanSquare"])
    k, coef_i, alpha = sqrt_et_parameters(cv, sqrt_et_band(cv), s["mean"])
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
        row["lpiii"] = lpiii_quantile(s, factor)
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


# Reading one line of a data file, as bytes. A digit-group separator is one blank; spreadsheets in
# a Spanish locale write a no-break space instead: 0xA0 in Windows-1252, U+00A0 or U+202F in UTF-8.
NO_BREAK_SPACE = rb"(?:\xc2\xa0|\xe2\x80\xaf|\xa0)"
BLANKS = rb"[ \t\n]"


def digit_groups_only(line):
    """Whether every blank between two digits separates digit groups: one blank, a first group of 1
    to 3 digits that opens the number (after blanks and a sign at most), then groups of 3."""
    for chain in re.finditer(rb"[0-9]+(?:" + BLANKS + rb"+[0-9]+)+", line):
        groups = re.split(BLANKS + b"+", chain.group(0))
        separators = re.findall(BLANKS + b"+", chain.group(0))
        if any(separator != b" " for separator in separators):
            return False
        if len(groups[0]) > 3 or any(len(group) != 3 for group in groups[1:]):
            return False
        if not re.fullmatch(BLANKS + rb"*(?:[+-]" + BLANKS + rb"*)?", line[:chain.start()]):
            return False
    return True


def line_value(line):
    """(value, status) of one line: blanks, tabs and line feeds dropped, then a sign, digits with at
    most one point and an optional exponent read from the start; trailing text is ignored."""
    # A no-break space among the blanks between two digits is one blank.
    run = rb"(?<=[0-9])(?:" + BLANKS + b"|" + NO_BREAK_SPACE + rb")+(?=[0-9])"
    line = re.sub(run, lambda m: re.sub(NO_BREAK_SPACE, b" ", m.group(0)), line)
    kept = re.sub(BLANKS, b"", line)
    if not kept:
        return 0.0, "Empty"
    if any(byte < 0x20 for byte in kept):
        return 0.0, "NotANumber"
    mantissa = re.match(rb"[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)", kept)
    if not mantissa:
        return 0.0, "NotANumber"
    if not digit_groups_only(line):
        return 0.0, "TwoNumbers"
    end = mantissa.end()
    rest = kept[end:]
    if (b"." in mantissa.group(0) and re.match(rb"[.,][0-9]", rest)) or re.match(rb"[.,][0-9]+[.,][0-9]", rest):
        return 0.0, "ThousandsSeparator"
    exponent = re.match(rb"[eE][+-]?[0-9]+", rest)
    if exponent:
        end += exponent.end()
    if re.match(rb",[0-9]", kept[end:]):
        return 0.0, "DecimalComma"
    value = float(kept[:end].decode("ascii"))
    if math.isinf(value) or (value == 0 and re.search(rb"[1-9]", mantissa.group(0))):
        return 0.0, "OutOfRange"
    return value, "Number"


def true_root(k, alpha, p):
    """The x with F(x) = P to the last bit, by plain bisection from [0, 1] widened upward."""
    lo, hi = 0.0, 1.0
    while distribution(k, alpha, hi) < p:
        hi *= 2
    while True:
        mid = (lo + hi) / 2
        if mid in (lo, hi):
            return mid
        if distribution(k, alpha, mid) < p:
            lo = mid
        else:
            hi = mid


def cv_of_series(values):
    s = statistics(values)
    return sqrt_et_cv(s["mean"], s["meanSquare"])


def last_value_for_cv(first, target):
    """The smallest last value after the given ones whose series has exactly the CV `target`: a
    bisection on the last value, then a walk over the neighbouring doubles (the CV is not monotone
    to the last bit)."""
    lo, hi = max(first), 1000.0 * max(first)
    while True:
        mid = (lo + hi) / 2
        if mid in (lo, hi):
            break
        if cv_of_series(first + [mid]) < target:
            lo = mid
        else:
            hi = mid
    x = lo
    for _ in range(100):
        x = math.nextafter(x, 0)
    for _ in range(200):
        if cv_of_series(first + [x]) == target:
            return x
        x = math.nextafter(x, math.inf)
    return None


TEN_VALUES = TEST_SERIES["diez valores"]


def section_sample_input():
    lines = [
        # The worked example of the line rule.
        b"125.5", b"  \t 125.5", b"1 250", b"3.2E2", b"87 m3/s", b"-5", b"", b"abc",
        # Digit groups, with blanks and with no-break spaces.
        b"12 500.5", b"1 250 000", b"12 5", b"1985 125.3", b"1250 000", b"1  250", b"1.5 250",
        b"1\xa0250", b"1\xc2\xa0250", b"1\xe2\x80\xaf250", b"1\xa0250\xa0000", b"1\xc2\xa0250 000",
        b"12\xa0500.5", b" -1\xe2\x80\xaf250 m3/s", b"12\xa05", b"12\xc2\xa05", b"1985\xa0125.3",
        b"1\xa02500", b"1\xa0\xa0250", b"1\xc2\xa0 250", b"1.5\xe2\x80\xaf250", b"1\xa0250,5",
        b"125\xa0m3/s", b"125\xc2\xa0", b"\xa0125",
    ]
    print("LineValue of single lines:")
    for line in lines:
        value, status = line_value(line)
        print(f"  {str(line)[1:]:28} {status} {value!r}")
    total = 0.0
    for x in (10, 100, 1000):
        total += log10(x)
    print(f"sum of the logarithms of 10, 100 and 1000, added in this order: {total!r}")


def section_sample_statistics():
    for name, values in (("ten values " + repr(TEN_VALUES), TEN_VALUES), ("10, 100, 1000", [10, 100, 1000])):
        s = statistics(values)
        print(f"{name}:")
        for field in ("n", "mean", "stdDev", "meanLog", "stdDevLog", "sumCubedLogDev", "meanSquare"):
            print(f"  {field:15} {s[field]!r}")
    print("logarithms ln x / ln 10 of 1, 10, 100, 1000:", ", ".join(repr(log10(x)) for x in (1, 10, 100, 1000)))


def section_format_number():
    patterns = ("#0.000", "##.000", "#0.00", "##.00")
    print("value".ljust(12), "  ".join(f"{p:>8}" for p in patterns))
    for value in (118, 35.29242915, 0.0523, 0, -0.25):
        print(f"{value!r:12}", "  ".join(f"{fmt(value, p):>8}" for p in patterns))
    print("37 by \"0\":", fmt(37, "0"))
    print("decimal comma:", ", ".join(f"{v!r} by \"{p}\" -> {fmt(v, p, ',')}"
                                      for v, p in ((118, "#0.000"), (94.09, "#0.00"), (-0.25, "##.00"), (37, "0"))))


def section_gumbel():
    variates = [-math.log(math.log(t / (t - 1))) for t in RETURN_PERIODS]
    print("reduced variates yT to four decimals:", ", ".join(f"{y:.4f}" for y in variates))
    for name, s in (("ten values", statistics(TEN_VALUES)),
                    ("n 20, mean 100, stdDev 40", {"n": 20, "mean": 100, "stdDev": 40}),
                    ("n 20, mean 10, stdDev 100", {"n": 20, "mean": 10, "stdDev": 100})):
        print(f"{name}:", ", ".join(f'"{fmt(gumbel(s, t), "#0.00")}"' for t in RETURN_PERIODS))
    for n in (10, 100):
        print(f"n {n}: yn {GUMBEL_YN[n - 10]}, sn {GUMBEL_SN[n - 10]}, 2-year factor K"
              f" {gumbel({'n': n, 'mean': 0, 'stdDev': 1}, 2):.4f}")


def section_lpiii():
    s = statistics(TEN_VALUES)
    g = lpiii_skew(s)
    upper, lower, f = lpiii_interpolation(g)
    factors = lpiii_factors(g)
    print(f"ten values: g {g!r} (text {fmt(g, '#0.000')}), between skew {lower[0]} and {upper[0]}, f {f:.5f},"
          f" 2-year factor {factors[0]!r}")
    print("  lpiii:", ", ".join(f'"{fmt(lpiii_quantile(s, x), "#0.00")}"' for x in factors))
    for n, cubed, sd in ((10, 0.5, 0.5), (20, -0.2, 0.3)):
        g = lpiii_skew({"n": n, "sumCubedLogDev": cubed, "stdDevLog": sd})
        print(f"n {n}, sumCubedLogDev {cubed}, stdDevLog {sd}: g {g:.4f} (text {fmt(g, '#0.000')})")
    for g, j in ((0.35, 5), (-0.05, 0), (-2.6, 0), (4.5, 0), (4.5, 5)):
        print(f"factor at g {g}, T {RETURN_PERIODS[j]}: {lpiii_factors(g)[j]!r}")
    for g in (3.0, 0.3, 0.0, -1.0, -3.0):
        row = next(r for r in LPIII_TABLE[1:] if r[0] == g)
        print(f"g {g} gives exactly its row: {lpiii_factors(g) == row[1]}")
    logs = {"meanLog": 2.0, "stdDevLog": 0.25}
    factors = lpiii_factors(0.35)
    print("g 0.35, meanLog 2.0, stdDevLog 0.25:",
          ", ".join(f'T {RETURN_PERIODS[j]} "{fmt(lpiii_quantile(logs, factors[j]), "#0.00")}"' for j in (0, 5, 8)))


def section_sqrt_et_parameters():
    s = statistics(list(range(1, 11)))
    cv = sqrt_et_cv(s["mean"], s["meanSquare"])
    print(f"1..10: mean {s['mean']!r}, meanSquare {s['meanSquare']!r}, CV {cv:.5f} (text {fmt(cv, '#0.000')}),"
          f" stdDev / mean {fmt(s['stdDev'] / s['mean'], '#0.000')}")
    for mean, mean_square in ((100, 12500), (100, 16400), (100, 10625), (100, 24400)):
        cv = sqrt_et_cv(mean, mean_square)
        band = sqrt_et_band(cv)
        k, coef_i, alpha = sqrt_et_parameters(cv, band, mean)
        print(f"mean {mean}, meanSquare {mean_square}: CV {cv!r}, band {band}, k {k!r}, I {coef_i!r},"
              f" alpha {alpha!r}; texts {fmt(cv, '#0.000')} {fmt(k, '##.000')} {fmt(coef_i, '##.000')}"
              f" {fmt(alpha, '##.000')}")
    for name, cv in (("0.19", 0.19), ("just above 0.19", math.nextafter(0.19, 1)),
                     ("just below 0.3", math.nextafter(0.3, 0)), ("0.3", 0.3), ("0.7", 0.7),
                     ("just above 0.7", math.nextafter(0.7, 1)), ("0.9999", 0.9999),
                     ("just above 0.9999", math.nextafter(0.9999, 2))):
        band = sqrt_et_band(cv)
        k, coef_i, _ = sqrt_et_parameters(cv, band, 100)
        print(f"CV {name}: band {band}, k {k:.8g}, I {coef_i:.8g}")


def section_sqrt_et_solver():
    k, _, alpha = sqrt_et_parameters(0.5, sqrt_et_band(0.5), 100)
    alpha_1 = sqrt_et_parameters(0.5, sqrt_et_band(0.5), 1)[2]
    print(f"mean 100, CV 0.5: k {k!r}, alpha {alpha!r}; mean 1: alpha {alpha_1!r}")
    for name, a, t, start in (("T 2", alpha, 2, 92.24), ("T 200", alpha, 200, 317.59),
                              ("T 1000", alpha, 1000, 391.26), ("T 100", alpha, 100, 285.79),
                              ("mean 1, T 2", alpha_1, 2, 0.9224)):
        x = sqrt_et_quantile(k, a, 1 - (1 / t), start)
        print(f"{name}, start {start}: {x!r} (text {fmt(x, '##.00')})")
    # Where the outward search finds no bracket, and the true roots to compare with.
    band0 = sqrt_et_parameters(1.2, 0, 100)
    for name, kk, a, p, start in (("mean 100, CV 0.5, P 0.5", k, alpha, 0.5, 0),
                                  ("band 0, mean 100, P 0.995", band0[0], band0[2], 0.995, 500),
                                  ("band 0, mean 100, P 0.999", band0[0], band0[2], 0.999, 5),
                                  ("k 1e7, alpha 1e6, P 0.5", 1e7, 1e6, 0.5, 105)):
        x = sqrt_et_quantile(kk, a, p, start)
        print(f"{name}, start {start}: {x!r}, residual {distribution(kk, a, x) - p:.1e};"
              f" true root {true_root(kk, a, p):.11g}")


def section_analysis_run():
    for name, values in TEST_SERIES.items():
        report(name, values)
    s, g, cv, k, coef_i, alpha, rows = analyse(TEN_VALUES)
    print(f"ten values with the decimal comma: mean {fmt(s['mean'], '#0.000', ',')},"
          f" gumbel T 2 {fmt(rows[0]['gumbel'], '#0.00', ',')}, alfa {fmt(alpha, '##.000', ',')}")
    for name, first, target in (("CV just above 0.19", [63, 120, 90, 110, 95, 105, 115, 85, 100],
                                 math.nextafter(0.19, 1)),
                                ("CV exactly 0.19", [61, 120, 90, 110, 95, 105, 115, 85, 100], 0.19)):
        last = last_value_for_cv(first, target)
        cv = cv_of_series(first + [last])
        k = sqrt_et_parameters(cv, sqrt_et_band(cv), statistics(first + [last])["mean"])[0]
        print(f"{name}: last value {last!r} after {first}, CV {cv!r}, k {fmt(k, '##.000')}")
    s = statistics([1000] * 19 + [10])
    print(f"nineteen values 1000 and one 10: skew {lpiii_skew(s)!r}")
    print(f"100, 101, ..., 109: CV {cv_of_series(list(range(100, 110)))!r}")


SECTIONS = {
    "sample_input": section_sample_input,
    "sample_statistics": section_sample_statistics,
    "format_number": section_format_number,
    "gumbel": section_gumbel,
    "lpiii": section_lpiii,
    "sqrt_et_parameters": section_sqrt_et_parameters,
    "sqrt_et_solver": section_sqrt_et_solver,
    "analysis_run": section_analysis_run,
}


def read_data_file(path):
    """The values of a one-value-per-line data file (no year lines) by the line rule above."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    values = []
    for number, line in enumerate(re.split(rb"\r\n|\r|\n", data.removesuffix(b"\r\n").removesuffix(b"\r")
                                           .removesuffix(b"\n")), start=1):
        value, status = line_value(line)
        if status != "Number" or not value > 0:
            sys.exit(f"{path}: line {number}: {status} {str(line)[1:]}")
        values.append(value)
    return values


def main(args):
    if args[:1] in (["-h"], ["--help"]):
        print(__doc__)
        return
    chosen = []
    while args[:1] == ["--section"] and len(args) > 1:
        if args[1] not in SECTIONS:
            sys.exit(f"unknown section {args[1]!r}; the sections are {', '.join(SECTIONS)}")
        chosen.append(args[1])
        args = args[2:]
    if args:
        for path in args:
            report(path, read_data_file(path))
        return
    for name in chosen or SECTIONS:
        print(f"##### section {name}")
        SECTIONS[name]()
        print()


if __name__ == "__main__":
    main(sys.argv[1:])
