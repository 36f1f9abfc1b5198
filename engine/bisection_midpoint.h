// The midpoint (lo + hi) / 2 of a bisection, computed in double arithmetic, reproduced on the bit
// patterns of its ends: integer operations in place of the floating-point ones, for the long runs
// of halvings whose outcome is known beforehand.
#pragma once

#include <bit>
#include <cstdint>

namespace frecuencias {

// Exponent field of a double: 0 for zero and subnormals, 2047 for infinities and NaN.
constexpr std::uint64_t ExponentField(double x)
{
    return (std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff;
}

// Whether lo and hi are positive normal doubles of one binade [2^e, 2^(e+1)), below the largest
// one (where their sum would overflow). Then, with u the spacing of the binade, lo = A·u and
// hi = B·u for integers A, B in [2^52, 2^53); their sum lies in the next binade, whose spacing is
// 2u, so the sum rounds to nearest-even (A + B)/2 times 2u, and halving it is exact.
constexpr bool ShareBinade(double lo, double hi)
{
    const std::uint64_t field = ExponentField(lo);
    const bool positive = ((std::bit_cast<std::uint64_t>(lo) | std::bit_cast<std::uint64_t>(hi)) >> 63) == 0;
    return positive && field >= 1 && field <= 2045 && ExponentField(hi) == field;
}

// The bit pattern of (lo + hi) / 2 from those of lo and hi when ShareBinade(lo, hi): within one
// binade the bit pattern is A plus (field − 1)·2^52, an even constant, so the sum of the patterns
// halved and rounded half to even is the pattern of the midpoint.
constexpr std::uint64_t MidpointBits(std::uint64_t loBits, std::uint64_t hiBits)
{
    const std::uint64_t sum = loBits + hiBits;
    const std::uint64_t half = sum >> 1;
    return half + (sum & half & 1);
}

} // namespace frecuencias
