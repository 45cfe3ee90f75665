#!/usr/bin/env bash
# Replays demo/demo.script on a copy of demo/ and checks what a user would look at: the exit
# status, the pictures, and the limited spectrum saved with its history.
set -eu
ornik=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo"/* "$work"/
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

"$ornik" --script demo.script --snapshots snaps || fail "ornik ended with status $?"
for p in 01-title 04-view 06-limit-executed 07-limit-accepted; do
  [ -s "snaps/$p.png" ] || fail "no picture snaps/$p.png"
done
[ -s gaas_lim.abs ] || fail "gaas_lim.abs not saved"
grep -q '^LIMITATION' gaas_lim.inf || fail "gaas_lim.inf has no LIMITATION block"

# Every saved point lies inside the limits; the count is that of gaas.dat inside them.
awk 'NR == FNR { if ($1 >= 11800 && $1 <= 12400) n++; next }
     { if ($1 < 11799.9 || $1 > 12400.1) bad++; m++ }
     END { if (bad || m < n || m > n + 2) { printf "saved %d points, %d outside; expected %d\n", m, bad, n; exit 1 } }' \
    gaas.dat gaas_lim.abs || fail "limited spectrum is wrong"
# Absorption ln(I0 / I) of the first saved point, from the raw columns.
awk 'NR == FNR { if (!done && $1 >= 11799.9) { want = log($2 / $3); done = 1 } next }
     FNR == 1 { d = $2 - want; if (d < -1e-5 || d > 1e-5) { printf "first absorption %s, expected %f\n", $2, want; exit 1 } }' \
    gaas.dat gaas_lim.abs || fail "absorption differs from ln(I0/I)"
echo "demo: ok"
