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
  configure_and_build "$preset" ${targets[@]+"${targets[@]}"} || { echo "build of $preset failed"; exit 1; }
done
configure_args=()
if [ "$win" != windows ]; then
  # The 32-bit program is the product even where it cannot run: build it, and its DLLs, whose
  # export tables the native tests check. Nothing runs them here, so they are compiled
  # unoptimised, which checks them at their pointer size for half the cost. The x86-64 reader and
  # helper the 32-bit server installs beside itself are the x86-64 tree's, built just before.
  echo "=== build windows (the 32-bit program)"
  configure_args=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG"
                  -DSORVO_DEFAULT_SKIN="$root/build/native/default-skin/skin.smf"
                  -DSORVO_WORDCAPTURE_X64_DIR="$root/build/$win/wordcapture")
  configure_and_build windows Sorvo sorvo_dlls || { echo "build of the 32-bit program failed"; exit 1; }
  configure_args=()
fi
bash scripts/dictionaries.sh || { echo "converting the FreeDict dictionaries failed"; exit 1; }

passed=0; failed=0
run_ctest() {  # PRESET
  local preset=$1 log="build/ctest-$1.log"
  echo "=== test $preset"
  ctest --test-dir "build/$preset" -j "$2" --output-on-failure --timeout 900 2>&1 | tee "$log"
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

echo "${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
