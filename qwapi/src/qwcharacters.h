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

#endif
