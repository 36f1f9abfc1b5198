// The scalar numbers of a completed analysis by the names the command line's JSON gives them, in
// one list for the single result object and the batch's columns alike.
#pragma once

#include "analysis_run.h"

#include <array>
#include <string_view>

namespace frecuencias::python {

struct ScalarField {
    std::string_view name;
    double (*value)(const AnalysisResult& result);
};

inline constexpr std::array<ScalarField, 11> kScalarFields{{
    {"mean", [](const AnalysisResult& r) { return r.statistics.mean; }},
    {"stdDev", [](const AnalysisResult& r) { return r.statistics.stdDev; }},
    {"meanLog", [](const AnalysisResult& r) { return r.statistics.meanLog; }},
    {"stdDevLog", [](const AnalysisResult& r) { return r.statistics.stdDevLog; }},
    {"sumCubedLogDev", [](const AnalysisResult& r) { return r.statistics.sumCubedLogDev; }},
    {"meanSquare", [](const AnalysisResult& r) { return r.statistics.meanSquare; }},
    {"skew", [](const AnalysisResult& r) { return r.skew; }},
    {"cv", [](const AnalysisResult& r) { return r.cv; }},
    {"k", [](const AnalysisResult& r) { return r.sqrtEtParameters.k; }},
    {"coefI", [](const AnalysisResult& r) { return r.sqrtEtParameters.coefI; }},
    {"alpha", [](const AnalysisResult& r) { return r.sqrtEtParameters.alpha; }},
}};

// The design values of one method by return period, by the JSON's name of the method.
struct MethodColumn {
    std::string_view name;
    double QuantileRow::*member;
};

inline constexpr std::array<MethodColumn, 4> kMethodColumns{{
    {"gumbel", &QuantileRow::gumbel},
    {"lpiii", &QuantileRow::lpiii},
    {"sqrtEt", &QuantileRow::sqrtEt},
    {"media", &QuantileRow::media},
}};

} // namespace frecuencias::python
