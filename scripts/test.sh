#!/usr/bin/env bash
# Sets everything up, builds every configuration and runs every test: the native engine tests,
# the same under the sanitizers, the fuzz targets' corpus replay, and the Windows tests under Wine.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

bash scripts/setup.sh || exit 1
mkdir -p build

win=$(runnable_windows_preset)
presets=(native asan fuzz "$win")
for preset in "${presets[@]}"; do
  echo "=== build $preset"
  targets=()
  [ "$preset" = fuzz ] && targets=(sorvo_fuzzers)  # its tests are the fuzz targets alone
  # A Windows tree takes the default skin the native tree built (the same sources, a
  # deterministic generator) instead of compiling the skin builder again.
  configure_args=()
  [ "$preset" = "$win" ] && configure_args=(-DSORVO_DEFAULT_SKIN="$root/build/native/default-skin/skin.smf")
  if [ "$preset" = windows ]; then
    # Where the 32-bit tree runs, its capture tests read 64-bit programs too: the x86-64 tree's
    # reader, helper and target program, built first, go beside its server.
    configure_and_build win64 wordreader wordhelper wordcapture_target || { echo "build of win64 failed"; exit 1; }
    configure_args+=(-DSORVO_WORDCAPTURE_X64_DIR="$root/build/win64/wordcapture")
  fi
  configure_and_build "$preset" ${targets[@]+"${targets[@]}"} || { echo "build of $preset failed"; exit 1; }
done
configure_args=()
if [ "$win" != windows ]; then
  # The 32-bit program is the product even where it cannot run: build it, and its DLLs, whose
  # export tables the native tests check, and the capture tests, which run emulated below. They
  # are compiled unoptimised, which checks them at their pointer size for half the cost. The
  # x86-64 reader, helper and capture target the 32-bit tree takes are the x86-64 tree's, built
  # just before.
  echo "=== build windows (the 32-bit program)"
  windows32_configure_args "$win"
  configure_and_build windows Sorvo sorvo_dlls wordcapture_tests wordcapture_faultguard_tests ||
    { echo "build of the 32-bit program failed"; exit 1; }
  configure_args=()
fi
bash scripts/dictionaries.sh || { echo "converting the FreeDict dictionaries failed"; exit 1; }

passed=0; failed=0; skipped=0
run_ctest() {  # PRESET JOBS [CTEST ARGUMENTS...]; RUN_WITH: a command that runs ctest
  local preset=$1 jobs=$2 log="build/ctest-$1.log"
  shift 2
  echo "=== test $preset"
  ${RUN_WITH[@]+"${RUN_WITH[@]}"} ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 900 "$@" \
    2>&1 | tee "$log"
  if [ "${PIPESTATUS[0]}" -eq 77 ] && ! grep -q 'tests passed' "$log"; then
    skipped=$((skipped + 1)); return 0  # the reason is in the log
  fi
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    grep -q 'No tests were found' "$log" && return 0
    failed=$((failed + 1)); return 0
  fi
  local f t
  f=$(sed -E 's/.*passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + t - f)); failed=$((failed + f))
}

run_ctest native "$jobs"
run_ctest asan "$jobs"
run_ctest fuzz "$jobs"
# One Wine prefix serves the whole Windows run; its programs take it one after another (they
# share the resource lock "wineprefix"). The test of the run command's prefix boots prefixes of
# its own and runs beside them.
run_ctest "$win" 2

if [ "$win" != windows ]; then
  # The 32-bit server's capture tests against 64-bit programs, through the 64-bit helper: the
  # 32-bit test program runs emulated (scripts/emulate32.sh), the targets, the helper and Wine's
  # server natively; of the rest only the server's registration is 32-bit. Where 32-bit code
  # runs natively, these tests are part of the Windows run above.
  # Its prefix is a copy of the freshly booted one the x86-64 run kept (the same 64-bit half; the
  # harness gives it the 32-bit files), instead of a boot of its own.
  # Besides the 64-bit programs it runs what only this tree's size does: the route table, the
  # readers' names and the fault guard (its 32-bit landing and exception chain), whose program
  # keeps to one thread (this emulator resumes a faulted thread soundly only in a process of one).
  # The whole capture program would read 32-bit targets as well, all of it emulated: about 90 s
  # of processor time, twice this run. The planted-fault readers' targets have two UI threads:
  # their tests run where 32-bit code runs natively.
  [ -e build/windows/wine-prefix-cache ] || ln -s ../win64/wine-prefix-cache build/windows/wine-prefix-cache
  TIMEFORMAT="=== the emulated 32-bit tests took %R s, %U s user and %S s system processor time"
  time {
    RUN_WITH=(env "GTEST_FILTER=*/Bits64:*MissingHelper*:CaptureRoute.*:FaultGuard.*" bash scripts/emulate32.sh)
    run_ctest windows 1 -R '^wordcapture_(faultguard_)?tests$'
    RUN_WITH=()
  }
  [ "$skipped" -gt 0 ] && echo "=== the 32-bit capture tests were skipped: 32-bit code cannot run here (see above)"
fi

echo "${passed} passed, ${failed} failed, ${skipped} skipped"
[ "$failed" -eq 0 ]
