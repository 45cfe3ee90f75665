#!/usr/bin/env bash
# Replays demo/demo.script on a copy of demo/ and checks what a user would look at: the exit
# status, the pictures, and the files the whole chain saved with their histories, down to
# the distance of the first shell fitted.
set -eu
ornik=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo"/* "$work"/
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

"$ornik" --script demo.script --snapshots snaps 2> err.txt || fail "ornik ended with status $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "ornik said on standard error: $(cat err.txt)"
for p in 01-title 04-view 06-edge 07-chi 08-transform 09-filter 10-inverse-transform 11-fit; do
  [ -s "snaps/$p.png" ] || fail "no picture snaps/$p.png"
done
for f in gaas_chi.eex gaas_x.pha gaas_x.amp gaas.ti2 gaas_fit.fit; do
  [ -s "$f" ] || fail "$f not saved"
done

# The history of the inverse transform tells the whole way, in order.
tr -d '\r' < gaas.inf > inf.txt
last=0
for block in 'EDGE POSITION' 'BACKGROUND 2' 'FOURIER T.' 'INVERSE TF'; do
  at=$(grep -n -x -F "$block" inf.txt | head -1 | cut -d: -f1)
  [ -n "$at" ] && [ "$at" -gt "$last" ] || fail "gaas.inf: no block $block after line $last"
  last=$at
done
grep -A1 -x 'Position' inf.txt | grep -q '^11868\.1' || fail "gaas.inf: the edge is not at 11868.1x eV"

# The first shell over the window of the transform, on the 0.03 grid; phase and amplitude
# of 700 rows.
awk 'NR == 1 { first = $1 } { last = $1 }
     END { if (NR != 267 || first != 3 || last < 10.979 || last > 10.981) {
             printf "gaas.ti2: %d rows from %s to %s\n", NR, first, last; exit 1 } }' gaas.ti2 ||
  fail "inverse transform is wrong"
for f in gaas_x.pha gaas_x.amp; do
  [ "$(wc -l < "$f")" -eq 700 ] || fail "$f does not hold 700 rows"
done

# The fit of the first shell with the FEFF tables, E0 fixed at tavro's 2.78 eV: tavro's
# distance on the same filtered shell, 2.442 A, within 0.005 (the crystal's 2.448 A stands
# 0.006 above: a fit in k space of a filtered shell leans on its distorted ends); N near 4.
tr -d '\r' < gaas_fit.inf > fit.txt
value() { grep -A1 -x -F "$1" fit.txt | tail -1; }
awk -v d="$(value 'Distance      :')" -v n="$(value 'N of neighbors:')" -v e="$(value 'E0 shift      :')" \
    'BEGIN { if (d < 2.437 || d > 2.447 || n < 3.5 || n > 5 || e < 2.779 || e > 2.781) {
               printf "fitted d %s, N %s, E0 %s\n", d, n, e; exit 1 } }' || fail "the fit is wrong"
[ "$(grep -A1 -x 'Phase         :' fit.txt | tail -1)" = "2:gaas_feff" ] || fail "the fit did not use the FEFF phase"
echo "demo: ok"
