#!/usr/bin/env bash
# A series of N spectra (default 200) through scripts/series.sh, one ornik treatment and one
# tavro fit per spectrum, on all cores and then on one core; prints both wall times and
# their ratio.
#   bench/series/bench_series.sh [BUILD_DIR] [N]
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$src/build}")
n=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$src"/tests/fixtures/gaas/{gaas_feff.pha,gaas_feff.amp,gaas_larch.exk} .
for i in $(seq 1 "$n"); do
  awk -v seed="$i" 'BEGIN { srand(seed) } { printf "%s %.7f\n", $1, $2 + 0.002 * (rand() - 0.5) }' \
      gaas_larch.exk >"$(printf 's%04d.exk' "$i")"
done
run() {
  local jobs=$1 t0 t1
  t0=$(date +%s.%N)
  "$src/scripts/series.sh" -o "out$jobs" -j "$jobs" --bin "$build/bin" \
      --ornik "$src/tests/series/limit.script" --with gaas_feff.pha --with gaas_feff.amp \
      "$src/tests/series/fit.inp" s*.exk >/dev/null 2>&1 || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}
cores=$(nproc)
all=$(run "$cores")
one=$(run 1)
ok=$(awk -F'\t' 'NR > 1 && $3 == "ok"' "out$cores/series.tsv" | wc -l)
echo "series of $n spectra (ornik treatment + tavro fit each), $ok fitted"
echo "  $cores cores: $all s   1 core: $one s   speed-up $(awk -v a="$all" -v b="$one" 'BEGIN { printf "%.1f", b / a }')"
