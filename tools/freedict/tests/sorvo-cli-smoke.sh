#!/usr/bin/env bash
# The converted FreeDict modules through sorvo-cli, the way a user looks words up:
#   sorvo-cli-smoke.sh SORVO_CLI MODULE_FOLDER
# Exits 77 (skipped) when the folder holds no converted modules (scripts/dictionaries.sh writes
# them; scripts/test.sh runs it before the tests).
set -uo pipefail
cli=$1
folder=$2
if ! compgen -G "$folder/freedict-eng-deu*.qwd" >/dev/null; then
  echo "no converted modules in $folder (run scripts/dictionaries.sh): skipped"
  exit 77
fi

failed=0
# expect DESCRIPTION PATTERN sorvo-cli-arguments...: the output has a line matching PATTERN.
expect() {
  local what=$1 pattern=$2; shift 2
  local out
  out=$("$cli" -d "$folder" "$@" 2>&1)
  if grep -qE -- "$pattern" <<<"$out"; then
    echo "ok: $what"
  else
    echo "FAILED: $what: no line matching '$pattern' in:"; head -5 <<<"$out"; failed=1
  fi
}

expect "house English to German gives Haus" '^house .*Haus' lookup -f en -t de house
expect "Haus German to English gives house" '^Haus .*house' lookup -f de -t en Haus
expect "maison French to English gives house" '^maison .*house' lookup -f fr -t en maison
# The engine's approximate match keeps the first two letters: "huose" cannot reach "house".
expect "housse approximately gives house" '^house ' lookup -f en -t de -m approx housse
if "$cli" -d "$folder" modules 2>/dev/null | grep -qE $'^conjugation\ten\t'; then
  expect "houses by stem gives house" '^house ' lookup -f en -t de -m stem houses
else
  echo "skipped: houses by stem (no English conjugation file in $folder)"
fi
exit $failed
