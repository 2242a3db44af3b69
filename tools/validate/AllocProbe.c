// SPDX-License-Identifier: ISC
/* Interposes the heap and mutex entry points; counts the calls made on threads
 * that marked themselves as audio threads and forwards every call to glibc.
 * Written in C with no heap use of its own: it runs inside malloc. */
#define _GNU_SOURCE
#include "AllocProbe.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stddef.h>

// The interposed functions add to a counter and then hand the call on: the heap ones through
// glibc's internal names, the mutex ones through pointers looked up with dlsym. The counters are
// shared by the whole process, while the flag that decides whether to count belongs to each
// thread. A user marks its thread, resets, does the work to be measured and then reads the totals.
extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* pointer, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* pointer);

/* Initial-exec TLS: reading the flag never calls into the dynamic linker. */
static __thread int tAudio __attribute__((tls_model("initial-exec")));

static uint64_t gMallocs, gCallocs, gReallocs, gFrees, gLocks;

static void bump(uint64_t* counter) {
    // Several marked threads may count at once, so the add is atomic; relaxed order is enough
    // because the counters guard no other data.
    if (tAudio) __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
}

typedef int (*MutexProc)(pthread_mutex_t*);
static MutexProc realLock, realTryLock;

static void findMutexProcs(void) {
    // RTLD_NEXT skips this library's own definition, which would otherwise call itself without
    // end.
    if (realLock == NULL) realLock = (MutexProc)dlsym(RTLD_NEXT, "pthread_mutex_lock");
    if (realTryLock == NULL) realTryLock = (MutexProc)dlsym(RTLD_NEXT, "pthread_mutex_trylock");
}

__attribute__((constructor)) static void probeInit(void) {
    findMutexProcs();
}

void* malloc(size_t size) {
    bump(&gMallocs);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    bump(&gCallocs);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    bump(&gReallocs);
    return __libc_realloc(pointer, size);
}

void free(void* pointer) {
    // Freeing null does nothing, so it is forwarded but not counted.
    if (pointer != NULL) bump(&gFrees);
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size) {
    bump(&gMallocs);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    bump(&gMallocs);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    // A rejected alignment returns before the count. A power of two shares no bit with the number
    // below it: 16 & 15 is 0, but 24 & 23 is 16, so 24 gives EINVAL.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    bump(&gMallocs);
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == NULL) return ENOMEM;
    *out = pointer;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    bump(&gLocks);
    // Another library's constructor can lock a mutex before probeInit has run, so the lookup also
    // happens here on demand.
    if (realLock == NULL) findMutexProcs();
    return realLock(mutex);
}

int pthread_mutex_trylock(pthread_mutex_t* mutex) {
    bump(&gLocks);
    if (realTryLock == NULL) findMutexProcs();
    return realTryLock(mutex);
}

void vodrinAllocProbeMarkAudioThread(int on) {
    tAudio = on ? 1 : 0;
}

void vodrinAllocProbeReset(void) {
    // Each counter is cleared on its own, so a marked thread that is still running can add between
    // two stores.
    __atomic_store_n(&gMallocs, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&gCallocs, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&gReallocs, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&gFrees, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&gLocks, 0, __ATOMIC_RELAXED);
}

void vodrinAllocProbeRead(struct VodrinAllocCounts* counts) {
    counts->mallocs = __atomic_load_n(&gMallocs, __ATOMIC_RELAXED);
    counts->callocs = __atomic_load_n(&gCallocs, __ATOMIC_RELAXED);
    counts->reallocs = __atomic_load_n(&gReallocs, __ATOMIC_RELAXED);
    counts->frees = __atomic_load_n(&gFrees, __ATOMIC_RELAXED);
    counts->mutexLocks = __atomic_load_n(&gLocks, __ATOMIC_RELAXED);
}
