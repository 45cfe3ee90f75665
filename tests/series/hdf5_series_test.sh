#!/usr/bin/env bash
# ornik-series on HDF5 stacks: the same spectra as a directory of text files and as one HDF5
# file give the same table; the dispersive measurement as a stack of noisy copies with its
# energy-pixel table gives the GaAs first-shell distance; a file that does not hold what the
# command line names is refused (status 2) before any work.
set -u
bin=$1        # ornik-series
tests=$2      # make_stack
src=$3
fixtures=$src/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
cp "$fixtures/gaas/gaas.dat" "$fixtures/gaas/gaas_feff.pha" "$fixtures/gaas/gaas_feff.amp" .
# The one-shell fit of the series tests (N, R and sigma2 free), beside its tables.
cp $src/tests/series/fit.inp .

# 1. Twelve noisy copies of gaas.dat as text files and as the datasets of one file.
mkdir text
"$tests/make_stack" columns gaas.dat 12 text columns.h5 || fail "make_stack columns"
recipe=$fixtures/series/gaas_filtered.inf
"$bin/ornik-series" -j 3 --recipe "$recipe" --mode 5 --fit "$work/fit.inp" -o from_text text/s*.dat ||
  fail "the text files: status $?"
"$bin/ornik-series" -j 3 --recipe "$recipe" --fit "$work/fit.inp" -o from_h5 \
  --hdf5 columns.h5 --data /entry/I --monitor /entry/I0 --axis /entry/energy ||
  fail "the HDF5 file: status $?"
[ "$(wc -l <from_h5/series.tsv)" -eq 13 ] || fail "not one row per dataset row"
# Every column but the number (the row's index in the dataset, from 0) and the spectrum's name.
cmp <(cut -f3- from_text/series.tsv) <(cut -f3- from_h5/series.tsv) ||
  { diff <(cut -f3- from_text/series.tsv) <(cut -f3- from_h5/series.tsv) | head; fail "the tables differ"; }
# The JSON lines too, but for the number and the names (of the spectrum, and tavro's in_file).
strip() { sed -e 's/^{"number": *[0-9]*, *"spectrum": *"[^"]*", *//' -e 's/"in_file": *"[^"]*"//g' "$1"; }
cmp <(strip from_text/series.jsonl) <(strip from_h5/series.jsonl) || fail "the JSON lines differ"
awk -F'\t' 'NR == 2 && ($1 != "000000" || $2 != "columns.h5[0]") { exit 1 }
            NR == 13 && $1 != "000011" { exit 1 }' from_h5/series.tsv ||
  { head -3 from_h5/series.tsv | cut -f1-3; fail "rows not numbered by their index"; }

# --rows A:B: rows 4 to 6, numbered 4, 5, 6, the same rows as the files s005 to s007.
"$bin/ornik-series" -j 2 --recipe "$recipe" --fit "$work/fit.inp" -o rows \
  --hdf5 columns.h5 --data /entry/I --monitor /entry/I0 --axis /entry/energy --rows 4:7 ||
  fail "--rows 4:7: status $?"
[ "$(cut -f1 rows/series.tsv | tr '\n' ' ')" = "number 000004 000005 000006 " ] ||
  fail "--rows 4:7 gave the rows $(cut -f1 rows/series.tsv | tr '\n' ' ')"
cmp <(cut -f3- rows/series.tsv | tail -n +2) <(cut -f3- from_text/series.tsv | sed -n 6,8p) ||
  fail "--rows 4:7 are not the rows 4 to 6"

# 2. The dispersive measurement: 120 rows of 1024 pixels, dark currents and monitor, pixels
# turned into energies by the detector's table; the first shell at the GaAs distance.
"$tests/make_stack" dispersive dispersive.h5 detector.ene 120 || fail "make_stack dispersive"
stack=(--hdf5 dispersive.h5 --data /entry/data/I --axis /entry/data/pixel
       --monitor /entry/monitor/I0 --dark /entry/dark/I --dark-monitor /entry/dark/I0
       --calibration detector.ene)
"$bin/ornik-series" -j 4 --recipe "$fixtures/series/dispersive_filtered.inf" --fit "$work/fit.inp" \
  -o dispersive "${stack[@]}" >dispersive.out 2>&1
st=$?
[ $st -le 1 ] || { cat dispersive.out; fail "the dispersive stack: status $st"; }
awk -F'\t' 'NR > 1 { n++; if ($3 == "ok") { ok++; s += $5; ss += $5 * $5 } }
            END { m = s / ok; sd = sqrt(ss / ok - m * m)
                  printf "dispersive: %d of %d fitted, R = %.4f +/- %.4f A\n", ok, n, m, sd
                  if (n != 120 || ok < 114 || m < 2.42 || m > 2.46 || sd > 0.02) exit 1 }' \
  dispersive/series.tsv || fail "the dispersive rows are not GaAs' first shell"

# 3. Refusals: status 2, the file and the dataset named, no output directory made.
printf 'energy I0 I\n11800 2000 900\n' >text.h5
check_refusal() {
  local what=$1 said=$2
  shift 2
  rm -rf refused
  out=$("$bin/ornik-series" --recipe "$recipe" -o refused "$@" 2>&1)
  st=$?
  [ $st -eq 2 ] || fail "$what: status $st ($out)"
  case "$out" in *"$said"*) ;; *) fail "$what: the message does not say \"$said\": $out" ;; esac
  [ ! -e refused ] || fail "$what: the output directory was made before the refusal"
}
h=(--data /entry/I --axis /entry/energy)
check_refusal "not HDF5" "text.h5: not an HDF5 file" --hdf5 text.h5 "${h[@]}"
check_refusal "a dataset missing" "columns.h5, dataset /entry/I1: no such dataset" --hdf5 columns.h5 --data /entry/I1 --axis /entry/energy
check_refusal "2-D axis" "columns.h5, dataset /entry/I: 2-D, 1-D needed" --hdf5 columns.h5 --data /entry/I --axis /entry/I
check_refusal "energies taken for pixels" "dataset /entry/energy: pixels outside the energy-pixel table" --hdf5 columns.h5 --data /entry/I --axis /entry/energy --monitor /entry/I0 --calibration detector.ene
check_refusal "lengths differ" "dataset /entry/energy" --hdf5 dispersive.h5 --data /entry/data/I --axis /entry/energy
check_refusal "rows beyond" "rows 10:20 asked for" --hdf5 columns.h5 "${h[@]}" --rows 10:20
check_refusal "a bad range" "--rows 5:2" --hdf5 columns.h5 "${h[@]}" --rows 5:2
check_refusal "files and a stack" "no SPECTRUM is given" --hdf5 columns.h5 "${h[@]}" gaas.dat
check_refusal "datasets without a file" "--hdf5 FILE is needed" --data /entry/I gaas.dat
echo "PASS"
