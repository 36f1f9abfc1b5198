#include "data_file_path.h"

#include <QDir>
#include <QFileInfo>

namespace frecuencias {

QString DataFileAbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace frecuencias
