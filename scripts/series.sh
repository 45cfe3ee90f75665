#!/usr/bin/env bash
# series.sh - one treatment and one fit per spectrum over a whole series, spread over the
# cores (or machines) with GNU parallel, collected into one table and one picture per
# fitted parameter.
#
#   scripts/series.sh [options] PARAMS SPECTRUM...
#
# Each spectrum gets a directory of its own, OUT/NNNN (NNNN its place in the list, from
# 0001), holding a copy of the spectrum under the name "spectrum" with its own extension
# (spectrum.abs, spectrum.exk ...), the files given with --with, and everything the job
# writes. In that directory, in this order:
#   1. with --ornik SCRIPT: `ornik --script SCRIPT --snapshots snaps`; the script reads
#      "spectrum" and saves what the fit needs;
#   2. `tavro tavro.inp`, where tavro.inp is PARAMS with its "directory" line replaced by
#      the job's directory, so that the file names in PARAMS (in_file, phase1, ...) are those
#      of the job's directory.
# Then OUT/series.tsv holds one row per spectrum, in the order of the list, and OUT/<p>.png
# a picture of each fitted parameter p against the spectrum number.
#
# Options:
#   -o OUT          where the job directories, the table and the pictures go (default series)
#   -j N            jobs at once (default: one per core)
#   --with FILE     copy FILE into every job directory (phase and amplitude tables ...);
#                   may be given more than once
#   --ornik SCRIPT  run this ornik script in every job directory before the fit
#   --bin DIR       where ornik and tavro are (default: beside this script's build/bin, else PATH)
#   --parallel ARG  one more argument for GNU parallel (--sshlogin host ...); may repeat
#
# Exit status: 0 when every job fitted; 1 when some did not (their rows say why); 2 for a
# bad command line or a missing program.
set -u

usage() { sed -n '2,/^set -u/p' "$0" | sed -e '/^set -u/d' -e 's/^# \{0,1\}//'; }

here=$(cd "$(dirname "$0")/.." && pwd)
out=series
jobs=0
with=()
ornik_script=""
bin=""
par_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -o) out=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    --with) with+=("$(realpath "$2")"); shift 2 ;;
    --ornik) ornik_script=$(realpath "$2"); shift 2 ;;
    --bin) bin=$(realpath "$2"); shift 2 ;;
    --parallel) par_args+=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    --) shift; break ;;
    -*) echo "series.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  usage >&2
  exit 2
fi
params=$(realpath "$1")
shift
[ -r "$params" ] || { echo "series.sh: cannot read the parameter file $params" >&2; exit 2; }
if [ -z "$bin" ]; then
  if [ -x "$here/build/bin/tavro" ]; then bin="$here/build/bin"; else bin=$(dirname "$(command -v tavro || echo /usr/bin/tavro)"); fi
fi
[ -x "$bin/tavro" ] || { echo "series.sh: tavro not found in $bin" >&2; exit 2; }
if [ -n "$ornik_script" ] && [ ! -x "$bin/ornik" ]; then
  echo "series.sh: ornik not found in $bin" >&2; exit 2
fi
command -v parallel >/dev/null || { echo "series.sh: GNU parallel is not installed (apt install parallel)" >&2; exit 2; }
for f in "$@"; do
  [ -r "$f" ] || { echo "series.sh: cannot read the spectrum $f" >&2; exit 2; }
done
mkdir -p "$out" || exit 2
out=$(realpath "$out")

# The job list: number, spectrum (absolute path), one per line, tab-separated.
list="$out/jobs.tsv"
i=0
: >"$list"
for f in "$@"; do
  i=$((i + 1))
  printf '%04d\t%s\n' "$i" "$(realpath "$f")" >>"$list"
done

export SERIES_OUT=$out SERIES_BIN=$bin SERIES_PARAMS=$params SERIES_ORNIK=$ornik_script
export SERIES_WITH
SERIES_WITH=$(printf '%s\n' "${with[@]+"${with[@]}"}")

# One spectrum: its directory, the treatment, the fit. Writes status (0 = fitted) and the
# programs' output into the directory; never fails the whole run.
job() {
  num=$1
  spectrum=$2
  dir="$SERIES_OUT/$num"
  rm -rf "$dir"
  mkdir -p "$dir"
  name=$(basename "$spectrum")
  ext=""
  case "$name" in *.*) ext=".${name##*.}" ;; esac
  cp "$spectrum" "$dir/spectrum$ext"
  if [ -n "$SERIES_WITH" ]; then
    while IFS= read -r w; do [ -n "$w" ] && cp "$w" "$dir/"; done <<<"$SERIES_WITH"
  fi
  cd "$dir" || return 0
  if [ -n "$SERIES_ORNIK" ]; then
    "$SERIES_BIN/ornik" --script "$SERIES_ORNIK" --snapshots snaps >ornik.out 2>&1 </dev/null
    st=$?
    if [ $st -ne 0 ]; then
      echo "ornik $st" >status
      return 0
    fi
  fi
  # The parameter file with this directory in front of every file name.
  grep -iv '^directory[^a-z0-9_]' "$SERIES_PARAMS" >tavro.inp
  printf 'directory %s/\n' "$dir" >>tavro.inp
  "$SERIES_BIN/tavro" tavro.inp >tavro.out 2>tavro.err </dev/null
  echo "tavro $?" >status
  return 0
}
export -f job

# --env carries the job and its settings to machines reached with --sshlogin; on this
# machine alone the exported function is enough (and --env would cost some 8 ms a job).
envs=()
if [ ${#par_args[@]} -gt 0 ]; then
  for v in job SERIES_OUT SERIES_BIN SERIES_PARAMS SERIES_ORNIK SERIES_WITH; do envs+=(--env "$v"); done
fi
parallel --will-cite --colsep '\t' -j "${jobs/#0/100%}" "${envs[@]+"${envs[@]}"}" "${par_args[@]+"${par_args[@]}"}" \
  job {1} {2} :::: "$list"

# The table: one row per spectrum in the order of the list. The fitted values are read
# from tavro's results table (the line after "Shell n:"), the chi-square and iterations from
# the lines that name them, and the fit statistics (points, free parameters, reduced
# chi-square, R-factor, the uncertainty u_<key> of each free parameter) from the block that
# follows; a parameter held fixed has no uncertainty.
table="$out/series.tsv"
keys="n1 d1 s1 l123 e1 n2 d2 s2 e2 n3 d3 s3 e3"
{
  printf 'number\tspectrum\tstatus'
  for s in 1 2 3; do printf '\tN%d\tR%d\tsigma2_%d\tlambda%d\tE0_%d' "$s" "$s" "$s" "$s" "$s"; done
  printf '\tchi2\titerations\tpoints\tfree\treduced_chi2\tR_factor'
  for k in $keys; do printf '\tu_%s' "$k"; done
  printf '\n'
  # One pass over every job's files, in the order of the list.
  awk -F'\t' -v out="$out" -v keys="$keys" '
    {
      num = $1; n = split($2, parts, "/"); sp = parts[n]; dir = out "/" num
      st = "not run"; if ((getline line < (dir "/status")) > 0) st = line; close(dir "/status")
      delete v; delete u; chi2 = it = pts = free = red = rf = ""; want = ""; inu = 0
      f = dir "/tavro.out"
      while ((getline line < f) > 0) {
        nf = split(line, w, " ")
        if (line ~ /^Shell [123]:/) { want = substr(w[2], 1, 1); continue }
        if (want != "" && nf >= 5) { for (j = 1; j <= 5; j++) v[want, j] = w[j]; want = ""; continue }
        if (line ~ /^chi2:/) chi2 = w[2]
        else if (line ~ /^Num iterations:/) it = w[3]
        else if (line ~ /^Points:/) { pts = w[2]; free = w[5] }
        else if (line ~ /^Reduced chi2:/) red = w[3]
        else if (line ~ /^R-factor:/) rf = w[2]
        else if (line ~ /^Standard uncertainties/) inu = 1
        else if (inu && nf == 4 && w[3] == "+/-") u[w[1]] = w[4]
        else if (inu && nf == 0) inu = 0
      }
      close(f)
      printf "%s\t%s\t%s", num, sp, (st == "tavro 0" ? "ok" : st)
      for (s = 1; s <= 3; s++) for (j = 1; j <= 5; j++) printf "\t%s", ((s, j) in v ? v[s, j] : "")
      printf "\t%s\t%s\t%s\t%s\t%s\t%s", chi2, it, pts, free, red, rf
      nk = split(keys, k, " ")
      for (i = 1; i <= nk; i++) printf "\t%s", (k[i] in u ? u[k[i]] : "")
      printf "\n"
    }' "$list"
} >"$table"

# A picture of each fitted parameter that varies over the series against the spectrum
# number, with its uncertainty as an error bar where tavro gave one.
if command -v gnuplot >/dev/null; then
  awk -F'\t' 'NR == 1 { for (c = 1; c <= NF; c++) { name[c] = $c; col[$c] = c }; next }
              { for (c = 4; c <= 18; c++) if ($c != "") { if (!(c in first)) first[c] = $c; else if ($c != first[c]) vary[c] = 1 }
                for (c = 25; c <= NF; c++) if ($c != "") hasu[c] = 1 }
              END { split("n1 d1 s1 l123 e1 n2 d2 s2 l123 e2 n3 d3 s3 l123 e3", uk, " ")
                    for (c in vary) { uc = col["u_" uk[c - 3]]; print c "\t" name[c] "\t" ((uc in hasu) ? uc : 0) } }' "$table" |
  sort -n |
  while IFS=$'\t' read -r c pname uc; do
    if [ "$uc" -gt 0 ]; then
      plot="plot \"$table\" using 1:$c:$uc every ::1 with yerrorlines pointtype 7"
    else
      plot="plot \"$table\" using 1:$c every ::1 with linespoints pointtype 7"
    fi
    gnuplot <<GP
set terminal pngcairo size 640,400
set output "$out/$pname.png"
set datafile separator "\t"
set key off
set grid
set xlabel "spectrum"
set ylabel "$pname"
set title "$pname of each spectrum"
$plot
GP
  done
else
  echo "series.sh: gnuplot is not installed: no pictures (apt install gnuplot-nox)" >&2
fi

echo "Table: $table"
failed=0
awk -F'\t' 'NR > 1 && $3 != "ok" { bad = 1 } END { exit bad }' "$table" || failed=1
[ $failed -eq 0 ] || echo "Some spectra were not fitted: see the status column and $out/NNNN/" >&2
exit $failed
