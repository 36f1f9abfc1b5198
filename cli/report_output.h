// Saves the report of --output under exactly the name given on the command line.
#pragma once

#include "result_texts.h"

#include <optional>
#include <string>

namespace frecuencias {

// Writes the report file named by `pathBytes` (the bytes of argv). A name that Qt can carry as a
// QString goes through the report's own save; any other name (not valid UTF-8) is written here
// the same way: to a new file in the same folder, renamed over the old one only once complete,
// with the old one's permissions. Returns the Spanish message, on one line, on failure.
[[nodiscard]] std::optional<std::string> SaveReportTo(const std::string& pathBytes, const ResultTexts& texts);

} // namespace frecuencias
