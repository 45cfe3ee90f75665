#!/usr/bin/env bash
# Installs what the benchmarks compare with, when it is missing: IFEFFIT (the other program
# of tavro's comparison) and FFTW's development files (the other transform of four1's). For
# the benchmarks only: the programs never use them. Where they cannot be installed the
# benchmarks skip those comparisons.
bash "$(dirname "$0")/deps.sh" ifeffit libfftw3-dev || echo "The comparisons with IFEFFIT and FFTW are skipped."
