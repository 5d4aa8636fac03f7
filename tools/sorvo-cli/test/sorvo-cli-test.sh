#!/bin/bash
# The sorvo-cli script test: builds small modules with the tools, runs every command on them,
# checks answers and exit statuses, and parses the XHTML answers with xmllint.
#
#   sorvo-cli-test.sh SORVO_CLI QWDBUILD QWCBUILD SOURCE_FOLDER [XMLLINT]
set -u
cli=$1 qwdbuild=$2 qwcbuild=$3 sources=$4 xmllint=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS PATTERN -- COMMAND...: the exit status, and a line of the output matching PATTERN
# (an empty pattern: no check of the output).
expect() {
    local status=$1 pattern=$2
    shift 3
    local out rc
    out=$("$cli" "$@" 2>"$work/stderr")
    rc=$?
    if [ "$rc" != "$status" ]; then
        fail "sorvo-cli $* exited $rc, expected $status"; cat "$work/stderr"; echo "$out"
    elif [ -n "$pattern" ] && ! grep -q -- "$pattern" <<<"$out"; then
        fail "sorvo-cli $*: no line matches '$pattern'"; echo "$out"
    fi
}

# well_formed COMMAND...: the XHTML answer parses inside an XHTML wrapper that declares nbsp.
well_formed() {
    [ -n "$xmllint" ] || return 0
    { printf '<!DOCTYPE div [ <!ENTITY nbsp "&#160;"> ]>\n<div xmlns="http://www.w3.org/1999/xhtml">'
      "$cli" "$@"
      printf '</div>\n'; } >"$work/answer.xhtml"
    xmllint --noout --nonet "$work/answer.xhtml" 2>"$work/xmllint" || { fail "XHTML of $*"; cat "$work/xmllint"; }
}

mkdir -p "$work/dictionaries"
"$qwdbuild" "$sources/english-french.txt" "$work/dictionaries/english-french.qwd" >/dev/null || fail qwdbuild
"$qwcbuild" "$sources/english.txt" "$work/dictionaries/english.qwc" >/dev/null || fail "qwcbuild english"
"$qwcbuild" "$sources/french.txt" "$work/dictionaries/french.qwc" >/dev/null || fail "qwcbuild french"
printf 'not a module' >"$work/dictionaries/broken.qwd"
cd "$work"

# The default folder is "dictionaries"; a refused file is reported and the rest loads.
expect 0 'en-fr' -- modules
expect 0 'conjugation.fr' -- modules
grep -q 'broken.qwd' "$work/stderr" || fail "the broken module was not reported"
expect 0 '^house n\. 1\. maison; 2\. domicile$' -- lookup house
expect 1 '' -- lookup nothinglikethis
expect 0 'maison' -- -d dictionaries lookup -f en -t fr -p 0 house
expect 0 '\\' -- lookup -o tagged house
expect 0 'realize' -- lookup -m stem realise
expect 0 'praise' -- lookup -m stem praised
expect 0 'parler' -- lookup -m stem -f fr parle
expect 0 'house' -- lookup -m approx hosue
expect 0 'household' -- lookup -m regex 'hous*'
expect 0 'household' -- lookup -m browse -n 3 house
expect 2 '' -- lookup -m bad house
expect 2 '' -- lookup
expect 2 '' -- frobnicate
expect 0 'parlons' -- conjugate -l fr parler
expect 1 '' -- conjugate -l fr zzz
expect 0 'parler' -- verbs -l fr par
expect 0 'onze' -- numbers -l fr "8-11, 3"
expect 0 'eleven' -- numbers -l en "8-11, 3"
expect 0 'added' -- add -f en -t fr --pos n. houseboat péniche
expect 0 'péniche' -- lookup houseboat
expect 0 'houseboat' -- lookup -f fr péniche
expect 1 "" -- add -f de -t fr --folder "$work/missing/folder" Boot bateau

# Batch mode: one word a line; --stats reports the rate on standard error.
printf 'house\nrealize\nnothinglikethis\n' | "$cli" --batch --stats lookup >"$work/batch" 2>"$work/stats"
[ "$(grep -c . "$work/batch")" = 2 ] || { fail "batch answers"; cat "$work/batch"; }
grep -q 'look-ups' "$work/stats" || fail "--stats printed nothing"

for word in house household rd realize zzz; do well_formed lookup -o xhtml "$word"; done
well_formed lookup -o xhtml -m stem praised
well_formed lookup -o xhtml -m browse -n 20 a
well_formed lookup -o xhtml -f fr parler

echo "$failures failures"
[ "$failures" = 0 ]
