#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into BUILD_DIR and, when SECONDS is
# given, runs each of them that long (at most four at once), each from a corpus seeded with
# the real data in ../shared/data (or the project's own copies in tests/fixtures and demo/).
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS] [JOBS]
set -eu
build=${1:-build-fuzz}
seconds=${2:-}
jobs=${3:-4}
root=$(cd "$(dirname "$0")/.." && pwd)

command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (bash scripts/deps.sh fuzz)"; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DXAS_FUZZ=ON -DXAS_TESTS=OFF -DXAS_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets
[ -z "$seconds" ] && { echo "fuzz targets in $build/fuzz (make fuzz SECONDS=N runs them)"; exit 0; }

data="$root/../shared/data"
[ -d "$data" ] || data="$root/tests/fixtures"
seeds() {  # target -> seed files
  case $1 in
    data_file) ls "$data"/gaas/*.dat "$data"/gaas/*.pha "$data"/gaas/*.amp "$data"/gaas/*.exk "$data"/gaas/*.xdi ;;
    pixel_file) ls "$data"/dispersive/*.PIX ;;
    chi_dat) ls "$data"/gaas/chi.dat "$data"/gaas/feff0001.dat "$root"/tests/fixtures/batch/*.dat ;;
    feff_path) ls "$data"/gaas/feff0001.dat "$root"/tests/fixtures/feff85/feff0001.dat ;;
    parameter_file) ls "$root"/tests/fuzz/seeds/*.inp "$data"/gaas/feff.inp ;;
    script) ls "$root"/demo/*.script "$root"/tests/fuzz/seeds/*.script ;;
  esac 2>/dev/null || true
}

mkdir -p "$build/fuzz-logs"
running=0
for t in data_file pixel_file chi_dat feff_path parameter_file script; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  # (named by their directory too: two seeds may share a file name)
  for s in $(seeds $t); do cp -f "$s" "$corpus/$(basename "$(dirname "$s")")_$(basename "$s")"; done
  ( cd "$build/fuzz-logs" && "../fuzz/${t}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -artifact_prefix="$t-" "../corpus/$t" >"$t.log" 2>&1; echo $? >"$t.status" ) &
  running=$((running + 1))
  if [ $running -ge 4 ]; then wait -n; running=$((running - 1)); fi
done
wait
status=0
for t in data_file pixel_file chi_dat feff_path parameter_file script; do
  line=$(grep -E '^#[0-9]+' "$build/fuzz-logs/$t.log" | tail -1)
  found=$(ls "$build/fuzz-logs/$t-"* 2>/dev/null | wc -l)
  echo "$t: status $(cat "$build/fuzz-logs/$t.status"), $line, findings: $found"
  [ "$(cat "$build/fuzz-logs/$t.status")" = 0 ] && [ "$found" = 0 ] || status=1
done
exit $status
