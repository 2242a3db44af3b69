#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Renders the same signal through the VST 2.4 filter in Ardour many times and
# compares every export with vodrin-render's output for the same settings, to
# find renders with silent or otherwise wrong periods. For investigation, not
# CI. Usage:
#   loop-renders.sh [--count N] [--jobs J] [--load K] [--blocks "64 512 1024"] [--reload] [--trace]
#                   [--out DIR]
# --load K runs K busy processes (at nice 19) alongside; J sessions run at
# once; --reload also reopens every saved session. Each result line: run,
# block, kind (identical/silent/differs), detail. --trace puts the call-trace
# module (build/tests/ardour/trace, CallTraceShim.cpp) in front of the filter;
# its lines, one per instance, go to DIR/trace.log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
count=100 jobs=2 load=0 blocks="512" out="" reload="" trace=""
while (($#)); do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --blocks) blocks=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --reload) reload=1; shift ;;
    --trace) trace=1; shift ;;
    *) echo "loop-renders: unknown option $1" >&2; exit 2 ;;
  esac
done
plugin=${PLUGIN:-$root/build/vst/vodrin-filter.so}
render=${RENDER:-$root/build/tools/vodrin-render}
out=${out:-$(mktemp -d "${TMPDIR:-/tmp}/loop-renders.XXXXXX")}
mkdir -p "$out"
if [[ -n $trace ]]; then
  export VODRIN_TRACE_TARGET=$plugin VODRIN_TRACE_LOG=$out/trace.log
  plugin=${TRACE_MODULE:-$root/build/tests/ardour/trace/vodrin-call-trace.so}
fi

# Two seconds of a tone and noise, both channels different.
python3 - "$out/in.wav" <<'PY'
import math, struct, sys
frames, rate, state, data = 88200, 44100, 12345, bytearray()
for f in range(frames):
    for c in range(2):
        state = (state * 1664525 + 1013904223) % 2**32
        noise = (state >> 8) / 16777216.0 - 0.5
        tone = math.sin(2 * math.pi * (440.0 if c == 0 else 3000.0) * f / rate)
        data += struct.pack("<f", 0.35 * tone + 0.2 * noise)
fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)
with open(sys.argv[1], "wb") as w:
    w.write(b"RIFF" + struct.pack("<I", 4 + 24 + 8 + len(data)) + b"WAVE")
    w.write(b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data)
PY
params=(--param "EQ Gain=0.8125" --param "EQ Freq=0.3")
"$render" -p "$plugin" "$out/in.wav" -o "$out/reference.wav" "${params[@]}" >/dev/null

loaders=()
cleanup() { for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
for ((k = 0; k < load; k++)); do
  nice -n 19 bash -c 'while :; do :; done' &
  loaders+=($!)
done

one() {
  local run=$1 block=$2 dir="$out/run$1"
  mkdir -p "$dir"
  local extra=()
  [[ -n $reload ]] && extra=(--report "$dir/report.txt")
  if "$here/ardour-session.sh" --format lxvst --plugin "$plugin" --input "$out/in.wav" --output "$dir/out.wav" \
    --block "$block" "${params[@]}" "${extra[@]}" 2>"$dir/err.log"; then
    python3 "$here/wav-diff.py" "$dir/out.wav" "$out/reference.wav" "$block" >"$dir/result"
    printf '%s %s %s\n' "$run" "$block" "$(cat "$dir/result")"
    # Keep only what is worth looking at.
    if [[ $(head -c 9 "$dir/result") == identical ]]; then rm -rf "$dir"; fi
  else
    printf '%s %s failed %s\n' "$run" "$block" "$(tail -n 1 "$dir/err.log")"
  fi
}
export -f one
export here plugin out reload
read -r -a block_list <<<"$blocks"
for ((run = 0; run < count; run++)); do
  printf '%d %s\n' "$run" "${block_list[run % ${#block_list[@]}]}"
done | xargs -P "$jobs" -n 2 bash -c 'params=(--param "EQ Gain=0.8125" --param "EQ Freq=0.3"); one "$@"' _ |
  tee "$out/results.txt"
echo "results: $out/results.txt"
awk '{print $3}' "$out/results.txt" | sort | uniq -c
