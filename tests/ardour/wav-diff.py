#!/usr/bin/env python3
# SPDX-License-Identifier: ISC
"""Compares an export with its reference, frame by frame, and sorts the
difference into kinds: "identical", "silent" (the export is zero over a whole
period of BLOCK frames where the reference is not), or "differs". One line:
kind, largest difference, first differing frame, silent periods."""
import array
import struct
import sys


def read_float_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    at, channels, samples = 12, None, None
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if chunk == b"fmt ":
            code, channels = struct.unpack("<HH", body[:4])
            bits = struct.unpack("<H", body[14:16])[0]
            if code == 0xFFFE:
                code = struct.unpack("<H", body[24:26])[0]
            if code != 3 or bits != 32:
                raise SystemExit(f"{path}: not 32-bit float")
        elif chunk == b"data":
            samples = array.array("f")
            samples.frombytes(body[:len(body) - len(body) % 4])
        at += 8 + size + (size & 1)
    if channels is None or samples is None:
        raise SystemExit(f"{path}: no fmt or data chunk")
    return channels, samples


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: wav-diff.py EXPORT.wav REFERENCE.wav BLOCK")
    channels, got = read_float_wav(sys.argv[1])
    ref_channels, want = read_float_wav(sys.argv[2])
    block = int(sys.argv[3])
    if channels != ref_channels or len(got) != len(want):
        print(f"differs shape {channels}x{len(got) // channels} vs {ref_channels}x{len(want) // ref_channels}")
        return
    largest, first = 0.0, -1
    for i, (a, b) in enumerate(zip(got, want)):
        d = abs(a - b)
        if d > largest:
            largest = d
        if d != 0.0 and first < 0:
            first = i // channels
    silent = []
    frames = len(got) // channels
    for start in range(0, frames, block):
        span = slice(start * channels, min(frames, start + block) * channels)
        if not any(got[span]) and any(want[span]):
            silent.append(start // block)
    kind = "identical" if first < 0 else ("silent" if silent else "differs")
    print(f"{kind} largest={largest:.3g} first_frame={first} silent_periods={silent}")


main()
