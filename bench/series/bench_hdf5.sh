#!/usr/bin/env bash
# ROWS spectra of 1024 pixels (default 10 000) from one HDF5 file through ornik-series: the
# dispersive measurement of the fixtures as a stack of Poisson copies with its dark currents,
# monitor and energy-pixel table, the recipe of the treated GaAs spectrum (its after-edge
# range within the detector's) and the one-shell fit; on every core, then 1000 rows on one.
#   bench/series/bench_hdf5.sh [BUILD_DIR] [ROWS]
# The target: 10 000 rows on 15 cores in at most 3 s.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$src/build}")
rows=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$src"/tests/fixtures/gaas/{gaas_feff.pha,gaas_feff.amp} .
# The one-shell fit of the series tests (N, R and sigma2 free), beside its tables.
cp "$src"/tests/series/fit.inp .
"$build/tests/make_stack" dispersive stack.h5 detector.ene "$rows"
stack=(--hdf5 stack.h5 --data /entry/data/I --axis /entry/data/pixel --monitor /entry/monitor/I0
       --dark /entry/dark/I --dark-monitor /entry/dark/I0 --calibration detector.ene)
run() {
  local jobs=$1 out=$2 t0 t1
  shift 2
  t0=$(date +%s.%N)
  "$build/bin/ornik-series" -j "$jobs" --recipe "$src/tests/fixtures/series/dispersive_filtered.inf" \
    --fit "$work/fit.inp" -o "$out" "${stack[@]}" "$@" >/dev/null 2>&1 || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}
cores=$(nproc)
all=$(run "$cores" all)
one=$(run 1 one --rows 0:1000)
awk -F'\t' -v rows="$rows" -v t="$all" -v cores="$cores" -v one="$one" '
  NR > 1 { n++; if ($3 == "ok") { ok++; s += $5; ss += $5 * $5 } }
  END { m = s / ok
        printf "HDF5 stack of %d rows x 1024 pixels, raw counts to fitted R: %d of %d fitted, R = %.4f +/- %.4f A\n", rows, ok, n, m, sqrt(ss / ok - m * m)
        printf "  %d cores: %s s (%.0f spectra a second; target 10 000 in 3 s)   1 core: %.0f spectra a second\n", cores, t, n / t, 1000 / one }' all/series.tsv
