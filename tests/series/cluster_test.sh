#!/usr/bin/env bash
# A series of 40 spectra in 4 parts, run as a cluster runs them, and merged: the merged table
# equals a one-part run byte for byte.
#   - a Slurm job array, emulated: scripts/series-array.sbatch run for each task with
#     SLURM_ARRAY_TASK_ID set in turn (the parts in any order; a merge before the last part
#     names it and writes nothing);
#   - GNU parallel over two --sshlogin entries that both reach this machine through an sshd
#     of the test's own on 127.0.0.1 (its own host key and user key, a port of its own); one
#     session a part, a part whose session is lost retried (--retries 3).
# The sshd half is skipped, saying so, when sshd cannot start here (status 77).
set -u
bin=$1    # ornik-series
tests=$2  # make_stack
src=$3
fixtures=$src/tests/fixtures
work=$(mktemp -d)
sshd_pid=""
cleanup() {
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
cp "$fixtures/gaas/gaas.dat" "$fixtures/gaas/gaas_feff.pha" "$fixtures/gaas/gaas_feff.amp" .
# The one-shell fit of the series tests (N, R and sigma2 free), beside its tables.
cp $src/tests/series/fit.inp .
mkdir spectra
"$tests/make_stack" columns gaas.dat 40 spectra unused.h5 || fail "make_stack"
ls "$work"/spectra/s*.dat >list.txt
run=(--recipe "$fixtures/series/gaas_filtered.inf" --mode 5 --fit "$work/fit.inp" --list "$work/list.txt")

# The reference: the whole list in one run.
"$bin/ornik-series" -j 4 -o whole "${run[@]}" || fail "the one-part run: status $?"
[ "$(wc -l <whole/series.tsv)" -eq 41 ] || fail "the one-part run has not 40 rows"
[ -e whole/R1.png ] || fail "the one-part run drew no picture of R1"
same_as_whole() {
  cmp whole/series.tsv "$1/series.tsv" || fail "$1: the merged table differs from the one-part run"
  cmp whole/series.jsonl "$1/series.jsonl" || fail "$1: the merged JSON lines differ"
  # The pictures of the fitted parameters, drawn by the merge.
  for png in whole/*.png; do
    cmp "$png" "$1/${png#whole/}" || fail "$1: the merge's ${png#whole/} is not the one-part run's"
  done
}

# 1. A Slurm job array of 4 tasks, then the merge job.
export ORNIK_SERIES=$bin/ornik-series SLURM_ARRAY_TASK_COUNT=4 SLURM_CPUS_PER_TASK=2
for id in 3 1 4; do
  SLURM_ARRAY_TASK_ID=$id bash "$src/scripts/series-array.sbatch" slurm "${run[@]}" ||
    fail "task $id: status $?"
done
out=$("$bin/ornik-series" --merge slurm 2>&1)
st=$?
[ $st -eq 1 ] || fail "a merge without part 2: status $st"
case "$out" in *"part 2 of 4 is missing"*) ;; *) fail "part 2 is not named: $out" ;; esac
[ ! -e slurm/series.tsv ] || fail "a merge without part 2 wrote a table"
SLURM_ARRAY_TASK_ID=2 bash "$src/scripts/series-array.sbatch" slurm "${run[@]}" || fail "task 2: status $?"
# A task requeued after it ended has nothing left to do.
SLURM_ARRAY_TASK_ID=2 bash "$src/scripts/series-array.sbatch" slurm "${run[@]}" 2>/dev/null ||
  fail "task 2 run again: status $?"
"$bin/ornik-series" --merge slurm >/dev/null || fail "the merge job: status $?"
same_as_whole slurm
# A part run again from the start replaces its own files only.
before=$(cat slurm/series.[124]-of-4.* | md5sum)
touch -d '2000-01-01' slurm/series.3-of-4.tsv
"$bin/ornik-series" --part 3/4 --force -j 2 -o slurm "${run[@]}" || fail "part 3 again: status $?"
[ slurm/series.3-of-4.tsv -nt slurm/series.1-of-4.tsv ] || fail "part 3 was not written again"
[ "$(cat slurm/series.[124]-of-4.* | md5sum)" = "$before" ] || fail "part 3 run again changed the other parts"
"$bin/ornik-series" --merge slurm >/dev/null || fail "the merge after part 3 again: status $?"
same_as_whole slurm
echo "Slurm array: 4 parts merged, the table of the one-part run"

# 2. GNU parallel over two ssh logins to an sshd of our own.
skip() { echo "SKIP: $* (the GNU parallel half is not run; the Slurm half passed)"; exit 77; }
sshd=/usr/sbin/sshd
[ -x "$sshd" ] || skip "no $sshd (openssh-server)"
command -v parallel >/dev/null || skip "GNU parallel is not installed"
# sshd started by root wants its privilege separation directory (made by its service).
if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then
  mkdir -m 0755 /run/sshd 2>/dev/null || skip "/run/sshd cannot be made"
fi
ssh-keygen -q -t ed25519 -N '' -f host_key || skip "ssh-keygen failed"
ssh-keygen -q -t ed25519 -N '' -f user_key || skip "ssh-keygen failed"
cp user_key.pub authorized_keys
user=$(id -un)
started=""
for attempt in 1 2 3 4 5; do
  port=$((20000 + (RANDOM * 7 + attempt) % 40000))
  cat >sshd_config <<CFG
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
AllowUsers $user
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
X11Forwarding no
AllowTcpForwarding no
CFG
  "$sshd" -D -e -f "$work/sshd_config" 2>sshd.log &
  sshd_pid=$!
  for _ in $(seq 1 50); do
    grep -q "Server listening" sshd.log && { started=yes; break; }
    kill -0 "$sshd_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$started" ] && break
  kill "$sshd_pid" 2>/dev/null
  wait "$sshd_pid" 2>/dev/null
  sshd_pid=""
done
[ -n "$started" ] || skip "sshd does not start here: $(tail -n 2 sshd.log | tr '\n' ' ')"
# The host key is known beforehand: the client checks it (no first-use trust).
echo "[127.0.0.1]:$port $(cat host_key.pub)" >known_hosts
cat >ssh_config <<CFG
Host series-a series-b
  HostName 127.0.0.1
  Port $port
  User $user
  IdentityFile $work/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  ConnectTimeout 10
CFG
ssh -F ssh_config series-a true </dev/null || skip "no login through the test's sshd: $(tail -n 2 sshd.log | tr '\n' ' ')"
sessions_before=$(grep -c "Accepted publickey" sshd.log)

# The command of each job, as a user gives it; the first attempt of part 3 loses its session.
cat >part.sh <<SH
#!/bin/bash
cd "$work" || exit 1
if [ "\$1" = 3 ] && mkdir lost-once 2>/dev/null; then exit 255; fi
exec "$bin/ornik-series" --part "\$1/4" --resume -j 2 -o "$work/cluster" $(printf '%q ' "${run[@]}")
SH
chmod +x part.sh
parallel --will-cite --ssh "ssh -F $work/ssh_config" -S series-a -S series-b -j 2 --retries 3 \
  "$work/part.sh" {} ::: 1 2 3 4 </dev/null >parallel.out 2>&1 ||
  { cat parallel.out; fail "GNU parallel: status $?"; }
[ -d lost-once ] || fail "part 3 did not lose its first session"
sessions=$(( $(grep -c "Accepted publickey" sshd.log) - sessions_before ))
[ "$sessions" -eq 5 ] || fail "$sessions ssh sessions for 4 parts and one retry"
"$bin/ornik-series" --merge cluster >/dev/null || fail "the merge: status $?"
same_as_whole cluster
echo "GNU parallel: 4 parts over 2 ssh logins in $sessions sessions (one retry), the table of the one-part run"

# 3. Without a shared file system: GNU parallel carries the stack, the recipe, the fit and its
# tables (one directory) to each machine's working directory and brings each part's files
# back (2 parts: GNU parallel's transfers take a second or two a job).
command -v rsync >/dev/null || skip "rsync (GNU parallel's transfers) is not installed"
mkdir -p carry/in
cp gaas_feff.pha gaas_feff.amp "$fixtures/series/gaas_filtered.inf" carry/in/
mv unused.h5 carry/in/spectra.h5
cp fit.inp carry/in/
part=(--recipe in/gaas_filtered.inf --fit in/fit.inp
      --hdf5 in/spectra.h5 --data /entry/I --axis /entry/energy --monitor /entry/I0)
# The reference: the one-part run with the same files, in a directory of that name here.
mkdir remote
cp -r carry/in remote/
(cd remote && "$bin/ornik-series" -j 4 -o "$work/carry/whole" "${part[@]}") ||
  fail "the one-part run of the stack: status $?"
rm -rf remote
(cd carry && parallel --will-cite --ssh "ssh -F $work/ssh_config" -S series-a,series-b -j 1 --retries 3 \
   --workdir "$work/remote" --basefile in \
   --return out/series.{}-of-2.tsv --return out/series.{}-of-2.jsonl --return out/series.{}-of-2.done \
   --cleanup "$bin/ornik-series" --part {}/2 -j 2 -o out "${part[@]}" ::: 1 2 \
   </dev/null >parallel.out 2>&1) ||
  { cat carry/parallel.out; fail "GNU parallel with transfers: status $?"; }
"$bin/ornik-series" --merge carry/out >/dev/null || fail "the merge of the parts brought back: status $?"
cmp carry/whole/series.tsv carry/out/series.tsv || fail "the parts brought back differ from the one-part run"
cmp carry/whole/series.jsonl carry/out/series.jsonl || fail "the JSON lines brought back differ"
echo "GNU parallel with --basefile and --return: the parts brought back merge to the one-part table"
echo PASS
