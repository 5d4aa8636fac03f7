// The compiled expression: Boost.Regex over 32-bit characters with traits built on the engine's
// character tables.
#include "qwregex.h"

#include "qwcharacters.h"

#include <boost/regex.hpp>

#include <cstdint>
#include <locale>
#include <string>
#include <vector>

namespace {

// Regular-expression traits over code points. Boost's own traits read the C library's locale,
// whose classes and case mapping differ between the native and the Windows builds (and whose
// wchar_t holds only 16 bits on Windows); these read only the engine's tables, so an expression
// matches the same on every build and folds case exactly as the subject text is folded.
class QWRegexTraits {
public:
    typedef char32_t char_type;
    typedef std::size_t size_type;
    typedef std::u32string string_type;
    typedef std::locale locale_type;  // unused: nothing here depends on a locale
    typedef std::uint32_t char_class_type;

    // This class answers the syntax questions itself (syntax_type, toi, translate with icase).
    struct boost_extensions_tag {};

    enum : char_class_type {
        kAlpha = 1u << 0,
        kDigit = 1u << 1,
        kLower = 1u << 2,
        kUpper = 1u << 3,
        kSpace = 1u << 4,
        kBlank = 1u << 5,
        kCntrl = 1u << 6,
        kPunct = 1u << 7,
        kXDigit = 1u << 8,
        kGraph = 1u << 9,
        kPrint = 1u << 10,
        kWord = 1u << 11,
        kUnicode = 1u << 12,
        kVertical = 1u << 13,
        kHorizontal = 1u << 14,
    };

    static size_type length(char_type const* p)
    {
        size_type n = 0;
        while (p[n]) ++n;
        return n;
    }

    boost::regex_constants::syntax_type syntax_type(char_type c) const
    {
        return c > 0 && c < 0x7F ? boost::BOOST_REGEX_DETAIL_NS::get_default_syntax_type(static_cast<char>(c))
                                 : boost::regex_constants::syntax_char;
    }

    boost::regex_constants::escape_syntax_type escape_syntax_type(char_type c) const
    {
        return c > 0 && c < 0x7F
                   ? boost::BOOST_REGEX_DETAIL_NS::get_default_escape_syntax_type(static_cast<char>(c))
                   : boost::regex_constants::escape_type_identity;
    }

    char_type translate(char_type c) const { return c; }
    char_type translate_nocase(char_type c) const { return static_cast<char_type>(qw_tolower(c)); }
    char_type translate(char_type c, bool icase) const { return icase ? translate_nocase(c) : c; }
    char_type tolower(char_type c) const { return static_cast<char_type>(qw_tolower(c)); }
    char_type toupper(char_type c) const { return static_cast<char_type>(qw_toupper(c)); }

    // Ranges compare code points; equivalence classes compare base letters, so "[[=e=]]" is
    // every e with or without an accent, in either case.
    string_type transform(char_type const* p1, char_type const* p2) const { return string_type(p1, p2); }
    string_type transform_primary(char_type const* p1, char_type const* p2) const
    {
        string_type key(p1, p2);
        for (char32_t& c : key) c = static_cast<char_type>(qw_tolower(qw_base(c)));
        return key;
    }

    char_class_type lookup_classname(char_type const* p1, char_type const* p2) const
    {
        // The names Boost knows, in the order of get_default_class_id.
        static char_class_type const masks[] = {
            kAlpha | kDigit,                // alnum
            kAlpha,                         // alpha
            kBlank,                         // blank
            kCntrl,                         // cntrl
            kDigit,                         // d
            kDigit,                         // digit
            kGraph,                         // graph
            kHorizontal,                    // h
            kLower,                         // l
            kLower,                         // lower
            kPrint,                         // print
            kPunct,                         // punct
            kSpace,                         // s
            kSpace,                         // space
            kUpper,                         // u
            kUnicode,                       // unicode
            kUpper,                         // upper
            kVertical,                      // v
            kWord,                          // w
            kWord,                          // word
            kXDigit,                        // xdigit
        };
        string_type name;
        for (char_type const* p = p1; p != p2; ++p) {
            if (*p >= 0x80) return 0;
            if (*p == ' ' || *p == '-' || *p == '_') continue;
            name += static_cast<char_type>(qw_tolower(*p));
        }
        if (name.empty()) return 0;
        int const id = boost::BOOST_REGEX_DETAIL_NS::get_default_class_id(name.data(), name.data() + name.size());
        if (id < 0 || id >= static_cast<int>(sizeof masks / sizeof masks[0])) return 0;
        return masks[id];
    }

    string_type lookup_collatename(char_type const* p1, char_type const* p2) const
    {
        string_type result;
        std::string ascii;
        for (char_type const* p = p1; p != p2; ++p) {
            if (*p >= 0x80) {
                ascii.clear();
                break;
            }
            ascii += static_cast<char>(*p);
        }
        if (!ascii.empty()) {
            std::string const named = boost::BOOST_REGEX_DETAIL_NS::lookup_default_collate_name(ascii);
            result.assign(named.begin(), named.end());
        }
        if (result.empty() && p2 - p1 == 1) result.push_back(*p1);
        return result;
    }

    bool isctype(char_type c, char_class_type mask) const { return (classesOf(c) & mask) != 0; }

    std::intmax_t toi(char_type const*& p1, char_type const* p2, int radix) const
    {
        return boost::BOOST_REGEX_DETAIL_NS::global_toi(p1, p2, radix, *this);
    }

    int value(char_type c, int radix) const
    {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = static_cast<int>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = static_cast<int>(c - 'a') + 10;
        else if (c >= 'A' && c <= 'F')
            v = static_cast<int>(c - 'A') + 10;
        return v < radix ? v : -1;
    }

    locale_type imbue(locale_type const& locale) { return locale; }
    locale_type getloc() const { return std::locale::classic(); }

    std::string error_string(boost::regex_constants::error_type e) const
    {
        return boost::BOOST_REGEX_DETAIL_NS::get_default_error_string(e);
    }

private:
    static char_class_type asciiClasses(char_type c)
    {
        char_class_type m = 0;
        bool const lower = c >= 'a' && c <= 'z';
        bool const upper = c >= 'A' && c <= 'Z';
        bool const digit = c >= '0' && c <= '9';
        if (lower) m |= kAlpha | kLower;
        if (upper) m |= kAlpha | kUpper;
        if (digit) m |= kDigit;
        if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) m |= kXDigit;
        if (lower || upper || digit || c == '_') m |= kWord;
        if (c == ' ' || c == '\t') m |= kBlank | kHorizontal;
        if (c == ' ' || (c >= '\t' && c <= '\r')) m |= kSpace;
        if (c >= '\n' && c <= '\r') m |= kVertical;
        if (c < 0x20 || c == 0x7F) m |= kCntrl;
        if (c > 0x20 && c < 0x7F) m |= kGraph;
        if (c >= 0x20 && c < 0x7F) m |= kPrint;
        if (c > 0x20 && c < 0x7F && !lower && !upper && !digit) m |= kPunct;
        return m;
    }

    static char_class_type classesOf(char_type c)
    {
        if (c < 0x80) return asciiClasses(c);
        char_class_type m = c > 0xFF ? char_class_type(kUnicode) : char_class_type(0);
        if (qw_iswordchar(c)) {
            m |= kWord | kGraph | kPrint;
            // The apostrophe and the combining acute belong inside words but are no letters.
            if (c != 8217 && c != 769) {
                m |= kAlpha;
                if (qw_tolower(c) != c)
                    m |= kUpper;
                else
                    m |= kLower;
            }
            return m;
        }
        if (c < 0xA0) return m | kCntrl;
        if (c == 0xA0) return m | kSpace | kBlank | kHorizontal | kPrint;
        if (c == 0x2028 || c == 0x2029) return m | kSpace | kVertical;
        return m | kGraph | kPrint | kPunct;
    }
};

typedef boost::basic_regex<char32_t, QWRegexTraits> Expression;

int const kNotCompiled = -1;

}  // namespace

struct QWRegex::Impl {
    Expression expression;
    mutable std::u32string scratch;
};

QWRegex::QWRegex() : mStatus(kNotCompiled) {}

QWRegex::~QWRegex() = default;

int QWRegex::compile(qwstring const& pattern, int flags)
{
    mStatus = kNotCompiled;
    try {
        if (!mImpl) mImpl.reset(new Impl);
        std::u32string text;
        text.reserve(static_cast<std::size_t>(pattern.length()));
        for (qwstring_iterator it = pattern.begin(); !it.isAtEnd(); ++it) text += static_cast<char32_t>(*it);
        boost::regex_constants::syntax_option_type options = boost::regex_constants::extended | boost::regex_constants::no_except;
        if (flags & kIgnoreCase) options |= boost::regex_constants::icase;
        mImpl->expression.assign(text.data(), text.data() + text.size(), options);
        mStatus = mImpl->expression.status();
    } catch (...) {
        // Out of memory while compiling: the expression is unusable, as for a bad pattern.
        mStatus = boost::regex_constants::error_space;
    }
    return mStatus;
}

bool QWRegex::search(char32_t const* first, char32_t const* last, int& start, int& end) const
{
    if (mStatus != 0 || !mImpl) return false;
    try {
        boost::match_results<char32_t const*> match;
        if (!boost::regex_search(first, last, match, mImpl->expression)) return false;
        start = static_cast<int>(match[0].first - first);
        end = static_cast<int>(match[0].second - first);
        return true;
    } catch (...) {
        // The matcher gives up on expressions that grow too complex for the text (and on memory
        // exhaustion): to the user that text simply does not match.
        return false;
    }
}

bool QWRegex::search(qwstring const& text, int& start, int& end) const
{
    return searchFolded(text, false, false, start, end);
}

bool QWRegex::searchFolded(qwstring const& text, bool removeAccents, bool lowerCase, int& start, int& end) const
{
    if (mStatus != 0 || !mImpl) return false;
    std::u32string& buffer = mImpl->scratch;
    try {
        buffer.clear();
        buffer.reserve(static_cast<std::size_t>(text.length()));
        for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
            unsigned long c = *it;
            if (removeAccents) c = qw_base(c);
            if (lowerCase) c = qw_tolower(c);
            buffer += static_cast<char32_t>(c);
        }
    } catch (...) {
        return false;  // no memory for the text: nothing can match
    }
    return search(buffer.data(), buffer.data() + buffer.size(), start, end);
}
