#!/usr/bin/env bash
# A program run in a virtual desktop of another size than the display's leaves the prefix's
# screen as it was for the programs after it: a window beyond that desktop's size is still found
# where it is shown.
#
#   harness_screen_test.sh RUN_DIR SCREEN_EXE
set -uo pipefail
harness=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/wine-harness.sh
dir=${1:?RUN_DIR} exe=${2:?SCREEN_EXE}
fail() { echo "harness_screen_test: FAILED: $*" >&2; exit 1; }
screen() { bash "$harness" run "$dir" "$@" "$exe" 2>/dev/null | sed -n 's/^screen //p'; }

display=$(DISPLAY=$(cat "$dir/display") xdpyinfo | awk '/dimensions:/ {print $2; exit}')
[ -n "$display" ] || fail "the display's size is unknown"
before=$(screen)
[ "$before" = "$display" ] || fail "the screen is $before before any desktop, the display $display"
[ "$display" != 640x480 ] || fail "the display is the desktop's size: nothing to tell apart"
inside=$(screen --desktop 640x480)
[ "$inside" = 640x480 ] || fail "the program in a 640x480 desktop saw a screen of $inside"
after=$(screen)
[ "$after" = "$display" ] || fail "after a 640x480 desktop the screen is $after, the display $display"
echo "harness_screen_test: passed"
