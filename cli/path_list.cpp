#include "path_list.h"

#include <cerrno>
#include <cstdlib>
#include <sys/types.h>

namespace frecuencias {

PathList::PathList(const std::string& listBytes, bool nulSeparated) : separator_(nulSeparated ? '\0' : '\n')
{
    if (listBytes == "-") {
        file_ = stdin;
        return;
    }
    file_ = std::fopen(listBytes.c_str(), "rbe");
    if (file_ == nullptr) {
        openError_ = errno != 0 ? errno : EIO;
        return;
    }
    ownsFile_ = true;
}

PathList::~PathList()
{
    if (ownsFile_) {
        std::fclose(file_);
    }
    std::free(line_); // NOLINT(cppcoreguidelines-no-malloc): getdelim's buffer is malloc'd
}

std::optional<std::string> PathList::Next()
{
    if (file_ == nullptr || readError_ != 0) {
        return std::nullopt;
    }
    for (;;) {
        errno = 0;
        const ssize_t read = ::getdelim(&line_, &capacity_, separator_, file_);
        if (read < 0) {
            if (std::ferror(file_) != 0) {
                readError_ = errno != 0 ? errno : EIO;
            }
            return std::nullopt;
        }
        auto length = static_cast<std::size_t>(read);
        if (length > 0 && line_[length - 1] == separator_) {
            --length;
        }
        if (separator_ == '\n' && length > 0 && line_[length - 1] == '\r') {
            --length;
        }
        if (length > 0) {
            return std::string(line_, length);
        }
    }
}

} // namespace frecuencias
