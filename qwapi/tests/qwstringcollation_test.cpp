// Collation (both passes, both rank tables, ligatures), the comparison operators and hashing.
#include "assertion_recorder.h"
#include "qwstring.h"
#include "qwstring_testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Words in ascending order; the words of one group compare equal.
using OrderedGroups = std::vector<std::vector<char const*>>;

void expectOrder(OrderedGroups const& groups, QWLanguage language)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (std::size_t j = 0; j < groups.size(); ++j) {
            int const expected = i < j ? -1 : (i > j ? 1 : 0);
            for (char const* a : groups[i]) {
                for (char const* b : groups[j]) {
                    EXPECT_EQ(qwstring(a).compare(qwstring(b), language), expected)
                        << "\"" << a << "\" vs \"" << b << "\" in language " << language;
                }
            }
        }
    }
}

}  // namespace

TEST(QwstringCollation, OrderInLanguage0)
{
    OrderedGroups const groups = {
        {""},
        {"\xC3\x85"},  // Å: folds to a, and its capital sorts before a in pass 2
        {"a"},
        {"AEble", "\xC3\x86" "ble"},  // Æble
        {"aeble", "\xC3\xA6" "ble"},  // æble
        {"\xC3\xA6re"},               // ære sorts as aere
        {"ape"},
        {"ap\xC3\xA9"},  // apé
        {"apf"},
        {"Apple"},
        {"apple"},
        {"Apples"},
        {"ar"},
        {"\xC3\xA5r"},  // år
        {"as"},
        {"B"},
        {"b"},
        {"c"},
        {"\xC3\xB8l"},  // øl: ø is in the O group
        {"strasse", "stra\xC3\x9F" "e"},  // straße
        {"zebra"},
        {"0"},
        {"\xC3\x97"},          // × ranks after the digits
        {"\xD0\xBC\xD0\xB8\xD1\x80"},  // мир: Cyrillic after all of Latin-1
    };
    expectOrder(groups, kQWNoLanguage);
    expectOrder(groups, kQWEnglish);
}

TEST(QwstringCollation, OrderInNorwegian)
{
    // ære still sorts as aere (the ligature is split in every language, and that is the order
    // the files are sorted by); øl moves behind zebra; å only decides in pass 2.
    OrderedGroups const groups = {
        {""},
        {"a"},
        {"\xC3\x85"},  // Å: now after a in pass 2
        {"AEble", "\xC3\x86" "ble"},
        {"aeble", "\xC3\xA6" "ble"},
        {"\xC3\xA6re"},
        {"ape"},
        {"ap\xC3\xA9"},
        {"apf"},
        {"Apple"},
        {"apple"},
        {"Apples"},
        {"ar"},
        {"\xC3\xA5r"},
        {"as"},
        {"B"},
        {"b"},
        {"c"},
        {"strasse", "stra\xC3\x9F" "e"},
        {"zebra"},
        {"\xC3\xB8l"},
        {"0"},
        {"\xC3\x97"},
        {"\xD0\xBC\xD0\xB8\xD1\x80"},
    };
    expectOrder(groups, kQWNorwegian);
}

TEST(QwstringCollation, OeLigatureAbove255SplitsButWindows1252PositionDoesNot)
{
    qwstring const oeuvre = fromCodePoints({0x153, 'u', 'v', 'r', 'e'}, kQWSUTF8, kQWSBigEndian);
    EXPECT_EQ(oeuvre.compare(qwstring("oeuvre"), kQWNoLanguage), 0);
    // Position 156 is œ too, but is not expanded: it folds to o and then meets u against e.
    qwstring const cp1252 = fromCodePoints({156, 'u', 'v', 'r', 'e'}, kQWSLatin1, kQWSBigEndian);
    EXPECT_EQ(cp1252.compare(qwstring("ouvre"), kQWNoLanguage), 1);  // œ after o in pass 2
    EXPECT_EQ(cp1252.compare(qwstring("oeuvre"), kQWNoLanguage), 1);  // u after e in pass 1
}

TEST(QwstringCollation, CaseAndAccentInsensitiveCompare)
{
    qwstring const U("U"), Uuml("\xC3\x9C"), u("u");
    EXPECT_EQ(Uuml.compare(u, true, true, kQWNoLanguage), 0);
    EXPECT_EQ(U.compare(Uuml, false, false, kQWNoLanguage), -1);
    EXPECT_EQ(Uuml.compare(u, false, false, kQWNoLanguage), -1);
    EXPECT_EQ(u.compare(Uuml, false, false, kQWNoLanguage), 1);

    qwstring const words[] = {qwstring("Apple"), qwstring("apple"), qwstring("\xC3\x84pple")};
    for (qwstring const& a : words) {
        for (qwstring const& b : words) EXPECT_EQ(a.compare(b, true, true, kQWNoLanguage), 0);
    }
    // Case only: accents still decide in pass 2.
    EXPECT_EQ(qwstring("apple").compare(qwstring("Apple"), true, false, kQWNoLanguage), 0);
    EXPECT_EQ(qwstring("apple").compare(qwstring("\xC3\x84pple"), true, false, kQWNoLanguage), -1);
    // Without folding case, pass 1 already tells capitals from small letters.
    EXPECT_EQ(qwstring("apple").compare(qwstring("Apples"), false, false, kQWNoLanguage), 1);
    EXPECT_EQ(qwstring("apple").compare(qwstring("Apples"), kQWNoLanguage), -1);
}

TEST(QwstringCollation, EncodingsAndByteOrdersDoNotChangeTheOrder)
{
    std::vector<unsigned long> const a = {'S', 't', 'r', 'a', 223, 'e'};
    std::vector<unsigned long> const b = {'s', 't', 'r', 'a', 's', 's', 'e', 's'};
    int const codings[][2] = {{kQWSUTF8, kQWSBigEndian}, {kQWSUCS2, kQWSLittleEndian},
                              {kQWSUCS4, kQWSBigEndian}, {kQWSLatin1, kQWSBigEndian}};
    for (auto const& x : codings) {
        for (auto const& y : codings) {
            qwstring const sa = fromCodePoints(a, x[0], x[1]);
            qwstring const sb = fromCodePoints(b, y[0], y[1]);
            EXPECT_EQ(sa.compare(sb, kQWNoLanguage), -1);
            EXPECT_EQ(sb.compare(sa, kQWNoLanguage), 1);
            EXPECT_EQ(sa.compare(fromCodePoints(a, y[0], y[1]), kQWNoLanguage), 0);
        }
    }
}

TEST(QwstringCollation, TextFormUsesThisStringsEncodingAndByteOrder)
{
    qwstring const s = fromCodePoints({'a', 'b'}, kQWSUCS2, kQWSLittleEndian);
    char const same[] = {'a', 0, 'b', 0, 0, 0};
    char const later[] = {'a', 0, 'c', 0, 0, 0};
    EXPECT_EQ(s.compare(same), 0);
    EXPECT_EQ(s.compare(later), -1);
    EXPECT_TRUE(s == same);
    EXPECT_TRUE(s < later);

    qwstring const word("Apple");
    EXPECT_EQ(word.compare("apple"), -1);
    EXPECT_EQ(word.compare(""), 1);
    EXPECT_EQ(qwstring().compare(""), 0);

    // With its length given, a text needs no terminator: only its bytes count.
    EXPECT_EQ(s.compare(later, 2), 1) << "\"a\" alone sorts first";
    EXPECT_EQ(s.compare(same, 4), 0);
    EXPECT_EQ(word.compare("apple pie", 5), -1);
    EXPECT_EQ(word.compare("Applesauce", 5), 0);
    EXPECT_EQ(word.compare("Apples", 6), -1);
    EXPECT_EQ(word.compare(nullptr, 3), 1);
}

TEST(QwstringCollation, OperatorsFollowCompareInLanguage0)
{
    qwstring const a("apple"), b("Apples"), c("stra\xC3\x9F" "e"), d("strasse");
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b && !(a == b));
    EXPECT_TRUE(c == d && c <= d && c >= d && !(c < d) && !(c > d) && !(c != d));
    EXPECT_TRUE(a < "Apples" && a <= "apple" && a >= "apple" && a == "apple" && a != "Apple");
    EXPECT_TRUE(b > "apple");
}

TEST(QwstringCollation, SharedBeginningsCompareAsTheWholeTexts)
{
    // Texts stored alike skip the characters they begin with alike. Every pair is compared in
    // each such storage against the same pair stored in two byte orders of four bytes a
    // character, which share no bytes to skip, so the full comparison answers.
    struct Pair {
        std::vector<unsigned long> a;
        std::vector<unsigned long> b;
    };
    std::vector<Pair> const pairs = {
        {{'a', 'p', 'p', 'l', 'e'}, {'A', 'p', 'p', 'l', 'e'}},                // case: pass 2 decides
        {{'a', 'p', 'f', 'e', 'l'}, {0xC4, 'p', 'f', 'e', 'l'}},               // Ä
        {{'s', 't', 'r', 'a', 's', 's', 'e'}, {'s', 't', 'r', 'a', 0xDF, 'e'}},  // ß as ss
        {{'s', 't', 'r', 'a', 0xDF, 'e'}, {'s', 't', 'r', 'a', 0xDF, 'e', 'n'}},
        {{'s', 't', 'r', 'a', 0xDF}, {'s', 't', 'r', 'a', 's', 't'}},        // ß against s, t
        {{'a', 'e', 'b', 'l', 'e'}, {0xE6, 'b', 'l', 'e'}},                    // æ
        {{'o', 'e', 'u', 'v', 'r', 'e'}, {0x152, 'u', 'v', 'r', 'e'}},         // Œ
        {{'c', 'a', 'f', 0xE9}, {'c', 'a', 'f', 0xE8}},                        // é, è: one lead byte
        {{'c', 'a', 'f', 0xE9}, {'c', 'a', 'f', 'e', 's'}},
        {{'c', 'a', 'f', 0xE9}, {'C', 'A', 'F', 0xC9}},
        {{'s', 't', 'r', 'a', 0xDF, 'e'}, {'s', 't', 'r', 'a', 0xE4}},          // ß, ä: one lead byte
        {{'e', 0x301, 't'}, {'e', 't'}},                                       // an embedded mark
        {{'e', 0x301, 't'}, {'e', 0x300, 't'}},
        {{'e', 0x301}, {'e', 0x301, 'a'}},
        {{0x414, 0x43E, 0x43C}, {0x434, 0x43E, 0x43C}},                         // Дом, дом
        {{0x434, 0x43E, 0x43C}, {0x434, 0x43E, 0x43C, 0x430}},
        {{0x401, 'a'}, {0x451, 'a'}},                                          // Ё folds to ё
        {{'x', 0xD7}, {'x', 0xF7}},                                            // × folds to ÷
        {{'x', 159}, {'x', 255}},                                              // Windows-1252 Ÿ, ÿ
        {{0xE5, 'r'}, {'a', 'r'}},                                             // Norwegian å
        {{'o', 'l'}, {0xF8, 'l'}},
        {{'a', 'b', 'c'}, {'a', 'b', 'c'}},
        {{'a', 'b'}, {'a', 'b', 'c'}},
        {{}, {'a'}},
    };
    struct Storage {
        int encoding;
        int byteOrder;
    };
    Storage const storages[] = {{kQWSUTF8, kQWSBigEndian}, {kQWSUCS2, kQWSLittleEndian},
                                {kQWSUCS4, kQWSBigEndian}, {kQWSLatin1, kQWSBigEndian}};
    std::vector<std::vector<unsigned long>> const beginnings = {{}, {'s', 't'}, {0xE9, 0x301}, {0x434, 'a'}};
    for (std::vector<unsigned long> const& beginning : beginnings) {
        for (Pair const& pair : pairs) {
            std::vector<unsigned long> a = beginning;
            std::vector<unsigned long> b = beginning;
            a.insert(a.end(), pair.a.begin(), pair.a.end());
            b.insert(b.end(), pair.b.begin(), pair.b.end());
            bool const narrow = std::all_of(a.begin(), a.end(), [](unsigned long c) { return c < 256; }) &&
                                std::all_of(b.begin(), b.end(), [](unsigned long c) { return c < 256; });
            qwstring const fullA = fromCodePoints(a, kQWSUCS4, kQWSBigEndian);
            qwstring const fullB = fromCodePoints(b, kQWSUCS4, kQWSLittleEndian);
            for (Storage const& storage : storages) {
                if (storage.encoding == kQWSLatin1 && !narrow) continue;
                qwstring const x = fromCodePoints(a, storage.encoding, storage.byteOrder);
                qwstring const y = fromCodePoints(b, storage.encoding, storage.byteOrder);
                std::string const name = "pair " + std::to_string(&pair - pairs.data()) + " after " +
                                         std::to_string(beginning.size()) + " characters, encoding " +
                                         std::to_string(storage.encoding);
                for (QWLanguage language : {kQWNoLanguage, kQWNorwegian}) {
                    EXPECT_EQ(x.compare(y, language), fullA.compare(fullB, language)) << name;
                    EXPECT_EQ(y.compare(x, language), fullB.compare(fullA, language)) << name;
                    for (bool ignoreCase : {false, true}) {
                        for (bool ignoreAccents : {false, true}) {
                            EXPECT_EQ(x.compare(y, ignoreCase, ignoreAccents, language),
                                      fullA.compare(fullB, ignoreCase, ignoreAccents, language))
                                << name << " ignoring case " << ignoreCase << ", accents " << ignoreAccents;
                        }
                    }
                }
                EXPECT_EQ(x.compare(y.c_str()), fullA.compare(fullB, kQWNoLanguage)) << name;
            }
        }
    }
}

TEST(QwstringCollation, BrokenUtf8IsNeverSkippedAsShared)
{
    // A sequence cut short or broken decodes from the bytes behind it, so texts that begin with
    // the same broken bytes may still differ there. E2 82 61 decodes as U+20A1 and E2 82 5A as
    // U+209A: the first sorts after the second, though "a" sorts before "Z" in pass 1.
    AssertionRecorder recorder;
    EXPECT_EQ(qwstring("\xE2\x82" "a").compare(qwstring("\xE2\x82" "Z"), kQWNoLanguage), 1);
    EXPECT_EQ(qwstring("x\xE2\x82" "a").compare("x\xE2\x82" "Z"), 1);
    EXPECT_EQ(recorder.reports().size(), 4u);  // each broken sequence decoded and reported once
    // A stray continuation byte belongs to the character before it: "b\x81" decodes as b.
    recorder.clear();
    EXPECT_EQ(qwstring("ab\x81" "c").compare(qwstring("ab\x81" "D"), kQWNoLanguage), -1);
    EXPECT_EQ(qwstring("ab\x81" "c").compare(qwstring("ab\x81"), kQWNoLanguage), 1);
    EXPECT_TRUE(recorder.empty());
}

TEST(QwstringCollation, RandomWordsAreTotallyOrdered)
{
    // A small alphabet full of ties: case pairs, accents and ligatures.
    std::vector<unsigned long> const alphabet = {'a', 'A', 0xE1, 'e', 'E', 0xE6, 0xC6, 0xDF,
                                                 's', 'o', 0x153, 0xF8, 0xE5, 'z'};
    std::mt19937 random(20261212);
    std::vector<qwstring> words;
    for (int i = 0; i < 300; ++i) {
        std::vector<unsigned long> cps(random() % 6);
        for (unsigned long& cp : cps) cp = alphabet[random() % alphabet.size()];
        bool const wide = random() % 2 == 0;
        words.push_back(fromCodePoints(cps, wide ? kQWSUCS2 : kQWSUTF8,
                                       wide ? kQWSLittleEndian : kQWSBigEndian));
    }
    for (QWLanguage language : {kQWNoLanguage, kQWNorwegian}) {
        std::vector<qwstring> sorted = words;
        std::sort(sorted.begin(), sorted.end(), [language](qwstring const& x, qwstring const& y) {
            return x.compare(y, language) < 0;
        });
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            for (std::size_t j = 0; j < sorted.size(); ++j) {
                int const forward = sorted[i].compare(sorted[j], language);
                int const backward = sorted[j].compare(sorted[i], language);
                ASSERT_EQ(forward, -backward) << "antisymmetry";
                // A sorted sequence shows transitivity: no later word may sort before an
                // earlier one.
                if (i < j) {
                    ASSERT_LE(forward, 0) << "transitivity";
                }
                // The case- and accent-insensitive compare never contradicts the full order.
                int const folded = sorted[i].compare(sorted[j], true, true, language);
                if (forward < 0) {
                    ASSERT_LE(folded, 0);
                }
                if (forward > 0) {
                    ASSERT_GE(folded, 0);
                }
                if (forward == 0) {
                    ASSERT_EQ(folded, 0);
                }
            }
        }
    }
}

TEST(QwstringHash, RotatesAndXorsCodePoints)
{
    EXPECT_EQ(qwstring("a").hash(1000), 97u);
    EXPECT_EQ(qwstring("ab").hash(1000), 514u);
    EXPECT_EQ(qwstring().hash(7), 0u);
    // 32-bit rotation: after five characters the first one's bits wrap around.
    unsigned long h = 0;
    std::vector<unsigned long> const cps = {0xFF, 0x3B1, 'x', 0x10FFFF, 'q', 0x20AC};
    for (unsigned long c : cps) h = (((h << 7) | (h >> 25)) & 0xFFFFFFFFul) ^ c;
    EXPECT_EQ(fromCodePoints(cps, kQWSUTF8, kQWSBigEndian).hash(0xFFFFFFFFul),
              h % 0xFFFFFFFFul);
}

TEST(QwstringHash, SameCodePointsHashAlikeInEveryEncoding)
{
    std::vector<unsigned long> const cps = {'k', 0xF8, 'b', 0xE6, 'r'};
    unsigned long const expected = fromCodePoints(cps, kQWSUTF8, kQWSBigEndian).hash(4099);
    EXPECT_EQ(fromCodePoints(cps, kQWSUCS2, kQWSLittleEndian).hash(4099), expected);
    EXPECT_EQ(fromCodePoints(cps, kQWSUCS4, kQWSBigEndian).hash(4099), expected);
    EXPECT_EQ(fromCodePoints(cps, kQWSLatin1, kQWSBigEndian).hash(4099), expected);
    // Hashing is over raw code points, not the collation: equal strings may hash apart.
    EXPECT_NE(qwstring("stra\xC3\x9F" "e").hash(1000003), qwstring("strasse").hash(1000003));
}

TEST(QwstringHash, ModulusZeroIsReportedNotDivided)
{
    AssertionRecorder recorder;
    EXPECT_EQ(qwstring("abc").hash(0), 0u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "modulus != 0");
}
