// The data-file names of --lista and --lista0, read one at a time, so that a list of a million
// names never sits in memory whole and a list from a pipe is analysed while it is still written.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace frecuencias {

class PathList {
public:
    // Opens the list `listBytes` ("-": standard input, which is not closed). With `nulSeparated`
    // the names end in NUL bytes (find -print0), otherwise in line breaks; a CR before the line
    // break (a list written on Windows) is no part of the name, and empty names are skipped. A
    // FIFO is accepted: a list is often a pipe (--lista <(find …)).
    PathList(const std::string& listBytes, bool nulSeparated);
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;
    ~PathList();

    // The errno of opening the list, 0 when it opened.
    [[nodiscard]] int OpenError() const { return openError_; }
    // The next name, or nullopt at the end of the list or when reading failed (ReadError() then).
    [[nodiscard]] std::optional<std::string> Next();
    [[nodiscard]] int ReadError() const { return readError_; }

private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    char separator_ = '\n';
    char* line_ = nullptr; // getdelim's buffer, reused from name to name
    std::size_t capacity_ = 0;
    int openError_ = 0;
    int readError_ = 0;
};

} // namespace frecuencias
