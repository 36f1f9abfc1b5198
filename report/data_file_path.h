// The data file's path as the window and the command line name it in the report.
#pragma once

#include <QString>

namespace frecuencias {

// `path` made absolute against the working folder and cleaned ("a/./b/../c" is "a/c"); no link is
// followed, so the report names the file as the user chose it.
[[nodiscard]] QString DataFileAbsolutePath(const QString& path);

} // namespace frecuencias
