// SPDX-License-Identifier: ISC
// An input opened once. A regular file is read where it is. Anything else,
// standard input ("-"), a pipe, a FIFO, /dev/stdin or a process
// substitution, can be read only once: it is read whole into a temporary
// file without a name, so that every later look (the audio library's, the
// header check's) sees the very bytes that came through.
#pragma once

#include <string>

namespace vodrin::render {

class InputFile {
public:
    // Throws HostError "cannot read KIND PATH: reason" (KIND: "audio file").
    InputFile(const std::string& path, const std::string& kind);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The path, or "standard input".
    const std::string& path() const { return path_; }
    // Open for reading, at the start; owned by this object.
    int descriptor() const { return fd_; }
    // True when the input was a stream, read into the temporary file.
    bool wasStream() const { return wasStream_; }

private:
    std::string cannotRead(int error) const;

    std::string path_;
    std::string kind_;
    int fd_ = -1;
    bool wasStream_ = false;
};

}  // namespace vodrin::render
