// SPDX-License-Identifier: ISC
// The C interface of vodrin-alloc-probe.so, an LD_PRELOAD library that counts
// heap calls and mutex locks made on threads marked as audio threads. The
// validator finds these functions with dlsym, so it works with or without the
// probe loaded.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VodrinAllocCounts {
    uint64_t mallocs;  // malloc, aligned allocations
    uint64_t callocs;
    uint64_t reallocs;
    uint64_t frees;       // free of a non-null pointer
    uint64_t mutexLocks;  // pthread_mutex_lock and pthread_mutex_trylock
};

// Marks (1) or unmarks (0) the calling thread as an audio thread.
void vodrinAllocProbeMarkAudioThread(int on);
// Zeroes the counters.
void vodrinAllocProbeReset(void);
// Reads the counters gathered on marked threads since the last reset.
void vodrinAllocProbeRead(struct VodrinAllocCounts* counts);

#ifdef __cplusplus
}
#endif
