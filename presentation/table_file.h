// The results table saved as a file ("Exportar tabla (CSV)…"), replacing an existing file only
// once the new one is complete.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace frecuencias {

// Writes `bytes` to `path`. Returns the Spanish reason on failure.
[[nodiscard]] std::optional<QString> SaveTableFile(const QString& path, const std::string& bytes);

} // namespace frecuencias
