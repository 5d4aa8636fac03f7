// QWUtilities: stateless helpers shared by the whole engine and by the application.
//
//  - The texts of the engine's code tables, both ways: languages, search types, output types,
//    platforms and products. Texts are matched lower-cased; languages and platforms by prefix in
//    a fixed order (the order decides: "Polski" is Portuguese), the others by the whole text.
//  - Big-endian 16-, 24- and 32-bit integers in byte buffers and binary streams, and the
//    base-255 numbers of the dictionary files: four digits 1..255, most significant first, so
//    that a number never holds a zero byte and can stand inside zero-terminated data.
//  - A few string operations, the handheld database name of a module, and opening a gap inside
//    a file.
//
// Broken preconditions are reported through ReportAssertion; each function then goes on as its
// comment says. Nothing throws.
#ifndef QWUTILITIES_H
#define QWUTILITIES_H

#include "qwcontainers.h"
#include "qwlanguage.h"
#include "qwstring.h"

#include <fstream>
#include <istream>
#include <ostream>

// How the result list searches. The values are stored in the search history.
enum QWSearchType : int {
    kQWBrowsingSearch = 1,
    kQWStemmedSearch = 2,
    kQWRegexSearch = 3,
    kQWTempBrowsingSearch = 4
};

// The forms an entry can be rendered in. -1 stands for an unknown text.
enum QWOutputType : int {
    kQWUnknownOutput = -1,
    kQWPrettyOutput = 0,
    kQWRawOutput = 1,
    kQWTextOutput = 2,
    kQWWebOutput = 3,
    kQWTolvernWebOutput = 4,
    kQWXMLOutput = 5,
    kQWTolvernXHTMLOutput = 6,
    kQWXHTMLOutput = 7
};

class QWUtilities {
public:
    // ---- Code tables (the text functions make `out` UTF-8; unknown values give "") ----

    static void languageToEnglishString(QWLanguage language, qwstring& out);
    static void languageToAbbreviation(QWLanguage language, qwstring& out);
    // The first language whose prefix starts the lower-cased text; 0 when none does, also for an
    // empty text.
    static QWLanguage stringToLanguage(qwstring const& s);
    static void searchTypeToString(QWSearchType type, qwstring& out);
    static QWSearchType stringToSearchType(qwstring const& s);  // 0 for an unknown text
    static void outputTypeToString(QWOutputType type, qwstring& out);
    static QWOutputType stringToOutputType(qwstring const& s);  // -1 for an unknown text
    static void platformToString(unsigned long platform, qwstring& out);
    static unsigned long stringToPlatform(qwstring const& s);  // by prefix; 0 when none matches
    static void productToString(unsigned long product, qwstring& out);
    static unsigned long stringToProduct(qwstring const& s);  // 0 for an unknown text
    // Puts a language pair in ascending order, the form in which pairs are compared.
    static void sortLanguages(QWLanguage& a, QWLanguage& b);

    // ---- Big-endian integers in buffers ----

    // A null buffer is reported and reads as 21345 (0x5361).
    static unsigned short readInt16FromBuffer(unsigned char const* buffer);
    static unsigned long readInt24FromBuffer(unsigned char const* buffer);
    static unsigned long readInt32FromBuffer(unsigned char const* buffer);
    // Each returns the position behind the bytes written. A value too wide for the field is
    // reported and its low bytes written.
    static unsigned char* writeInt16ToBuffer(unsigned char* buffer, unsigned long n);
    static unsigned char* writeInt24ToBuffer(unsigned char* buffer, unsigned long n);
    static unsigned char* writeInt32ToBuffer(unsigned char* buffer, unsigned long n);
    // The string's stored bytes (its own encoding and byte order), then the terminator code point
    // encoded the same way; returns the position behind the terminator. With maxBytes not 0 the
    // whole, terminator included, stays within maxBytes: the text is cut at a character boundary.
    static unsigned char* writeStringToBuffer(unsigned char* buffer, qwstring const& s, unsigned long terminator,
                                              unsigned long maxBytes);

    // ---- Base-255 numbers ----

    // 0 gives 0x01010101, 254 0x010101FF, 255 0x01010201. Values of 255^4 and more lose their
    // top part.
    static unsigned long intToBase255(unsigned long n);
    // The inverse. A zero byte is reported; the value is still computed, modulo 2^32.
    static unsigned long base255ToInt(unsigned long n);

    // ---- Big-endian integers in binary streams ----

    static void writeInt16(std::ostream& stream, unsigned long n);
    static void writeInt24(std::ostream& stream, unsigned long n);
    static void writeInt32(std::ostream& stream, unsigned long n);
    // 0 when the stream fails or ends before the last byte.
    static void readInt16(std::istream& stream, unsigned short& n);
    static void readInt24(std::istream& stream, unsigned long& n);
    static void readInt32(std::istream& stream, unsigned long& n);

    // ---- Strings ----

    static void reverse(qwstring& s);
    static void trim(qwstring& s);  // white space off both ends
    // Replaces up to maxCount occurrences of toReplace, from the left. Each search resumes behind
    // the text just inserted, so inserted text is never matched again. The two texts are UTF-8.
    // Nothing happens when either is null (reported), when they are equal, or when toReplace is
    // empty.
    static void replace(qwstring& s, unsigned long maxCount, char const* toReplace, char const* replacement);
    static void replaceAll(qwstring& s, char const* toReplace, char const* replacement);
    // Empties out, then appends the pieces of text between separators. Empty pieces are kept,
    // except after a trailing separator; an empty text gives no piece, an empty separator the
    // whole text.
    static void split(qwstring const& text, qwstring const& separator, QWList<qwstring>& out);
    // "<", ">" and "&" as entities; quotation marks stay.
    static qwstring xmlEscape(qwstring const& s);
    // Keeps word characters and spaces, except "|".
    static qwstring prepareSearchString(qwstring const& s);

    // ---- Names and files ----

    // "qwd-" and the lower-case English names of the pair ("qwd-english-french"), or of the one
    // language and "-definitions"; a thesaurus (second 255) is "qwd-synonyms-synonyms". Then
    // "-clinical" when flags has bit 2, "-addns" for a user-additions module.
    static void getPalmDBName(qwstring& out, QWLanguage first, QWLanguage second, unsigned long flags,
                              bool additions);
    // Opens a gap of nBytesToInsert bytes at position in a file open for reading and writing:
    // every byte from position on moves that far towards the end, block by block from the end
    // backwards. The gap keeps its old bytes until the caller overwrites them; the caller seeks
    // before it writes. A stream that fails on the way stops the move (its state tells).
    static void makeSpaceInFile(std::fstream& out, int nBytesToInsert, int position);
};

#endif
