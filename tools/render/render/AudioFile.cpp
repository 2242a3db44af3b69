// SPDX-License-Identifier: ISC
#include "AudioFile.h"

#include "AnnouncedLength.h"
#include "HostError.h"
#include "ReplacedFile.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

std::string formatPartName(int value) {
    SF_FORMAT_INFO info{};
    info.format = value;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "format " + std::to_string(value);
    return info.name;
}

}  // namespace

std::string describeFormat(int format) {
    return formatPartName(format & SF_FORMAT_TYPEMASK) + " / " +
           formatPartName(format & SF_FORMAT_SUBMASK);
}

std::string soundFileReason(const char* message) {
    std::string text = message ? message : "";
    // "System error : ..." and "Error : ..." lead the reason with a word of their own.
    for (const char* lead : {"System error", "Error"}) {
        const std::string prefix = lead;
        const size_t colon = text.find(':');
        if (text.compare(0, prefix.size(), prefix) == 0 && colon != std::string::npos &&
            text.find_first_not_of(' ', prefix.size()) == colon) {
            text = text.substr(colon + 1);
            break;
        }
    }
    while (!text.empty() && (text.front() == ' ')) text.erase(text.begin());
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text.empty() ? "unknown error" : text;
}

AudioFileReader::AudioFileReader(const std::string& path) : path_(path) {
    SF_INFO info{};
    file_ = sf_open(path.c_str(), SFM_READ, &info);
    if (!file_)
        throw HostError("cannot read audio file " + path + ": " +
                        soundFileReason(sf_strerror(nullptr)));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(file_);
        file_ = nullptr;
        throw HostError("audio file " + path + " has no usable channels or sample rate");
    }
    format_ =
        AudioFormat{info.format, info.channels, info.samplerate, static_cast<int64_t>(info.frames)};
    announced_ = vodrin::render::announcedFrames(path, info.format);
}

AudioFileReader::~AudioFileReader() {
    if (file_) sf_close(file_);
}

void AudioFileReader::checkRead() {
    if (sf_error(file_) != SF_ERR_NO_ERROR)
        throw HostError("cannot read audio file " + path_ + ": " +
                        soundFileReason(sf_strerror(file_)));
}

int64_t AudioFileReader::read(float* interleaved, int64_t frames) {
    const sf_count_t got = sf_readf_float(file_, interleaved, frames);
    checkRead();
    return got;
}

int64_t AudioFileReader::read(double* interleaved, int64_t frames) {
    const sf_count_t got = sf_readf_double(file_, interleaved, frames);
    checkRead();
    return got;
}

AudioFileWriter::AudioFileWriter(ReplacedFile& target, int format, int channels, int sampleRate)
    : target_(target) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    if (!sf_format_check(&info))
        throw HostError("cannot write " + describeFormat(format) + " with " +
                        std::to_string(channels) + " channel(s) at " + std::to_string(sampleRate) +
                        " Hz");
    file_ = sf_open(target.temporaryPath().c_str(), SFM_WRITE, &info);
    if (!file_)
        throw HostError("cannot write " + target.path() + ": " +
                        soundFileReason(sf_strerror(nullptr)));
    // Without this libsndfile wraps float samples beyond full scale in integer formats.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter() {
    if (file_) sf_close(file_);
}

void AudioFileWriter::write(const float* interleaved, int64_t frames) {
    if (!file_ || sf_writef_float(file_, interleaved, frames) != frames)
        throw HostError("cannot write " + target_.path() + ": " +
                        soundFileReason(sf_strerror(file_)));
}

void AudioFileWriter::write(const double* interleaved, int64_t frames) {
    if (!file_ || sf_writef_double(file_, interleaved, frames) != frames)
        throw HostError("cannot write " + target_.path() + ": " +
                        soundFileReason(sf_strerror(file_)));
}

void AudioFileWriter::close() {
    finish();
    target_.commit();
}

void AudioFileWriter::finish() {
    if (!file_) return;
    sf_write_sync(file_);
    const int error = sf_close(file_);
    file_ = nullptr;
    if (error != 0)
        throw HostError("cannot write " + target_.path() + ": " +
                        soundFileReason(sf_error_number(error)));
}

}  // namespace vodrin::render
