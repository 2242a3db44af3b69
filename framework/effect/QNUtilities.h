// SPDX-License-Identifier: ISC
// Small free-standing utilities of the effect framework: the text copy that
// picks a fitting variant, byte-order conversion for state chunks and the
// framework's millisecond clock.
#pragma once

#include <cstdint>

// Copies one variant of a line-feed separated multi-variant text to
// destination + offset, the first one that fits in length - offset characters
// (or the last one, cut), and zero-fills destination[...] through
// destination[length]. The buffer must hold length + 1 bytes; offset <= length.
char* qn_strncpy(char* destination, const char* text, uint32_t length, uint32_t offset);

// Converts count elements of size bytes each between host order and
// big-endian, in place. Does nothing on a big-endian host.
void qn_endianswap(void* data, uint32_t count, uint32_t size);

// The framework's clock in milliseconds: the 60 Hz tick count times 1000,
// wrapped to 32 bits, divided by 60.
uint32_t qn_ticks();

// The 60 Hz tick counter behind qn_ticks (ticks since an arbitrary start,
// wrapping at 2^32). The default source reads the system's monotonic clock.
typedef uint32_t (*QNTickSource)();
uint32_t qn_tickCount();

// Replaces the tick source, e.g. with a scripted clock; null restores the
// monotonic clock. Not meant to be switched while other threads read the clock.
void qn_setTickSource(QNTickSource source);
