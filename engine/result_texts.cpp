#include "result_texts.h"

#include "display_patterns.h"
#include "format_number.h"

namespace frecuencias {

ResultTexts FormatResultTexts(const AnalysisResult& result, std::string pathText, std::string_view decimalSeparator)
{
    const auto format = [decimalSeparator](double value, std::string_view pattern) {
        return FormatNumber(value, pattern, decimalSeparator);
    };
    const SampleStatistics& statistics = result.statistics;
    const SqrtEtParameters& parameters = result.sqrtEtParameters;

    ResultTexts texts;
    texts.pathText = std::move(pathText);
    texts.countText = format(result.series.count, pattern::kCount);
    texts.meanText = format(statistics.mean, pattern::kMean);
    texts.stdDevText = format(statistics.stdDev, pattern::kStdDev);
    texts.skewText = format(result.skew, pattern::kSkew);
    texts.cvText = format(result.cv, pattern::kCv);
    texts.kText = format(parameters.k, pattern::kK);
    texts.iText = format(parameters.coefI, pattern::kI);
    texts.alfaText = format(parameters.alpha, pattern::kAlfa);
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        const QuantileRow& row = result.table[j];
        texts.gumbelText[j] = format(row.gumbel, pattern::kGumbel);
        texts.lpiiiText[j] = format(row.lpiii, pattern::kLpiii);
        texts.sqrtEtText[j] = format(row.sqrtEt, pattern::kSqrtEt);
        texts.mediaText[j] = format(row.media, pattern::kMedia);
    }
    return texts;
}

} // namespace frecuencias
