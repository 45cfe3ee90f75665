#!/usr/bin/env bash
# ornik-series as a user runs it: the history of the worked example (demo.script, treated by
# hand in ornik) replayed on gaas.dat gives the demo's files byte for byte; a series with
# broken spectra among good ones gives one row each in input order whatever the workers,
# failures with their step and message; the fit is tavro's own; the exit statuses.
set -eu
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A history ornik saved, without the record of that save that ends it (the block "SAVE FILE"
# naming the data file and its check: an empty line and five more).
as_treated() { head -n -6 "$1"; }
series=$bin/ornik-series
cd "$work"
cp "$src"/demo/* .

# The worked example treated by hand: gaas_chi.eex (with gaas_chi.inf) and gaas.ti2 (gaas.inf).
"$bin/ornik" --script demo.script --snapshots snaps 2>err.txt || fail "ornik: $(cat err.txt)"
mkdir raw
cp gaas.dat raw/

# 1. The recipe replayed gives, bit for bit, what ornik's screens gave, histories included.
"$series" --recipe gaas_chi.inf --mode 5 -j 1 --keep -o chi raw/gaas.dat 2>err.txt ||
  fail "chi: status $?: $(cat err.txt)"
cmp chi/000001/gaas.eex gaas_chi.eex || fail "the replayed signal differs from gaas_chi.eex"
cmp chi/000001/gaas.inf <(as_treated gaas_chi.inf) || fail "the replayed history differs from gaas_chi.inf"
"$series" --recipe gaas.inf --mode 5 --keep -o ti raw/gaas.dat 2>err.txt || fail "ti: $(cat err.txt)"
cmp ti/000001/gaas.ti2 gaas.ti2 || fail "the replayed inverse transform differs from gaas.ti2"
# --keep: the spectrum after each step, with its history; the signal after the backgrounds is
# the demo's gaas_chi.eex.
cmp ti/000001/02_background_2.eex gaas_chi.eex || fail "the kept signal differs from gaas_chi.eex"
cmp ti/000001/02_background_2.inf <(as_treated gaas_chi.inf) || fail "the kept history differs from gaas_chi.inf"
for f in 01_edge_position.abs 03_fourier_t.tf2 04_inverse_tf.ti2 04_inverse_tf.inf; do
  [ -s "ti/000001/$f" ] || fail "ti/000001/$f not kept"
done
# The history of gaas.inf holds a SAVE FILE block, which is passed over.
grep -q 'SAVE FILE' gaas.inf || fail "the demo's history has no SAVE FILE block to pass over"
[ "$(cut -f38 ti/series.tsv | tail -1)" = "11868.179688" ] || fail "edge used: $(cut -f38 ti/series.tsv)"

# Every other treatment a history replays, typed on its screen: limit, deglitch, smoothing,
# linear operation, normalisation, edge, after-edge background, transform, filter. The
# replayed signal is the saved one byte for byte; the histories differ only in the value
# after "Step:" (the screen records the ordinates its cursors had before the positions were
# typed; a replay records the spectrum's own step between the two positions).
mkdir by_hand
cp gaas.dat by_hand/   # without the demo's gaas.inf beside it, which ornik would take as its history
(cd by_hand && "$bin/ornik" --script "$src/tests/series/every_block.script" --snapshots snaps 2>../err.txt) ||
  fail "ornik, every block: $(cat err.txt)"
"$series" --recipe by_hand/every.inf --mode 5 --keep -o every raw/gaas.dat 2>err.txt ||
  fail "every: $(cat err.txt) $(cut -f38-40 every/series.tsv)"
cmp every/000001/gaas.exk by_hand/every.exk || fail "the signal of every treatment differs from every.exk"
no_step() { tr -d '\r' <"$1" | awk 'skip { skip = 0; next } /^Step:$/ { skip = 1 } { print }'; }
diff <(no_step every/000001/gaas.inf) <(as_treated by_hand/every.inf >every_treated.inf && no_step every_treated.inf) >/dev/null ||
  fail "the history of every treatment differs"
[ "$(grep -c . by_hand/every.inf)" -gt 40 ] || fail "every.inf does not hold the nine treatments"

# The spline background (its parameters recorded with every digit) replays byte for byte too.
(cd by_hand && rm -rf temp && "$bin/ornik" --script "$src/tests/series/spline_block.script" --snapshots snaps 2>../err.txt) ||
  fail "ornik, spline: $(cat err.txt)"
"$series" --recipe by_hand/spl.inf --mode 5 --keep -o spl raw/gaas.dat 2>err.txt || fail "spline: $(cat err.txt)"
cmp spl/000001/gaas.eex by_hand/spl.eex || fail "the replayed spline background differs from spl.eex"
cmp spl/000001/gaas.inf <(as_treated by_hand/spl.inf) || fail "the history of the spline background differs"

# 2. The fit: tavro's parameter file; the row holds what tavro gives for the same treated file.
cat >fit.inp <<'INP'
in_file treated.ti2
phase1 gaas_feff.pha
amplitude1 gaas_feff.amp
shells 1
n1 4
d1 2.45
s1 0.005
e1 2.78
l123 100
fl123 1
fe1 1
INP
"$series" --recipe gaas.inf --mode 5 --fit fit.inp -o fit raw/gaas.dat 2>err.txt || fail "fit: $(cat err.txt)"
cp gaas.ti2 treated.ti2
cp gaas.inf treated.inf   # its history: the filter that gives the independent points
{ cat fit.inp; echo "directory ./"; echo "out_file tavro_fit.exk"; } >tavro.inp
"$bin/tavro" tavro.inp >tavro.out </dev/null || fail "tavro: status $?"
tavro_row=$(grep -A1 '^Shell 1:' tavro.out | tail -1 | awk '{ print $1, $2, $3 }')
series_row=$(awk -F'\t' 'NR == 2 { print $4, $5, $6 }' fit/series.tsv)
[ "$tavro_row" = "$series_row" ] || fail "fit N R sigma2: series $series_row, tavro $tavro_row"
tavro_u=$(awk '$1 == "d1" && $3 == "+/-" { print $4 }' tavro.out)
series_u=$(awk -F'\t' 'NR == 2 { print $26 }' fit/series.tsv)
[ -n "$tavro_u" ] && [ "$tavro_u" = "$series_u" ] || fail "u_d1: series $series_u, tavro $tavro_u"
awk -F'\t' 'NR == 2 { if ($5 < 2.437 || $5 > 2.447 || $3 != "ok" || $27 == "") exit 1 }' fit/series.tsv ||
  fail "fitted R: $(sed -n 2p fit/series.tsv)"
jq -e -s 'length > 0 and all(.fit.program == "tavro")' fit/series.jsonl > /dev/null ||
  fail "series.jsonl is not JSON with a tavro summary on every line"
# A spectrum's name is bytes: a Latin-1 name (not UTF-8) still gives a line of JSON, in UTF-8
# (jq alone would forgive the raw byte, so the bytes are checked first).
cp raw/gaas.dat "$(printf 'raw/caf\351 "1".dat')"
"$series" --recipe gaas.inf --mode 5 -o latin1 "$(printf 'raw/caf\351 "1".dat')" 2>err.txt || fail "latin-1: $(cat err.txt)"
iconv -f UTF-8 -t UTF-8 latin1/series.jsonl >/dev/null 2>&1 || fail "series.jsonl is not UTF-8"
jq -e '.spectrum | endswith("caf\ufffd \"1\".dat")' latin1/series.jsonl > /dev/null ||
  fail "the Latin-1 name: $(cat latin1/series.jsonl)"
# A singular fit (an amplitude of zeros: no derivative) is that spectrum's failure, not the run's.
awk '{ print $1, 0 }' gaas_feff.amp >zero.amp
sed 's/^amplitude1 .*/amplitude1 zero.amp/' fit.inp >zero.inp
set +e; "$series" --recipe gaas.inf --mode 5 --fit zero.inp -j 2 -o singular raw/gaas.dat raw/gaas.dat 2>/dev/null; st=$?; set -e
[ "$st" -eq 1 ] || fail "singular fits: status $st, 1 expected"
[ "$(awk -F'\t' 'NR > 1 { print $3 "|" $39 "|" $40 }' singular/series.tsv | sort -u)" = "failed|fit|GAUSSJ: Singular Matrix-2" ] ||
  fail "singular fits: $(cut -f3,39,40 singular/series.tsv)"
# In R space (the signal in E - E0 of gaas_chi.inf's recipe transformed as tavro does).
{ grep -v '^in_file' fit.inp; printf 'in_file gaas_chi.eex\nspace r\nrmin 1.5\nrmax 2.8\nkweight 2\n'; } >r.inp
"$series" --recipe gaas_chi.inf --mode 5 --fit r.inp -o rfit raw/gaas.dat 2>err.txt || fail "R space: $(cat err.txt)"
{ cat r.inp; echo "directory ./"; echo "out_file tavro_r.exk"; } >tavro_r.inp
"$bin/tavro" tavro_r.inp >tavro_r.out </dev/null || fail "tavro in R space: status $?"
[ "$(grep -A1 '^Shell 1:' tavro_r.out | tail -1 | awk '{ print $1, $2, $3 }')" = \
  "$(awk -F'\t' 'NR == 2 { print $4, $5, $6 }' rfit/series.tsv)" ] || fail "the fit in R space is not tavro's"

# 3. A series with failures among good spectra: every row in input order, -j 4 as -j 1.
for i in $(seq 1 12); do
  awk -v s="$i" 'BEGIN { srand(s) } { printf "%s %.6f %s\n", $1, $2 * (1 + 0.001 * (rand() - 0.5)), $3 }' \
      gaas.dat >"raw/s$(printf %02d "$i").dat"
done
printf 'not a number\n' >raw/s04.dat                         # text: a reading failure
head -100 gaas.dat >raw/s07.dat                              # ends 50 eV above the edge
chmod 000 raw/s10.dat 2>/dev/null; [ -r raw/s10.dat ] && rm raw/s10.dat   # unreadable (root reads it anyway: missing)
list=(raw/s*.dat raw/s10.dat)
set +e
"$series" --recipe gaas.inf --mode 5 --fit fit.inp -j 1 -o one "${list[@]}" 2>/dev/null; st1=$?
"$series" --recipe gaas.inf --mode 5 --fit fit.inp -j 4 -o four "${list[@]}" 2>/dev/null; st4=$?
set -e
[ "$st1" -eq 1 ] && [ "$st4" -eq 1 ] || fail "statuses $st1 and $st4 with failed spectra, 1 expected"
cmp one/series.tsv four/series.tsv || fail "-j 4 and -j 1 give different tables"
cmp one/series.jsonl four/series.jsonl || fail "-j 4 and -j 1 give different series.jsonl"
[ "$(wc -l <four/series.tsv)" -eq $((${#list[@]} + 1)) ] || fail "not one row per spectrum"
[ "$(wc -l <four/series.jsonl)" -eq ${#list[@]} ] || fail "not one JSON object per spectrum"
[ "$(jq -r '.number' four/series.jsonl | tr '\n' ' ')" = "$(seq 1 ${#list[@]} | tr '\n' ' ')" ] ||
  fail "series.jsonl does not read as one JSON object a line in input order"
[ "$(jq -r 'select(.status == "ok") | .fit.results.shells[0].R' four/series.jsonl | head -1)" != "" ] ||
  fail "series.jsonl holds no fitted R"
i=0
for f in "${list[@]}"; do
  i=$((i + 1))
  [ "$(awk -F'\t' -v n=$((i + 1)) 'NR == n { print $1 "\t" $2 }' four/series.tsv)" = \
    "$(printf '%06d\t%s' "$i" "$f")" ] || fail "row $i is not $f"
done
row() { awk -F'\t' -v f="$1" '$2 == f { print $3 "|" $39 "|" $40 }' four/series.tsv; }
[[ "$(row raw/s04.dat)" == "failed|reading|"*"not a number"* ]] || fail "s04: $(row raw/s04.dat)"
[[ "$(row raw/s07.dat)" == "failed|BACKGROUND 2|"*"the end 800.00 lies outside"* ]] || fail "s07: $(row raw/s07.dat)"
[[ "$(row raw/s10.dat)" == "failed|reading|"*"Cannot open"* ]] || fail "s10: $(row raw/s10.dat)"
[ "$(awk -F'\t' 'NR > 1 && $3 == "ok"' four/series.tsv | wc -l)" -eq $((${#list[@]} - 3)) ] ||
  fail "the good spectra were not all fitted"
# A picture of each fitted parameter that varies (N, R, sigma2), none of those held fixed.
for p in N1 R1 sigma2_1; do
  [ "$(head -c 4 "four/$p.png" | tail -c 3)" = "PNG" ] || fail "no picture four/$p.png"
done
[ ! -e four/E0_1.png ] && [ ! -e four/lambda1.png ] || fail "a picture of a fixed parameter"

# 4. Exit statuses and refusals before any work.
status() { set +e; "$@" >/dev/null 2>err.txt; echo $?; set -e; }
[ "$(status "$series" --recipe gaas.inf --mode 5 -o ok raw/s01.dat)" -eq 0 ] || fail "one good spectrum: not 0"
[ "$(status "$series" --recipe gaas.inf --mode 5 -o ok raw/s01.dat)" -eq 2 ] || fail "an earlier run mixed in"
grep -q -- '--force' err.txt || fail "no word of --force: $(cat err.txt)"
[ "$(status "$series" --recipe gaas.inf --mode 5 -o ok --force raw/s01.dat)" -eq 0 ] || fail "--force"
[ "$(status "$series" --mode 5 raw/s01.dat)" -eq 2 ] || fail "no recipe: not 2"
[ "$(status "$series" --recipe gaas.inf --bogus raw/s01.dat)" -eq 2 ] || fail "unknown option: not 2"
[ "$(status "$series" --recipe gaas.inf --mode 3 raw/s01.dat)" -eq 2 ] || fail "pixel mode: not 2"
printf '\r\nEDGE POSITION\r\nPosition\r\n11868.18\r\n\r\nFOURIER T.\r\nOrder\r\n2\r\nWindow\r\nKaiser\r\nLIMIT 1\r\n3.00\r\nLIMIT 2\r\n3.00\r\nLIMIT 3\r\n11.00\r\nLIMIT 4\r\n11.00\r\n' >kaiser.inf
[ "$(status "$series" --recipe kaiser.inf --mode 5 -o k raw/s01.dat)" -eq 2 ] || fail "Kaiser recipe: not 2"
grep -q 'block 2 "FOURIER T.".*Kaiser' err.txt || fail "Kaiser block not named: $(cat err.txt)"
printf '\r\nEDGE POSITION\r\nPosition\r\n11868.18\r\n\r\nCALIBRATION MARK\r\nPixel\r\n12\r\n' >unknown.inf
[ "$(status "$series" --recipe unknown.inf --mode 5 -o u raw/s01.dat)" -eq 2 ] || fail "unknown block: not 2"
grep -q '"CALIBRATION MARK": not a treatment' err.txt || fail "unknown block not named: $(cat err.txt)"
[ ! -e k ] && [ ! -e u ] || fail "a refused recipe left an output directory"

# 5. A killed run leaves whole rows only, and --resume goes on to the same files.
"$series" --recipe gaas.inf --mode 5 --fit fit.inp -j 2 -o full "${list[@]}" 2>/dev/null || true
mkdir cut
head -5 full/series.tsv >cut/series.tsv.part
head -c -7 <(sed -n 5p full/series.tsv) >>cut/series.tsv.part     # a row cut short
head -3 full/series.jsonl >cut/series.jsonl.part
set +e
"$series" --recipe gaas.inf --mode 5 --fit fit.inp -j 3 -o cut --resume "${list[@]}" 2>/dev/null
set -e
cmp cut/series.tsv full/series.tsv || fail "--resume: the table differs from an uninterrupted run"
cmp cut/series.jsonl full/series.jsonl || fail "--resume: series.jsonl differs"
[ ! -e cut/series.tsv.part ] || fail "a working copy was left"

# An interruption (SIGINT) finishes the spectra under way and leaves whole rows for --resume.
for i in $(seq 1 3000); do echo raw/s01.dat; done >long.list
"$series" --recipe gaas.inf --mode 5 -j 2 -o whole --list long.list 2>/dev/null || fail "3000 spectra: status $?"
"$series" --recipe gaas.inf --mode 5 -j 2 -o stopped --list long.list 2>stop.err &
pid=$!
for t in $(seq 1 200); do
  [ "$(cat stopped/series.tsv.part 2>/dev/null | wc -l)" -gt 50 ] && break
  sleep 0.02
done
kill -INT "$pid"
set +e; wait "$pid"; st=$?; set -e
if [ "$st" -eq 130 ]; then
  grep -q -- '--resume' stop.err || fail "the interruption does not say how to go on: $(cat stop.err)"
  [ ! -e stopped/series.tsv ] || fail "an interrupted run left a final table"
  "$series" --recipe gaas.inf --mode 5 -j 3 -o stopped --resume --list long.list 2>/dev/null ||
    fail "resume after the interruption: status $?"
else
  [ "$st" -eq 0 ] || fail "interrupted run: status $st"   # it had ended before the signal
fi
cmp stopped/series.tsv whole/series.tsv || fail "interrupted and resumed: the table differs"

# 6. --edge derivative: each spectrum's own edge; a spectrum moved by 3 eV has its edge 3 eV on.
awk '{ printf "%.4f %s %s\n", $1 + 3, $2, $3 }' gaas.dat >raw/moved.dat
"$series" --recipe gaas.inf --mode 5 --edge derivative -o edges raw/s01.dat raw/moved.dat 2>/dev/null ||
  fail "--edge derivative: status $?"
awk -F'\t' 'NR == 2 { e = $38 } NR == 3 { d = $38 - e; if (d < 2.99 || d > 3.01 || e < 11860 || e > 11876) exit 1 }' \
    edges/series.tsv || fail "edges $(cut -f38 edges/series.tsv | tr '\n' ' ')"
echo "ornik-series: ok"
