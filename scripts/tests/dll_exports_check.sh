#!/usr/bin/env bash
# The export tables of the DLLs a Windows tree built: a 32-bit compiler decorates stdcall names
# ("Name@8"), and GetProcAddress(module, "Name") then answers null, which a test that calls what it
# got turns into a crash. Every DLL below TREE must be listed in LIST, export every name listed for
# it, and export nothing decorated.
#
# A DLL whose name the build derives from its content (the word-capture readers) is listed by its
# name file, "<wordreader32.name>": the build writes the DLL's name into that file beside it. Other
# DLLs of that name's family in the same folder ("wordreader32-*.dll") are earlier builds' copies:
# nothing uses or packs them, and the check passes them over.
#
#   dll_exports_check.sh TREE [LIST]      (LIST: dll_exports.txt beside this script)
#
# Exit 0 when all hold, 1 with a line per fault otherwise, 77 when TREE was not built.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=${1:?usage: dll_exports_check.sh TREE [LIST]}
list=${2:-$here/dll_exports.txt}

[ -f "$tree/build.ninja" ] || { echo "dll_exports_check: $tree was not built; nothing to check"; exit 77; }

# The DLL's own export names, from the "[Ordinal/Name Pointer] Table" that objdump prints.
# The 32-bit tree holds DLLs of both sizes (the 64-bit word-capture reader beside the 32-bit one):
# the first objdump that reads the file's format prints the table.
exports_of() {  # DLL
  local objdump headers=
  for objdump in i686-w64-mingw32-objdump x86_64-w64-mingw32-objdump objdump; do
    command -v "$objdump" >/dev/null || continue
    headers=$("$objdump" -p "$1" 2>/dev/null) && break
  done
  awk '
    /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
    table && /^[ \t]*\[ *[0-9]+\]/ { sub(/^[ \t]*\[ *[0-9]+\][ \t]*/, ""); print; next }
    table && !/^[ \t]*$/ { table = 0 }' <<<"$headers"
}

faults=0
fault() { echo "dll_exports_check: $*"; faults=$((faults + 1)); }

declare -A wanted=() stale=()
while read -r dll names; do
  case $dll in ''|'#'*) continue ;; esac
  if [[ $dll == '<'*'>' ]]; then
    file=${dll:1:${#dll}-2}
    named=$(find "$tree" -name "$file" -not -path '*/wine-run/*' -not -path '*/CMakeFiles/*' -print)
    [ -n "$named" ] || { fault "$file is listed but $tree has none (build the DLL targets)"; continue; }
    while IFS= read -r name_file; do
      dll=$(head -n 1 "$name_file")
      [[ $dll == *-*.dll ]] || { fault "$name_file names no DLL of a versioned name: \"$dll\""; continue; }
      wanted[$dll]=$names
      stale[$(dirname "$name_file")/${dll%-*}-]=$dll
    done <<<"$named"
    continue
  fi
  wanted[$dll]=$names
done < "$list"

# An earlier build's copy of a DLL listed by its name file: the same family in the same folder.
is_stale() {  # PATH
  local folder dll prefix
  folder=$(dirname "$1") dll=$(basename "$1")
  for prefix in "${!stale[@]}"; do
    [ "$(dirname "$prefix")" = "$folder" ] || continue
    [[ $dll == "$(basename "$prefix")"* && $dll != "${stale[$prefix]}" ]] && return 0
  done
  return 1
}

found=0
while IFS= read -r -d '' path; do
  dll=$(basename "$path")
  if is_stale "$path"; then
    echo "dll_exports_check: $dll: an earlier build's copy, passed over"
    continue
  fi
  found=$((found + 1))
  if [ -z "${wanted[$dll]+set}" ]; then
    fault "$dll is built but not listed in $(basename "$list"): list the names looked up in it"
    continue
  fi
  exports=$(exports_of "$path")
  [ -n "$exports" ] || fault "$dll exports nothing"
  while IFS= read -r name; do
    [[ $name == *@[0-9]* ]] && fault "$dll exports the decorated name $name"
  done <<<"$exports"
  for name in ${wanted[$dll]}; do
    grep -qxF "$name" <<<"$exports" || fault "$dll does not export $name"
  done
  echo "dll_exports_check: $dll: $(wc -l <<<"$exports") exports"
done < <(find "$tree" -name '*.dll' -not -path '*/wine-run/*' -not -path '*/CMakeFiles/*' -print0 | sort -z)

for dll in "${!wanted[@]}"; do
  [ -n "$(find "$tree" -name "$dll" -not -path '*/wine-run/*' -print -quit)" ] ||
    fault "$dll is listed but $tree has none (build the DLL targets)"
done
[ "$found" -gt 0 ] || fault "$tree holds no DLL"
[ "$faults" -eq 0 ] || { echo "dll_exports_check: FAILED ($faults faults)"; exit 1; }
echo "dll_exports_check: passed"
