// The --csv table of a batch: one record per data file and return period, the design values and
// the statistics as the window shows them, and one record per refused file with its reason.
#pragma once

#include "confidence_limits_table.h"
#include "result_texts.h"

#include <optional>

#include <string>
#include <string_view>

namespace frecuencias {

// The byte-order mark and the header record. Its fields, in order: "archivo", "TR", "Gumbel",
// "LPIII", "SQRT-ETmax", "media", "n", "promedio", "desviación estándar", "coef. asimetría LPIII",
// "coef. de variación", "aviso", "rechazo". The separator follows `decimalSeparator`: ";" beside a
// decimal comma, "," beside a decimal point. With `confidenceColumns` seven more follow:
// "confianza" (the level in per cent), "Gumbel inferior", "Gumbel superior", "LPIII inferior",
// "LPIII superior", "SQRT-ETmax inferior", "SQRT-ETmax superior".
[[nodiscard]] std::string CsvBatchStart(std::string_view decimalSeparator, bool confidenceColumns = false);

// The nine records of a completed analysis, 2 to 1000 years: `archivo` (the data file's path), the
// return period, the four design values, the five statistics repeated on each record so that any
// one record stands alone, and the warning (empty for none); "rechazo" is empty. With `limits`,
// the level and each method's lower and upper limit as the window shows them (empty for a method
// without limits).
[[nodiscard]] std::string CsvBatchRecords(const std::string& archivo, const ResultTexts& texts,
                                          const std::string& warning, std::string_view decimalSeparator,
                                          const std::optional<ConfidenceLimitTexts>& limits = std::nullopt);

// The single record of a refused file: `archivo`, empty numbers and the reason in "rechazo"; with
// `confidenceColumns` the limit columns are there and empty.
[[nodiscard]] std::string CsvBatchRefusal(const std::string& archivo, const std::string& reason,
                                          std::string_view decimalSeparator, bool confidenceColumns = false);

} // namespace frecuencias
