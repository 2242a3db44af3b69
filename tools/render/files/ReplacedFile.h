// SPDX-License-Identifier: ISC
// An output written under a temporary name and delivered only once complete.
// A regular file (or a name still free) is replaced by renaming the
// temporary file over it, so until then a file of that name is left as it
// was. Anything else that takes data, standard output ("-"), a FIFO or a
// character device, is never replaced: the temporary file is made in the
// temporary folder ($TMPDIR, else /tmp) and copied into it, since the
// containers that hold a length in their header need to seek. A failed or
// interrupted command leaves nothing of its own behind (see TemporaryFile).
// Symbolic links are followed by the rule of OutputLinks.h.
#pragma once

#include <memory>
#include <string>

namespace vodrin::render {

class TemporaryFile;

class ReplacedFile {
public:
    // Creates the temporary file (and clears this tool's stale ones from its
    // folder). Throws HostError "cannot write PATH: reason" when the output
    // cannot be written: a folder, a block device, a refused link, a folder
    // that does not take the temporary file.
    explicit ReplacedFile(const std::string& path);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    const std::string& path() const { return path_; }
    // Where the writer puts the contents.
    const std::string& temporaryPath() const;
    // True when the output is standard output, a FIFO or a character device.
    bool isStream() const { return stream_; }
    // Delivers the contents: renames them over a file (with the mode a new
    // file would have, or the mode of the file it replaces) or copies them
    // into a stream. Throws HostError with the reason.
    void commit();
    bool committed() const { return committed_; }

private:
    void renameIntoPlace();
    void copyIntoStream();

    std::string path_;
    std::string target_;  // path_, or the file its links lead to
    bool stream_ = false;
    bool toStandardOutput_ = false;   // "-", or a name of the same pipe or file
    bool throughKernelLink_ = false;  // /dev/stdout and the like: opened, never renamed over
    std::unique_ptr<TemporaryFile> temporary_;
    bool committed_ = false;
};

// The message for a failed write of `path`: "cannot write PATH: reason".
std::string cannotWrite(const std::string& path, int error);

}  // namespace vodrin::render
