// Character classes and the collation tables. See qwcharacters.h; the tables below are the order
// that every dictionary file is sorted by, so they are data, not a matter of taste.
#include "qwcharacters.h"

#include <array>
#include <cstddef>

namespace {

// A run of consecutive code points, in their own order, within a collation order.
struct Run {
    unsigned char first;
    unsigned char last;
};

// All 256 Latin-1 code points from the lowest collation rank to the highest. Capitals come
// before small letters, the plain letter before its accented forms (acute, grave, circumflex,
// diaeresis, tilde, ring), then Æ/æ, Ø/ø, Œ/œ and ß after A/a, O/o and S/s. "^" and then the
// digits follow the letters; the remaining symbols come last. Code points 1 and 2 are placed far
// down (ranks 225 and 211) because § and the bullet take their ranks 1 and 2.
constexpr Run kGeneralOrder[] = {
    {0, 0}, {167, 167}, {149, 149}, {3, 47}, {58, 64}, {91, 93}, {95, 96}, {123, 126},
    // A a
    {'A', 'A'}, {193, 193}, {192, 192}, {194, 194}, {196, 196}, {195, 195}, {197, 197}, {198, 198},
    {'a', 'a'}, {225, 225}, {224, 224}, {226, 226}, {228, 228}, {227, 227}, {229, 229}, {230, 230},
    {'B', 'B'}, {'b', 'b'},
    {'C', 'C'}, {199, 199}, {'c', 'c'}, {231, 231},
    {'D', 'D'}, {'d', 'd'},
    {'E', 'E'}, {201, 201}, {200, 200}, {202, 202}, {203, 203},
    {'e', 'e'}, {233, 233}, {232, 232}, {234, 234}, {235, 235},
    {'F', 'F'}, {'f', 'f'}, {'G', 'G'}, {'g', 'g'}, {'H', 'H'}, {'h', 'h'},
    {'I', 'I'}, {205, 205}, {204, 204}, {206, 206}, {207, 207},
    {'i', 'i'}, {237, 237}, {236, 236}, {238, 238}, {239, 239},
    {'J', 'J'}, {'j', 'j'}, {'K', 'K'}, {'k', 'k'}, {'L', 'L'}, {'l', 'l'}, {'M', 'M'}, {'m', 'm'},
    {'N', 'N'}, {209, 209}, {'n', 'n'}, {241, 241},
    {'O', 'O'}, {211, 211}, {210, 210}, {212, 212}, {214, 214}, {213, 213}, {216, 216}, {140, 140},
    {'o', 'o'}, {243, 243}, {242, 242}, {244, 244}, {246, 246}, {245, 245}, {248, 248}, {156, 156},
    {'P', 'P'}, {'p', 'p'}, {'Q', 'Q'}, {'q', 'q'}, {'R', 'R'}, {'r', 'r'},
    {'S', 'S'}, {138, 138}, {'s', 's'}, {154, 154}, {223, 223},
    {'T', 'T'}, {'t', 't'},
    {'U', 'U'}, {218, 218}, {217, 217}, {219, 219}, {220, 220},
    {'u', 'u'}, {250, 250}, {249, 249}, {251, 251}, {252, 252},
    {'V', 'V'}, {'v', 'v'}, {'W', 'W'}, {'w', 'w'}, {'X', 'X'}, {'x', 'x'},
    {'Y', 'Y'}, {221, 221}, {159, 159}, {'y', 'y'}, {253, 253}, {255, 255},
    {'Z', 'Z'}, {142, 142}, {'z', 'z'}, {158, 158},
    // The Norwegian order places Æ æ Ø ø Å å here (see buildNorwegianOrder).
    {'^', '^'}, {'0', '9'},
    {127, 137}, {139, 139}, {141, 141}, {143, 148}, {2, 2}, {150, 153}, {155, 155}, {157, 157},
    {160, 166}, {1, 1}, {168, 191}, {208, 208}, {215, 215}, {222, 222}, {240, 240}, {247, 247},
    {254, 254},
};

// In Norwegian these letters leave the A and O groups and follow Z, in this order.
constexpr unsigned char kNorwegianLetters[] = {198, 230, 216, 248, 197, 229};

using Order = std::array<unsigned char, 256>;
using Table = std::array<unsigned char, 256>;

constexpr Order buildGeneralOrder()
{
    Order order{};
    std::size_t n = 0;
    for (Run const& run : kGeneralOrder) {
        for (unsigned c = run.first; c <= run.last; ++c) order[n++] = static_cast<unsigned char>(c);
    }
    return order;
}

constexpr bool isNorwegianLetter(unsigned char c)
{
    for (unsigned char letter : kNorwegianLetters) {
        if (letter == c) return true;
    }
    return false;
}

constexpr Order buildNorwegianOrder()
{
    Order const general = buildGeneralOrder();
    Order order{};
    std::size_t n = 0;
    for (unsigned char c : general) {
        if (c == '^') {
            for (unsigned char letter : kNorwegianLetters) order[n++] = letter;
        }
        if (!isNorwegianLetter(c)) order[n++] = c;
    }
    return order;
}

constexpr Table ranksOf(Order const& order)
{
    Table rank{};
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<unsigned char>(i);
    return rank;
}

constexpr bool isPermutation(Order const& order)
{
    bool seen[256] = {};
    for (unsigned char c : order) {
        if (seen[c]) return false;
        seen[c] = true;
    }
    return true;
}

constexpr std::size_t runLength()
{
    std::size_t n = 0;
    for (Run const& run : kGeneralOrder) n += run.last - run.first + 1u;
    return n;
}

static_assert(runLength() == 256, "the collation order must list every Latin-1 code point once");
static_assert(isPermutation(buildGeneralOrder()), "the collation order lists a code point twice");
static_assert(isPermutation(buildNorwegianOrder()), "the Norwegian order lists a code point twice");

constexpr Table kGeneralRank = ranksOf(buildGeneralOrder());
constexpr Table kNorwegianRank = ranksOf(buildNorwegianOrder());

constexpr Table buildBaseLetters()
{
    Table base{};
    for (unsigned c = 0; c < 256; ++c) base[c] = static_cast<unsigned char>(c);
    base[138] = 'S';
    base[140] = 'O';
    base[154] = 's';
    base[156] = 'o';
    base[159] = 'Y';
    for (unsigned c = 192; c <= 197; ++c) base[c] = 'A';
    base[199] = 'C';
    for (unsigned c = 200; c <= 203; ++c) base[c] = 'E';
    for (unsigned c = 204; c <= 207; ++c) base[c] = 'I';
    base[209] = 'N';
    for (unsigned c = 210; c <= 214; ++c) base[c] = 'O';
    for (unsigned c = 217; c <= 220; ++c) base[c] = 'U';
    base[221] = 'Y';
    for (unsigned c = 224; c <= 229; ++c) base[c] = 'a';
    base[231] = 'c';
    for (unsigned c = 232; c <= 235; ++c) base[c] = 'e';
    for (unsigned c = 236; c <= 239; ++c) base[c] = 'i';
    base[241] = 'n';
    for (unsigned c = 242; c <= 246; ++c) base[c] = 'o';
    for (unsigned c = 249; c <= 252; ++c) base[c] = 'u';
    base[253] = 'y';
    base[255] = 'y';
    return base;
}

constexpr Table kBaseLetter = buildBaseLetters();

}  // namespace

bool qw_isspace(unsigned long c)
{
    return c == 32 || c == 10 || c == 9 || c == 13;
}

bool qw_isdigit(unsigned long c)
{
    return c >= '0' && c <= '9';
}

bool qw_iswordchar(unsigned long c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    if (c >= 192 && c <= 255) return c != 215 && c != 247;  // × and ÷ are not letters
    switch (c) {
    case '\'': case '-': case 140: case 142: case 156: case 158: case 223:
    case 8217:  // right single quotation mark, typed as an apostrophe
    case 769:   // combining acute accent (stress marks in Cyrillic)
    case '|':
        return true;
    default:
        break;
    }
    // Latin Extended-A and -B up to U+0233, then Cyrillic and its supplement.
    return (c >= 256 && c <= 0x233) || (c >= 1024 && c <= 1279);
}

unsigned long qw_tolower(unsigned long c)
{
    if ((c >= 65 && c <= 90) || (c >= 192 && c <= 222)) return c + 32;  // includes × → ÷
    if (c == 138 || c == 140) return c + 16;
    if (c == 159) return 255;
    if (c >= 1040 && c <= 1071) return c + 32;
    if (c >= 1024 && c <= 1039) return c + 80;
    return c;
}

unsigned long qw_toupper(unsigned long c)
{
    if ((c >= 97 && c <= 122) || (c >= 224 && c <= 254)) return c - 32;  // includes ÷ → ×
    if (c == 154 || c == 156) return c - 16;
    if (c == 255) return 159;
    if (c >= 1072 && c <= 1103) return c - 32;
    if (c >= 1104 && c <= 1119) return c - 80;
    return c;
}

unsigned long qw_base(unsigned long c)
{
    return c < 256 ? kBaseLetter[c] : c;
}

unsigned long qw_rank(unsigned long c, QWLanguage language)
{
    if (c >= 256) return c;
    return language == kQWNorwegian ? kNorwegianRank[c] : kGeneralRank[c];
}

bool qw_isvowel(unsigned long c)
{
    if (c >= 1024 && c <= 1119) {
        switch (qw_toupper(c)) {
        case 1025: case 1040: case 1045: case 1048: case 1049:
        case 1054: case 1059: case 1067: case 1069: case 1070:
            return true;
        default:
            return false;
        }
    }
    switch (qw_tolower(qw_base(c))) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
        return true;
    default:
        return false;
    }
}

bool qw_isalpha(unsigned long c)
{
    unsigned long const folded = qw_tolower(qw_base(c));
    return folded >= 'a' && folded <= 'z';
}

unsigned long qw_addacute(unsigned long c)
{
    switch (c) {
    case 'A': return 193;
    case 'E': return 201;
    case 'I': return 205;
    case 'O': return 211;
    case 'U': return 218;
    case 'Y': return 221;
    case 'a': return 225;
    case 'e': return 233;
    case 'i': return 237;
    case 'o': return 243;
    case 'u': return 250;
    case 'y': return 253;
    default: return c;
    }
}

unsigned long qw_adddiaeresis(unsigned long c)
{
    switch (c) {
    case 'A': return 196;
    case 'E': return 203;
    case 'I': return 207;
    case 'O': return 214;
    case 'U': return 220;
    case 'Y': return 159;  // the Windows-1252 Ÿ, which the engine's tables know
    case 'a': return 228;
    case 'e': return 235;
    case 'i': return 239;
    case 'o': return 246;
    case 'u': return 252;
    case 'y': return 255;
    default: return c;
    }
}
