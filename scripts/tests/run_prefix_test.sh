#!/usr/bin/env bash
# The run command's prefix step (scripts/run-prefix.sh), without building or starting the
# program: a first run writes English to German; a second run on a display keeps the prefix, a
# setting changed in it and a file left in it; a kept prefix whose registry does not answer fails
# the step and keeps its settings; a run without a display starts afresh.
set -uo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
harness=$scripts/wine-harness.sh
base=$(mktemp -d)
dir=$base/run-wine
xvfb=
# The prefix's Wine and X servers and the test's own X server end with the test, also when it is
# interrupted or timed out (a signal skips the EXIT trap unless it ends the shell through exit).
cleanup() {
  bash "$harness" stop "$dir" >/dev/null 2>&1
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
key='HKCU\Software\Sorvo\Sorvo\Settings'
fail() { echo "run_prefix_test: FAILED: $*" >&2; exit 1; }
reg() { bash "$harness" run "$dir" --gui "$dir/prefix/drive_c/windows/system32/reg.exe" "$@"; }
# A setting's text, or nothing when it is not there.
setting() {
  reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
expect_setting() {  # NAME VALUE WHEN
  local seen
  seen=$(setting "$1")
  [ "$seen" = "$2" ] || fail "$3: \"$1\" is \"$seen\", not \"$2\""
}

# The user's display: an X server of the test's own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$base/display.fd" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$base/display.fd" ] && break; sleep 0.1; done
[ -s "$base/display.fd" ] || fail "no X server for the display"
display=":$(tr -dc 0-9 < "$base/display.fd")"
marker=$dir/prefix/drive_c/users/Public/kept-by-the-run

DISPLAY=$display bash "$scripts/run-prefix.sh" "$dir" --update-server http://127.0.0.1:9 >/dev/null ||
  fail "the first run"
expect_setting 'Search Language' English "the first run"
expect_setting 'Translation Language' German "the first run"
expect_setting 'Update Server' http://127.0.0.1:9 "the first run"
# The user changes a setting and the program leaves a file in the prefix.
reg add "$key" /v 'Search Language' /d Italian /f >/dev/null || fail "changing a setting"
mkdir -p "$(dirname "$marker")" && touch "$marker" || fail "leaving a file"
bash "$harness" stop "$dir"

DISPLAY=$display bash "$scripts/run-prefix.sh" "$dir" >/dev/null || fail "the second run"
expect_setting 'Search Language' Italian "the second run on a display"
expect_setting 'Translation Language' German "the second run on a display"
[ -e "$marker" ] || fail "the second run on a display lost the prefix's files"
bash "$harness" stop "$dir"

# A kept prefix whose registry does not answer: every query fails, as when its server hangs. The
# step fails and says so, and the user's languages are not written over.
failing=$base/failing-query-harness.sh
cat > "$failing" <<EOF
#!/usr/bin/env bash
for arg in "\$@"; do [ "\$arg" = query ] && exit 1; done
exec bash "$harness" "\$@"
EOF
out=$(DISPLAY=$display SORVO_WINE_HARNESS=$failing bash "$scripts/run-prefix.sh" "$dir" 2>&1) &&
  fail "a run whose registry did not answer passed"
grep -q 'registry .* does not answer' <<<"$out" || fail "a run whose registry did not answer said: $out"
expect_setting 'Search Language' Italian "a run whose registry did not answer"
expect_setting 'Translation Language' German "a run whose registry did not answer"
bash "$harness" stop "$dir"

env -u DISPLAY bash "$scripts/run-prefix.sh" "$dir" >/dev/null || fail "the run without a display"
expect_setting 'Search Language' English "the run without a display"
expect_setting 'Update Server' '' "the run without a display"
[ -e "$marker" ] && fail "the run without a display kept the old prefix's files"
echo "run_prefix_test: passed"
