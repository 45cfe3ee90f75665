#!/usr/bin/env bash
# Makes the pictures of docs/ again: every documentation script run by ornik in script mode,
# each in a fresh directory of its own holding the files its first lines name.
#   bash scripts/doc_pictures.sh [BUILD [SNAPSHOTS]]
# BUILD: the build tree (default build); SNAPSHOTS: where the pictures go (default docs/).
# Stops at the first script that fails (a step that did not happen ends it with status 4).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
snaps=${2:-$root/docs}
mkdir -p "$snaps"
snaps=$(cd "$snaps" && pwd)
ornik=$build/bin/ornik
tavro=$build/bin/tavro
demo=$root/demo
fixtures=$root/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME SCRIPT: the script in directory $work/NAME (made beforehand by the caller)
run() {
  echo "docs/$2"
  (cd "$work/$1" && "$ornik" --script "$root/docs/$2" --snapshots "$snaps")
}
dir() { mkdir -p "$work/$1" && echo "$work/$1"; }

d=$(dir guide)
run guide guide.script

d=$(dir extraction) && cp "$demo/gaas.dat" "$d"
run extraction extraction.script

d=$(dir treatments)
cp "$fixtures/gaas/gaas.dat" "$fixtures"/dispersive/DATA[1-4].PIX "$d"
run treatments treatments.script

d=$(dir spline) && cp "$demo/gaas.dat" "$d"
run spline spline.script

d=$(dir fourier) && cp "$demo/gaas_larch.exk" "$d"
run fourier guide-fourier.script

d=$(dir pictures) && cp "$demo/gaas_larch.exk" "$d"
run pictures pictures.script

d=$(dir fit)
awk '$1 >= 2.999 && $1 <= 11.001' "$demo/gaas_larch.exk" > "$d/gaas.ti2"
cp "$demo/gaas_feff.pha" "$d/gaas.pha" && cp "$demo/gaas_feff.amp" "$d/gaas.amp"
run fit guide-fit.script

d=$(dir chain)
cp "$demo/gaas_larch.exk" "$d/g.exk"
cp "$demo/gaas_feff.pha" "$d/gaas.pha" && cp "$demo/gaas_feff.amp" "$d/gaas.amp"
run chain guide-fit-chain.script

# The worked example: ornik's chain, the tavro fits of docs/guide-example.md, then the fit
# screen in a new session of the same directory.
d=$(dir example) && cp "$demo/gaas.dat" "$d"
run example guide-example.script
cp "$demo/gaas_feff.pha" "$demo/gaas_feff.amp" "$d"
printf '%s\n' "directory ./" "in_file gaas.ti2" "phase1 gaas_feff.pha" "amplitude1 gaas_feff.amp" \
  "out_file gaas_feff.fit" "shells 1" "l123 100" "fl123 1" "fe1 0" > "$d/with_feff.inp"
(cd "$d" && "$tavro" with_feff.inp > /dev/null)
run example guide-example-fit.script
