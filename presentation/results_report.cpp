#include "results_report.h"

#include "format_number.h"
#include "system_error_text.h"
#include "text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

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

QString WriteFailure(const QString& path, int error)
{
    return QStringLiteral("No se pudo guardar el informe en «%1»: %2.")
        .arg(path, QString::fromStdString(SystemErrorText(error)));
}

} // namespace

std::vector<std::string> ResultsReportLines(const ResultTexts& texts)
{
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
        row.At(5).Append(FormatNumber(ReturnPeriods[j], "0", "."));
        row.NextZone().Append(texts.gumbelText[j]);
        row.NextZone().Append(texts.lpiiiText[j]);
        row.NextZone().Append(texts.sqrtEtText[j]);
        row.NextZone().Append(texts.mediaText[j]);
        lines.push_back(row.Text());
    }
    lines.push_back(kSeparatorLine);
    return lines;
}

QByteArray ResultsReportFileBytes(const ResultTexts& texts)
{
    QByteArray bytes;
    for (const std::string& line : ResultsReportLines(texts)) {
        const std::string encoded = Utf8ToWindows1252(line);
        bytes.append(encoded.data(), static_cast<qsizetype>(encoded.size()));
        bytes.append("\r\n");
    }
    return bytes;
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

std::optional<QString> SaveResultsReport(const QString& path, const ResultTexts& texts)
{
    const QByteArray bytes = ResultsReportFileBytes(texts);
    const QFileInfo target(path);
    if (target.isDir()) {
        return WriteFailure(path, EISDIR);
    }
    if (target.exists() && !target.isFile()) {
        // A device such as a printer port: there is nothing to replace atomically, so write to it
        // directly (a temporary file renamed over it would remove the device).
        QFile device(path);
        errno = 0;
        if (!device.open(QIODevice::WriteOnly)) {
            return WriteFailure(path, errno);
        }
        errno = 0;
        if (device.write(bytes) != bytes.size() || !device.flush()) {
            return WriteFailure(path, errno != 0 ? errno : EIO);
        }
        device.close();
        return std::nullopt;
    }

    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a failed write (a full disk) shows in write() itself: a buffered
    // QSaveFile flushes only on commit() and there still renames the cut-off file over the report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        if (!target.absoluteDir().exists()) {
            return WriteFailure(path, ENOENT);
        }
        return WriteFailure(path, error != 0 ? error : EACCES);
    }
    errno = 0;
    const bool written = file.write(bytes) == bytes.size();
    const int writeError = errno;
    if (!written) {
        file.cancelWriting();
        return WriteFailure(path, writeError != 0 ? writeError : EIO);
    }
    errno = 0;
    if (!file.commit()) {
        return WriteFailure(path, errno != 0 ? errno : EIO);
    }
    return std::nullopt;
}

} // namespace frecuencias
