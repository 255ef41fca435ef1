#!/bin/sh
# Runs a test binary beside a keyring daemon of its own, on the session bus
# that dbus-run-session made for it. The daemon keeps its keyrings in a
# private home that goes when the run ends. The test binary learns that a
# store runs from ZV_SECRET_STORE_TEST.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/zv-keyring-XXXXXX") || exit 2
trap 'kill "$daemon" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_DATA_HOME="$root/home/.local/share" XDG_RUNTIME_DIR="$root/runtime"
daemon=
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
  # --unlock reads the new login keyring's password from standard input.
  eval "$(printf 'test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
  daemon=${GNOME_KEYRING_PID:-}
fi
export ZV_SECRET_STORE_TEST=1
"$@"
