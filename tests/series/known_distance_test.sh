#!/usr/bin/env bash
# A physicist's check of ornik-series: 16 raw spectra made from the worked example's
# backgrounds with a synthetic first shell of known distance (2.40 to 2.50 A) and counting
# noise, treated with the worked example's history and fitted with the FEFF tables. Each
# fitted distance lies within 0.01 A of the known one (the filter of the first shell moves it
# by about +0.005 A, noise-free), and the fitted distances follow the known ones with a slope
# of 1 within 5 %.
set -eu
bin=$1
synthetic=$2
src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
cp "$src"/demo/* .
"$bin/ornik" --script demo.script --snapshots snaps 2>err.txt || fail "ornik: $(cat err.txt)"
"$synthetic" gaas.dat gaas_chi.inf gaas_feff.pha gaas_feff.amp 16 2.40 2.50 raw 0.3 ||
  fail "the synthetic spectra could not be made"
cp "$src/tests/series/synthetic_fit.inp" fit.inp
"$bin/ornik-series" --recipe gaas.inf --mode 5 --fit fit.inp -j 3 -o out raw/s*.dat 2>err.txt ||
  fail "status $?: $(cat err.txt)"
paste raw/distances.txt <(awk -F'\t' 'NR > 1 { print $5 }' out/series.tsv) >pairs.txt
awk '{ d = $2 - $1; if (d < -0.01 || d > 0.01) { print "R " $2 " for " $1; bad = 1 }
       n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2 }
     END { slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
           if (slope < 0.95 || slope > 1.05) { print "slope " slope; bad = 1 }
           exit bad }' pairs.txt || fail "the fitted distances do not follow the known ones"
echo "known distances: ok"
