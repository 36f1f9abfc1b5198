#include "report_output.h"

#include "byte_name_file.h"
#include "display_path.h"
#include "results_report_file.h"
#include "system_error_text.h"

#include <QFile>

namespace frecuencias {

namespace {

std::string WriteFailure(const std::string& pathBytes, int error)
{
    return "No se pudo guardar el informe en «" + DisplayPath(pathBytes) + "»: " + SystemErrorText(error) + ".";
}

} // namespace

std::optional<std::string> SaveReportTo(const std::string& pathBytes, const ResultTexts& texts)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    if (QFile::encodeName(path).toStdString() == pathBytes) {
        if (const auto failure = SaveResultsReport(path, texts)) {
            // The message quotes the name as given; a line break in it would split the message.
            return DisplayPath(failure->toStdString());
        }
        return std::nullopt;
    }
    // Not valid UTF-8: the name stays bytes, and a failure leaves the old report as it was.
    const QByteArray bytes = ResultsReportFileBytes(texts);
    if (const int error = ReplaceFileUnderByteName(pathBytes, std::string_view(bytes.constData(), bytes.size()))) {
        return WriteFailure(pathBytes, error);
    }
    return std::nullopt;
}

} // namespace frecuencias
