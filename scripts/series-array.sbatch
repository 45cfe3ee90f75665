#!/bin/bash
# series-array.sbatch - one part of a series for each task of a Slurm job array.
#
#   sbatch --array=1-N scripts/series-array.sbatch OUT [ornik-series options] SPECTRUM...
#
# Task I of the array treats part I of N (--part I/N) into OUT/series.I-of-N.tsv and .jsonl;
# OUT is on a file system every node sees. A task that is run again (requeued, or resubmitted
# with --array=I) goes on from the rows its part already wrote (--resume). Once every task
# has ended, `ornik-series --merge OUT` joins the parts: submit it as
#   sbatch --dependency=afterok:JOBID --wrap "ornik-series --merge OUT"
# ORNIK_SERIES names the program when it is not on the PATH of the nodes.
#SBATCH --job-name=ornik-series
#SBATCH --cpus-per-task=8
set -eu
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ] || [ -z "${SLURM_ARRAY_TASK_COUNT:-}" ]; then
  echo "series-array.sbatch: not a task of a job array (sbatch --array=1-N ...)" >&2
  exit 2
fi
out=$1
shift
exec "${ORNIK_SERIES:-ornik-series}" --part "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" --resume \
  -j "${SLURM_CPUS_PER_TASK:-1}" -o "$out" "$@"
