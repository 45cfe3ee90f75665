#!/bin/sh
# Builds gaas_xdi3.dat: the header of the GaAs XDI file with the first three columns of each
# row (energy, i0, itrans); the fourth column (irefer) is dropped.
# Usage: sh make_gaas_xdi3.sh ../../fixtures/gaas/gaas_roomt_01.xdi > gaas_xdi3.dat
awk '/^#/ { print; next } NF >= 3 { print "   " $1 "  " $2 "  " $3 }' "$1"
