#include "csv_batch.h"

#include "results_table.h"

#include <vector>

namespace frecuencias {

namespace {

constexpr std::size_t kFieldCount = 13;
constexpr std::size_t kRefusalField = 12;

} // namespace

std::string CsvBatchStart(std::string_view decimalSeparator)
{
    const std::vector<std::string> header{
        "archivo",
        "TR",
        "Gumbel",
        "LPIII",
        "SQRT-ETmax",
        "media",
        "n",
        "promedio",
        "desviación estándar",
        "coef. asimetría LPIII",
        "coef. de variación",
        "aviso",
        "rechazo",
    };
    return std::string(kCsvByteOrderMark) + CsvRecord(header, CsvSeparator(decimalSeparator));
}

std::string CsvBatchRecords(const std::string& archivo, const ResultTexts& texts, const std::string& warning,
                            std::string_view decimalSeparator)
{
    const char separator = CsvSeparator(decimalSeparator);
    std::string records;
    for (std::size_t row = 0; row < kReturnPeriodCount; ++row) {
        // The grid's row: the return period and the Gumbel, Log-Pearson III, SQRT-ETmax and mean texts.
        std::vector<std::string> fields{archivo};
        for (std::string& field : ResultsTableRow(texts, row)) {
            fields.push_back(std::move(field));
        }
        for (const std::string* statistic :
             {&texts.countText, &texts.meanText, &texts.stdDevText, &texts.skewText, &texts.cvText}) {
            fields.push_back(*statistic);
        }
        fields.push_back(warning);
        fields.emplace_back();
        records += CsvRecord(fields, separator);
    }
    return records;
}

std::string CsvBatchRefusal(const std::string& archivo, const std::string& reason, std::string_view decimalSeparator)
{
    std::vector<std::string> fields(kFieldCount);
    fields[0] = archivo;
    fields[kRefusalField] = reason;
    return CsvRecord(fields, CsvSeparator(decimalSeparator));
}

} // namespace frecuencias
