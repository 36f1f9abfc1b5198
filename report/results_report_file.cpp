#include "results_report_file.h"

#include "results_report.h"
#include "system_error_text.h"
#include "text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace frecuencias {

namespace {

QString WriteFailure(const QString& path, int error)
{
    return QStringLiteral("No se pudo guardar el informe en «%1»: %2.")
        .arg(path, QString::fromStdString(SystemErrorText(error)));
}

} // namespace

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
