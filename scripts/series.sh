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
command -v jq >/dev/null || { echo "series.sh: jq is not installed (apt install jq)" >&2; exit 2; }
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
  "$SERIES_BIN/tavro" tavro.inp --json tavro.json >tavro.out 2>tavro.err </dev/null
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

# The table: one row per spectrum in the order of the list, from the JSON summary tavro
# writes of its fit (tavro.json): the fitted values, the chi-square and iterations, the fit
# statistics (points, free parameters, reduced chi-square, R-factor) and the uncertainty
# u_<key> of each free parameter; a parameter held fixed has no uncertainty.
table="$out/series.tsv"
keys="n1 d1 s1 l123 e1 n2 d2 s2 e2 n3 d3 s3 e3"
# The values of one summary, tab-separated in the table's order (empty where none).
summary='.results as $r
  | [range(0; 3) as $i | ($r.shells[$i] // {}) | .N, .R, .sigma2, .lambda, .["E0"]]
    + [$r.chi2, $r.iterations, $r.points, $r.free_parameters, $r.reduced_chi2, $r.r_factor]
    + [range(0; 3) as $i | ($r.uncertainties[$i] // {}) as $u
       | $u.N, $u.R, $u.sigma2, (if $i == 0 then $u.lambda else empty end), $u["E0"]]
  | map(if . == null then "" else . end) | @tsv'
{
  printf 'number\tspectrum\tstatus'
  for s in 1 2 3; do printf '\tN%d\tR%d\tsigma2_%d\tlambda%d\tE0_%d' "$s" "$s" "$s" "$s" "$s"; done
  printf '\tchi2\titerations\tpoints\tfree\treduced_chi2\tR_factor'
  for k in $keys; do printf '\tu_%s' "$k"; done
  printf '\n'
  while IFS=$'\t' read -r num spectrum; do
    dir="$out/$num"
    st="not run"
    [ -s "$dir/status" ] && st=$(cat "$dir/status")
    [ "$st" = "tavro 0" ] && st=ok
    values=""
    [ -s "$dir/tavro.json" ] && values=$(jq -r "$summary" "$dir/tavro.json" 2>/dev/null)
    [ -n "$values" ] || values=$(printf '\t%.0s' $(seq 1 33))
    # Numbers as tavro prints them ("%f"); iterations, points and free are whole numbers.
    printf '%s\t%s\t%s\t%s\n' "$num" "$(basename "$spectrum")" "$st" "$values" |
      awk -F'\t' -v OFS='\t' '{ for (c = 4; c <= NF; c++) if ($c != "" && c != 20 && c != 21 && c != 22) $c = sprintf("%f", $c); print }'
  done <"$list"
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
