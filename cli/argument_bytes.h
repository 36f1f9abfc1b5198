// The data-file and report names of the command line as the bytes the system passed in argv.
// A name need not be valid UTF-8; a QString would change such a name, so the file would not be
// found or a differently named report would be created.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frecuencias {

struct ArgumentBytes {
    std::vector<std::string> dataFiles; // the DATOS arguments, in order
    std::optional<std::string> output;  // the value of the last -o/--output, when given
    std::optional<std::string> chart;   // the value of the last --grafico, when given
};

// Picks the names out of `arguments` (argv[0] first) by the grammar QCommandLineParser applies
// to the options -o/--output INFORME, --grafico GRAFICO, the value-less --json, --csv, --ajuste
// and -h/--help: "--output=X", "-oX", "-o=X", "-ho X", "--grafico=X", the next argument as the
// value of a bare -o, --output or --grafico, and "--" ending the options. Call it only for a
// command line that the parser accepted.
[[nodiscard]] ArgumentBytes ArgumentBytesOf(const std::vector<std::string>& arguments);

} // namespace frecuencias
