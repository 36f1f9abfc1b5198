#include "sample_input.h"

#include "system_error_text.h"
#include "text_encoding.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace frecuencias {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Longest line text that a message quotes; a longer line is cut with an ellipsis.
constexpr std::size_t kQuotedLineLength = 40;

std::string QuotedLineText(std::string_view line)
{
    std::string text = DisplayableUtf8(line);
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool leadByte = (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
        if (leadByte && ++characters > kQuotedLineLength) {
            return text.substr(0, pos) + "…";
        }
    }
    return text;
}

AnalysisError LineError(AnalysisErrorKind kind, int line, std::string_view text)
{
    return AnalysisError{kind, line, QuotedLineText(text), 0, 0};
}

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

} // namespace

LineReading LineValue(std::string_view line)
{
    std::string kept;
    kept.reserve(line.size());
    bool controlCharacter = false;
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\n') {
            kept += c;
            controlCharacter = controlCharacter || static_cast<unsigned char>(c) < 0x20;
        }
    }
    if (kept.empty()) {
        return {0, LineStatus::Empty};
    }
    // A NUL or other control byte means a damaged or binary file: inside a number ("1<NUL>20") it
    // would cut the value silently, as trailing text does.
    if (controlCharacter) {
        return {0, LineStatus::NotANumber};
    }

    std::size_t pos = 0;
    if (kept[pos] == '+' || kept[pos] == '-') {
        ++pos;
    }
    const std::size_t mantissaStart = pos;
    std::size_t digits = 0;
    bool point = false;
    while (pos < kept.size() && (IsDigit(kept[pos]) || (kept[pos] == '.' && !point))) {
        if (kept[pos] == '.') {
            point = true;
        } else {
            ++digits;
        }
        ++pos;
    }
    if (digits == 0) {
        return {0, LineStatus::NotANumber};
    }
    // An exponent counts only with at least one digit: "3.2E" reads as 3.2.
    if (pos < kept.size() && (kept[pos] == 'e' || kept[pos] == 'E')) {
        std::size_t exponentEnd = pos + 1;
        if (exponentEnd < kept.size() && (kept[exponentEnd] == '+' || kept[exponentEnd] == '-')) {
            ++exponentEnd;
        }
        const std::size_t exponentDigits = exponentEnd;
        while (exponentEnd < kept.size() && IsDigit(kept[exponentEnd])) {
            ++exponentEnd;
        }
        if (exponentEnd > exponentDigits) {
            pos = exponentEnd;
        }
    }
    if (pos + 1 < kept.size() && kept[pos] == ',' && IsDigit(kept[pos + 1])) {
        return {0, LineStatus::DecimalComma};
    }

    // from_chars takes no "+" sign; the text it reads has already been checked above.
    const std::size_t numberStart = kept[0] == '+' ? mantissaStart : 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(kept.data() + numberStart, kept.data() + pos, value);
    if (ec == std::errc::result_out_of_range) {
        return {0, LineStatus::OutOfRange};
    }
    if (ec != std::errc{} || end != kept.data() + pos) {
        return {0, LineStatus::NotANumber};
    }
    return {value, LineStatus::Number};
}

SampleInputOutcome ReadSampleSeries(std::string_view fileBytes)
{
    SampleInput input;
    int n = 0;
    // A UTF-8 byte-order mark, as some editors write at the start of a text file, is no part of
    // the first value.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t lineStart = fileBytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::size_t pos = 0;
    while (lineStart < fileBytes.size()) {
        // The line runs to the next CR or LF; CR LF counts as one line end.
        pos = lineStart;
        while (pos < fileBytes.size() && fileBytes[pos] != '\r' && fileBytes[pos] != '\n') {
            ++pos;
        }
        const std::string_view line = fileBytes.substr(lineStart, pos - lineStart);
        std::size_t next = pos;
        if (next < fileBytes.size()) {
            next += (fileBytes[next] == '\r' && next + 1 < fileBytes.size() && fileBytes[next + 1] == '\n') ? 2 : 1;
        }
        lineStart = next;

        ++n;
        if (n > kMaxSeriesValues) {
            return AnalysisError{AnalysisErrorKind::TooManyLines, n, {}, 0, 0};
        }
        const LineReading reading = LineValue(line);
        switch (reading.status) {
        case LineStatus::Number:
            break;
        case LineStatus::Empty:
            return LineError(AnalysisErrorKind::EmptyLine, n, line);
        case LineStatus::NotANumber:
            return LineError(AnalysisErrorKind::NotANumber, n, line);
        case LineStatus::DecimalComma:
            return LineError(AnalysisErrorKind::DecimalComma, n, line);
        case LineStatus::OutOfRange:
            return LineError(AnalysisErrorKind::ValueOutOfRange, n, line);
        }
        const double x = reading.value;
        if (!(x > 0)) {
            return LineError(AnalysisErrorKind::NotPositive, n, line);
        }
        // The square enters the sums and the coefficient of variation: beyond the range of a double
        // either way (above about 1e154, below about 1e-154) the statistics would be wrong.
        if (!std::isfinite(x * x) || x * x < std::numeric_limits<double>::min()) {
            return LineError(AnalysisErrorKind::ValueOutOfRange, n, line);
        }
        input.series.values[static_cast<std::size_t>(n - 1)] = x;
        AddToRunningSums(input.sums, x);
    }
    input.series.count = static_cast<std::int16_t>(n);
    return input;
}

FileBytesOutcome ReadDataFile(const std::string& path)
{
    const auto failure = [](int error) {
        return AnalysisError{AnalysisErrorKind::FileUnreadable, 0, SystemErrorText(error), 0, 0};
    };
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return failure(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return failure(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return failure(EISDIR);
    }
    if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > kMaxDataFileBytes) {
        return AnalysisError{AnalysisErrorKind::FileTooLarge, 0, {}, static_cast<double>(status.st_size), 0};
    }

    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A device or pipe has no size to check beforehand.
        if (bytes.size() > kMaxDataFileBytes) {
            return AnalysisError{AnalysisErrorKind::FileTooLarge, 0, {}, static_cast<double>(bytes.size()), 0};
        }
    }
    return bytes;
}

} // namespace frecuencias
