#!/usr/bin/env bash
# A 32-bit install of the word-capture server carries the 64-bit helper and reader its server
# names, both x86-64: without them every 64-bit program (on a 64-bit system, most of them) is read
# from outside only, edits and static texts, and nothing says so. Checks the 32-bit tree's
# wordcapture folder, which the packaging takes them from.
#
#   wordcapture_pair_check.sh TREE
#
# Exit 0 when it holds, 1 with a line per fault otherwise, 77 when TREE has no 32-bit server.
set -uo pipefail
tree=${1:?usage: wordcapture_pair_check.sh TREE}
folder=$tree/wordcapture
server=$folder/wordcapture.dll

machine() {  # FILE: the PE header's machine field, or nothing
  local pe
  pe=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$pe" ] && od -An -tx2 -j$((pe + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

[ -f "$server" ] && [ "$(machine "$server")" = 014c ] ||
  { echo "wordcapture_pair_check: $tree has no 32-bit server; nothing to check"; exit 77; }

faults=0
fault() { echo "wordcapture_pair_check: $*"; faults=$((faults + 1)); }
# The names the server looks for beside itself, from its own (UTF-16) strings.
names=$(strings -el "$server" | grep -E '^word(reader64-[^\\/]*\.dll|helper64\.exe)$' | sort -u)
grep -q '^wordhelper64\.exe$' <<<"$names" || fault "the server names no 64-bit helper"
grep -q '^wordreader64-' <<<"$names" || fault "the server names no 64-bit reader"
while IFS= read -r name; do
  [ -n "$name" ] || continue
  if [ ! -f "$folder/$name" ]; then
    fault "$name is not beside the 32-bit server"
  elif [ "$(machine "$folder/$name")" != 8664 ]; then
    fault "$name beside the 32-bit server is not x86-64 (machine $(machine "$folder/$name"))"
  fi
done <<<"$names"
[ "$faults" -eq 0 ] && echo "wordcapture_pair_check: the 32-bit server's 64-bit helper and reader are there"
[ "$faults" -eq 0 ]
