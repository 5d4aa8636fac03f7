#include "qwutilities.h"

#include "qwassert.h"
#include "qwcharacters.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct LanguageName {
    QWLanguage language;
    char const* englishName;
    char const* abbreviation;
};

LanguageName const kLanguageNames[] = {
    {kQWEnglish, "English", "en"},      {kQWFrench, "French", "fr"},      {kQWSpanish, "Spanish", "es"},
    {kQWGerman, "German", "de"},        {kQWItalian, "Italian", "it"},    {kQWPortuguese, "Portuguese", "po"},
    {kQWNorwegian, "Norwegian", "no"},  {kQWLatin, "Latin", "la"},        {kQWEsperanto, "Esperanto", "esper"},
    {kQWRussian, "Russian", "ru"},      {kQWDutch, "Dutch", "nl"},        {kQWPolish, "Polish", "pl"},
    {kQWChinese, "Chinese", "cn"},      {kQWSynonyms, "Synonyms", ""},
};

// Tried in this order; the first prefix that starts the text wins ("espe" before "es", "pl" and
// "polish" before "po").
struct Prefix {
    char const* prefix;
    unsigned long value;
};

Prefix const kLanguagePrefixes[] = {
    {"en", kQWEnglish}, {"fr", kQWFrench},  {"espe", kQWEsperanto}, {"sp", kQWSpanish},   {"es", kQWSpanish},
    {"ge", kQWGerman},  {"de", kQWGerman},  {"it", kQWItalian},     {"pl", kQWPolish},    {"polish", kQWPolish},
    {"po", kQWPortuguese}, {"no", kQWNorwegian}, {"la", kQWLatin},  {"ru", kQWRussian},   {"nl", kQWDutch},
    {"dutch", kQWDutch}, {"cn", kQWChinese}, {"chinese", kQWChinese}, {"syn", kQWSynonyms}, {"thes", kQWSynonyms},
};

Prefix const kPlatformPrefixes[] = {
    {"net", 1},   {"mac", 2},    {"m", 2},    {"smart", 7}, {"wms", 7}, {"wm s", 7}, {"h", 7},
    {"sym", 6},   {"s", 6},      {"win", 3},  {"w", 3},     {"pocket", 5}, {"ppc", 5}, {"c", 5},
    {"palm", 4},  {"p", 4},
};

char const* const kPlatformNames[] = {"", "net", "macintosh", "windows", "palm", "pocketpc", "symbian", "smartphone"};

char const* const kSearchTypeNames[] = {"", "browsing", "stemming", "regex", "tempbrowsing"};

char const* const kOutputTypeNames[] = {"pretty", "raw", "text", "web", "tolvernweb", "xml", "tolvernxhtml", "xhtml"};

struct ProductName {
    unsigned long product;
    char const* name;
};

ProductName const kProductNames[] = {
    {2, "clinical"}, {6, "sorvo"},    {8, "quindel"}, {9, "midlevel"},  {10, "tolvern"},         {11, "tvn"},
    {12, "vizeziz"}, {13, "zovuvo"},  {14, "compact"}, {15, "zazarevivorurir"}, {16, "zuvuriv"},
};

template <class T, size_t N> size_t countOf(T const (&)[N])
{
    return N;
}

void setText(qwstring& out, char const* text)
{
    out.clear();
    out.setEncoding(kQWSUTF8);
    out = text;
}

// The text as the tables compare it: UTF-8, lower case.
qwstring loweredUtf8(qwstring const& s)
{
    qwstring lowered(s);
    lowered.setEncoding(kQWSUTF8);
    lowered.tolower();
    return lowered;
}

bool startsWith(qwstring const& utf8, char const* prefix)
{
    size_t const n = std::strlen(prefix);
    return static_cast<size_t>(utf8.size()) >= n && std::memcmp(utf8.c_str(), prefix, n) == 0;
}

bool equals(qwstring const& utf8, char const* text)
{
    size_t const n = std::strlen(text);
    return static_cast<size_t>(utf8.size()) == n && std::memcmp(utf8.c_str(), text, n) == 0;
}

// The first row whose prefix starts the text. An empty text matches nothing (a bare prefix
// test would take it for the first row).
template <size_t N> unsigned long matchPrefix(qwstring const& s, Prefix const (&table)[N])
{
    qwstring const lowered = loweredUtf8(s);
    if (lowered.empty()) return 0;
    for (Prefix const& row : table)
        if (startsWith(lowered, row.prefix)) return row.value;
    return 0;
}

LanguageName const* findLanguage(QWLanguage language)
{
    for (LanguageName const& row : kLanguageNames)
        if (row.language == language) return &row;
    return nullptr;
}

unsigned char* writeBigEndian(unsigned char* buffer, unsigned long n, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i) {
        buffer[i] = static_cast<unsigned char>(n);
        n >>= 8;
    }
    return buffer + nBytes;
}

unsigned long readBigEndian(unsigned char const* buffer, int nBytes)
{
    unsigned long n = 0;
    for (int i = 0; i < nBytes; ++i) n = (n << 8) | buffer[i];
    return n;
}

void writeStreamBigEndian(std::ostream& stream, unsigned long n, int nBytes)
{
    unsigned char bytes[4];
    writeBigEndian(bytes, n, nBytes);
    stream.write(reinterpret_cast<char const*>(bytes), nBytes);
}

unsigned long readStreamBigEndian(std::istream& stream, int nBytes)
{
    unsigned long n = 0;
    for (int i = 0; i < nBytes; ++i) n = (n << 8) | static_cast<unsigned char>(stream.get());
    return stream.fail() || stream.bad() ? 0 : n;
}

}  // namespace

// ---- Code tables ----

void QWUtilities::languageToEnglishString(QWLanguage language, qwstring& out)
{
    LanguageName const* row = findLanguage(language);
    setText(out, row ? row->englishName : "");
}

void QWUtilities::languageToAbbreviation(QWLanguage language, qwstring& out)
{
    LanguageName const* row = findLanguage(language);
    setText(out, row ? row->abbreviation : "");
}

QWLanguage QWUtilities::stringToLanguage(qwstring const& s)
{
    return static_cast<QWLanguage>(matchPrefix(s, kLanguagePrefixes));
}

void QWUtilities::searchTypeToString(QWSearchType type, qwstring& out)
{
    bool const known = type >= kQWBrowsingSearch && type <= kQWTempBrowsingSearch;
    setText(out, known ? kSearchTypeNames[type] : "");
}

QWSearchType QWUtilities::stringToSearchType(qwstring const& s)
{
    qwstring const lowered = loweredUtf8(s);
    for (int type = kQWBrowsingSearch; type <= kQWTempBrowsingSearch; ++type)
        if (equals(lowered, kSearchTypeNames[type])) return static_cast<QWSearchType>(type);
    return static_cast<QWSearchType>(0);
}

void QWUtilities::outputTypeToString(QWOutputType type, qwstring& out)
{
    bool const known = type >= kQWPrettyOutput && type <= kQWXHTMLOutput;
    setText(out, known ? kOutputTypeNames[type] : "");
}

QWOutputType QWUtilities::stringToOutputType(qwstring const& s)
{
    qwstring const lowered = loweredUtf8(s);
    for (int type = kQWPrettyOutput; type <= kQWXHTMLOutput; ++type)
        if (equals(lowered, kOutputTypeNames[type])) return static_cast<QWOutputType>(type);
    return kQWUnknownOutput;
}

void QWUtilities::platformToString(unsigned long platform, qwstring& out)
{
    setText(out, platform < countOf(kPlatformNames) ? kPlatformNames[platform] : "");
}

unsigned long QWUtilities::stringToPlatform(qwstring const& s)
{
    return matchPrefix(s, kPlatformPrefixes);
}

void QWUtilities::productToString(unsigned long product, qwstring& out)
{
    for (ProductName const& row : kProductNames) {
        if (row.product == product) {
            setText(out, row.name);
            return;
        }
    }
    setText(out, "");
}

unsigned long QWUtilities::stringToProduct(qwstring const& s)
{
    qwstring const lowered = loweredUtf8(s);
    for (ProductName const& row : kProductNames)
        if (equals(lowered, row.name)) return row.product;
    return 0;
}

void QWUtilities::sortLanguages(QWLanguage& a, QWLanguage& b)
{
    if (static_cast<int>(a) > static_cast<int>(b)) {
        QWLanguage const first = b;
        b = a;
        a = first;
    }
}

// ---- Big-endian integers in buffers ----

unsigned short QWUtilities::readInt16FromBuffer(unsigned char const* buffer)
{
    if (!QW_CHECK(buffer != 0)) return 21345;
    return static_cast<unsigned short>(readBigEndian(buffer, 2));
}

unsigned long QWUtilities::readInt24FromBuffer(unsigned char const* buffer)
{
    if (!QW_CHECK(buffer != 0)) return 21345;
    return readBigEndian(buffer, 3);
}

unsigned long QWUtilities::readInt32FromBuffer(unsigned char const* buffer)
{
    if (!QW_CHECK(buffer != 0)) return 21345;
    return readBigEndian(buffer, 4);
}

unsigned char* QWUtilities::writeInt16ToBuffer(unsigned char* buffer, unsigned long n)
{
    QW_CHECK(n <= 0x0000ffff);
    if (!QW_CHECK(buffer != 0)) return buffer;
    return writeBigEndian(buffer, n, 2);
}

unsigned char* QWUtilities::writeInt24ToBuffer(unsigned char* buffer, unsigned long n)
{
    QW_CHECK(n <= 0x00ffffff);
    if (!QW_CHECK(buffer != 0)) return buffer;
    return writeBigEndian(buffer, n, 3);
}

unsigned char* QWUtilities::writeInt32ToBuffer(unsigned char* buffer, unsigned long n)
{
    if (!QW_CHECK(buffer != 0)) return buffer;
    return writeBigEndian(buffer, n, 4);
}

unsigned char* QWUtilities::writeStringToBuffer(unsigned char* buffer, qwstring const& s, unsigned long terminator,
                                                unsigned long maxBytes)
{
    if (!QW_CHECK(buffer != 0)) return buffer;
    char encodedTerminator[8];
    int const terminatorBytes =
        qwstring::encodeCharacter(encodedTerminator, terminator, s.getEncoding(), s.getByteOrder());
    unsigned long nBytes = static_cast<unsigned long>(s.size());
    if (maxBytes != 0 && nBytes + terminatorBytes > maxBytes) {
        nBytes = maxBytes > static_cast<unsigned long>(terminatorBytes) ? maxBytes - terminatorBytes : 0;
        // Cut between characters: a torn UTF-8 sequence, or half a unit, is no text.
        char const* text = s.c_str();
        if (s.getEncoding() == kQWSUTF8) {
            while (nBytes > 0 && (static_cast<unsigned char>(text[nBytes]) & 0xC0) == 0x80) --nBytes;
        } else {
            nBytes -= nBytes % qwstring::bytesPerCharacter(s.getEncoding());
        }
    }
    std::memcpy(buffer, s.c_str(), nBytes);
    std::memcpy(buffer + nBytes, encodedTerminator, terminatorBytes);
    return buffer + nBytes + terminatorBytes;
}

// ---- Base-255 numbers ----

unsigned long QWUtilities::intToBase255(unsigned long n)
{
    uint32_t value = static_cast<uint32_t>(n);
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
        result |= (value % 255 + 1) << (8 * k);
        value /= 255;
    }
    return result;
}

unsigned long QWUtilities::base255ToInt(unsigned long n)
{
    uint32_t result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint32_t const byte = (n >> shift) & 0xFF;
        QW_CHECK(byte != 0);
        result = result * 255u + (byte - 1u);  // a zero digit wraps, modulo 2^32
    }
    return result;
}

// ---- Big-endian integers in binary streams ----

void QWUtilities::writeInt16(std::ostream& stream, unsigned long n)
{
    QW_CHECK(n <= 0x0000ffff);
    writeStreamBigEndian(stream, n, 2);
}

void QWUtilities::writeInt24(std::ostream& stream, unsigned long n)
{
    QW_CHECK(n <= 0x00ffffff);
    writeStreamBigEndian(stream, n, 3);
}

void QWUtilities::writeInt32(std::ostream& stream, unsigned long n)
{
    writeStreamBigEndian(stream, n, 4);
}

void QWUtilities::readInt16(std::istream& stream, unsigned short& n)
{
    n = static_cast<unsigned short>(readStreamBigEndian(stream, 2));
}

void QWUtilities::readInt24(std::istream& stream, unsigned long& n)
{
    n = readStreamBigEndian(stream, 3);
}

void QWUtilities::readInt32(std::istream& stream, unsigned long& n)
{
    n = readStreamBigEndian(stream, 4);
}

// ---- Strings ----

void QWUtilities::reverse(qwstring& s)
{
    qwstring reversed(s.getEncoding(), s.getByteOrder());
    for (qwstring_reverse_iterator it = s.rbegin(); !it.isAtEnd(); ++it) reversed += *it;
    s = reversed;
}

void QWUtilities::trim(qwstring& s)
{
    s.trim();
}

void QWUtilities::replace(qwstring& s, unsigned long maxCount, char const* toReplace, char const* replacement)
{
    if (!QW_CHECK(toReplace != 0 && replacement != 0)) return;
    if (*toReplace == 0 || std::strcmp(toReplace, replacement) == 0) return;
    qwstring const what(toReplace);
    qwstring const with(replacement);
    int const whatLength = what.length();
    int const withLength = with.length();
    qwstring_iterator from = s.begin();
    for (unsigned long count = 0; count < maxCount && !from.isAtEnd(); ++count) {
        qwstring_iterator const found = s.find(from, what);
        if (found.isAtEnd()) break;
        int const index = found.getCharIndex();
        s.replace(index, whatLength, with);
        // Resume behind the inserted text; stop when nothing is left there.
        from = s.begin();
        from += index + withLength;
    }
}

void QWUtilities::replaceAll(qwstring& s, char const* toReplace, char const* replacement)
{
    replace(s, 0x7FFFFFFF, toReplace, replacement);
}

void QWUtilities::split(qwstring const& text, qwstring const& separator, QWList<qwstring>& out)
{
    out.clear();
    if (text.empty()) return;
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    int const separatorLength = separator.length();
    qwstring_iterator from = text.begin();
    while (!from.isAtEnd()) {
        qwstring_iterator const found = text.find(from, separator);
        out.push_back(text.substr(from, found));
        if (found.isAtEnd()) return;
        from = found;
        from += separatorLength;
    }
}

qwstring QWUtilities::xmlEscape(qwstring const& s)
{
    qwstring escaped(s);
    escaped.xmlEscape();
    return escaped;
}

qwstring QWUtilities::prepareSearchString(qwstring const& s)
{
    qwstring prepared(s.getEncoding(), s.getByteOrder());
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) {
        unsigned long const c = *it;
        if ((qw_iswordchar(c) || c == ' ') && c != '|') prepared += c;
    }
    return prepared;
}

// ---- Names and files ----

void QWUtilities::getPalmDBName(qwstring& out, QWLanguage first, QWLanguage second, unsigned long flags,
                                bool additions)
{
    qwstring firstName, secondName;
    languageToEnglishString(first, firstName);
    languageToEnglishString(second, secondName);
    firstName.tolower();
    secondName.tolower();
    setText(out, "qwd-");
    if (first == second) {
        out += firstName;
        out += "-definitions";
    } else if (second == kQWSynonyms) {
        // Thesaurus databases are named after the thesaurus alone, whatever the first language:
        // the handheld side looks them up under this name.
        out += secondName;
        out += "-";
        out += secondName;
    } else {
        out += firstName;
        out += "-";
        out += secondName;
    }
    if (flags & 2) out += "-clinical";
    if (additions) out += "-addns";
}

void QWUtilities::makeSpaceInFile(std::fstream& out, int nBytesToInsert, int position)
{
    QW_CHECK(out.is_open());
    if (!QW_CHECK(nBytesToInsert >= 0) || nBytesToInsert == 0) return;
    if (!QW_CHECK(position >= 0)) return;
    int const n = nBytesToInsert;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[n]);
    if (!QW_CHECK(buffer != 0)) return;

    out.seekp(0, std::ios::end);
    long long const end = static_cast<long long>(out.tellp());
    if (!out || end < 0) return;
    // From the end backwards, so no byte is overwritten before it has been read.
    long long src = end - n;
    long long dst = end;
    while (src >= position) {
        out.seekg(src);
        out.read(buffer.get(), n);
        out.seekp(dst);
        out.write(buffer.get(), n);
        if (!out) return;
        src -= n;
        dst -= n;
    }
    long long const rest = src + n - position;  // 0 <= rest < n
    if (rest > 0) {
        out.seekg(position);
        out.read(buffer.get(), rest);
        out.seekp(position + n);
        out.write(buffer.get(), rest);
    }
}
