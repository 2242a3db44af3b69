# SPDX-License-Identifier: ISC
# Sourced by the scripts that change the system: as_root CMD ARGS... runs the
# command as root: directly when already root, else through sudo when it is
# installed, else through `su -c` (root's password). Says so first.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
    return
  fi
  if command -v sudo >/dev/null 2>&1; then
    echo "(needs root: running through sudo: $*)" >&2
    sudo -- "$@"
    return
  fi
  if command -v su >/dev/null 2>&1; then
    echo "(needs root, and sudo is not installed: su asks for root's password to run: $*)" >&2
    # The words go to su's shell quoted one by one, so none is read as shell syntax.
    su root -c "$(printf '%q ' "$@")"
    return
  fi
  echo "error: this step needs root: run it as root, or install sudo" >&2
  return 1
}
