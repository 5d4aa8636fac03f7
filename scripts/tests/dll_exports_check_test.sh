#!/usr/bin/env bash
# The export check against DLLs made for it: plain names pass; a stdcall-decorated export, a name
# the list wants and the DLL lacks, and a DLL the list does not name each fail it. A DLL listed by
# the name file the build wrote is checked under that name, and an earlier build's copy beside it
# is passed over; a name file naming a DLL the tree lacks fails.
set -uo pipefail
check=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/dll_exports_check.sh
cc=i686-w64-mingw32-gcc
command -v "$cc" >/dev/null || { echo "dll_exports_check_test: FAILED: no $cc"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "dll_exports_check_test: FAILED: $*" >&2; exit 1; }

cat > "$work/probe.c" <<'C'
#include <windows.h>
#ifdef DECORATED
__declspec(dllexport)
#endif
DWORD WINAPI ProbeColor(int index) { return (DWORD)index; }
C
printf 'LIBRARY probe.dll\nEXPORTS\n    ProbeColor\n' > "$work/probe.def"

build() {  # TREE [DECORATED]
  mkdir -p "$1" && touch "$1/build.ninja"
  if [ "${2:-}" = decorated ]; then
    "$cc" -shared -DDECORATED -o "$1/probe.dll" "$work/probe.c"
  else
    "$cc" -shared -Wl,--enable-stdcall-fixup -o "$1/probe.dll" "$work/probe.c" "$work/probe.def"
  fi || fail "could not build the $1 probe"
}
build "$work/plain"
build "$work/decorated" decorated
echo "probe.dll ProbeColor" > "$work/list"
echo "probe.dll ProbeColor ProbeBrush" > "$work/list-more"
echo "other.dll Other" > "$work/list-other"
echo "<probe.name> ProbeColor" > "$work/list-named"
# Named trees: the current copy and an earlier build's one beside it; a name file naming a lost DLL.
build "$work/named"
mv "$work/named/probe.dll" "$work/named/probe-0123456789abcdef.dll"
cp "$work/named/probe-0123456789abcdef.dll" "$work/named/probe-fedcba9876543210.dll"
echo "probe-0123456789abcdef.dll" > "$work/named/probe.name"
build "$work/named-decorated" decorated
mv "$work/named-decorated/probe.dll" "$work/named-decorated/probe-0123456789abcdef.dll"
echo "probe-0123456789abcdef.dll" > "$work/named-decorated/probe.name"
build "$work/named-lost"
mv "$work/named-lost/probe.dll" "$work/named-lost/probe-fedcba9876543210.dll"
echo "probe-0123456789abcdef.dll" > "$work/named-lost/probe.name"

# tree, list, expected exit status, a line the check must print
cases=(
  "plain list 0 passed"
  "decorated list 1 exports the decorated name ProbeColor@4"
  "plain list-more 1 does not export ProbeBrush"
  "plain list-other 1 probe.dll is built but not listed"
  "named list-named 0 probe-fedcba9876543210.dll: an earlier build's copy, passed over"
  "named-decorated list-named 1 exports the decorated name ProbeColor@4"
  "named-lost list-named 1 probe-0123456789abcdef.dll is listed but"
  "plain list-named 1 probe.name is listed but"
)
for c in "${cases[@]}"; do
  read -r tree list want line <<<"$c"
  out=$(bash "$check" "$work/$tree" "$work/$list" 2>&1)
  got=$?
  [ "$got" -eq "$want" ] || fail "$tree with $list: exit $got, expected $want: $out"
  grep -qF "$line" <<<"$out" || fail "$tree with $list: no line \"$line\": $out"
done
out=$(bash "$check" "$work/none" "$work/list" 2>&1); got=$?
[ "$got" -eq 77 ] || fail "a tree never built: exit $got, expected 77"
echo "dll_exports_check_test: passed"
