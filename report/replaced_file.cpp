#include "replaced_file.h"

#include <QSaveFile>

#include <cerrno>

namespace frecuencias {

int ReplaceFileContents(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a failed write (a full disk) shows in write() and the cut-off file is
    // never renamed over the existing one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return errno != 0 ? errno : EACCES;
    }
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const int error = errno;
        file.cancelWriting();
        return error != 0 ? error : EIO;
    }
    errno = 0;
    if (!file.commit()) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

} // namespace frecuencias
