#!/usr/bin/env bash
# Converts the installed FreeDict dictionaries (/usr/share/dictd, installed by setup.sh) into the
# engine's dictionary modules: builds the converter natively when needed and writes
# <repo>/dictionaries/freedict-*.qwd (git-ignored; never committed). Modules whose sources have not
# changed since they were written are kept, so a second run costs a second. The conjugation files the native build
# generates (build/native/conjugation/<code>.qwc) join them as conjugation-<code>.qwc: they give the
# look-ups their stems.
#
#   scripts/dictionaries.sh [FOLDER...]
#
# Each FOLDER given receives a copy of the modules as well (the Windows program reads the
# "dictionaries" folder beside its executable); freedict-*.qwd files there that the conversion no
# longer writes are removed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

if ! compgen -G "/usr/share/dictd/freedict-*.index" >/dev/null; then
  echo "dictionaries: no FreeDict dictionaries in /usr/share/dictd (run scripts/setup.sh); nothing converted"
  exit 0
fi

mkdir -p build
configure_and_build native freedict-convert conjugation_data >build/dictionaries-build.log 2>&1 || {
  cat build/dictionaries-build.log; echo "dictionaries: building the converter failed"; exit 1; }
out=$root/dictionaries
build/native/tools/freedict/freedict-convert --source /usr/share/dictd "$out" || exit 1
for qwc in build/native/conjugation/*.qwc; do
  [ -e "$qwc" ] && cp -p -u "$qwc" "$out/conjugation-$(basename "$qwc")"
done

for folder in "$@"; do
  mkdir -p "$folder" || exit 1
  for stale in "$folder"/freedict-*.qwd; do
    [ -e "$stale" ] && [ ! -e "$out/$(basename "$stale")" ] && rm -f "$stale"
  done
  cp -p -u "$out"/freedict-*.qwd "$folder"/ || exit 1
  if compgen -G "$out/conjugation-*.qwc" >/dev/null; then
    cp -p -u "$out"/conjugation-*.qwc "$folder"/ || exit 1
  fi
  echo "dictionaries: modules copied to $folder"
done
exit 0
