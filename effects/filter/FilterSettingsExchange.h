// SPDX-License-Identifier: ISC
// Hands the values the filter kernel reads from the threads that change
// parameters to the audio thread, without locks: a triple buffer of complete
// settings with one atomic index. The kernel takes the newest complete set at
// the start of each block and keeps it for the whole block, so no sample is
// ever computed from a half-written set.
//
// Hosts change parameters from two threads at once (automation on the audio
// thread while the user-interface thread restores a chunk or the editor
// drags a knob), so any number of threads may ask for a new set at the same
// time. One of them at a time builds it, from the parameters as they are
// then; a thread that finds a build running leaves its request to that
// build, which looks for requests that came in meanwhile before it stops.
// So once the writers are done, the newest set was built after the last
// request, from the final parameters. Nobody ever waits: the audio thread
// may be a writer too.
#pragma once

#include <atomic>
#include <cstdint>

// Everything the kernel reads that a parameter or bypass change can alter.
struct FilterSettings {
    bool active = false;
    double mix = 0.0;
    double mixTarget = 0.0;
    double gain = 0.0;
    double frequency = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    double a1 = 0.0;
};

class FilterSettingsExchange {
public:
    // Any thread, any number at once. Asks for a new set and, unless another
    // thread is building one, builds it: fill(FilterSettings&) writes a whole
    // set from the parameters as they are now and answers whether to publish
    // it (false: nothing changed). fill runs on one thread at a time, so what
    // it reads and writes of its own needs no further guard.
    template <class Fill>
    void update(Fill&& fill) {
        requests.fetch_add(1);
        while (!building.exchange(true)) {
            uint32_t served = 0;
            do {
                served = requests.load();
                if (fill(slots[writerSlot])) publish();
            } while (requests.load() != served);
            building.store(false);
            // A request that found this build running, after its last look
            // and before it let go, is served by the next round.
            if (requests.load() == served) return;
        }
    }

    // The reader's current set, replaced by the newest one when a newer one
    // was published since the last call. Wait-free; call once per block, from
    // one thread at a time.
    const FilterSettings& acquire() {
        if (waiting.load(std::memory_order_acquire) & FRESH) {
            const uint8_t newest = waiting.exchange(readerSlot, std::memory_order_acq_rel);
            readerSlot = static_cast<uint8_t>(newest & SLOT);
        }
        return slots[readerSlot];
    }

    // The set the reader took last; only the reader's thread may call this.
    const FilterSettings& current() const { return slots[readerSlot]; }

private:
    static constexpr uint8_t SLOT = 0x03;
    static constexpr uint8_t FRESH = 0x04;

    // Makes the builder's slot the newest complete set and gives the builder
    // the slot that was waiting, which the reader no longer holds.
    void publish() {
        const uint8_t previous =
            waiting.exchange(static_cast<uint8_t>(writerSlot | FRESH), std::memory_order_acq_rel);
        writerSlot = static_cast<uint8_t>(previous & SLOT);
    }

    FilterSettings slots[3];
    // The builder's slot: touched only while `building` is held.
    uint8_t writerSlot = 0;
    uint8_t readerSlot = 1;
    // The slot between the two sides, with FRESH set while the reader has
    // not taken it yet.
    std::atomic<uint8_t> waiting{2};
    // Requests so far (wrapping), and whether a thread is building. Both in
    // one total order (sequentially consistent), which the hand-over of
    // requests between builders relies on.
    std::atomic<uint32_t> requests{0};
    std::atomic<bool> building{false};
};
