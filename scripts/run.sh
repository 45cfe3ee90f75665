#!/usr/bin/env bash
# Starts ornik on the demo data, in a copy of demo/ inside the build directory so that the
# files ornik writes (temp/, saved spectra) stay out of the source tree. With a display it
# opens the window; without one it replays demo/demo.script and says where its pictures are.
set -eu
build=${1:-build}
here=$(pwd)
bin="$here/$build/bin"
if [ ! -x "$bin/ornik" ]; then
  echo "ornik is not built yet. Built programs:"
  ls "$bin" 2>/dev/null || echo "  (none)"
  exit 0
fi
work="$here/$build/demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # the window: what the user saved there on an earlier run stays
  mkdir -p "$work"
  cp -f "$here"/demo/* "$work"/
  cd "$work"
  echo "ornik in $work (the demo spectra are there: gaas.dat, DATA1..4.PIX, ...)"
  exec "$bin/ornik"
fi
# the replay starts from a fresh copy every time, so that it goes the same way: a file saved
# by an earlier replay would stop it at the overwrite question
rm -rf "$work"
mkdir -p "$work/snapshots"
cp -f "$here"/demo/* "$work"/
cd "$work"
"$bin/ornik" --script demo.script --snapshots "$work/snapshots"
echo "No display: ornik replayed demo/demo.script in $work."
echo "Pictures of its screens: $work/snapshots/"
echo "Saved by the demo in $work: the EXAFS signal gaas_chi.eex, the first shell gaas.ti2 with its"
echo "phase and amplitude gaas_x.pha and gaas_x.amp, and its fit gaas_fit.fit (values in gaas_fit.inf)"
