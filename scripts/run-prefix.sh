#!/usr/bin/env bash
# The run command's Wine prefix, started and given its settings (scripts/run.sh runs the program
# in it; scripts/tests/run_prefix_test.sh checks it without building or starting anything):
#   - on a display the prefix is kept from one run to the next, with the user's settings, history,
#     window placement and per-user files; a run without one starts afresh for its screenshot;
#   - a prefix without settings yet starts on English to German;
#   - --register DLL registers a COM server in it (the word-capture server the hot key reads
#     words through), --update-server URL points the program's "Update Server" at URL.
#
#   scripts/run-prefix.sh DIR [--register DLL] [--update-server URL]
# The prefix stays started; "wine-harness.sh stop DIR" ends it.
set -uo pipefail
# SORVO_WINE_HARNESS: another harness in its place, for the tests of this step.
harness=${SORVO_WINE_HARNESS:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-harness.sh}

die() { echo "run-prefix: $*" >&2; exit 1; }
[ $# -ge 1 ] || die "usage: run-prefix.sh DIR [--register DLL] [--update-server URL]"
dir=$1
shift
dll=
server=
while [ $# -gt 0 ]; do
  case $1 in
    --register) [ $# -ge 2 ] || die "--register needs a DLL"; dll=$2; shift ;;
    --update-server) [ $# -ge 2 ] || die "--update-server needs an address"; server=$2; shift ;;
    *) die "unknown argument $1" ;;
  esac
  shift
done

if [ -n "${DISPLAY:-}" ]; then
  bash "$harness" start "$dir" winxp --keep || exit 1
else
  bash "$harness" start "$dir" winxp || exit 1
fi
if [ -n "$dll" ]; then
  bash "$harness" register "$dir" "$dll" || exit 1
fi
reg=$dir/prefix/drive_c/windows/system32/reg.exe
settings='HKCU\Software\Sorvo\Sorvo\Settings'
# A failed query means "no settings yet" only when the registry answers at all: a key every
# prefix has is asked first, so that a kept prefix whose registry cannot be read (its server not
# answering, reg.exe failing) never has the user's languages written over.
bash "$harness" run "$dir" --gui "$reg" query 'HKCU\Software' >/dev/null 2>&1 ||
  die "the prefix's registry in $dir does not answer (reg query HKCU\\Software failed); its settings are left as they are"
if ! bash "$harness" run "$dir" --gui "$reg" query "$settings" >/dev/null 2>&1; then
  bash "$harness" run "$dir" --gui "$reg" add "$settings" /v 'Search Language' /d English /f >/dev/null || exit 1
  bash "$harness" run "$dir" --gui "$reg" add "$settings" /v 'Translation Language' /d German /f >/dev/null || exit 1
fi
if [ -n "$server" ]; then
  bash "$harness" run "$dir" --gui "$reg" add "$settings" /v 'Update Server' /d "$server" /f >/dev/null || exit 1
fi
exit 0
