#!/usr/bin/env bash
# scripts/run.sh without a display, started twice in a row as a user types `make run` twice:
# both replays end well and leave the same fitted curve.
set -eu
ornik=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/b/bin" "$work/scripts"
cp "$ornik" "$work/b/bin/ornik"
cp -r "$src/demo" "$work/demo"
cp "$src/scripts/run.sh" "$work/scripts/run.sh"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

for n in 1 2; do
  if ! bash scripts/run.sh b > "out$n.txt" 2>&1; then
    cat "out$n.txt"
    fail "run $n of scripts/run.sh failed"
  fi
  grep -q "Pictures of its screens: $work/b/demo/snapshots/" "out$n.txt" || { cat "out$n.txt"; fail "run $n: no word of the pictures"; }
  [ -s b/demo/snapshots/11-fit.png ] || fail "run $n: no picture of the fit"
  cp b/demo/gaas_fit.fit "saved$n.fit"
done
cmp -s saved1.fit saved2.fit || fail "the second replay saved another fit"
echo "run.sh twice: ok"
