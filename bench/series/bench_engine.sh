#!/usr/bin/env bash
# ornik-series on raw spectra of the worked example's size (E, I0, I; its backgrounds, a
# synthetic first shell of varied distance, fixed-seed counting noise), from raw to fitted R:
#   1. N spectra (default 10000) on every core, and on one core (2000 of them): wall time,
#      spectra a second;
#   2. the same 200 spectra through scripts/series.sh (one ornik and one tavro per spectrum
#      under GNU parallel) and through ornik-series: both wall times, and the largest
#      difference of the fitted R;
#   3. the cost from 10^2 to 10^5 spectra (10^5 lists the N files again) with the parent's
#      largest resident memory.
#   bench/series/bench_engine.sh [BUILD_DIR] [N]
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$src/build}")
n=${2:-10000}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$src"/demo/* .
"$bin/ornik" --script demo.script --snapshots snaps >/dev/null 2>&1
"$build/tests/series/series_synthetic" gaas.dat gaas_chi.inf gaas_feff.pha gaas_feff.amp "$n" 2.40 2.50 raw 0.3
ls "$PWD"/raw/s*.dat >all.list
cp "$src/tests/series/synthetic_fit.inp" fit.inp
cores=$(nproc)
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
run() {  # jobs list out
  "$bin/ornik-series" --recipe gaas.inf --mode 5 --fit fit.inp -j "$1" -o "$3" --force --list "$2" \
      >/dev/null 2>&1 || true
}

t=$(now); run "$cores" all.list all; wall=$(since "$t")
ok=$(awk -F'\t' 'NR > 1 && $3 == "ok"' all/series.tsv | wc -l)
echo "ornik-series: $n raw spectra to fitted R on $cores cores: $wall s ($ok fitted)"
head -2000 all.list >one.list
m=$(wc -l <one.list)
t=$(now); run 1 one.list one; w1=$(since "$t")
echo "ornik-series: $m spectra on one core: $w1 s, $(awk -v n="$m" -v w="$w1" 'BEGIN { printf "%.0f", n / w }') spectra a second"

# 2. The same 200 spectra through series.sh.
head -200 all.list >200.list
t=$(now)
"$src/scripts/series.sh" -o sh -j "$cores" --bin "$bin" --ornik "$src/bench/series/treat_raw.script" \
    --with gaas_feff.pha --with gaas_feff.amp fit.inp $(cat 200.list) >/dev/null 2>&1 || true
wsh=$(since "$t")
t=$(now); run "$cores" 200.list e200; we=$(since "$t")
dr=$(paste <(awk -F'\t' 'NR > 1 { print $5 }' sh/series.tsv) <(awk -F'\t' 'NR > 1 { print $5 }' e200/series.tsv) |
     awk '$1 != "" && $2 != "" { d = $1 - $2; if (d < 0) d = -d; if (d > m) m = d; c++ } END { printf "%.6f over %d fits", m, c }')
echo "200 spectra: series.sh $wsh s, ornik-series $we s (ratio $(awk -v a="$wsh" -v b="$we" 'BEGIN { printf "%.0f", a / b }')); largest |R difference| $dr"

# 3. Linear cost, and the memory of the parent.
for count in 100 1000 10000 100000; do
  : >list.$count
  while [ "$(wc -l <list.$count)" -lt "$count" ]; do cat all.list >>list.$count; done
  head -n "$count" list.$count >l && mv l list.$count
  t=$(now)
  /usr/bin/time -f %M -o rss.txt "$bin/ornik-series" --recipe gaas.inf --mode 5 --fit fit.inp -j "$cores" \
      -o scale --force --list list.$count >/dev/null 2>&1 || true
  w=$(since "$t")
  echo "  $count spectra: $w s, $(awk -v n="$count" -v w="$w" 'BEGIN { printf "%.1f", 1e6 * w / n }') us a spectrum, parent $(cat rss.txt) kB resident"
done
