// SPDX-License-Identifier: ISC
// Audio files through libsndfile: a reader that streams frames and a writer
// into a ReplacedFile. Float data written to integer formats is clipped
// rather than wrapped.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FrameStream.h"

namespace vodrin::render {

class InputFile;
class ReplacedFile;

struct AudioFormat {
    int format = 0;  // libsndfile's SF_FORMAT_* container | subtype
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;  // -1 when the file does not say
};

// "WAV (Microsoft) / Signed 24 bit PCM", from libsndfile's own names.
std::string describeFormat(int format);

// libsndfile's message as a clause of ours: "System error : No such file or
// directory." becomes "No such file or directory".
std::string soundFileReason(const char* message);

// Reads `path` once: "-" is standard input, and a stream is taken in whole
// first (see InputFile). Reading ends with a HostError when the data ends
// before the length the file gave when it was opened.
class AudioFileReader : public FrameSource {
public:
    // Throws HostError with libsndfile's reason when the file cannot be read.
    explicit AudioFileReader(const std::string& path);
    ~AudioFileReader() override;
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    const AudioFormat& format() const { return format_; }
    // The path, or "standard input".
    const std::string& name() const { return path_; }
    int channels() const override { return format_.channels; }
    double sampleRate() const override { return format_.sampleRate; }
    int64_t length() const override { return format_.frames; }
    int64_t read(float* interleaved, int64_t frames) override;
    int64_t read(double* interleaved, int64_t frames) override;

    // The frames the file's header announces (WAV and AIFF), or -1 when it
    // does not say. More than length() means the file was cut short.
    int64_t announcedFrames() const { return announced_; }
    bool truncated() const { return format_.frames >= 0 && announced_ > format_.frames; }

private:
    void checkRead();
    int64_t checkedCount(int64_t got, int64_t wanted);

    std::string path_;
    std::unique_ptr<InputFile> input_;
    SNDFILE* file_ = nullptr;
    AudioFormat format_;
    int64_t announced_ = -1;
    int64_t framesRead_ = 0;
};

class AudioFileWriter : public FrameSink {
public:
    // Writes into `target`'s temporary file. Throws HostError when the
    // format cannot be written.
    AudioFileWriter(ReplacedFile& target, int format, int channels, int sampleRate);
    ~AudioFileWriter() override;
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    void write(const float* interleaved, int64_t frames) override;
    void write(const double* interleaved, int64_t frames) override;
    // Finishes the file and puts it under its final name; throws HostError
    // when the data did not reach the disk.
    void close();
    // Finishes the file and leaves it under its temporary name (a scratch file).
    // A file of no frames is still a valid file of its container.
    void finish();

private:
    void checkWritten(int64_t wrote, int64_t frames);

    ReplacedFile& target_;
    int container_;
    SNDFILE* file_ = nullptr;
    int64_t framesWritten_ = 0;
};

}  // namespace vodrin::render
