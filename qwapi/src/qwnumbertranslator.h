// Numbers written out in words.
//
// QWNumberTranslator writes a whole number, given as text, in words in English, French, Spanish,
// German, Italian, Portuguese or Latin. It holds no state. Only the ASCII digits of the text
// count: signs, separators, blanks and letters are dropped, so "1.234,5" is 12345 and "-7" is 7.
// There is no largest number: the digits are worked out three at a time, and past a language's
// last scale word the scales begin again, the last scale word multiplying what stands left of it
// ("one thousand nonillion ").
//
// The words follow each language's own spacing, which is part of the result: English scale words
// are always followed by a blank (1000 is "one thousand "), Italian "milione"/"milioni" and
// "miliardo"/"miliardi" too; the others put a blank or ", " only between two parts.
#ifndef QWNUMBERTRANSLATOR_H
#define QWNUMBERTRANSLATOR_H

#include "qwlanguage.h"
#include "qwstring.h"

class QWNumberTranslator {
public:
    // Writes the number in `text` in words into `out`, which is emptied first and set to UTF-8
    // (its former encoding does not matter). A text without digits gives an empty result, a
    // number of zeros only the word for zero. French, Spanish, German, Italian, Portuguese and
    // Latin have writers of their own; Norwegian and Esperanto give "not yet implemented"; every
    // other language, language 0 and Dutch among them, is written in English.
    static void numberToText(qwstring const& text, qwstring& out, QWLanguage language);

private:
    QWNumberTranslator() = delete;  // static operations only
};

#endif
