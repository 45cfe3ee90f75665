#!/usr/bin/env bash
# Starts ornik on the demo data: in a window when a display is there, else replays the demo
# script and says where its pictures are.
set -eu
build=${1:-build}
bin="$build/bin"
if [ ! -x "$bin/ornik" ]; then
  echo "ornik is not built yet. Built programs:"
  ls "$bin" 2>/dev/null || echo "  (none)"
  exit 0
fi
cd demo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "../$bin/ornik"
fi
mkdir -p ../$build/demo-snaps
"../$bin/ornik" --script demo.script --snapshots "../$build/demo-snaps"
echo "No display: the demo script was replayed. Pictures: $build/demo-snaps/"
