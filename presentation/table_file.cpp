#include "table_file.h"

#include "system_error_text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace frecuencias {

namespace {

QString WriteFailure(const QString& path, int error)
{
    return QStringLiteral("No se pudo guardar la tabla en «%1»: %2.")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(SystemErrorText(error)));
}

} // namespace

std::optional<QString> SaveTableFile(const QString& path, const std::string& bytes)
{
    const QFileInfo target(path);
    if (target.isDir()) {
        return WriteFailure(path, EISDIR);
    }
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a failed write (a full disk) shows in write() and the cut-off file is
    // never renamed over an existing table.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        if (!target.absoluteDir().exists()) {
            return WriteFailure(path, ENOENT);
        }
        return WriteFailure(path, error != 0 ? error : EACCES);
    }
    errno = 0;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const int error = errno;
        file.cancelWriting();
        return WriteFailure(path, error != 0 ? error : EIO);
    }
    errno = 0;
    if (!file.commit()) {
        return WriteFailure(path, errno != 0 ? errno : EIO);
    }
    return std::nullopt;
}

} // namespace frecuencias
