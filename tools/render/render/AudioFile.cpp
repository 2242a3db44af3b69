// SPDX-License-Identifier: ISC
#include "AudioFile.h"

#include "AnnouncedLength.h"
#include "HostError.h"
#include "InputFile.h"
#include "ReplacedFile.h"
#include "StandardOutput.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Streams interleaved frames in and out of sound files through libsndfile and turns its failures
// into HostError. The reader opens the descriptor held by an InputFile, notes the length given at
// opening, and passes what each read returns through checkedCount, which keeps a running total
// against that length. The writer encodes into the temporary file of a ReplacedFile and counts
// accepted frames in checkWritten; finish closes the encoder, and close does the same and then
// commits the target. A writer destroyed without close only closes its handle and commits nothing.
std::string formatPartName(int value) {
    SF_FORMAT_INFO info{};
    info.format = value;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "format " + std::to_string(value);
    return info.name;
}

}  // namespace

std::string describeFormat(int format) {
    // The two masks split the word into container and sample type, each looked up alone.
    // Byte-order bits lie outside both, so they do not show in the text.
    return formatPartName(format & SF_FORMAT_TYPEMASK) + " / " +
           formatPartName(format & SF_FORMAT_SUBMASK);
}

std::string soundFileReason(const char* message) {
    std::string text = message ? message : "";
    // "System error : ..." and "Error : ..." lead the reason with a word of their own.
    for (const char* lead : {"System error", "Error"}) {
        const std::string prefix = lead;
        const size_t colon = text.find(':');
        // The lead is cut only when nothing but spaces stands between it and the first colon.
        // "Error : bad header" loses its lead, while "Error in file: x" is kept whole, because the
        // first non-space after "Error" is the "i" and not the colon.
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

AudioFileReader::AudioFileReader(const std::string& path)
    : path_(namesStandardStream(path) ? "standard input" : path),
      input_(std::make_unique<InputFile>(path, "audio file")) {
    SF_INFO info{};
    // SF_FALSE leaves the descriptor with input_, so sf_close does not close it and the header can
    // still be read through it below.
    file_ = sf_open_fd(input_->descriptor(), SFM_READ, &info, SF_FALSE);
    if (!file_)
        throw HostError("cannot read audio file " + path_ + ": " +
                        soundFileReason(sf_strerror(nullptr)));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        // A constructor that throws never gets its destructor run, so the handle has to be closed
        // here.
        sf_close(file_);
        file_ = nullptr;
        throw HostError("audio file " + path_ + " has no usable channels or sample rate");
    }
    // FLAC without a length in its header (an empty one among them) reads as the largest count.
    const int64_t frames = info.frames == SF_COUNT_MAX ? -1 : static_cast<int64_t>(info.frames);
    format_ = AudioFormat{info.format, info.channels, info.samplerate, frames};
    // The qualified name is needed: inside the class, the member announcedFrames() hides the free
    // function.
    announced_ = vodrin::render::announcedFrames(input_->descriptor(), info.format);
}

AudioFileReader::~AudioFileReader() {
    // The destructor body runs before the members are destroyed, so libsndfile lets go of the
    // descriptor while input_ still exists.
    if (file_) sf_close(file_);
}

void AudioFileReader::checkRead() {
    if (sf_error(file_) != SF_ERR_NO_ERROR)
        throw HostError("cannot read audio file " + path_ + ": " +
                        soundFileReason(sf_strerror(file_)));
}

// With 1000 frames at opening and blocks of 512, reads of 512 and 488 total 1000, so the short
// second read is a normal end. Had it given only 388, the total of 900 would be below 1000 and it
// throws. A length of -1 turns this test off, leaving just the error check.
int64_t AudioFileReader::checkedCount(int64_t got, int64_t wanted) {
    checkRead();
    framesRead_ += got;
    // The end of the data must be where the file said it would be: a file that
    // shrinks while it is read ends early without an error of its own.
    if (got < wanted && format_.frames >= 0 && framesRead_ < format_.frames)
        throw HostError("the input audio " + path_ + " ended after " + std::to_string(framesRead_) +
                        " of the " + std::to_string(format_.frames) +
                        " frames it held when opened (did it change while it was read?)");
    return got;
}

int64_t AudioFileReader::read(float* interleaved, int64_t frames) {
    return checkedCount(sf_readf_float(file_, interleaved, frames), frames);
}

int64_t AudioFileReader::read(double* interleaved, int64_t frames) {
    return checkedCount(sf_readf_double(file_, interleaved, frames), frames);
}

// The target is kept by reference and must outlive the writer.
AudioFileWriter::AudioFileWriter(ReplacedFile& target, int format, int channels, int sampleRate)
    : target_(target), container_(format & SF_FORMAT_TYPEMASK) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    // Refuses an impossible combination before the temporary path is opened.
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

void AudioFileWriter::checkWritten(int64_t wrote, int64_t frames) {
    // Only a block taken whole is counted; a partly taken one throws and leaves framesWritten_ as
    // it was.
    if (wrote == frames) {
        framesWritten_ += frames;
        return;
    }
    // Encoders that refuse samples (FLAC does) leave libsndfile's error unset.
    const std::string reason = sf_error(file_) != SF_ERR_NO_ERROR
                                   ? soundFileReason(sf_strerror(file_))
                                   : "the " + describeFormat(container_) + " encoder took " +
                                         std::to_string(wrote) + " of " + std::to_string(frames) +
                                         " frames";
    throw HostError("cannot write " + target_.path() + ": " + reason);
}

void AudioFileWriter::write(const float* interleaved, int64_t frames) {
    if (!file_) throw HostError("cannot write " + target_.path() + ": the file is closed");
    checkWritten(sf_writef_float(file_, interleaved, frames), frames);
}

void AudioFileWriter::write(const double* interleaved, int64_t frames) {
    if (!file_) throw HostError("cannot write " + target_.path() + ": the file is closed");
    checkWritten(sf_writef_double(file_, interleaved, frames), frames);
}

void AudioFileWriter::close() {
    // The encoder is closed before the commit so that its last data and final header are in the
    // file. If finish throws, the commit is never reached.
    finish();
    target_.commit();
}

void AudioFileWriter::finish() {
    // A second call does nothing, so close() after finish() just commits.
    if (!file_) return;
    // libsndfile starts FLAC and MP3 streams with the first samples, so with
    // none it would leave an empty file, which is no FLAC or MP3 file at all.
    if (framesWritten_ == 0 && (container_ == SF_FORMAT_FLAC || container_ == SF_FORMAT_MPEG))
        sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    sf_write_sync(file_);
    const int error = sf_close(file_);
    // Cleared before the throw, or the destructor would close the same handle twice. The handle is
    // gone by now, so the reason is looked up from the error number.
    file_ = nullptr;
    if (error != 0)
        throw HostError("cannot write " + target_.path() + ": " +
                        soundFileReason(sf_error_number(error)));
}

}  // namespace vodrin::render
