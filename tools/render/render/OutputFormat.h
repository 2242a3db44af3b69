// SPDX-License-Identifier: ISC
// The container and sample format of a rendered file: named by the output's
// extension (or --format), with the input's sample format kept where the
// container holds it.
#pragma once

#include <string>
#include <vector>

namespace vodrin::render {

// libsndfile's major format for "wav", "flac", "aiff", "ogg", "mp3" (the
// names --format takes, also the extensions, ".aif" included); 0 for a name
// it cannot write in this build. Case does not matter.
int containerNamed(const std::string& name);

// The names of the containers this build writes, for messages.
std::vector<std::string> writableContainers();

// The format to write `output` in. `requested` is --format (may be empty);
// `sourceFormat` is the input's format word (the demo's when there is no
// input). A name without an extension keeps the source's container;
// standard output ("-") is WAV. Throws
// UsageError for a --format or an extension that cannot be written.
int outputFormatFor(const std::string& output, const std::string& requested, int sourceFormat);

// `format` with the sample format --bits and --float ask for (bits 0 and not
// floating: unchanged). Throws UsageError when the container cannot hold it
// (FLAC holds no 32-bit or floating-point samples; Ogg and MP3 are encoded).
int withSampleFormat(int format, int bits, bool floating, const std::string& output);

// Throws UsageError when libsndfile cannot write `format` with this many
// channels at this rate (MP3 holds at most two channels, FLAC eight).
void checkWritable(int format, int channels, int sampleRate, const std::string& output);

// True when the format stores integers: samples beyond full scale are clipped.
bool clipsAtFullScale(int format);

// "16-bit", "float", "Vorbis": the sample format in a few words.
std::string sampleFormatWords(int format);

}  // namespace vodrin::render
