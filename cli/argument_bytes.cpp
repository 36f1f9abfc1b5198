#include "argument_bytes.h"

#include <string_view>

namespace frecuencias {

bool IsConfidenceLevelText(std::string_view text)
{
    return text == "80" || text == "90" || text == "95" || text == "99";
}

ArgumentBytes ArgumentBytesOf(const std::vector<std::string>& arguments)
{
    ArgumentBytes result;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto valueOrNext = [&](std::optional<std::string>& value, std::string_view attached) {
            if (!attached.empty()) {
                value = std::string(attached);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            }
        };
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            result.dataFiles.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--confianza" || argument.starts_with("--confianza=")) {
            ConfidenceArgument& confidence = result.confidence.emplace();
            result.confidenceArguments.push_back(i);
            if (argument.size() > std::string_view("--confianza").size()) {
                confidence.level = std::string(argument.substr(std::string_view("--confianza=").size()));
            } else if (i + 1 < arguments.size() && IsConfidenceLevelText(arguments[i + 1])) {
                confidence.level = arguments[++i];
                result.confidenceArguments.push_back(i);
            }
        } else if (argument.starts_with("--")) {
            const std::string_view name = argument.substr(2, argument.find('=') - 2);
            std::optional<std::string>* value = name == "output"    ? &result.output
                                                : name == "grafico" ? &result.chart
                                                                    : nullptr;
            if (value != nullptr) {
                const std::size_t equals = argument.find('=');
                if (equals != std::string_view::npos) {
                    *value = std::string(argument.substr(equals + 1)); // "--output=" gives ""
                } else {
                    valueOrNext(*value, {});
                }
            }
        } else {
            // Compacted short options: "-ho X", "-oX", "-o=X".
            for (std::size_t pos = 1; pos < argument.size(); ++pos) {
                if (argument[pos] == 'o') {
                    std::string_view rest = argument.substr(pos + 1);
                    if (rest.starts_with('=')) {
                        rest.remove_prefix(1);
                        result.output = std::string(rest);
                    } else {
                        valueOrNext(result.output, rest);
                    }
                    break;
                }
            }
        }
    }
    return result;
}

} // namespace frecuencias
