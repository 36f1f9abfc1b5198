#include "data_file.h"

#include "system_error_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frecuencias {

namespace {

// Closes a file descriptor on every way out of the reader.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

AnalysisError Unreadable(std::string reason)
{
    return AnalysisError{.kind = AnalysisErrorKind::FileUnreadable, .detail = std::move(reason)};
}

AnalysisError TooLarge(std::size_t bytes)
{
    return AnalysisError{.kind = AnalysisErrorKind::FileTooLarge, .detail = {}, .number = static_cast<double>(bytes)};
}

} // namespace

FileBytesOutcome ReadDataFile(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO that no program writes to would otherwise wait for ever.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        const int error = errno;
        // A socket cannot be opened at all (ENXIO); say what it is rather than why open failed.
        struct stat status {};
        if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            return Unreadable(FileTypeText(status.st_mode));
        }
        return Unreadable(SystemErrorText(error));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return Unreadable(SystemErrorText(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return Unreadable(FileTypeText(status.st_mode));
    }
    if (static_cast<std::size_t>(status.st_size) > kMaxDataFileBytes) {
        return TooLarge(static_cast<std::size_t>(status.st_size));
    }

    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unreadable(SystemErrorText(errno));
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file of the /proc kind reports size 0 and may still grow while it is read.
        if (bytes.size() > kMaxDataFileBytes) {
            return TooLarge(bytes.size());
        }
    }
    return bytes;
}

} // namespace frecuencias
