#include "byte_name_file.h"

#include "report_file_save.h"

#include <cerrno>
#include <sys/stat.h>

namespace frecuencias {

int ReplaceFileUnderByteName(const std::string& pathBytes, std::string_view bytes)
{
    struct stat existing {};
    const bool replacing = ::stat(pathBytes.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        return EISDIR;
    }
    if (replacing && !S_ISREG(existing.st_mode)) {
        return EINVAL;
    }
    return WriteRegularFile(pathBytes, bytes, replacing ? &existing : nullptr);
}

} // namespace frecuencias
