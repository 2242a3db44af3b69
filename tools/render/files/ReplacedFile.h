// SPDX-License-Identifier: ISC
// An output written under a temporary name in its own folder and renamed
// over its final name only once complete. Until then a file of that name is
// left as it was, and a failed or interrupted command leaves nothing of its
// own behind: the temporary file is removed when the object goes away
// uncommitted, and when SIGINT, SIGTERM or SIGHUP ends the process. An
// output named through a symbolic link replaces the file the link points to.
#pragma once

#include <string>

namespace vodrin::render {

class ReplacedFile {
public:
    // Creates the temporary file next to `path`. Throws HostError
    // "cannot write PATH: reason" when the folder does not take it.
    explicit ReplacedFile(const std::string& path);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    const std::string& path() const { return path_; }
    // Where the writer puts the contents.
    const std::string& temporaryPath() const { return temporary_; }
    // Gives the file the final name (and the mode a new file would have, or
    // the mode of the file it replaces). Throws HostError with the reason.
    void commit();
    bool committed() const { return committed_; }

private:
    std::string path_;
    std::string target_;  // path_, or the file it links to
    std::string temporary_;
    int slot_ = -1;
    bool committed_ = false;
};

// The message for a failed write of `path`: "cannot write PATH: reason".
std::string cannotWrite(const std::string& path, int error);

}  // namespace vodrin::render
