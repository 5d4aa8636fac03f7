#include "assertion_recorder.h"
#include "qwnumbertranslator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    std::string digits;
    std::string words;  // UTF-8, trailing blanks included
};

// The words numberToText writes for a UTF-8 text; also checks that the result is UTF-8 and that
// nothing was reported on the way.
std::string wordsFor(std::string const& text, QWLanguage language)
{
    AssertionRecorder recorder;
    qwstring out;
    QWNumberTranslator::numberToText(qwstring(text.c_str()), out, language);
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(out.getEncoding(), kQWSUTF8);
    return std::string(out.c_str(), static_cast<std::size_t>(out.size()));
}

void expectWords(QWLanguage language, std::vector<NumberCase> const& cases)
{
    for (NumberCase const& c : cases) {
        SCOPED_TRACE("digits " + c.digits);
        EXPECT_EQ(wordsFor(c.digits, language), c.words);
    }
}

// 1 followed by n zeros.
std::string powerOfTen(int n)
{
    return "1" + std::string(static_cast<std::size_t>(n), '0');
}

std::vector<QWLanguage> const kWrittenLanguages = {kQWEnglish, kQWFrench,     kQWSpanish, kQWGerman,
                                                   kQWItalian, kQWPortuguese, kQWLatin};

TEST(QWNumberTranslator, English)
{
    expectWords(kQWEnglish, {
        {"101", "one hundred (and) one"},
        {"2000001", "two million (and) one"},
        {"1234567", "one million two hundred thirty-four thousand five hundred (and) sixty-seven"},
        {"0", "zero"},
        {"000", "zero"},
        {"00000", "zero"},
        {"007", "seven"},
        {"19", "nineteen"},
        {"20", "twenty"},
        {"99", "ninety-nine"},
        {"100", "one hundred"},
        {"110", "one hundred (and) ten"},
        {"1000", "one thousand "},
        {"1100", "one thousand one hundred"},
        {"1000000000", "one billion "},
        {powerOfTen(33), "one thousand nonillion "},
        {powerOfTen(63), "one thousand nonillion nonillion "},
        // The nonillion group is written itself, so the wrap adds no second "nonillion".
        {"1005" + std::string(30, '0'), "one thousand five nonillion "},
    });
}

TEST(QWNumberTranslator, French)
{
    expectWords(kQWFrench, {
        {"200", "deux cents"},
        {"1001", "mille un"},
        {"2000001", "deux millions un"},
        {"1234567", "un million deux cent trente-quatre mille cinq cent soixante-sept"},
        {"0", "zéro"},
        {"21", "vingt et un"},
        {"71", "soixante et onze"},
        {"77", "soixante-dix-sept"},
        {"80", "quatre-vingts"},
        {"81", "quatre-vingt-un"},
        {"99", "quatre-vingt-dix-neuf"},
        {"100", "cent"},
        {"180", "cent quatre-vingts"},
        {"1080", "mille quatre-vingts"},
        {"80000", "quatre-vingt mille"},
        {"200000", "deux cent mille"},
        {"1000000000", "un milliard"},
        {"2000000000", "deux milliards"},
        {powerOfTen(15), "mille billions"},
        {"2" + std::string(15, '0'), "deux mille billions"},
        {"2" + std::string(18, '0'), "deux trillions"},
        {powerOfTen(36), "mille mille quintillions "},
    });
}

TEST(QWNumberTranslator, German)
{
    expectWords(kQWGerman, {
        {"101", "hunderteins"},
        {"1000000", "eine Million"},
        {"2000001", "zwei Millionen eins"},
        {"0", "null"},
        {"16", "sechzehn"},
        {"35", "fünfunddreißig"},
        {"40", "vierzig"},
        {"1000", "tausend"},
        {"1001", "tausendeins"},
        {"2345", "zweitausenddreihundertfünfundvierzig"},
        {"21000", "einundzwanzigtausend"},
        {"101000", "hunderteintausend"},
        {"201000", "zweihunderteintausend"},
        {"201001", "zweihunderteintausendeins"},
        {"2000000000", "zwei Milliarden"},
        {"1000000001", "eine Milliarde eins"},
        {powerOfTen(24), "tausendTrilliarde "},
    });
}

TEST(QWNumberTranslator, Spanish)
{
    expectWords(kQWSpanish, {
        {"101", "ciento uno"},
        {"1000", "mil"},
        {"2000000", "dos millones"},
        {"1234567", "un millón doscientos treinta y cuatro mil quinientos sesenta y siete"},
        {"0", "cero"},
        {"21", "veintiuno"},
        {"29", "veintinueve"},
        {"31", "treinta y uno"},
        {"100", "cien"},
        {"100000", "cien mil"},
        {powerOfTen(9), "mil millones"},
        {"11000", "once mil"},
        {"21000", "veintiún mil"},
        {"31000000", "treinta y un millones"},
        {"101000", "ciento un mil"},
        {"101101", "ciento un mil ciento uno"},
        {powerOfTen(24), "mil de mil trillones "},
        {powerOfTen(27), "un millón de mil trillones "},
        // Kept as it stands: the scale after "mil" repeats "millones".
        {"1234567890", "mil millones doscientos treinta y cuatro millones quinientos sesenta y siete "
                       "mil ochocientos noventa"},
    });
}

TEST(QWNumberTranslator, Italian)
{
    expectWords(kQWItalian, {
        {"21", "ventuno"},
        {"1001", "milleuno"},
        {"1234567", "un milione duecentotrentaquattromilacinquecentosessantasette"},
        {"0", "zero"},
        {"38", "trentotto"},
        {"101", "centouno"},
        {"108", "centootto"},
        {"180", "centoottanta"},
        {"1000000", "un milione "},
        {"2000000", "due milioni "},
        {"1000000001", "un miliardo uno"},
        {powerOfTen(12), "mille  miliardi "},
        {"3", "tre"},
        {"13", "tredici"},
        {"23", "ventitrè"},
        {"103", "centotrè"},
        {"2003", "duemilatrè"},
        {"23000", "ventitremila"},
        {"3000000", "tre milioni "},
        {"23000000", "ventitrè milioni "},
        {"1000003", "un milione tre"},
    });
}

TEST(QWNumberTranslator, Portuguese)
{
    expectWords(kQWPortuguese, {
        {"101", "cento e um"},
        {"1001", "mil, um"},
        {"1234567", "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete"},
        {"0", "zero"},
        {"21", "vinte e um"},
        {"50", "cinqüenta"},
        {"100", "cem"},
        {"2000", "dois mil"},
        {"2" + std::string(18, '0'), "dois mil, quatrilhões "},
    });
}

TEST(QWNumberTranslator, Latin)
{
    expectWords(kQWLatin, {
        {"1000", "mille"},
        {"2000", "duo milia"},
        {"2345", "duo milia trecenti quadraginta quinque"},
        {"2000001", "duo decies centena milia unus"},
        {"0", "nihil"},
        {"18", "duodeviginti"},
        {"21", "viginti unus"},
        {"400", "quadringenti"},
        {powerOfTen(9), "mille decies centena milia "},
    });
}

TEST(QWNumberTranslator, DispatchesOnTheLanguage)
{
    EXPECT_EQ(wordsFor("7", kQWNorwegian), "not yet implemented");
    EXPECT_EQ(wordsFor("7", kQWEsperanto), "not yet implemented");
    EXPECT_EQ(wordsFor("", kQWNorwegian), "not yet implemented");
    EXPECT_EQ(wordsFor("abc", kQWEsperanto), "not yet implemented");
    EXPECT_EQ(wordsFor("21", kQWDutch), "twenty-one");
    EXPECT_EQ(wordsFor("21", kQWNoLanguage), "twenty-one");
    EXPECT_EQ(wordsFor("21", kQWRussian), "twenty-one");
    EXPECT_EQ(wordsFor("21", kQWSynonyms), "twenty-one");
    EXPECT_EQ(wordsFor("21", static_cast<QWLanguage>(-3)), "twenty-one");
}

TEST(QWNumberTranslator, TextWithoutDigitsGivesNothing)
{
    for (QWLanguage language : kWrittenLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_EQ(wordsFor("", language), "");
        EXPECT_EQ(wordsFor("abc", language), "");
        EXPECT_EQ(wordsFor(" -.,", language), "");
    }
}

TEST(QWNumberTranslator, OnlyAsciiDigitsCount)
{
    EXPECT_EQ(wordsFor("1.234,5", kQWEnglish), "twelve thousand three hundred (and) forty-five");
    EXPECT_EQ(wordsFor("-7", kQWEnglish), "seven");
    EXPECT_EQ(wordsFor("4 2", kQWGerman), "zweiundvierzig");
    // Arabic-Indic three (U+0663) and fullwidth one (U+FF11) are digits of other scripts.
    EXPECT_EQ(wordsFor("\xd9\xa3" "5\xef\xbc\x91", kQWEnglish), "five");
}

TEST(QWNumberTranslator, ReadsTextInAnyEncoding)
{
    qwstring text(kQWSUCS2, kQWSLittleEndian);
    for (char c : std::string("1 080")) text += static_cast<unsigned long>(c);
    qwstring out;
    QWNumberTranslator::numberToText(text, out, kQWFrench);
    EXPECT_EQ(std::string(out.c_str()), "mille quatre-vingts");
}

TEST(QWNumberTranslator, ResultIsUtf8WhateverTheOutputHeldBefore)
{
    qwstring out(kQWSUCS2, kQWSLittleEndian);
    for (char c : std::string("old text")) out += static_cast<unsigned long>(c);
    QWNumberTranslator::numberToText(qwstring("0"), out, kQWFrench);
    EXPECT_EQ(out.getEncoding(), kQWSUTF8);
    EXPECT_EQ(out.length(), 4);
    std::vector<unsigned long> codePoints;
    for (qwstring_iterator it = out.begin(); !it.isAtEnd(); ++it) codePoints.push_back(*it);
    EXPECT_EQ(codePoints, (std::vector<unsigned long>{'z', 0xE9, 'r', 'o'}));

    qwstring latin1(kQWSLatin1, kQWSBigEndian);
    QWNumberTranslator::numberToText(qwstring("7"), latin1, kQWNorwegian);
    EXPECT_EQ(latin1.getEncoding(), kQWSUTF8);
    EXPECT_EQ(std::string(latin1.c_str()), "not yet implemented");
}

TEST(QWNumberTranslator, OutputIsReplacedNotAppended)
{
    qwstring out("left over");
    QWNumberTranslator::numberToText(qwstring("5"), out, kQWLatin);
    EXPECT_EQ(std::string(out.c_str()), "quinque");
    QWNumberTranslator::numberToText(qwstring("none"), out, kQWLatin);
    EXPECT_TRUE(out.empty());
}

// Leading zeros never reach the writers: a long run of zeros is still zero, and a padded number
// reads as the number, even where the scales wrap (Spanish past 24 digits, Italian past 12).
TEST(QWNumberTranslator, LeadingZerosAreIgnored)
{
    std::string const zeros(40, '0');
    expectWords(kQWSpanish, {{zeros, "cero"}, {zeros + "1000", "mil"}, {zeros + "21", "veintiuno"}});
    expectWords(kQWItalian, {{zeros, "zero"}, {zeros + "1001", "milleuno"}, {zeros + "23", "ventitrè"}});
    expectWords(kQWEnglish, {{zeros, "zero"}, {zeros + "101", "one hundred (and) one"}});
    expectWords(kQWFrench, {{zeros + "80", "quatre-vingts"}});
}

// A different number must never read the same: a sweep over the first numbers catches a wrong
// table entry or a rule that drops a part as surely as a table of examples.
TEST(QWNumberTranslator, DifferentNumbersHaveDifferentWords)
{
    for (QWLanguage language : kWrittenLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        std::set<std::string> seen;
        for (int n = 0; n <= 20000; ++n) {
            std::string const words = wordsFor(std::to_string(n), language);
            ASSERT_FALSE(words.empty()) << n;
            ASSERT_TRUE(seen.insert(words).second) << n << " repeats " << words;
        }
    }
}

// Nothing limits the length of a number: 999 nines are 333 groups, the top one a "million"
// group after 33 wraps of the English scales.
TEST(QWNumberTranslator, WritesNumbersOfAnyLength)
{
    std::string const nines(999, '9');
    std::string const english = wordsFor(nines, kQWEnglish);
    std::string const head = "nine hundred ninety-nine million nine hundred ninety-nine thousand ";
    std::string const tail = "nine hundred ninety-nine thousand nine hundred (and) ninety-nine";
    ASSERT_GT(english.size(), head.size() + tail.size());
    EXPECT_EQ(english.substr(0, head.size()), head);
    EXPECT_EQ(english.substr(english.size() - tail.size()), tail);
    for (QWLanguage language : kWrittenLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_FALSE(wordsFor(nines, language).empty());
    }
}

}  // namespace
