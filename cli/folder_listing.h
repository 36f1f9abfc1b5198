// The data files of a folder given as DATOS: the names that the shell's pattern *.txt matches
// (ending in ".txt", not starting with "."), in the byte order of the names, so that a batch over
// a folder comes out in the same order on every machine and in every locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace frecuencias {

class FolderListing {
public:
    // Reads the folder `folderBytes` (bytes as the system names it). On failure Error() holds the
    // errno and the listing is empty.
    explicit FolderListing(const std::string& folderBytes);

    [[nodiscard]] int Error() const { return error_; }
    [[nodiscard]] std::size_t Size() const { return offsets_.size(); }
    // The i-th data file's path: the folder, a "/" unless it ends in one, and the name.
    [[nodiscard]] std::string Path(std::size_t i) const;

private:
    [[nodiscard]] std::string_view Name(std::size_t i) const;

    std::string folder_;
    // The names one after the other, each ended by a NUL, and where each begins, in name order:
    // a million names take their bytes and one offset each, not a string object apiece.
    std::string names_;
    std::vector<std::size_t> offsets_;
    int error_ = 0;
};

// Whether `name`, a folder entry, is a data file of a folder given as DATOS.
[[nodiscard]] bool IsFolderDataFileName(std::string_view name);

} // namespace frecuencias
