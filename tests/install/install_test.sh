#!/usr/bin/env bash
# An installation as a user makes it: `cmake --install` into a fresh prefix, then the
# installed ornik started in another directory finds its help files, the manual pages read,
# and the Debian package holds every installed program with its manual page, the help files,
# the licence and the docs, and lintian finds no error and no warning in it.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
for p in ornik tavro meldor ornik-series ornik-series-parallel; do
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

# The Debian package of the same tree, checked as Debian checks packages.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/pkg/ornik_*.deb)
list=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/share/ornik/hlp/M_main.hlp ./usr/share/doc/ornik/copyright ./usr/share/doc/ornik/changelog.gz \
         ./usr/share/doc/ornik/README.md ./usr/share/doc/ornik/docs/guide.md; do
  grep -qx "$f" <<<"$list" || fail "the package lacks $f"
done
# Every program installed, each with its compressed manual page.
for p in $(ls "$work/prefix/bin"); do
  grep -qx "./usr/bin/$p" <<<"$list" || fail "the package lacks /usr/bin/$p"
  grep -qx "./usr/share/man/man1/$p.1.gz" <<<"$list" || fail "the package lacks the manual page of $p"
done
! grep -q '^./usr/share/man/.*[0-9]$' <<<"$list" || fail "an uncompressed manual page in the package"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 zlib1g libpng16-16 console-setup-linux hershey-fonts-data; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d ($depends)"
done
# lintian: no error and no warning (informational notes are allowed).
if command -v lintian >/dev/null; then
  report=$(lintian -EvIL +pedantic "$deb" 2>&1) || true
  if grep -E '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi
else
  fail "lintian is not installed (scripts/deps.sh installs it)"
fi
echo "install: ok"
