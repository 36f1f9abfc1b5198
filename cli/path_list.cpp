#include "path_list.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frecuencias {

namespace {

// A list is read in pieces of this size: a few hundred names a read.
constexpr std::size_t kReadSize = std::size_t{64} * 1024;

// Standard input read to its end gives no more names to a second "--lista -", as a stream whose
// end is kept does, even on a terminal where more could be typed.
bool standardInputEnded = false;

} // namespace

PathList::PathList(const std::string& listBytes, bool nulSeparated, int wakeFd)
    : wakeFd_(wakeFd), separator_(nulSeparated ? '\0' : '\n')
{
    if (listBytes == "-") {
        fd_ = STDIN_FILENO;
        isStandardInput_ = true;
        atEnd_ = standardInputEnded;
    } else {
        fd_ = ::open(listBytes.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            openError_ = errno != 0 ? errno : EIO;
            return;
        }
        ownsFd_ = true;
    }
    struct stat status {};
    waitsInPoll_ = wakeFd_ >= 0 && ::fstat(fd_, &status) == 0 && !S_ISREG(status.st_mode);
}

PathList::~PathList()
{
    if (ownsFd_) {
        ::close(fd_);
    }
}

std::optional<std::string> PathList::Next()
{
    if (fd_ < 0) {
        return std::nullopt;
    }
    for (;;) {
        if (readError_ != 0 || interrupted_) {
            return std::nullopt;
        }
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* found =
            available > 0 ? static_cast<const char*>(std::memchr(start, separator_, available)) : nullptr;
        if (found == nullptr && !atEnd_) {
            Fill();
            continue;
        }
        // A name, or at the end of the list the bytes after the last separator.
        std::size_t length = found != nullptr ? static_cast<std::size_t>(found - start) : available;
        begin_ += found != nullptr ? length + 1 : length;
        if (separator_ == '\n' && length > 0 && start[length - 1] == '\r') {
            --length;
        }
        if (length > 0) {
            return std::string(start, length);
        }
        if (found == nullptr) {
            return std::nullopt;
        }
    }
}

bool PathList::Fill()
{
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A name longer than the buffer: room for more of it.
    if (buffer_.size() - end_ < kReadSize / 2) {
        buffer_.resize(buffer_.size() + kReadSize);
    }
    for (;;) {
        if (waitsInPoll_ && !WaitForInput()) {
            return false;
        }
        const ssize_t read = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (read > 0) {
            end_ += static_cast<std::size_t>(read);
            return true;
        }
        if (read == 0) {
            atEnd_ = true;
            standardInputEnded = standardInputEnded || isStandardInput_;
            return true;
        }
        // A standard input left non-blocking by the program before this one is waited for in poll.
        if (errno == EINTR || (errno == EAGAIN && waitsInPoll_)) {
            continue;
        }
        readError_ = errno != 0 ? errno : EIO;
        return false;
    }
}

bool PathList::WaitForInput()
{
    pollfd descriptors[2] = {{.fd = fd_, .events = POLLIN, .revents = 0},
                             {.fd = wakeFd_, .events = POLLIN, .revents = 0}};
    for (;;) {
        if (::poll(descriptors, 2, -1) >= 0) {
            break;
        }
        if (errno != EINTR) {
            readError_ = errno != 0 ? errno : EIO;
            return false;
        }
    }
    if (descriptors[1].revents != 0) {
        interrupted_ = true;
        return false;
    }
    // Readable, hung up or failed: the read says which.
    return true;
}

} // namespace frecuencias
