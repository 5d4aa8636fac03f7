#!/usr/bin/env bash
# A Windows test program that crashes ends at once in the test prefix (no debugger or crash box
# holds it until the time-out), its log keeps Wine's crash line, and the harness fails it and
# says it crashed, although its summary said it passed. A program whose child crashes, and which
# passes itself, passes: the crash line in its log is the child's.
#
#   harness_crash_test.sh RUN_DIR CRASHING_EXE PARENT_EXE
set -uo pipefail
harness=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/wine-harness.sh
dir=${1:?RUN_DIR} exe=${2:?CRASHING_EXE} parent=${3:?PARENT_EXE}
fail() { echo "harness_crash_test: FAILED: $*" >&2; exit 1; }

# Far below the usual time-out: a program held by Wine's debugger would be ended by it.
out=$(SORVO_WINE_TIMEOUT=90 bash "$harness" run "$dir" "$exe" 2>&1)
rc=$?
echo "$out"
[ "$rc" -ne 0 ] || fail "the harness passed a program that crashed"
grep -q '^wine: Unhandled page fault' <<<"$out" || fail "the log lost Wine's crash line"
grep -q "^wine-harness: $(basename "$exe") crashed" <<<"$out" || fail "the harness did not say the program crashed"
grep -q 'was ended after' <<<"$out" && fail "the crashed program was held until the time-out"

out=$(SORVO_WINE_TIMEOUT=90 bash "$harness" run "$dir" "$parent" 2>&1)
rc=$?
echo "$out"
grep -q 'the child ended with c0000005' <<<"$out" || fail "the child did not crash"
grep -q '^wine: Unhandled page fault' <<<"$out" || fail "the log lost the child's crash line"
[ "$rc" -eq 0 ] || fail "the harness failed a passing program for its child's crash"
grep -q "^wine-harness: $(basename "$parent") crashed" <<<"$out" && fail "the harness took the child's crash for the program's"
echo "harness_crash_test: passed"
