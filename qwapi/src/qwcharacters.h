// Character classes, case and accent mapping and collation ranks on 32-bit code points.
//
// The engine knows Latin-1 (0-255, with the letters of the Windows-1252 code page at 138 Š,
// 140 Œ, 142 Ž, 154 š, 156 œ, 158 ž and 159 Ÿ) and the Cyrillic block; every other code point is
// treated as itself. These functions decide how every dictionary file is sorted and searched, so
// their tables must never change: a different rank or base letter would make existing files
// unsearchable. Each function is a few comparisons or one table look-up and allocates nothing.
#ifndef QWCHARACTERS_H
#define QWCHARACTERS_H

#include "qwlanguage.h"

// True for space, line feed, tab and carriage return only.
bool qw_isspace(unsigned long c);
// True for the ASCII digits 0-9.
bool qw_isdigit(unsigned long c);
// True for characters that belong inside a word: letters of Latin-1, Latin Extended-A/B and
// Cyrillic, digits, the apostrophes, the hyphen, the combining acute accent and the bar.
bool qw_iswordchar(unsigned long c);
// True for vowels: the Cyrillic vowels (either case) and every letter whose base letter is one of
// a, e, i, o, u, y.
bool qw_isvowel(unsigned long c);
// True when the letter without accent, in lower case, is a-z (so Æ, Ø, ß and Cyrillic are not).
bool qw_isalpha(unsigned long c);

// Lower and upper case of Latin-1 (215 × and 247 ÷ map onto each other: stored data depend on
// it), of the Windows-1252 letters Š/š, Œ/œ, Ÿ/ÿ, and of Cyrillic 1024-1119.
unsigned long qw_tolower(unsigned long c);
unsigned long qw_toupper(unsigned long c);
// The letter without its accent (Latin-1 only); Æ, Ø, ß, Ð, Þ, Ž stay as they are.
unsigned long qw_base(unsigned long c);
// The collation rank: below 256 from the general table, or the Norwegian one for language 7;
// from 256 on the code point itself, so every other script sorts after all of Latin-1.
unsigned long qw_rank(unsigned long c, QWLanguage language);

// The vowel with an acute accent or a diaeresis (Y with diaeresis is 159, the Windows-1252
// position); every other code point unchanged.
unsigned long qw_addacute(unsigned long c);
unsigned long qw_adddiaeresis(unsigned long c);

// Spells out a ligature that collates as two letters: Æ, ß, æ, Œ (U+0152) and œ (U+0153) give
// their two letters and true; every other code point, the Windows-1252 positions 140 and 156 of
// Œ and œ included, gives false and leaves first and second alone. Inline: collation calls it
// for every character it reads.
inline bool qw_splitligature(unsigned long c, unsigned long& first, unsigned long& second)
{
    switch (c) {
    case 198: first = 'A'; second = 'E'; return true;
    case 223: first = 's'; second = 's'; return true;
    case 230: first = 'a'; second = 'e'; return true;
    case 338: first = 'O'; second = 'E'; return true;
    case 339: first = 'o'; second = 'e'; return true;
    default: return false;
    }
}

#endif
