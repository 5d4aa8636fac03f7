#!/usr/bin/env bash
# freedict-convert as the setup runs it: a module is written once, kept while its sources are as
# they were when it was written (whatever the clock's granularity), and written again when a
# source changes.
#   freedict-convert-test.sh FREEDICT_CONVERT WORK_FOLDER
set -uo pipefail
convert=$1
work=$2
rm -rf "$work" && mkdir -p "$work/src" "$work/out" || exit 1

# One article each way: offsets and lengths in dictd's base-64 digits (A = 0, Q = 16).
printf 'cat /kat/\nchat\n\n' >"$work/src/freedict-eng-fra.dict"
printf 'cat\tA\tQ\n' >"$work/src/freedict-eng-fra.index"
printf 'chat /ʃa/\ncat\n\n' >"$work/src/freedict-fra-eng.dict"
printf 'chat\tA\tQ\n' >"$work/src/freedict-fra-eng.index"

failed=0
check() {  # DESCRIPTION PATTERN OUTPUT
  if grep -qE -- "$2" <<<"$3"; then echo "ok: $1"; else echo "FAILED: $1: no '$2' in:"; echo "$3"; failed=1; fi
}

out=$("$convert" --source "$work/src" "$work/out" 2>&1)
check "first run converts" '^freedict-eng-fra.qwd: written in' "$out"
check "counts per dictionary" '^eng-fra: 1 entries read, 1 terms written, 0 lines kept as plain text$' "$out"
check "both directions" '^fra-eng: 1 entries read, 1 terms written, 0 lines kept as plain text$' "$out"
check "total time" '^1 modules converted, 0 up to date, 0 failed; total time [0-9.]+ s$' "$out"
[ -s "$work/out/freedict-eng-fra.qwd" ] || { echo "FAILED: no module file"; failed=1; }

out=$("$convert" --source "$work/src" "$work/out" 2>&1)
check "second run keeps the module" '^freedict-eng-fra.qwd: up to date$' "$out"
check "nothing converted" '^0 modules converted, 1 up to date' "$out"

sleep 1
touch "$work/src/freedict-fra-eng.index"
out=$("$convert" --source "$work/src" "$work/out" 2>&1)
check "a newer source converts again" '^1 modules converted, 0 up to date' "$out"

# A source rewritten within the same clock tick: same time, other contents.
printf 'chat /ʃa/\ncats\n\n' >"$work/src/freedict-fra-eng.dict.new"
touch -r "$work/src/freedict-fra-eng.dict" "$work/src/freedict-fra-eng.dict.new"
mv "$work/src/freedict-fra-eng.dict.new" "$work/src/freedict-fra-eng.dict"
out=$("$convert" --source "$work/src" "$work/out" 2>&1)
check "a changed source of the same time converts again" '^1 modules converted, 0 up to date' "$out"

# A part left from an earlier, larger conversion goes.
cp "$work/out/freedict-eng-fra.qwd" "$work/out/freedict-eng-fra-2.qwd"
out=$("$convert" --force --source "$work/src" "$work/out" 2>&1)
[ ! -e "$work/out/freedict-eng-fra-2.qwd" ] && echo "ok: stale part removed" || { echo "FAILED: stale part kept"; failed=1; }
exit $failed
