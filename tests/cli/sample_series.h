// The small data series the command-line tests run the program on.
#pragma once

namespace frecuencias::test {

// Ten annual peaks: mean 118, standard deviation 35.292 (by Grubbs-Beck its 200 is a high
// outlier, so the analysis warns about it).
inline constexpr const char* kTenValues = "100\n120\n90\n150\n80\n200\n110\n95\n130\n105\n";
// A second ordinary series, twelve peaks with CR LF line ends.
inline constexpr const char* kTwelveValues =
    "412\r\n388\r\n530\r\n295\r\n610\r\n455\r\n372\r\n498\r\n720\r\n341\r\n405\r\n566\r\n";
// A coefficient of variation of 1.691, above the range of the SQRT-ETmax fit: a warning; its
// SQRT-ETmax limits come from a bootstrap that loses no sample.
inline constexpr const char* kHighCv = "5\n8\n12\n20\n30\n50\n80\n150\n300\n900\n";
// Line 3 is not a number.
inline constexpr const char* kNotANumber = "100\n120\nabc\n150\n";

} // namespace frecuencias::test
