// SPDX-License-Identifier: ISC
// Catches a command line that would write over a file the tool reads (the
// input audio, the plug-in it has mapped, a chunk) or write two outputs to
// one file. Files are told apart by identity (device and inode), not by
// name, so "./in.wav", a hard link and a symbolic link all count as in.wav.
// An output that does not exist yet is known by its folder's identity and
// its name; "-" is standard input as a read and standard output as a write.
#pragma once

#include <string>
#include <vector>

namespace vodrin::render {

struct FileUse {
    std::string role;  // how the user named it: "the input audio", "-o", "--csv"
    std::string path;
};

// Throws UsageError naming both uses when a written path is a read one or
// another written one. Paths that do not resolve are left for the reading or
// writing to report.
void checkFileUses(const std::vector<FileUse>& reads, const std::vector<FileUse>& writes);

}  // namespace vodrin::render
