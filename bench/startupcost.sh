#!/usr/bin/env bash
# Start-up, memory and idle CPU of kdsp next to a bare Qt window of the same size, on a
# private Xvfb display (offscreen when Xvfb is missing). Arguments go to startupcost
# (--runs N, --idle SECONDS). Usage: bench/startupcost.sh [build dir] [arguments]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
if [[ $# -gt 0 && $1 != --* ]]; then
  build="$(cd "$1" && pwd)"
  shift
fi
cmake --build "$build" -j3 --target startupcost kdsp-unitemu >/dev/null

# kdsp reads config.txt from the working directory.
cd "$root"
if command -v Xvfb >/dev/null; then
  display=99
  while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.05
  done
  export DISPLAY=":$display"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  echo "Xvfb on $DISPLAY"
else
  export QT_QPA_PLATFORM=offscreen
  echo "offscreen (no Xvfb)"
fi
"$build/bench/startupcost" "$@"
