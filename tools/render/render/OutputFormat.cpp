// SPDX-License-Identifier: ISC
#include "OutputFormat.h"

#include <sndfile.h>

#include <cctype>

#include "UsageError.h"

namespace vodrin::render {

namespace {

// Chooses the libsndfile format word for an output from a requested container name, the file's
// extension and the source's own format. A table of containers is searched by name, and libsndfile
// is asked whether this build can write each candidate before it is used. outputFormatFor picks
// the container and a sample type, withSampleFormat then replaces the sample type on request, and
// checkWritable tests the result with the real channel count and rate. Choices that cannot be met
// end in a UsageError.
struct Container {
    const char* name;
    int major;
    int defaultSubtype;  // when the source's sample format does not fit
};

// Names must be lower case, because find lowers what it is given before comparing. Table order is
// also the order in which messages list the containers, with both spellings of AIFF and Ogg.
const Container kContainers[] = {
    {"wav", SF_FORMAT_WAV, SF_FORMAT_PCM_24},          {"flac", SF_FORMAT_FLAC, SF_FORMAT_PCM_24},
    {"aiff", SF_FORMAT_AIFF, SF_FORMAT_PCM_24},        {"aif", SF_FORMAT_AIFF, SF_FORMAT_PCM_24},
    {"ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS},          {"oga", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
};

std::string lowered(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // beyond ASCII can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The result points into the constant table, so it stays valid and nobody frees it; null means an
// unknown name.
const Container* find(const std::string& name) {
    const std::string key = lowered(name);
    for (const Container& container : kContainers)
        if (key == container.name) return &container;
    return nullptr;
}

// libsndfile builds may lack a codec (Vorbis, MP3): ask it.
bool writable(int format) {
    // Mono at 44100 Hz is only a probe for the format itself; the real channel count and rate are
    // tested in checkWritable.
    SF_INFO info{};
    info.format = format;
    info.channels = 1;
    info.samplerate = 44100;
    return sf_format_check(&info) != 0;
}

std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "out.d/take" has no extension, while
    // "out.d/take.wav" gives "wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    if (dot == 0 || (slash != std::string::npos && dot == slash + 1)) return "";  // ".hidden"
    return path.substr(dot + 1);
}

std::string containerList() {
    std::string list;
    for (const std::string& name : writableContainers()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Plain samples, which any container that takes them stores as they are; a
// codec (MP3, Vorbis) belongs to its own container whatever libsndfile's
// format check says (it passes WAV with MP3 data, which it cannot write).
bool plainSamples(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

// A source already in this container keeps its whole format word, codec and byte order included.
// Otherwise plain samples carry over if the container takes them: 16-bit WAV to FLAC stays 16-bit,
// but float WAV to FLAC falls back to 24-bit, as FLAC holds no float. An MP3 source going to WAV
// also becomes 24-bit.
int withSubtype(const Container& container, int sourceFormat) {
    const int subtype = sourceFormat & SF_FORMAT_SUBMASK;
    if ((sourceFormat & SF_FORMAT_TYPEMASK) == container.major) return sourceFormat;
    if (plainSamples(subtype) && writable(container.major | subtype))
        return container.major | subtype;
    return container.major | container.defaultSubtype;
}

}  // namespace

// 0 stands for both an unknown name and a container whose default sample type this build cannot
// write; no container has that value.
int containerNamed(const std::string& name) {
    const Container* container = find(name);
    return container && writable(container->major | container->defaultSubtype) ? container->major
                                                                               : 0;
}

std::vector<std::string> writableContainers() {
    std::vector<std::string> names;
    for (const Container& container : kContainers)
        if (writable(container.major | container.defaultSubtype)) names.push_back(container.name);
    return names;
}

int outputFormatFor(const std::string& output, const std::string& requested, int sourceFormat) {
    // An explicit request wins over the extension, so the output name is not looked at in this
    // branch.
    if (!requested.empty()) {
        const Container* container = find(requested);
        if (!container || containerNamed(requested) == 0)
            throw UsageError("--format " + requested + " cannot be written; this build writes " +
                             containerList());
        return withSubtype(*container, sourceFormat);
    }
    // Standard output has no extension to go by: WAV, the format every player takes.
    const std::string extension = output == "-" ? "wav" : extensionOf(output);
    // With neither request nor extension, the source's container and sample type are both kept.
    if (extension.empty()) return sourceFormat;
    const Container* container = find(extension);
    if (!container || containerNamed(extension) == 0)
        throw UsageError("cannot write ." + extension + " files (" + output +
                         "); this build writes " + containerList() + ", by extension or --format");
    return withSubtype(*container, sourceFormat);
}

int withSampleFormat(int format, int bits, bool floating, const std::string& output) {
    // No bits and no float means no request, so the format passes through untouched, codecs
    // included.
    if (bits == 0 && !floating) return format;
    // Stays in force for 24 and for any integer width not named below.
    int subtype = SF_FORMAT_PCM_24;
    if (floating)
        subtype = bits == 64 ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT;
    else if (bits == 16)
        subtype = SF_FORMAT_PCM_16;
    else if (bits == 32)
        subtype = SF_FORMAT_PCM_32;
    // Keeps only the container, dropping the old sample type and byte order. 16-bit WAV with 32
    // bits becomes 32-bit WAV; MP3 with 16 bits is not writable and ends in the error below.
    const int wanted = (format & SF_FORMAT_TYPEMASK) | subtype;
    if (writable(wanted)) return wanted;
    // Zeroed first, so that name stays null if the lookup fails and the message uses its fallback
    // words.
    SF_FORMAT_INFO major{};
    major.format = format & SF_FORMAT_TYPEMASK;
    sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major);
    throw UsageError("cannot write " + output + " with " +
                     (floating ? "--float" : "--bits " + std::to_string(bits)) + ": " +
                     (major.name ? major.name : "its container") + " holds no " +
                     sampleFormatWords(wanted) + " samples");
}

void checkWritable(int format, int channels, int sampleRate, const std::string& output) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    // A format that passed writable() can still fail here, for instance a codec limited to two
    // channels that is given six.
    if (sf_format_check(&info)) return;
    SF_FORMAT_INFO major{};
    major.format = format & SF_FORMAT_TYPEMASK;
    sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major);
    throw UsageError("cannot write " + output + ": " + (major.name ? major.name : "this format") +
                     " does not hold " + std::to_string(channels) + " channel(s) of " +
                     sampleFormatWords(format) + " audio at " + std::to_string(sampleRate) + " Hz");
}

// Tells whether samples beyond full scale are cut off in this format. Float, double and the listed
// lossy codecs answer no; integer samples and any subtype not listed answer yes.
bool clipsAtFullScale(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return false;
    default:
        return true;
    }
}

// Only the sample type counts, not the container. Signed and unsigned 8-bit share one wording, and
// subtypes without a case, such as Opus, read as "encoded", so error messages always have a word
// to use.
std::string sampleFormatWords(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit";
    case SF_FORMAT_PCM_16:
        return "16-bit";
    case SF_FORMAT_PCM_24:
        return "24-bit";
    case SF_FORMAT_PCM_32:
        return "32-bit";
    case SF_FORMAT_FLOAT:
        return "float";
    case SF_FORMAT_DOUBLE:
        return "double";
    case SF_FORMAT_VORBIS:
        return "Vorbis";
    case SF_FORMAT_MPEG_LAYER_III:
        return "MP3";
    default:
        return "encoded";
    }
}

}  // namespace vodrin::render
