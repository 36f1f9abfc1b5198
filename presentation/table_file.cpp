#include "table_file.h"

#include "replaced_file.h"
#include "system_error_text.h"

#include <QDir>
#include <QFileInfo>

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
    if (const int error = ReplaceFileContents(path, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        error != 0) {
        // Without its folder the file cannot be opened: say that rather than what open() said.
        return WriteFailure(path, target.absoluteDir().exists() ? error : ENOENT);
    }
    return std::nullopt;
}

} // namespace frecuencias
