#!/usr/bin/env bash
# An installation as a user makes it: `cmake --install` into a fresh prefix, then the
# installed ornik started in another directory finds its help files, the manual pages read,
# and the Debian package holds the three programs, the help files and the manual pages.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
for p in ornik tavro meldor ornik-series; do
  [ -x "$work/prefix/bin/$p" ] || fail "bin/$p not installed"
  [ -s "$work/prefix/share/man/man1/$p.1" ] || fail "man1/$p.1 not installed"
  MANWIDTH=80 man -l "$work/prefix/share/man/man1/$p.1" 2>/dev/null | grep -q 'EXIT STATUS' ||
    fail "the manual page of $p does not read"
done
[ -s "$work/prefix/share/ornik/hlp/M_main.hlp" ] || fail "help files not installed"
[ -s "$work/prefix/share/ornik/demo/gaas.dat" ] || fail "demo not installed"

# The main menu's help, from a directory that has no hlp/ of its own.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'key Space\nline 4\nscreen help\nkey Esc\nkey Esc\nline y\n' > help.script
"$work/prefix/bin/ornik" --script help.script --snapshots . || fail "installed ornik ended with status $?"
grep -q 'MAIN MENU' help.txt || { cat help.txt; fail "installed ornik did not show its help"; }

# The Debian package of the same tree.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/pkg/ornik_*.deb)
list=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/ornik ./usr/bin/tavro ./usr/bin/meldor ./usr/share/ornik/hlp/M_main.hlp \
         ./usr/share/man/man1/ornik.1 ./usr/share/man/man1/tavro.1 ./usr/share/man/man1/meldor.1; do
  grep -qx "$f" <<<"$list" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 zlib1g libpng16-16 console-setup-linux hershey-fonts-data; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d ($depends)"
done
echo "install: ok"
