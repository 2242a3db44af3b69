// SPDX-License-Identifier: ISC
// What a file's own header says its length is. libsndfile trusts the bytes
// that are there and quietly shortens a cut-off WAV or AIFF file; the header
// still holds the length the file was written with.
#pragma once

#include <cstdint>

namespace vodrin::render {

// Frames announced by the header of the WAV (RIFF) or AIFF file open at
// `fd` (read from its start, its offset left alone), given libsndfile's
// format word for it; -1 when the file is of another kind
// or its header does not say (a length left open by a streaming writer).
int64_t announcedFrames(int fd, int format);

}  // namespace vodrin::render
