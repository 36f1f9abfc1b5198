// The results report as a file: its bytes in the report's code page and its safe replacement on
// disk, shared by the window's "Guardar como..." and the command line's --output.
#pragma once

#include "result_texts.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace frecuencias {

// The report file's bytes: Windows-1252, every line ended by CR LF; a character the code page
// cannot hold (in a path) becomes "?".
[[nodiscard]] QByteArray ResultsReportFileBytes(const ResultTexts& texts);

// Writes the report file named by `pathBytes` (the bytes the system takes, valid UTF-8 or not) as
// WriteReportFile does: never onto one of `dataFiles`, a FIFO or a write-protected file; a regular
// file replaced only once the new one is complete. Returns the Spanish message, on one line.
[[nodiscard]] std::optional<std::string> SaveResultsReport(const std::string& pathBytes, const ResultTexts& texts,
                                                           const std::vector<std::string>& dataFiles);

// The same for a name the window holds; `dataFile` is the data file of the results on screen
// (empty before the first analysis).
[[nodiscard]] std::optional<QString> SaveResultsReport(const QString& path, const ResultTexts& texts,
                                                       const QString& dataFile = QString());

} // namespace frecuencias
