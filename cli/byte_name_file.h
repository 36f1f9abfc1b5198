// A file written under a name that is not valid UTF-8, which no QString can carry: the name is
// kept as the bytes of argv from the command line to the system call.
#pragma once

#include <string>
#include <string_view>

namespace frecuencias {

// Writes `bytes` to the file named `pathBytes` as the report is written (WriteRegularFile): to a
// new file in the same folder that takes the name only once complete, with the old one's
// permissions (a new file gets those of the umask), so that a failure leaves the old file as it was. Refuses a folder
// (EISDIR) and anything but a regular file (EINVAL). Returns 0, or the errno of the step that failed.
[[nodiscard]] int ReplaceFileUnderByteName(const std::string& pathBytes, std::string_view bytes);

} // namespace frecuencias
