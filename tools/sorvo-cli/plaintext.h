// What a reader sees of a result-list entry, as plain text: the list text (doc/tagged-text.md)
// without its display commands, but with the spaces, separators and line breaks they stand for.
//
//   - a definition number "\F" d, for every definition after the first, puts ", " before it, or
//     "; " when the definition starts with a sense number;
//   - a sense number "\D" becomes "1.", "2." ... (counted again from every main or entry line);
//   - a new line ("\TE", "\TP", "\TB", a later "\TM", the block starts "\PB" "\PD" "\PP" "\PR"
//     "\PX") breaks the line, or with oneLine becomes " | "; "\TC" continues the line;
//   - where commands stand between a word and the next (a translation and its italic part of
//     speech, a label in its own colour), a space; not round superscript and subscript digits;
//   - hidden text ("\SN" ... "\sN") and the speaker icon are left out;
// then runs of blanks shrink to one, a blank before a comma or semicolon goes, and the text is
// trimmed.
#ifndef SORVO_CLI_PLAINTEXT_H
#define SORVO_CLI_PLAINTEXT_H

#include "qwstring.h"

#include <string>

// UTF-8 plain text of a list text.
std::string plainListText(qwstring const& listText, bool oneLine);

#endif
