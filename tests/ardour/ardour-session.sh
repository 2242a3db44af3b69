#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Renders a WAV through one plug-in in a headless Ardour 7 session (Dummy
# backend), saves the session, reopens it and reports the plug-in's parameters.
# Usage and output: README.md in this folder.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: ardour-session.sh --format lxvst|lv2|vst3 --plugin ID --input IN.wav --output OUT.wav
                         [--param KEY=VALUE ...] [--block N] [--report FILE] [--keep DIR]
  --format   plug-in format
  --plugin   lxvst: the .so; vst3: the .vst3 bundle; lv2: the plug-in URI
             (--lv2-path DIR adds a folder to LV2_PATH); a plug-in name also works
  --input    WAV (16/24/32-bit PCM or float) played on the track from time 0
  --output   the export: 32-bit float WAV, the input's rate, channels and length
  --param    nth parameter (0-based, Ardour's count) or label = value in the
             units Ardour uses (VST 2.4 normalised, LV2 port value, VST3 plain
             value); repeatable
  --block    Dummy backend period in frames (default 512)
  --report   after reopening the saved session: "index<TAB>label<TAB>value" lines
  --keep     keep the session and the temporary home in DIR
EOF
}

here=$(cd "$(dirname "$0")" && pwd)
format="" plugin="" input="" output="" report="" keep="" block=512 lv2_path=""
params=()
while (($#)); do
  case "$1" in
    --format) format=$2; shift 2 ;;
    --plugin) plugin=$2; shift 2 ;;
    --input) input=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    --param) params+=("$2"); shift 2 ;;
    --block) block=$2; shift 2 ;;
    --report) report=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --lv2-path) lv2_path=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "ardour-session: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
if [[ -z $format || -z $plugin || -z $input || -z $output ]]; then usage >&2; exit 2; fi
command -v ardour7-lua >/dev/null || { echo "ardour-session: ardour7-lua is not installed" >&2; exit 3; }
absolute() { [[ $1 == /* ]] && printf '%s' "$1" || printf '%s/%s' "$PWD" "$1"; }
input=$(absolute "$input")
output=$(absolute "$output")
[[ -n $report ]] && report=$(absolute "$report")
[[ -f $input ]] || { echo "ardour-session: no input $input" >&2; exit 2; }

if [[ -n $keep ]]; then
  work=$(absolute "$keep")
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-session.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi

# Ardour reads and writes its configuration, caches and plug-in scan results
# under these; keeping them private leaves the user's own Ardour untouched.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CONFIG_HOME/ardour7/scripts" "$work/export"
unset LXVST_PATH VST3_PATH
plugin_id=$plugin
case "$format" in
  lxvst)
    plugin_id=$(absolute "$plugin")
    export LXVST_PATH=$(dirname "$plugin_id")
    # Ardour's session tool only reads the scan cache; the scanner fills it.
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -q "$plugin_id" >"$work/scan.log" 2>&1 ||
      { cat "$work/scan.log" >&2; echo "ardour-session: the VST scanner refused $plugin_id" >&2; exit 1; }
    ;;
  vst3)
    plugin_id=$(absolute "$plugin")
    export VST3_PATH=$(dirname "$plugin_id")
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$plugin_id" >"$work/scan.log" 2>&1 ||
      { cat "$work/scan.log" >&2; echo "ardour-session: the VST3 scanner refused $plugin_id" >&2; exit 1; }
    ;;
  lv2)
    [[ -n $lv2_path ]] && export LV2_PATH=$(absolute "$lv2_path")${LV2_PATH:+:$LV2_PATH}
    ;;
  *) echo "ardour-session: unknown format $format" >&2; exit 2 ;;
esac
# Ardour takes a scan result only when it is newer than the plug-in in whole
# seconds, so a plug-in built or copied within the same second as the scan
# would be missing. The results are dated one second after the plug-in.
if [[ $format != lv2 ]]; then
  newest=$(find "$plugin_id" -type f -printf '%T@\n' | sort -n | tail -n 1)
  find "$XDG_CACHE_HOME/ardour7" -type f -exec touch -d "@$((${newest%.*} + 1))" {} +
fi

# The export: 32-bit float WAV at the session rate, named after nothing but
# the export's own label so that the file is found without guessing.
preset_id=3c1b9f6e-8d2a-4e57-b0c4-7a5e9d2f6c13
format_id=6a0d7c3e-2b1f-4f43-9a36-1f7e2c9d5b01
sed -e "s/@FORMAT_ID@/$format_id/" "$here/export.format.in" >"$XDG_CONFIG_HOME/ardour7/export/vodrin-test.format"
sed -e "s/@FORMAT_ID@/$format_id/" -e "s/@PRESET_ID@/$preset_id/" "$here/export.preset.in" \
  >"$XDG_CONFIG_HOME/ardour7/export/vodrin-test.preset"

joined=$(IFS=';'; printf '%s' "${params[*]:-}")
export ARDOUR_SESSION_SCRIPTS=$XDG_CONFIG_HOME/ardour7/scripts ARDOUR_SESSION_DIR=$work/session \
  ARDOUR_SESSION_NAME=test ARDOUR_SESSION_INPUT=$input ARDOUR_SESSION_EXPORT_DIR=$work/export \
  ARDOUR_SESSION_FORMAT=$format ARDOUR_SESSION_PLUGIN=$plugin_id ARDOUR_SESSION_BLOCK=$block \
  ARDOUR_SESSION_PRESET=$preset_id ARDOUR_SESSION_PARAMS=$joined ARDOUR_SESSION_REPORT=${report:-$work/report.txt}

# Ardour prints much that is not about the test; keep it for failures only.
# ARDOUR_SESSION_GDB=1 runs Ardour under gdb, which prints the backtraces of
# a crash into the log.
run_lua() {
  local script=$1 log=$2
  local command=(ardour7-lua "$here/$script")
  if [[ ${ARDOUR_SESSION_GDB:-} == 1 ]]; then
    command=(env LD_LIBRARY_PATH=/usr/lib/ardour7 ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7
      ARDOUR_DLL_PATH=/usr/lib/ardour7 gdb -q -batch -return-child-result -ex run -ex "thread apply all bt"
      --args /usr/lib/ardour7/luasession "$here/$script")
  fi
  local status=0
  timeout 300 "${command[@]}" </dev/null >"$log" 2>&1 || status=$?
  ((status == 0)) && return 0
  # Ardour 7 now and then dies of a double free while it tears a session down
  # (seen with third-party LV2 plug-ins as much as with ours). A death by a
  # signal after the script said its work was done (export written, session
  # saved, report closed) leaves results that stand; it is said, not hidden.
  if ((status > 128)) && grep -qx "ardour-session: work done" "$log"; then
    echo "ardour-session: note: Ardour died of signal $((status - 128)) while closing, after $script had done its work" >&2
    return 0
  fi
  cat "$log" >&2
  # A death by a signal before that is told apart (exit 75), so that a caller
  # may try the session once more; any other failure is exit 1.
  if ((status > 128 && status != 124 + 128)); then
    echo "ardour-session: Ardour died of signal $((status - 128)) before $script had done its work" >&2
    exit 75
  fi
  echo "ardour-session: $script failed (exit $status)" >&2
  exit 1
}
run_lua render-session.lua "$work/render.log"
exported=$(find "$work/export" -name '*.wav' | head -n 1)
[[ -n $exported ]] || { cat "$work/render.log" >&2; echo "ardour-session: no export written" >&2; exit 1; }
mv "$exported" "$output"
if [[ -n $report ]]; then
  run_lua reload-session.lua "$work/reload.log"
fi
