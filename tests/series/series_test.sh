#!/usr/bin/env bash
# A series of 20 synthetic spectra whose distances are known (2.40 to 2.50 A) through
# scripts/series.sh: one ornik treatment script and one tavro fit per spectrum with GNU
# parallel, then one table in the order of the inputs and a picture per fitted parameter.
set -eu
bin=$1
src=$2
fixtures=$src/tests/fixtures/gaas
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
cp "$fixtures/gaas_feff.pha" "$fixtures/gaas_feff.amp" "$fixtures/gaas_larch.exk" .

# Spectrum i: N = 4, R_i = 2.40 + 0.1 (i - 1) / 19, sigma^2 = 0.004, E0 = 0, lambda = 100,
# the model as tavro writes it with every parameter fixed, on the k grid of the GaAs chi(k),
# plus a small noise from a fixed seed.
for i in $(seq 1 20); do
  r=$(awk -v i="$i" 'BEGIN { printf "%.4f", 2.40 + 0.1 * (i - 1) / 19 }')
  cat >"make$i.inp" <<INP
directory ./
in_file gaas_larch.exk
phase1 gaas_feff.pha
amplitude1 gaas_feff.amp
out_file model$i.exk
shells 1
n1 4
d1 $r
s1 0.004
e1 0
l123 100
fn1 1
fd1 1
fs1 1
fe1 1
fl123 1
INP
  "$bin/tavro" "make$i.inp" >/dev/null || fail "tavro could not make spectrum $i"
  awk -v seed="$i" 'BEGIN { srand(seed) } { printf "%s %.7f\n", $1, $2 + 0.002 * (rand() - 0.5) }' \
      "model$i.exk" >"s$(printf %02d "$i")_r$r.exk"
  echo "$r" >>distances
done

"$src/scripts/series.sh" -o out -j 4 --bin "$bin" --ornik "$here/limit.script" \
    --with gaas_feff.pha --with gaas_feff.amp "$here/fit.inp" s*_r*.exk >series.out 2>&1 ||
  { cat series.out; cat out/0001/ornik.out out/0001/tavro.out 2>/dev/null; fail "series.sh ended with status $?"; }

table=out/series.tsv
[ "$(wc -l <"$table")" -eq 21 ] || { cat "$table"; fail "the table has not one row per spectrum"; }
# Rows in the order of the inputs, each fitted, each distance within 0.005 A of its own.
paste <(tail -n +2 "$table") distances | awk -F'\t' '
  { want = sprintf("%04d", NR); if ($1 != want) { print "row " NR " is spectrum " $1; bad = 1 }
    if ($3 != "ok") { print "row " NR ": " $3; bad = 1 }
    r = $5; known = $NF; d = r - known; if (d < 0) d = -d
    if (d > 0.005) { print "row " NR ": R = " r ", known " known; bad = 1 }
    if ($2 !~ /^s[0-9][0-9]_r/) { print "row " NR ": spectrum " $2; bad = 1 }
    # The fit statistics: N, R and sigma^2 free, the uncertainty of R given and small.
    if ($22 != 3 || $23 == "" || $26 <= 0 || $26 > 0.005) { print "row " NR ": statistics " $22 " " $23 " " $26; bad = 1 } }
  END { exit bad }' || { cat "$table"; fail "fitted distances"; }
# Each job ran in a directory of its own, with ornik's treatment in it.
[ -s out/0007/treated.exk ] && [ -s out/0007/snaps/limit.png ] || fail "no treatment in out/0007"
# One picture per fitted parameter that varies: R and N at least, as real PNG files.
for p in R1 N1; do
  [ "$(head -c 8 "out/$p.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no picture out/$p.png"
done
# A file that is no spectrum (ornik refuses it and the script runs out: status 3): its row
# says which program stopped it and how, the others are
# fitted, and the run ends with status 1.
printf 'junk\n' >bad.exk
st=0
"$src/scripts/series.sh" -o out2 --bin "$bin" --ornik "$here/limit.script" \
    --with gaas_feff.pha --with gaas_feff.amp "$here/fit.inp" s01_r*.exk bad.exk >/dev/null 2>&1 || st=$?
[ "$st" -eq 1 ] || fail "a series with a bad spectrum ended with status $st"
[ "$(cut -f3 out2/series.tsv | tail -n +2 | tr '\n' ' ')" = "ok ornik 3 " ] || { cat out2/series.tsv; fail "status column"; }
echo "series: ok"
