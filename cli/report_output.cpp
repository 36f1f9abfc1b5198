#include "report_output.h"

#include "display_path.h"
#include "results_report_file.h"
#include "system_error_text.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frecuencias {

namespace {

std::string WriteFailure(const std::string& pathBytes, int error)
{
    return "No se pudo guardar el informe en «" + DisplayPath(pathBytes) + "»: " + SystemErrorText(error) + ".";
}

// The report written under a name that is no valid UTF-8: a temporary file beside it, complete
// and closed before it replaces the old report, so that a failure leaves the old one as it was.
std::optional<std::string> SaveUnderByteName(const std::string& pathBytes, const QByteArray& bytes)
{
    // The folder part keeps its final "/"; without one the folder is the current one. (npos + 1 is 0.)
    const std::size_t slash = pathBytes.rfind('/');
    const std::string folder = pathBytes.substr(0, slash + 1);
    const std::string name = pathBytes.substr(slash + 1);
    struct stat existing {};
    const bool replacing = ::stat(pathBytes.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        return WriteFailure(pathBytes, EISDIR);
    }
    if (replacing && !S_ISREG(existing.st_mode)) {
        return WriteFailure(pathBytes, EINVAL);
    }
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return WriteFailure(pathBytes, errno);
    }
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return WriteFailure(pathBytes, error);
    };
    // mkostemp creates the file for its owner only; a report is readable as any new file is.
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
    while (written < static_cast<std::size_t>(bytes.size())) {
        const ssize_t put = ::write(fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size()) - written);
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
        return WriteFailure(pathBytes, error);
    }
    if (::rename(temporary.c_str(), pathBytes.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return WriteFailure(pathBytes, error);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> SaveReportTo(const std::string& pathBytes, const ResultTexts& texts)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    if (QFile::encodeName(path).toStdString() == pathBytes) {
        if (const auto failure = SaveResultsReport(path, texts)) {
            // The message quotes the name as given; a line break in it would split the message.
            return DisplayPath(failure->toStdString());
        }
        return std::nullopt;
    }
    return SaveUnderByteName(pathBytes, ResultsReportFileBytes(texts));
}

} // namespace frecuencias
