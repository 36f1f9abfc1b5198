// The 26-line results report: the data file's path, the statistics and coefficients and the grid
// of design values, copied from the texts the window shows.
#pragma once

#include "analysis_run.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace frecuencias {

// The 26 lines of the report in UTF-8, without line ends. Before any analysis every text is
// empty, and the report still has its 26 lines.
[[nodiscard]] std::vector<std::string> ResultsReportLines(const ResultTexts& texts);

// The report file's bytes: Windows-1252, every line ended by CR LF; a character the code page
// cannot hold (in a path) becomes "?".
[[nodiscard]] QByteArray ResultsReportFileBytes(const ResultTexts& texts);

// The report for a terminal: UTF-8 with LF line ends.
[[nodiscard]] std::string ResultsReportTerminalText(const ResultTexts& texts);

// Writes the report file at `path`. A regular file is replaced atomically, so a failed write
// leaves an existing report as it was. Returns the Spanish reason on failure.
[[nodiscard]] std::optional<QString> SaveResultsReport(const QString& path, const ResultTexts& texts);

} // namespace frecuencias
