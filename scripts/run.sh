#!/usr/bin/env bash
# Sets everything up, builds the Windows program and starts it under Wine: on the user's display
# when there is one, else on a virtual X server, where a screenshot is saved after a few seconds.
# SORVO_RUN_32BIT=1: the 32-bit program also where the kernel runs no 32-bit code, its 32-bit
# processes emulated (scripts/emulate32.sh); 64-bit programs read through its 64-bit helper.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

bash scripts/setup.sh || exit 1
mkdir -p build
win=$(runnable_windows_preset)
if [ "${SORVO_RUN_32BIT:-0}" = 1 ] && [ "$win" != windows ] && [ -z "${SORVO_WINE32_EMULATED:-}" ]; then
  configure_and_build "$win" wordreader wordhelper || exit 1
  windows32_configure_args "$win"
  configure_and_build windows Sorvo wordcapture sorvo-installer-stub || exit 1
  configure_args=()
  # The rest runs in the emulation's namespace, where the 32-bit tree is the one that runs.
  exec bash scripts/emulate32.sh bash "$root/scripts/run.sh" "$@"
fi
configure_and_build "$win" Sorvo || exit 1
bash scripts/dictionaries.sh "$root/build/$win/app/dictionaries" || exit 1

exe=$root/build/$win/app/Sorvo.exe
rundir=$root/build/run-wine
harness=$root/scripts/wine-harness.sh

# An update site of the converted modules (doc/update-server.md), served on 127.0.0.1 for as long
# as the program runs, with the program's "Update Server" set to it in the prefix.
configure_and_build "$win" sorvo-installer-stub || exit 1
configure_and_build native sorvo-pack || exit 1
site=$root/build/update-site
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rm -rf "$site"
# Signed with the key the build made for itself (doc/update-server.md), which Sorvo.exe trusts.
python3 tools/updatesite/make-site.py --stub "$root/build/$win/tools/installer/sorvo-installer-stub.exe" \
  --packer "$root/build/native/tools/installer/sorvo-pack" --base-url "http://127.0.0.1:$port" --out "$site" \
  --key "$root/build/$win/update-key/private.pem" \
  "$root"/dictionaries/freedict-*.qwd "$root"/dictionaries/conjugation-*.qwc || exit 1
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$root/build/update-site.log" 2>&1 &
site_server=$!
trap 'kill "$site_server" 2>/dev/null' EXIT
echo "Update site of the converted modules at http://127.0.0.1:$port"

# The prefix (scripts/run-prefix.sh): kept between runs on a display, afresh without one, English
# to German when it has no settings yet, with the word-capture server the hot key reads words
# through and the update site above.
configure_and_build "$win" wordcapture || exit 1
bash scripts/run-prefix.sh "$rundir" --register "$root/build/$win/wordcapture/wordcapture.dll" \
  --update-server "http://127.0.0.1:$port" || exit 1

if [ -n "${DISPLAY:-}" ]; then
  bash "$harness" run "$rundir" --gui "$exe"
  rc=$?
  bash "$harness" stop "$rundir"
  exit $rc
fi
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
