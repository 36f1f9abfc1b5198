#include "folder_listing.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace frecuencias {

bool IsFolderDataFileName(std::string_view name)
{
    return !name.starts_with('.') && name.ends_with(".txt");
}

FolderListing::FolderListing(const std::string& folderBytes) : folder_(folderBytes)
{
    if (!folder_.ends_with('/')) {
        folder_ += '/';
    }
    DIR* folder = ::opendir(folderBytes.c_str());
    if (folder == nullptr) {
        error_ = errno;
        return;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            error_ = errno;
            break;
        }
        const std::string_view name(static_cast<const char*>(entry->d_name));
        if (IsFolderDataFileName(name)) {
            offsets_.push_back(names_.size());
            names_ += name;
            names_ += '\0';
        }
    }
    ::closedir(folder);
    if (error_ != 0) {
        names_.clear();
        offsets_.clear();
        return;
    }
    // Byte order: std::string_view compares as memcmp does, by unsigned bytes.
    std::sort(offsets_.begin(), offsets_.end(), [this](std::size_t a, std::size_t b) {
        return std::string_view(names_.data() + a) < std::string_view(names_.data() + b);
    });
}

std::string_view FolderListing::Name(std::size_t i) const
{
    return {names_.data() + offsets_[i]};
}

std::string FolderListing::Path(std::size_t i) const
{
    std::string path = folder_;
    path += Name(i);
    return path;
}

} // namespace frecuencias
