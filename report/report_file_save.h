// Writing the report file to disk under the name the user gave, as the bytes the system takes,
// so that the window and the command line save it in one way.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frecuencias {

// Writes `bytes` as the file `pathBytes` (any bytes but NUL; a link is followed to its file).
// Refused, and nothing written, for:
//   - one of `dataFiles` (same device and inode, whatever name leads there), so that the data
//     the report was made from is never overwritten;
//   - a folder, a FIFO, a socket or a block device (opened or not, never waited on);
//   - an existing file without write permission for the user, checked on its mode bits too, so
//     that it holds even for root, who may write anything.
// A character device (a printer port, /dev/null) is written directly. A regular file is written
// in full to an unnamed file in the same folder (O_TMPFILE) that gets its name only once complete
// and synced, so a save killed half-way leaves neither a cut report nor a temporary file; where
// the file system has no unnamed files, a named temporary file beside it is used instead. A new
// report takes the old one's mode, or 0666 less the umask.
// Returns the Spanish message, on one line, on failure.
[[nodiscard]] std::optional<std::string> WriteReportFile(const std::string& pathBytes, std::string_view bytes,
                                                         const std::vector<std::string>& dataFiles);

// The step of WriteReportFile that writes a regular file `target` (or creates it): the unnamed
// file (or named temporary file) beside it, synced and only then given the name, with the mode of
// `existing` (the file it replaces) or, for a new file, 0666 less the umask. No refusal of its
// own. Returns 0, or the errno of the step that failed, leaving any old file as it was.
[[nodiscard]] int WriteRegularFile(const std::string& target, std::string_view bytes, const struct stat* existing);

} // namespace frecuencias
