// SPDX-License-Identifier: ISC
// Hands the values the filter kernel reads from the thread that changes
// parameters to the audio thread, without locks: a triple buffer of complete
// settings with one atomic index. The writer fills its own slot and swaps it
// in as the newest; the kernel takes the newest complete set at the start of
// each block and keeps it for the whole block, so no sample is ever computed
// from a half-written set.
//
// One writer and one reader at a time: parameter updates are made by one
// thread at a time (as everywhere in the framework), processing by another.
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
    // The writer's slot: fill it completely, then publish().
    FilterSettings& writable() { return slots[writerSlot]; }

    // Makes the writer's slot the newest complete set and gives the writer
    // the slot that was waiting, which the reader no longer holds.
    void publish() {
        const uint8_t previous =
            waiting.exchange(static_cast<uint8_t>(writerSlot | FRESH), std::memory_order_acq_rel);
        writerSlot = static_cast<uint8_t>(previous & SLOT);
    }

    // The reader's current set, replaced by the newest one when a newer one
    // was published since the last call. Wait-free; call once per block.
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

    FilterSettings slots[3];
    uint8_t writerSlot = 0;
    uint8_t readerSlot = 1;
    // The slot between the two sides, with FRESH set while the reader has
    // not taken it yet.
    std::atomic<uint8_t> waiting{2};
};
