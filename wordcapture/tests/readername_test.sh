#!/usr/bin/env bash
# The reader's name comes from its bytes (wordcapture/cmake/readername.cmake): the same reader
# keeps its name, a changed one gets a new name and the name file names it, the copy of the old
# name is left as it is; a reader taken from another tree keeps the name that tree gave it; the
# header names the reader of each size, or none.
#   readername_test.sh CMAKE SCRIPTS_DIR
set -uo pipefail
cmake=$1 scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "readername_test: FAILED: $*" >&2; exit 1; }
name_it() {  # READER FOLDER: the name it was given
  "$cmake" -DREADER="$1" -DPREFIX=wordreader64- -DNAME_FILE="$2/wordreader64.name" -P "$scripts/readername.cmake" ||
    fail "naming $1"
  head -n 1 "$2/wordreader64.name"
}

mkdir -p "$work/out" "$work/taken"
printf 'MZ reader, first build' > "$work/reader.unnamed"
first=$(name_it "$work/reader.unnamed" "$work/out")
[[ $first =~ ^wordreader64-[0-9a-f]{16}\.dll$ ]] || fail "name \"$first\""
[ "${first:13:16}" = "$(sha256sum "$work/reader.unnamed" | cut -c1-16)" ] || fail "$first is not the start of the reader's SHA-256"
cmp -s "$work/reader.unnamed" "$work/out/$first" || fail "$first does not hold the reader"

touch -d '2001-01-01' "$work/out/wordreader64.name"
again=$(name_it "$work/reader.unnamed" "$work/out")
[ "$again" = "$first" ] || fail "the same reader was renamed: $first, then $again"
[ "$(stat -c %Y "$work/out/wordreader64.name")" = "$(date -d 2001-01-01 +%s)" ] ||
  fail "the name file was written again for the same name (everything compiled from it would be rebuilt)"

printf 'MZ reader, second build' > "$work/reader.unnamed"
second=$(name_it "$work/reader.unnamed" "$work/out")
[ "$second" != "$first" ] || fail "a changed reader kept its name $first"
cmp -s "$work/reader.unnamed" "$work/out/$second" || fail "$second does not hold the changed reader"
[ "$(head -c 22 "$work/out/$first")" = 'MZ reader, first build' ] || fail "the copy of the old name was changed"

"$cmake" -DTAKE="$work/out/wordreader64.name" -DNAME_FILE="$work/taken/wordreader64.name" \
  -P "$scripts/readername.cmake" || fail "taking the reader"
[ "$(head -n 1 "$work/taken/wordreader64.name")" = "$second" ] || fail "the taken name differs"
cmp -s "$work/out/$second" "$work/taken/$second" || fail "the taken reader differs"

"$cmake" "-DNAME_FILES=$work/taken/wordreader64.name" -DHEADER="$work/readername.h" -P "$scripts/readerheader.cmake" ||
  fail "writing the header"
grep -qxF '#define WORDCAPTURE_READER64_NAME L"'"$second"'"' "$work/readername.h" || fail "the header: $(cat "$work/readername.h")"
grep -qxF '#define WORDCAPTURE_READER32_NAME L""' "$work/readername.h" || fail "the header: $(cat "$work/readername.h")"
echo "readername_test: passed"
