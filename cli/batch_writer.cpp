#include "batch_writer.h"

#include <cstdio>

namespace frecuencias {

void WriteError(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool BatchWriter::Write(const FileOutput& result)
{
    if (!result.err.empty()) {
        if (!output_.Flush()) {
            return false;
        }
        WriteError(result.err);
    }
    if (result.status != 0) {
        status_ = 1;
    }
    if (result.report) {
        if (!firstReport_ && !output_.Write("\n")) {
            return false;
        }
        firstReport_ = false;
    }
    return output_.Write(result.out);
}

} // namespace frecuencias
