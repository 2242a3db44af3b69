// SPDX-License-Identifier: ISC
// Walks the host's parameter changes of one process call and the block with
// them: a queue with several points splits the block at each point's offset,
// so the value holds from its sample on; a queue with a single point takes
// effect at the block's start. Points past the block's end apply after it.
//
// Every count, index and offset comes from the host and is checked. Nothing
// is allocated: the queues that split the block are tracked in a fixed table,
// and one that does not fit takes its last value at the block's start.
#pragma once

#include <cstdint>

#include "Vst3Processing.h"

namespace vst3adapter {

constexpr int32_t MAX_SPLITTING_QUEUES = 16;
// Counts beyond these are a host's nonsense: the audio thread reads no further.
constexpr int32_t MAX_QUEUES_READ = 4096;
constexpr int32_t MAX_POINTS_READ = 65536;

// lookup(ParamID) -> the target index, or a negative number to ignore the queue.
// apply(target, value) sets a value. render(start, count) processes frames
// [start, start + count) of the block; it is never called with count 0.
template <typename Lookup, typename Apply, typename Render>
void walkParameterChanges(vst3::IParameterChanges* changes, int32_t frames, Lookup lookup,
                          Apply apply, Render render) {
    struct Cursor {
        vst3::IParamValueQueue* queue;
        int32_t target;
        int32_t points;
        int32_t next;
    };
    Cursor cursors[MAX_SPLITTING_QUEUES];
    int32_t used = 0;
    if (frames < 0) frames = 0;
    int32_t queueCount = changes != nullptr ? changes->getParameterCount() : 0;
    if (queueCount > MAX_QUEUES_READ) queueCount = MAX_QUEUES_READ;
    for (int32_t i = 0; i < queueCount; ++i) {
        vst3::IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr) continue;
        int32_t target = lookup(queue->getParameterId());
        int32_t points = queue->getPointCount();
        if (target < 0 || points <= 0) continue;
        if (points > MAX_POINTS_READ) points = MAX_POINTS_READ;
        if (points > 1 && used < MAX_SPLITTING_QUEUES) {
            cursors[used++] = Cursor{queue, target, points, 0};
            continue;
        }
        int32_t offset = 0;
        vst3::ParamValue value = 0.0;
        if (queue->getPoint(points - 1, &offset, &value) == vst3::kResultOk) apply(target, value);
    }

    // A point's place in the block: never before what was rendered, never past the end.
    auto placeOf = [frames](int32_t offset, int32_t position) {
        return offset < position ? position : (offset > frames ? frames : offset);
    };
    int32_t position = 0;
    for (;;) {
        // Apply every point due at the current position; find the next one after it.
        int32_t nextPlace = frames;
        for (int32_t c = 0; c < used; ++c) {
            Cursor& cursor = cursors[c];
            while (cursor.next < cursor.points) {
                int32_t offset = 0;
                vst3::ParamValue value = 0.0;
                if (cursor.queue->getPoint(cursor.next, &offset, &value) != vst3::kResultOk) {
                    ++cursor.next;
                    continue;
                }
                int32_t place = placeOf(offset, position);
                if (place > position) {
                    // A later point (at the end: after the last frame is rendered).
                    if (place < nextPlace) nextPlace = place;
                    break;
                }
                apply(cursor.target, value);
                ++cursor.next;
            }
        }
        if (position >= frames) break;
        render(position, nextPlace - position);
        position = nextPlace;
    }
}

}  // namespace vst3adapter
