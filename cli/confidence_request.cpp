#include "confidence_request.h"

#include "display_path.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace frecuencias {

std::optional<ConfidenceLevel> RequestedConfidenceLevel(const ConfidenceArgument& argument)
{
    if (!argument.level) {
        return kDefaultConfidenceLevel;
    }
    // Exactly the four texts: "090", "+90" or "90.0" are no level.
    if (!IsConfidenceLevelText(*argument.level)) {
        return std::nullopt;
    }
    return ConfidenceLevelFromPercent(std::stoi(*argument.level));
}

std::string ConfidenceLevelRefusal(const ConfidenceArgument& argument)
{
    return "el NIVEL de --confianza debe ser 80, 90, 95 o 99, no «" + DisplayPath(argument.level.value_or("")) + "»";
}

QStringList WithoutConfidenceArguments(const QStringList& arguments)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    // The grammar looks only at the options' ASCII names and the level texts, which read the same
    // in the parser's strings as in argv's bytes.
    const std::vector<std::size_t> skipped = ArgumentBytesOf(texts).confidenceArguments;
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (std::find(skipped.begin(), skipped.end(), static_cast<std::size_t>(i)) == skipped.end()) {
            kept.push_back(arguments.at(i));
        }
    }
    return kept;
}

ConfidenceLimits ComputeLimitsOnThreads(const FittedMethods& methods, ConfidenceLevel level, unsigned threads)
{
    BootstrapOptions options;
    options.threads = std::max(1U, threads);
    return ComputeConfidenceLimits(methods, level, options);
}

} // namespace frecuencias
