#include "argument_bytes.h"

#include <string_view>

namespace frecuencias {

ArgumentBytes ArgumentBytesOf(const std::vector<std::string>& arguments)
{
    ArgumentBytes result;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto valueOrNext = [&](std::string_view attached) {
            if (!attached.empty()) {
                result.output = std::string(attached);
            } else if (i + 1 < arguments.size()) {
                result.output = arguments[++i];
            }
        };
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            result.dataFiles.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.starts_with("--")) {
            const std::string_view name = argument.substr(2, argument.find('=') - 2);
            if (name == "output") {
                const std::size_t equals = argument.find('=');
                if (equals != std::string_view::npos) {
                    result.output = std::string(argument.substr(equals + 1)); // "--output=" gives ""
                } else {
                    valueOrNext({});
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
                        valueOrNext(rest);
                    }
                    break;
                }
            }
        }
    }
    return result;
}

} // namespace frecuencias
