#include "byte_name_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frecuencias {

int ReplaceFileUnderByteName(const std::string& pathBytes, std::string_view bytes)
{
    // The folder part keeps its final "/"; without one the folder is the current one. (npos + 1 is 0.)
    const std::size_t slash = pathBytes.rfind('/');
    const std::string folder = pathBytes.substr(0, slash + 1);
    const std::string name = pathBytes.substr(slash + 1);
    struct stat existing {};
    const bool replacing = ::stat(pathBytes.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        return EISDIR;
    }
    if (replacing && !S_ISREG(existing.st_mode)) {
        return EINVAL;
    }
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    // mkostemp creates the file for its owner only; the new file is readable as any new file is.
    mode_t mode = 0;
    if (replacing) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        return fail(errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return fail(put < 0 ? errno : EIO);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), pathBytes.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

} // namespace frecuencias
