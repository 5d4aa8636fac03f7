#!/usr/bin/env bash
# Sets everything up, builds the Windows program and starts it under Wine: on the user's display
# when there is one, else on a virtual X server, where a screenshot is saved after a few seconds.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

bash scripts/setup.sh || exit 1
mkdir -p build
win=$(runnable_windows_preset)
configure_and_build "$win" Sorvo || exit 1
bash scripts/dictionaries.sh "$root/build/$win/app/dictionaries" || exit 1

exe=$root/build/$win/app/Sorvo.exe
rundir=$root/build/run-wine
harness=$root/scripts/wine-harness.sh

if [ -n "${DISPLAY:-}" ]; then
  bash "$harness" run "$rundir" --gui "$exe"
  exit $?
fi

bash "$harness" start "$rundir" winxp || exit 1
# Wine's virtual desktop draws window frames itself: Xvfb has no window manager to do it.
bash "$harness" run "$rundir" --gui --desktop 1024x768 "$exe" &
program=$!
# Sorvo shows its frame about 0.6 s after it starts, with or without the FreeDict modules (the
# start-up benchmark measures both); the delay leaves Wine ample time to start the process.
sleep "${SORVO_SCREENSHOT_DELAY:-6}"
shot=$root/build/screenshot.png
bash "$harness" screenshot "$rundir" "$shot" && echo "No display: Sorvo ran on a virtual screen; screenshot saved to $shot"
bash "$harness" stop "$rundir"
wait "$program" 2>/dev/null
exit 0
