// One completed analysis as a single line of JSON, for batch processing.
#pragma once

#include "analysis_run.h"
#include "result_texts.h"

#include <string>

namespace frecuencias {

// Every number of `result` at full round-trip precision (always with a point or an exponent) and
// every one of its `texts` as the window shows it; `warning` is the Spanish warning text, or empty
// for none (null).
[[nodiscard]] std::string AnalysisJson(const AnalysisResult& result, const ResultTexts& texts,
                                       const std::string& warning);

} // namespace frecuencias
