// SPDX-License-Identifier: ISC
// Whether a chunk file is a state chunk of the plug-in it is about to be
// handed to. A plug-in takes whatever bytes it is given as its state, so a
// mistyped --chunk (an audio file, another plug-in's chunk) would quietly
// reset it to nonsense; the file is compared with the plug-in's own chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vodrin::render {

// "" when `file` may be a chunk of the plug-in whose own chunk is `own`, else
// why not. For a plug-in whose chunk is tagged "Pmtr", the file must carry the
// tag and the same parameter IDs in the same order (as far as a cut chunk
// holds them). For any other plug-in
// only what is plainly no chunk of it is refused: a "Pmtr" chunk (another
// plug-in's) or an audio or picture file.
std::string chunkMismatch(const std::vector<uint8_t>& file, const std::vector<uint8_t>& own);

}  // namespace vodrin::render
