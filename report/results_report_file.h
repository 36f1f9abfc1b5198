// The results report as a file: its bytes in the report's code page and its safe replacement on
// disk, shared by the window's "Guardar como..." and the command line's --output.
#pragma once

#include "result_texts.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace frecuencias {

// The report file's bytes: Windows-1252, every line ended by CR LF; a character the code page
// cannot hold (in a path) becomes "?".
[[nodiscard]] QByteArray ResultsReportFileBytes(const ResultTexts& texts);

// Writes the report file at `path`. A regular file is replaced atomically, so a failed write
// leaves an existing report as it was. Returns the Spanish reason on failure.
[[nodiscard]] std::optional<QString> SaveResultsReport(const QString& path, const ResultTexts& texts);

} // namespace frecuencias
