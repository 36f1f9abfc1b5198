// An export the user names (the chart, the results table) written whole or not at all.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace frecuencias {

// Writes `bytes` to `path` through a temporary file beside it that replaces an existing file only
// once complete. Returns 0, or the errno of the step that failed (EACCES when the file could not
// be opened without one, EIO when a write or the final rename failed without one).
[[nodiscard]] int ReplaceFileContents(const QString& path, QByteArrayView bytes);

} // namespace frecuencias
