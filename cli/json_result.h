// One completed analysis as a single line of JSON, for batch processing.
#pragma once

#include "analysis_run.h"
#include "goodness_of_fit.h"
#include "result_texts.h"

#include <string>

namespace frecuencias {

// Every number of `result` at full round-trip precision (always with a point or an exponent) and
// every one of its `texts` as the window shows it; `warning` is the Spanish warning text, or empty
// for none (null). After them `observed`, the Weibull plotting position of every value by rank
// (x, T, P and the year, null when the file gives none), and `fit`, the Smirnov–Kolmogorov figures
// and standard error of each method of `fit` (null for a method left out).
[[nodiscard]] std::string AnalysisJson(const AnalysisResult& result, const ResultTexts& texts,
                                       const std::string& warning, const GoodnessOfFit& fit);

} // namespace frecuencias
