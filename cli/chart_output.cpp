#include "chart_output.h"

#include "byte_name_file.h"
#include "chart_export.h"
#include "display_path.h"
#include "system_error_text.h"

#include <QFile>

#include <cerrno>

namespace frecuencias {

namespace {

// The extension is ASCII, so a name that is no valid UTF-8 still shows it once decoded.
std::optional<ChartFileType> TypeOf(const std::string& pathBytes)
{
    return ChartFileTypeOf(QFile::decodeName(QByteArray::fromStdString(pathBytes)));
}

} // namespace

bool IsChartFileName(const std::string& pathBytes)
{
    return TypeOf(pathBytes).has_value();
}

std::optional<std::string> SaveChartTo(const std::string& pathBytes, const AnalysisResult& result,
                                       std::string_view decimalSeparator)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    if (QFile::encodeName(path).toStdString() == pathBytes) {
        if (const auto failure = SaveChartFile(path, kCommandLineChartSize, result, decimalSeparator, true)) {
            // The message quotes the name as given; a line break in it would split the message.
            return DisplayPath(failure->toStdString());
        }
        return std::nullopt;
    }
    const std::optional<ChartFileType> type = TypeOf(pathBytes);
    const QByteArray bytes =
        type ? ChartFileBytes(*type, kCommandLineChartSize, result, decimalSeparator, true) : QByteArray();
    const int error =
        bytes.isEmpty() ? EIO : ReplaceFileUnderByteName(pathBytes, std::string_view(bytes.constData(), bytes.size()));
    if (error != 0) {
        return "No se pudo guardar el gráfico en «" + DisplayPath(pathBytes) + "»: " + SystemErrorText(error) + ".";
    }
    return std::nullopt;
}

} // namespace frecuencias
