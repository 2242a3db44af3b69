#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# as_root (scripts/as-root.sh) on machines with and without sudo and su, for
# root and for an ordinary user: stand-ins for id, sudo and su record how
# they were called. Usage: as_root_test.sh AS_ROOT_SH WORK_DIR
set -euo pipefail
helper=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# make_bin DIR UID TOOLS...: a PATH folder with `id -u` saying UID and the named
# stand-ins (sudo, su), each logging its words to DIR/log and running none.
make_bin() {
  local dir=$1 uid=$2
  shift 2
  mkdir -p "$dir"
  printf '#!/bin/bash\necho %s\n' "$uid" >"$dir/id"
  for tool in "$@"; do
    printf '#!/bin/bash\nprintf "%s" >>"%s/log"; printf " [%%s]" "$@" >>"%s/log"; echo >>"%s/log"\n' \
      "$tool" "$dir" "$dir" "$dir" >"$dir/$tool"
  done
  chmod +x "$dir"/*
}

failures=0
# case | uid | stand-ins | what the log must hold ('' : nothing ran) | exit code
while IFS='|' read -r name uid tools want rc; do
  dir="$work/$name"
  # shellcheck disable=SC2086
  make_bin "$dir" "$uid" $tools
  set +e
  # Only the stand-ins and bash's own builtins: the machine's sudo and su are out of reach.
  out=$(env -i PATH="$dir" /bin/bash -c 'source "$1"; as_root echo "a b" "it'"'"'s; rm -rf x"' _ "$helper" 2>&1)
  got_rc=$?
  set -e
  log=$(cat "$dir/log" 2>/dev/null || true)
  if [[ "$got_rc" != "$rc" || "$log" != "$want" ]]; then
    echo "FAIL $name: rc $got_rc (want $rc), calls '$log' (want '$want'), output: $out"
    failures=$((failures + 1))
  fi
  if [[ "$name" == root-with-sudo && "$out" != "a b it's; rm -rf x" ]]; then
    echo "FAIL root: the command did not run directly: $out"
    failures=$((failures + 1))
  fi
  if [[ "$name" == none && "$out" != *"needs root"* ]]; then
    echo "FAIL none: the refusal does not say it needs root: $out"
    failures=$((failures + 1))
  fi
done <<'CASES'
root-with-sudo|0|sudo su||0
user-with-sudo|1000|sudo su|sudo [--] [echo] [a b] [it's; rm -rf x]|0
user-without-sudo|1000|su|su [root] [-c] [echo a\ b it\'s\;\ rm\ -rf\ x ]|0
none|1000|||1
CASES

# su's command line, run by a shell, gives back exactly the words given.
words=$(bash -c "source '$helper'; printf '%q ' echo 'a b' \"it's; rm -rf x\"")
[[ "$(bash -c "$words")" == "a b it's; rm -rf x" ]] || {
  echo "FAIL: su's command does not give back the words"
  failures=$((failures + 1))
}
exit $((failures > 0))
