// The data-file names of --lista and --lista0, read one at a time, so that a list of a million
// names never sits in memory whole and a list from a pipe is analysed while it is still written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace frecuencias {

class PathList {
public:
    // Opens the list `listBytes` ("-": standard input, which is not closed). With `nulSeparated`
    // the names end in NUL bytes (find -print0), otherwise in line breaks; a CR before the line
    // break (a list written on Windows) is no part of the name, and empty names are skipped. A
    // FIFO is accepted: a list is often a pipe (--lista <(find …)). `wakeFd`, when not -1, is a
    // descriptor that becomes readable once no more names are wanted: a wait for more of a list
    // that is no regular file (a pipe, a terminal) then ends at once.
    PathList(const std::string& listBytes, bool nulSeparated, int wakeFd = -1);
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;
    ~PathList();

    // The errno of opening the list, 0 when it opened.
    [[nodiscard]] int OpenError() const { return openError_; }
    // The next name, or nullopt at the end of the list, when reading failed (ReadError() then) or
    // when `wakeFd` ended a wait (Interrupted() then).
    [[nodiscard]] std::optional<std::string> Next();
    [[nodiscard]] int ReadError() const { return readError_; }
    [[nodiscard]] bool Interrupted() const { return interrupted_; }

private:
    // Reads more of the list after the bytes not yet given out; false when reading failed or was
    // interrupted. At the end of the list it sets atEnd_ and returns true.
    bool Fill();
    // Waits until the list has bytes to read (or its end), or `wakeFd` is readable.
    bool WaitForInput();

    int fd_ = -1;
    bool ownsFd_ = false;
    bool isStandardInput_ = false;
    bool waitsInPoll_ = false; // a pipe or terminal whose wait `wakeFd` can end
    int wakeFd_ = -1;
    char separator_ = '\n';
    std::vector<char> buffer_; // the bytes read and not yet given out are [begin_, end_)
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool interrupted_ = false;
    int openError_ = 0;
    int readError_ = 0;
};

} // namespace frecuencias
