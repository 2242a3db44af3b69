// SPDX-License-Identifier: ISC
// The tool's temporary files: named ".NAME.vodrin-PID-XXXXXX" so that a
// later run can tell its own leftovers from anything else, and registered
// while they live so that a death the process can observe (a fatal signal,
// exit() from inside a plug-in) removes them. Deaths no handler sees (a
// _exit, SIGKILL) leave the file behind; removeStaleTemporaries clears
// those on a later run.
#pragma once

#include <string>

namespace vodrin::render {

class TemporaryFile {
public:
    // Creates an empty file in `folder` (ending in '/', or "" for the working
    // directory) for an output called `name`. Throws HostError
    // "cannot write OUTPUT: reason" when the folder does not take it.
    TemporaryFile(const std::string& folder, const std::string& name, const std::string& output);
    ~TemporaryFile();  // removes the file unless it was kept
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    // The file has been renamed into place: nothing is to be removed any more.
    void keep();

private:
    std::string path_;
    int slot_ = -1;
    bool kept_ = false;
};

// The folder for temporary files that belong beside no output: $TMPDIR when
// it names a folder, else /tmp; ends in '/'.
std::string temporaryFolder();

// Removes the temporary files of this tool's pattern in `folder` (as for
// TemporaryFile) that are the user's own and whose process has ended, and
// says so on standard error. Answers how many it removed.
int removeStaleTemporaries(const std::string& folder);

}  // namespace vodrin::render
