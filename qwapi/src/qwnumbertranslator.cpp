// Numbers written out in words: the seven writers and their word tables.
//
// Every writer runs in the same frame (writeGroups): the digit string is cut into groups of three
// from its right end, each group is worked out on its own (so no machine integer wider than three
// digits is ever formed and any length of input is written), and each non-zero group's text is
// put in front of what the lower groups wrote. A language has a last scale word; past it the
// scale index starts again at 1 and the last scale word multiplies everything to its left.
//
// The words are UTF-8. The writers work on plain bytes; numberToText turns the result into the
// caller's engine string once.
#include "qwnumbertranslator.h"

#include "qwcharacters.h"

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// One entry of a word table. A table lists its numbers in ascending order and ends with the
// entry whose number is -1.
struct SNumTrans {
    int number;
    char const* word;
};

// The word for `number` in `table`; the empty text when the table lacks it (no number that the
// writers ask for is missing).
char const* getNumberWord(int number, SNumTrans const* table)
{
    for (SNumTrans const* entry = table; entry->number >= 0; ++entry) {
        if (entry->number == number) return entry->word;
    }
    return "";
}

// Scale tables are indexed by the group's scale index g; entry 0 (the units) is empty and a null
// pointer ends the table.
int lastScaleIndex(char const* const* scales)
{
    int last = 0;
    while (scales[last + 1] != nullptr) ++last;
    return last;
}

// --- Word tables -------------------------------------------------------------------------------

SNumTrans const kEnglishWords[] = {
    {0, "zero"}, {1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}, {5, "five"}, {6, "six"},
    {7, "seven"}, {8, "eight"}, {9, "nine"}, {10, "ten"}, {11, "eleven"}, {12, "twelve"},
    {13, "thirteen"}, {14, "fourteen"}, {15, "fifteen"}, {16, "sixteen"}, {17, "seventeen"},
    {18, "eighteen"}, {19, "nineteen"}, {20, "twenty"}, {30, "thirty"}, {40, "forty"},
    {50, "fifty"}, {60, "sixty"}, {70, "seventy"}, {80, "eighty"}, {90, "ninety"},
    {100, "hundred"}, {-1, nullptr}};

char const* const kEnglishScales[] = {
    "", "thousand", "million", "billion", "trillion", "quadrillion", "quintillion",
    "sextillion", "septillion", "octillion", "nonillion", nullptr};

SNumTrans const kFrenchWords[] = {
    {0, "zéro"}, {1, "un"}, {2, "deux"}, {3, "trois"}, {4, "quatre"}, {5, "cinq"}, {6, "six"},
    {7, "sept"}, {8, "huit"}, {9, "neuf"}, {10, "dix"}, {11, "onze"}, {12, "douze"},
    {13, "treize"}, {14, "quatorze"}, {15, "quinze"}, {16, "seize"}, {17, "dix-sept"},
    {18, "dix-huit"}, {19, "dix-neuf"}, {20, "vingt"}, {21, "vingt et un"}, {22, "vingt-deux"},
    {23, "vingt-trois"}, {24, "vingt-quatre"}, {25, "vingt-cinq"}, {26, "vingt-six"},
    {27, "vingt-sept"}, {28, "vingt-huit"}, {29, "vingt-neuf"}, {30, "trente"},
    {31, "trente et un"}, {32, "trente-deux"}, {33, "trente-trois"}, {34, "trente-quatre"},
    {35, "trente-cinq"}, {36, "trente-six"}, {37, "trente-sept"}, {38, "trente-huit"},
    {39, "trente-neuf"}, {40, "quarante"}, {41, "quarante et un"}, {42, "quarante-deux"},
    {43, "quarante-trois"}, {44, "quarante-quatre"}, {45, "quarante-cinq"}, {46, "quarante-six"},
    {47, "quarante-sept"}, {48, "quarante-huit"}, {49, "quarante-neuf"}, {50, "cinquante"},
    {51, "cinquante et un"}, {52, "cinquante-deux"}, {53, "cinquante-trois"},
    {54, "cinquante-quatre"}, {55, "cinquante-cinq"}, {56, "cinquante-six"},
    {57, "cinquante-sept"}, {58, "cinquante-huit"}, {59, "cinquante-neuf"}, {60, "soixante"},
    {61, "soixante et un"}, {62, "soixante-deux"}, {63, "soixante-trois"}, {64, "soixante-quatre"},
    {65, "soixante-cinq"}, {66, "soixante-six"}, {67, "soixante-sept"}, {68, "soixante-huit"},
    {69, "soixante-neuf"}, {70, "soixante-dix"}, {71, "soixante et onze"}, {72, "soixante-douze"},
    {73, "soixante-treize"}, {74, "soixante-quatorze"}, {75, "soixante-quinze"},
    {76, "soixante-seize"}, {77, "soixante-dix-sept"}, {78, "soixante-dix-huit"},
    {79, "soixante-dix-neuf"}, {80, "quatre-vingt"}, {81, "quatre-vingt-un"},
    {82, "quatre-vingt-deux"}, {83, "quatre-vingt-trois"}, {84, "quatre-vingt-quatre"},
    {85, "quatre-vingt-cinq"}, {86, "quatre-vingt-six"}, {87, "quatre-vingt-sept"},
    {88, "quatre-vingt-huit"}, {89, "quatre-vingt-neuf"}, {90, "quatre-vingt-dix"},
    {91, "quatre-vingt-onze"}, {92, "quatre-vingt-douze"}, {93, "quatre-vingt-treize"},
    {94, "quatre-vingt-quatorze"}, {95, "quatre-vingt-quinze"}, {96, "quatre-vingt-seize"},
    {97, "quatre-vingt-dix-sept"}, {98, "quatre-vingt-dix-huit"}, {99, "quatre-vingt-dix-neuf"},
    {100, "cent"}, {-1, nullptr}};

char const* const kFrenchScales[] = {
    "", "mille", "million", "milliard", "billion", "mille billions", "trillion",
    "mille trillions", "quadrillion", "mille quadrillions", "quintillion", "mille quintillions",
    nullptr};

SNumTrans const kGermanWords[] = {
    {0, "null"}, {1, "eins"}, {2, "zwei"}, {3, "drei"}, {4, "vier"}, {5, "fünf"}, {6, "sechs"},
    {7, "sieben"}, {8, "acht"}, {9, "neun"}, {10, "zehn"}, {11, "elf"}, {12, "zwölf"},
    {13, "dreizehn"}, {14, "vierzehn"}, {15, "fünfzehn"}, {16, "sechzehn"}, {17, "siebzehn"},
    {18, "achtzehn"}, {19, "neunzehn"}, {20, "zwanzig"}, {30, "dreißig"}, {40, "vierzig"},
    {50, "fünfzig"}, {60, "sechzig"}, {70, "siebzig"}, {80, "achtzig"}, {90, "neunzig"},
    {100, "hundert"}, {-1, nullptr}};

char const* const kGermanScales[] = {
    "", "tausend", "Million", "Milliarde", "Billion", "Billiarde", "Trillion", "Trilliarde",
    nullptr};

SNumTrans const kSpanishWords[] = {
    {0, "cero"}, {1, "uno"}, {2, "dos"}, {3, "tres"}, {4, "cuatro"}, {5, "cinco"}, {6, "seis"},
    {7, "siete"}, {8, "ocho"}, {9, "nueve"}, {10, "diez"}, {11, "once"}, {12, "doce"},
    {13, "trece"}, {14, "catorce"}, {15, "quince"}, {16, "dieciséis"}, {17, "diecisiete"},
    {18, "dieciocho"}, {19, "diecinueve"}, {20, "veinte"}, {21, "veintiuno"}, {22, "veintidós"},
    {23, "veintitrés"}, {24, "veinticuatro"}, {25, "veinticinco"}, {26, "veintiséis"},
    {27, "veintisiete"}, {28, "veintiocho"}, {29, "veintinueve"}, {30, "treinta"},
    {40, "cuarenta"}, {50, "cincuenta"}, {60, "sesenta"}, {70, "setenta"}, {80, "ochenta"},
    {90, "noventa"}, {100, "ciento"}, {200, "doscientos"}, {300, "trescientos"},
    {400, "cuatrocientos"}, {500, "quinientos"}, {600, "seiscientos"}, {700, "setecientos"},
    {800, "ochocientos"}, {900, "novecientos"}, {-1, nullptr}};

char const* const kSpanishScales[] = {
    "", "mil", "millones", "mil millones", "billones", "mil billones", "trillones",
    "mil trillones", nullptr};

char const* const kSpanishScalesOfOne[] = {
    "", "mil", "un millón", "mil millones", "un billón", "mil billones", "un trillón",
    "mil trillones", nullptr};

SNumTrans const kItalianWords[] = {
    {0, "zero"}, {1, "uno"}, {2, "due"}, {3, "tre"}, {4, "quattro"}, {5, "cinque"}, {6, "sei"},
    {7, "sette"}, {8, "otto"}, {9, "nove"}, {10, "dieci"}, {11, "undici"}, {12, "dodici"},
    {13, "tredici"}, {14, "quattordici"}, {15, "quindici"}, {16, "sedici"},
    {17, "diciassette"}, {18, "diciotto"}, {19, "diciannove"}, {20, "venti"}, {30, "trenta"},
    {40, "quaranta"}, {50, "cinquanta"}, {60, "sessanta"}, {70, "settanta"}, {80, "ottanta"},
    {90, "novanta"}, {100, "cento"}, {-1, nullptr}};

char const* const kItalianScales[] = {"", "mila", "milioni", "miliardi", nullptr};

char const* const kItalianScalesOfOne[] = {"", "mille", "milione", "miliardo", nullptr};

SNumTrans const kPortugueseWords[] = {
    {0, "zero"}, {1, "um"}, {2, "dois"}, {3, "três"}, {4, "quatro"}, {5, "cinco"}, {6, "seis"},
    {7, "sete"}, {8, "oito"}, {9, "nove"}, {10, "dez"}, {11, "onze"}, {12, "doze"},
    {13, "treze"}, {14, "catorze"}, {15, "quinze"}, {16, "dezesseis"}, {17, "dezessete"},
    {18, "dezoito"}, {19, "dezenove"}, {20, "vinte"}, {30, "trinta"}, {40, "quarenta"},
    {50, "cinqüenta"}, {60, "sessenta"}, {70, "setenta"}, {80, "oitenta"}, {90, "noventa"},
    {100, "cento"}, {200, "duzentos"}, {300, "trezentos"}, {400, "quatrocentos"},
    {500, "quinhentos"}, {600, "seiscentos"}, {700, "setecentos"}, {800, "oitocentos"},
    {900, "novecentos"}, {-1, nullptr}};

char const* const kPortugueseScales[] = {
    "", "mil", "milhões", "bilhões", "trilhões", "quatrilhões", nullptr};

char const* const kPortugueseScalesOfOne[] = {
    "", "mil", "um milhão", "um bilhão", "um trilhão", "um quatrilhão", nullptr};

SNumTrans const kLatinWords[] = {
    {0, "nihil"}, {1, "unus"}, {2, "duo"}, {3, "tres"}, {4, "quattuor"}, {5, "quinque"},
    {6, "sex"}, {7, "septem"}, {8, "octo"}, {9, "novem"}, {10, "decem"}, {11, "undecim"},
    {12, "duodecim"}, {13, "tredecim"}, {14, "quattuordecim"}, {15, "quindecim"},
    {16, "sedecim"}, {17, "septendecim"}, {18, "duodeviginti"}, {19, "undeviginti"},
    {20, "viginti"}, {30, "triginta"}, {40, "quadraginta"}, {50, "quinquaginta"},
    {60, "sexaginta"}, {70, "septuaginta"}, {80, "octoginta"}, {90, "nonaginta"},
    {100, "centum"}, {200, "ducenti"}, {300, "trecenti"}, {400, "quadringenti"},
    {500, "quingenti"}, {600, "sescenti"}, {700, "septingenti"}, {800, "octingenti"},
    {900, "nongenti"}, {-1, nullptr}};

char const* const kLatinScales[] = {"", "milia", "decies centena milia", nullptr};

char const* const kLatinScalesOfOne[] = {"", "mille", "decies centena milia", nullptr};

// --- The frame shared by the writers -----------------------------------------------------------

// One group of three digits. Missing digits of a short leftmost group count as 0.
struct Group {
    int h = 0;  // hundreds digit
    int t = 0;  // tens digit
    int o = 0;  // ones digit
    int r = 0;  // 10·t + o
    int v = 0;  // 100·h + r
    int g = 0;  // scale index: 0 for the units, 1 for the thousands, wrapping past the last scale
};

Group makeGroup(std::string const& digits, std::size_t begin, std::size_t end, int g)
{
    int value = 0;
    for (std::size_t i = begin; i < end; ++i) value = value * 10 + (digits[i] - '0');
    Group group;
    group.h = value / 100;
    group.t = value / 10 % 10;
    group.o = value % 10;
    group.r = value % 100;
    group.v = value;
    group.g = g;
    return group;
}

// The result, put together from its right end. Pieces arrive lowest first and are joined back to
// front once at the end, so that a long number costs linear time rather than one copy of the
// whole text for every group.
class NumberText {
public:
    void prepend(std::string piece)
    {
        if (piece.empty()) return;
        mBytes += piece.size();
        mPieces.push_back(std::move(piece));
    }
    bool empty() const { return mBytes == 0; }
    std::string join() const
    {
        std::string text;
        text.reserve(mBytes);
        for (auto piece = mPieces.rbegin(); piece != mPieces.rend(); ++piece) text += *piece;
        return text;
    }

private:
    std::vector<std::string> mPieces;  // lowest (rightmost) piece first
    std::size_t mBytes = 0;
};

// What a language writes in front of `out` when the scale index wraps. insertLastScale is set
// when the group that had the last scale was 0 and a non-zero digit lies further left: the last
// scale word has not been written yet and must multiply what follows on the left.
typedef void (*WrapRule)(NumberText& out, char const* lastScaleWord, bool insertLastScale);

void insertLastScaleWord(NumberText& out, char const* lastScaleWord, bool insertLastScale)
{
    if (insertLastScale) out.prepend(std::string(lastScaleWord) + ' ');
}

// Walks the groups from the lowest and puts the text of every non-zero group in front of the
// result. groupText(group, followed) gives a group's text; followed tells whether anything stands
// to its right already.
template <typename GroupText>
std::string writeGroups(std::string const& digits, char const* const* scales, WrapRule wrap,
                        GroupText groupText)
{
    int const lastScale = lastScaleIndex(scales);
    std::size_t const firstNonZero = digits.find_first_not_of('0');
    NumberText out;
    int g = 0;
    bool belowWasZero = false;
    for (std::size_t end = digits.size(); end > 0;) {
        std::size_t const begin = end > 3 ? end - 3 : 0;
        if (end < digits.size()) {  // every group but the lowest
            if (g == lastScale) {
                g = 1;
                bool const nonZeroAhead = firstNonZero != std::string::npos && firstNonZero < end;
                wrap(out, scales[lastScale], belowWasZero && nonZeroAhead);
            } else {
                ++g;
            }
        }
        Group const group = makeGroup(digits, begin, end, g);
        belowWasZero = group.v == 0;
        if (group.v > 0) out.prepend(groupText(group, !out.empty()));
        end = begin;
    }
    return out.join();
}

// The rule after the last group: a number made only of zeros is the word for 0.
std::string orZero(std::string text, std::string const& digits, SNumTrans const* words)
{
    if (text.empty() && !digits.empty()) text = getNumberWord(0, words);
    return text;
}

// --- English -----------------------------------------------------------------------------------

std::string englishNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kEnglishWords;
    // "(and) " stands only before the last two digits, and only when something is written
    // before them: 101, 2000001, but not 100, 7 or 007.
    std::size_t const n = digits.size();
    bool const writeAnd = n > 2 && (digits[n - 2] != '0' || digits[n - 1] != '0') &&
                          digits.find_first_not_of('0') < n - 2;
    std::string text = writeGroups(
        digits, kEnglishScales, insertLastScaleWord, [&](Group const& group, bool) {
            std::string part;
            if (group.h > 0) {
                part += getNumberWord(group.h, words);
                part += ' ';
                part += getNumberWord(100, words);
            }
            if (group.r > 0) {
                if (group.h > 0) part += ' ';
                if (writeAnd && group.g == 0) part += "(and) ";
                if (group.r < 20) {
                    part += getNumberWord(group.r, words);
                } else {
                    part += getNumberWord(group.r - group.o, words);
                    if (group.o > 0) {
                        part += '-';
                        part += getNumberWord(group.o, words);
                    }
                }
            }
            if (group.g > 0) {
                part += ' ';
                part += kEnglishScales[group.g];
                part += ' ';
            }
            return part;
        });
    return orZero(text, digits, words);
}

// --- French ------------------------------------------------------------------------------------

std::string frenchNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kFrenchWords;
    std::string text = writeGroups(
        digits, kFrenchScales, insertLastScaleWord, [&](Group const& group, bool followed) {
            std::string part;
            if (group.h > 1) {
                part += getNumberWord(group.h, words);
                part += ' ';
            }
            if (group.h > 0) part += getNumberWord(100, words);
            // "deux cents", but "deux cent mille": only the final hundreds take the plural.
            if (group.r == 0 && group.h > 1 && group.g == 0) part += 's';
            if (group.r > 0) {
                if (group.h > 0) part += ' ';
                part += getNumberWord(group.r, words);
            }
            if (group.g > 0) {
                // "mille", not "un mille", and likewise for the scales that begin with "mille";
                // "un million", "un milliard" keep their "un".
                if (group.v == 1 && group.g % 2 == 1 && group.g != 3) {
                    part.clear();
                } else {
                    part += ' ';
                }
                part += kFrenchScales[group.g];
                if (group.v > 1 && group.g > 1 && (group.g <= 4 || group.g % 2 == 0)) part += 's';
                if (followed) part += ' ';
            }
            return part;
        });
    // "quatre-vingts" takes its plural only at the very end of the number.
    std::size_t const n = digits.size();
    if (n >= 2 && digits[n - 2] == '8' && digits[n - 1] == '0') text += 's';
    return orZero(text, digits, words);
}

// --- German ------------------------------------------------------------------------------------

std::string germanNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kGermanWords;
    std::string text = writeGroups(
        digits, kGermanScales, insertLastScaleWord, [&](Group const& group, bool followed) {
            std::string part;
            if (group.h > 1) part += getNumberWord(group.h, words);
            if (group.h > 0) part += getNumberWord(100, words);
            if (group.r > 0 && group.r < 20) {
                // The counting form "eins" stands only at the end of a number: a thousands
                // group ending in one reads "hunderteintausend".
                if (group.r == 1 && group.g == 1) {
                    part += "ein";
                } else {
                    part += getNumberWord(group.r, words);
                }
            } else if (group.r >= 20) {
                if (group.o == 1) {
                    part += "einund";
                } else if (group.o > 1) {
                    part += getNumberWord(group.o, words);
                    part += "und";
                }
                part += getNumberWord(group.r - group.o, words);
            }
            if (group.g > 0) {
                if (group.v == 1) part = group.g == 1 ? "" : "eine";
                if (group.g > 1) part += ' ';
                part += kGermanScales[group.g];
            }
            if (group.g > 1) {
                if (group.v > 1) {  // Millionen, Milliarden
                    if (part.back() != 'e') part += 'e';
                    part += 'n';
                }
                if (followed) part += ' ';
            }
            return part;
        });
    return orZero(text, digits, words);
}

// --- Spanish -----------------------------------------------------------------------------------

// Past its last scale Spanish counts on with "de": "mil de mil trillones".
void spanishWrap(NumberText& out, char const* lastScaleWord, bool insertLastScale)
{
    insertLastScaleWord(out, lastScaleWord, insertLastScale);
    out.prepend("de ");
}

std::string spanishNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kSpanishWords;
    std::string text = writeGroups(
        digits, kSpanishScales, spanishWrap, [&](Group const& group, bool followed) {
            std::string part;
            // Before a scale word "uno" is shortened: "veintiún mil", "treinta y un millones",
            // "ciento un mil". Eleven keeps its form.
            bool const shortOne = group.g >= 1 && group.o == 1 && group.r != 11;
            if (group.h == 1 && group.r == 0) {
                part = "cien";
            } else {
                if (group.h > 0) part += getNumberWord(100 * group.h, words);
                if (group.r > 0) {
                    if (group.h > 0) part += ' ';
                    if (shortOne && group.r == 1) {
                        part += "un";
                    } else if (shortOne && group.r == 21) {
                        part += "veintiún";
                    } else if (group.r <= 30) {
                        part += getNumberWord(group.r, words);
                    } else {
                        part += getNumberWord(group.r - group.o, words);
                        if (group.o > 0) {
                            part += " y ";
                            part += shortOne ? "un" : getNumberWord(group.o, words);
                        }
                    }
                }
            }
            if (group.g > 0) {
                if (group.v == 1) {
                    part = kSpanishScalesOfOne[group.g];
                } else {
                    part += ' ';
                    part += kSpanishScales[group.g];
                }
                if (followed) part += ' ';
            }
            return part;
        });
    return orZero(text, digits, words);
}

// --- Italian -----------------------------------------------------------------------------------

// Past "miliardi" Italian starts again with "mila": 10^12 is "mille  miliardi ".
void italianWrap(NumberText& out, char const* lastScaleWord, bool insertLastScale)
{
    if (insertLastScale) out.prepend(' ' + std::string(lastScaleWord) + ' ');
    out.prepend(" ");
}

bool endsWith(std::string const& text, char const* tail)
{
    std::string::size_type const n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string italianNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kItalianWords;
    // Whether the units group follows a written "mila" or "mille" directly (the thousands group
    // is not 0), which joins them into one word: "duemilatré".
    std::size_t const n = digits.size();
    bool const unitsJoinThousands =
        n > 3 && digits.find_first_not_of('0', n > 6 ? n - 6 : 0) < n - 3;
    std::string text = writeGroups(
        digits, kItalianScales, italianWrap, [&](Group const& group, bool) {
            std::string part;
            if (group.h > 1) part += getNumberWord(group.h, words);
            if (group.h > 0) part += getNumberWord(100, words);
            if (group.r == 1) {
                part += "uno";
            } else if (group.r > 1 && group.r <= 20) {
                part += getNumberWord(group.r, words);
            } else if (group.r > 20) {
                part += getNumberWord(group.r - group.o, words);
                if (group.o > 0) {
                    // The tens lose their final vowel before "uno" and "otto": ventuno, trentotto.
                    // The Italian words are plain ASCII, so their bytes are their characters.
                    std::string const ones = getNumberWord(group.o, words);
                    if (qw_isvowel(static_cast<unsigned char>(ones.front())) &&
                        qw_isvowel(static_cast<unsigned char>(part.back()))) {
                        part.pop_back();
                    }
                    part += ones;
                }
            }
            // "tre" at the end of a compound word takes the accent: ventitrè, centotrè,
            // duemilatrè. Before "mila" it is no longer at the end (ventitremila), and alone it
            // stays "tre", as after "milioni " (un milione tre).
            if (group.o == 3 && group.g != 1 && endsWith(part, "tre") &&
                (part.size() > 3 || (group.g == 0 && unitsJoinThousands))) {
                part.replace(part.size() - 1, 1, "è");
            }
            if (group.g > 0 && group.v == 1) {
                part = kItalianScalesOfOne[group.g];
                if (group.g >= 2) part = "un " + part + ' ';
            } else if (group.g > 0) {
                // "mila" joins what follows; "milioni" and "miliardi" stand apart.
                if (group.g >= 2) part += ' ';
                part += kItalianScales[group.g];
                if (group.g >= 2) part += ' ';
            }
            return part;
        });
    return orZero(text, digits, words);
}

// --- Portuguese --------------------------------------------------------------------------------

std::string portugueseNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kPortugueseWords;
    std::string text = writeGroups(
        digits, kPortugueseScales, insertLastScaleWord, [&](Group const& group, bool followed) {
            std::string part;
            if (group.h == 1 && group.r == 0) {
                part = "cem";
            } else {
                if (group.h > 0) part += getNumberWord(100 * group.h, words);
                if (group.r > 0) {
                    if (group.h > 0) part += " e ";
                    if (group.r <= 20) {
                        part += getNumberWord(group.r, words);
                    } else {
                        part += getNumberWord(group.r - group.o, words);
                        if (group.o > 0) {
                            part += " e ";
                            part += getNumberWord(group.o, words);
                        }
                    }
                }
            }
            if (group.g > 0) {
                if (group.v == 1) {
                    part = kPortugueseScalesOfOne[group.g];
                } else {
                    part += ' ';
                    part += kPortugueseScales[group.g];
                }
                if (followed) part += ", ";
            }
            return part;
        });
    return orZero(text, digits, words);
}

// --- Latin -------------------------------------------------------------------------------------

std::string latinNumberToText(std::string const& digits)
{
    SNumTrans const* const words = kLatinWords;
    std::string text = writeGroups(
        digits, kLatinScales, insertLastScaleWord, [&](Group const& group, bool followed) {
            std::string part;
            if (group.h > 0) part += getNumberWord(100 * group.h, words);
            if (group.r > 0) {
                if (group.h > 0) part += ' ';
                if (group.r <= 20) {
                    part += getNumberWord(group.r, words);
                } else {
                    part += getNumberWord(group.r - group.o, words);
                    if (group.o > 0) {
                        part += ' ';
                        part += getNumberWord(group.o, words);
                    }
                }
            }
            if (group.g > 0) {
                if (group.v == 1) {
                    part = kLatinScalesOfOne[group.g];
                } else {
                    part += ' ';
                    part += kLatinScales[group.g];
                }
                if (followed) part += ' ';
            }
            return part;
        });
    return orZero(text, digits, words);
}

// --- Dispatch ----------------------------------------------------------------------------------

// Norwegian and Esperanto have no writer of their own yet.
char const kNotImplemented[] = "not yet implemented";

std::string writeNumber(std::string const& digits, QWLanguage language)
{
    switch (language) {
    case kQWFrench: return frenchNumberToText(digits);
    case kQWSpanish: return spanishNumberToText(digits);
    case kQWGerman: return germanNumberToText(digits);
    case kQWItalian: return italianNumberToText(digits);
    case kQWPortuguese: return portugueseNumberToText(digits);
    case kQWLatin: return latinNumberToText(digits);
    case kQWNorwegian:
    case kQWEsperanto: return kNotImplemented;
    default: return englishNumberToText(digits);  // English, Dutch, language 0 and the rest
    }
}

// The ASCII digits of the text, in order, without leading zeros; a number of zeros keeps one.
// Dropping the leading zeros keeps a wrap of the scales from writing "de " (Spanish) or a blank
// (Italian) in front of a number that has nothing there.
std::string significantDigitsOf(qwstring const& text)
{
    std::string digits;
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
        unsigned long const c = *it;
        if (c >= '0' && c <= '9') digits += static_cast<char>(c);
    }
    std::size_t const firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        if (!digits.empty()) digits = "0";
    } else {
        digits.erase(0, firstNonZero);
    }
    return digits;
}

}  // namespace

void QWNumberTranslator::numberToText(qwstring const& text, qwstring& out, QWLanguage language)
{
    std::string words;
    try {
        words = writeNumber(significantDigitsOf(text), language);
    } catch (std::bad_alloc const&) {
        return;  // the engine does not report a failed allocation; out stays as it was
    }
    // The words are UTF-8 bytes: append them only to a UTF-8 string, whatever the caller's
    // string held before.
    out.clear();
    out.setEncoding(kQWSUTF8);
    out += words.c_str();
}
