// What the analysis of one data file gives the batch: the bytes for standard output and standard
// error and its part of the exit status, made apart from every other file so that files can be
// analysed at once and still be written in the order they were named.
#pragma once

#include <string>

namespace frecuencias {

struct FileOutput {
    std::string out;     // the report, JSON line or CSV records; empty when nothing goes to stdout
    std::string err;     // the refusal, warnings and save failures, each a line "…\n"
    int status = 0;      // 0, or 1 when the file was refused or a report or chart was not saved
    bool report = false; // `out` is a text report, which an empty line parts from the one before

    bool operator==(const FileOutput&) const = default;
};

} // namespace frecuencias
