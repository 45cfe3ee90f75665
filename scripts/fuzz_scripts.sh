#!/usr/bin/env bash
# The script-level fuzzer: COUNT random walks over ornik's menus and treatment screens
# (tests/fuzz/script_walk.py), each run by ORNIK (the sanitizer build) in a start directory
# of its own under a time limit, JOBS at a time. A run fails on a sanitizer report, an exit
# status other than 0 (the end) or 3 (the script ended while ornik waited), or the time limit.
# Failed runs keep their script, standard error and start directory in OUT/findings/.
# Usage: scripts/fuzz_scripts.sh ORNIK COUNT [JOBS] [OUT] [SECONDS_PER_SCRIPT] [FIRST_SEED]
set -eu
ornik=$(readlink -f "$1")
count=$2
jobs=${3:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${4:-build-sanitize/script-fuzz}" && cd "${4:-build-sanitize/script-fuzz}" && pwd)
limit=${5:-120}
first_seed=${6:-1}
batch=500

[ -x "$ornik" ] || { echo "fuzz: $ornik is not built (make sanitize builds it)"; exit 1; }
data="$out/data"
rm -rf "$data" "$out/runs" "$out/findings" "$out/status.txt"
mkdir -p "$data" "$out/runs" "$out/findings" "$out/scripts"

# The spectra the walks read: the demo's real files, what the demo saves (an EXAFS signal,
# an inverse transform, extracted phase and amplitude, a fit) and degenerate ones of every
# type: constant, all zero, 1, 2 and 3 points, repeated and decreasing abscissas, values of
# 1e30, and a million rows.
cp "$root"/demo/* "$data"/
(cd "$data" && "$ornik" --script demo.script --snapshots "$out/demo-snaps" >/dev/null 2>&1) ||
  { echo "fuzz: the demo does not run under $ornik"; exit 1; }
cp "$data/gaas_larch.exk" "$data/gaas.exk"
cp "$data/gaas_x.pha" "$data/gaas.pha"
cp "$data/gaas_x.amp" "$data/gaas.amp"
cp "$data/gaas_chi.eex" "$data/gaas.eex"
cp "$data/gaas_fit.fit" "$data/gaas.fit"
python3 - "$data" <<'EOF'
import sys
d = sys.argv[1]
dims = {"dat": 3, "tf1": 4, "tf2": 4, "tf3": 4}
shapes = {
    "const": [(1.0 + i, 5.0) for i in range(50)],
    "zero": [(1.0 + i, 0.0) for i in range(50)],
    "one": [(1.0, 2.0)],
    "two": [(1.0, 2.0), (2.0, 3.0)],
    "three": [(1.0, 2.0), (2.0, 3.0), (3.0, 1.0)],
    "rep": [(float(i // 3), float(i % 7)) for i in range(60)],
    "dec": [(100.0 - i, float(i % 5)) for i in range(60)],
    "huge": [(1e30 * (i + 1), 1e30 * (-1) ** i) for i in range(40)],
}
for ext in ["dat", "abs", "log", "eex", "exk", "tf1", "tf2", "tf3", "ti1", "ti2", "ti3",
            "pha", "amp", "ene", "fit"]:
    n = dims.get(ext, 2)
    for name, pts in shapes.items():
        with open("%s/%s.%s" % (d, name, ext), "w") as f:
            for x, y in pts:
                f.write("  ".join("%g" % v for v in ([x, y] + [abs(y) + 1.0] * (n - 2))) + "\r\n")
for ext, n in [("dat", 3), ("abs", 2), ("exk", 2)]:
    with open("%s/big.%s" % (d, ext), "w") as f:
        for i in range(1000000):
            f.write(("%.3f  %.5f" % (i * 0.01, (i % 997) * 0.001)) + ("  1.0" if n == 3 else "") + "\r\n")
EOF

# One script: its own start directory, the time limit, its line in status.txt: exit status,
# verdict, seconds, name.
run_one() {
  local script=$1 name
  name=$(basename "$script" .script)
  local dir="$out/runs/$name"
  mkdir -p "$dir"
  local t0=$SECONDS st=0
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
     timeout -s KILL "$limit" "$ornik" --script "$script" --snapshots "$dir" >/dev/null 2>"$dir/err.txt") || st=$?
  local verdict=ok
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer' "$dir/err.txt"; then
    verdict=sanitizer
  elif [ $st = 137 ]; then
    verdict=time-limit
  elif [ $st != 0 ] && [ $st != 3 ]; then
    verdict=status-$st
  fi
  echo "$st $verdict $((SECONDS - t0)) $name" >> "$out/status.txt"
  if [ $verdict = ok ]; then
    rm -rf "$dir"
  else
    cp "$script" "$dir/"
    mv "$dir" "$out/findings/$name"
  fi
}
export -f run_one
export out ornik limit

seed=$first_seed
done_count=0
while [ $done_count -lt "$count" ]; do
  n=$((count - done_count < batch ? count - done_count : batch))
  rm -f "$out/scripts"/*.script
  python3 "$root/tests/fuzz/script_walk.py" "$data" "$seed" "$n" "$out/scripts"
  ls "$out/scripts"/*.script | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
  done_count=$((done_count + n))
  seed=$((seed + 1))
  echo "fuzz: $done_count scripts run, $(ls "$out/findings" | wc -l) findings"
done

# The summary: statuses, verdicts, the longest run.
awk '
  { st[$1]++; v[$2]++; if ($3 > longest) longest = $3; n++ }
  END {
    printf "scripts: %d; longest run: %d s\nexit statuses:", n, longest
    for (s in st) printf " %s: %d", s, st[s]
    printf "\nverdicts:"
    for (k in v) printf " %s: %d", k, v[k]
    printf "\n"
  }' "$out/status.txt" | tee "$out/summary.txt"
[ "$(ls "$out/findings" | wc -l)" = 0 ]
