#!/usr/bin/env bash
# The run command's Wine prefix: "start --keep" keeps what an earlier run wrote into it (a
# setting here), a plain "start" begins from an empty one.
set -uo pipefail
harness=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/wine-harness.sh
base=$(mktemp -d)
dir=$base/run-wine
trap 'bash "$harness" stop "$dir" >/dev/null 2>&1; rm -rf "$base"' EXIT
key='HKCU\Software\Sorvo\Sorvo\Settings'
reg() { bash "$harness" run "$dir" --gui "$dir/prefix/drive_c/windows/system32/reg.exe" "$@"; }
fail() { echo "prefix_kept_test: FAILED: $*" >&2; exit 1; }

bash "$harness" start "$dir" winxp --keep >/dev/null || fail "the first start"
reg query "$key" >/dev/null 2>&1 && fail "a new prefix already has settings"
reg add "$key" /v 'Search Language' /d Italian /f >/dev/null || fail "writing the setting"
bash "$harness" stop "$dir"

bash "$harness" start "$dir" winxp --keep >/dev/null || fail "the second start"
reg query "$key" /v 'Search Language' 2>/dev/null | tr -d '\r' | grep -q 'Italian$' ||
  fail "the setting of the first run is gone"
bash "$harness" stop "$dir"

bash "$harness" start "$dir" winxp >/dev/null || fail "the fresh start"
reg query "$key" >/dev/null 2>&1 && fail "a fresh start kept the settings"

# Started and stopped by a relative folder, the prefix's server ends too (nothing is left for a
# kill of its own).
bash "$harness" stop "$dir"
(cd "$base" && bash "$harness" start run-wine winxp >/dev/null) || fail "the start by a relative folder"
(cd "$base" && bash "$harness" stop run-wine)
WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null && fail "stop by a relative folder left the wineserver running"
echo "prefix_kept_test: passed"
