#include "results_report.h"

#include "display_patterns.h"
#include "format_number.h"

namespace frecuencias {

namespace {

const std::string kSeparatorLine = " " + std::string(61, '-');

// Print zones are 14 columns wide and begin at columns 1, 15, 29, ...
constexpr std::size_t kZoneWidth = 14;

// A line built item by item, which knows its current column (counted in characters from 1).
class ReportLine {
public:
    // Moves to `column`, writing blanks; the statistics start at column 13, the rows at 5.
    ReportLine& At(std::size_t column)
    {
        while (column_ < column) {
            Append(" ");
        }
        return *this;
    }
    // Moves to the start of the next print zone, always a later one.
    ReportLine& NextZone() { return At(kZoneWidth * ((column_ - 1) / kZoneWidth) + kZoneWidth + 1); }
    ReportLine& Append(const std::string& text)
    {
        text_ += text;
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                ++column_;
            }
        }
        return *this;
    }
    [[nodiscard]] std::string Text() const { return text_; }

private:
    std::string text_;
    std::size_t column_ = 1;
};

std::string StatisticsLine(const char* label, const std::string& value)
{
    return ReportLine().At(13).Append(label).Append(value).Text();
}

} // namespace

std::vector<std::string> ResultsReportLines(const ResultTexts& texts)
{
    // The fixed texts stay exactly as they are, misspellings and missing accents included
    // ("DITRIBUCIONES", "Numero", "Desviacion Estandar"): stored reports and the programs that read
    // them rely on these very bytes.
    std::vector<std::string> lines{
        " ESTUDIO DE FRECUENCIAS EMPLEANDO LAS DITRIBUCIONES",
        "   GUMBEL, LOG-PEARSON TIPO III  y SQRT-ETmax",
        "",
        " Archivo = " + texts.pathText,
        StatisticsLine("    Numero de Datos = ", texts.countText),
        StatisticsLine("           Promedio = ", texts.meanText),
        StatisticsLine("Desviacion Estandar = ", texts.stdDevText),
        StatisticsLine("    Coef.Skew LPIII = ", texts.skewText),
        StatisticsLine("  Coef.de Variación = ", texts.cvText),
        StatisticsLine("      Coeficiente K = ", texts.kText),
        StatisticsLine("      Coeficiente I = ", texts.iText),
        StatisticsLine("   Coeficiente ALFA = ", texts.alfaText),
        "",
        kSeparatorLine,
        "    TR       GUMBEL         LPIII        SQRTet        MEDIA ",
        kSeparatorLine,
    };
    for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
        ReportLine row;
        row.At(5).Append(FormatNumber(ReturnPeriods[j], pattern::kReturnPeriod, "."));
        row.NextZone().Append(texts.gumbelText[j]);
        row.NextZone().Append(texts.lpiiiText[j]);
        row.NextZone().Append(texts.sqrtEtText[j]);
        row.NextZone().Append(texts.mediaText[j]);
        lines.push_back(row.Text());
    }
    lines.push_back(kSeparatorLine);
    // Warnings after the fixed lines, so a report without any keeps its 26 lines exactly.
    for (const std::string& warning : texts.warningTexts) {
        lines.push_back("AVISO: " + warning);
    }
    return lines;
}

std::string ResultsReportTerminalText(const ResultTexts& texts)
{
    std::string text;
    for (const std::string& line : ResultsReportLines(texts)) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace frecuencias
