// The conjugator's record types: verbs, verb classes, suffix and stemming models, stems.
#include "assertion_recorder.h"
#include "qwstem.h"
#include "qwstemmingmodel.h"
#include "qwsuffixmodel.h"
#include "qwverb.h"
#include "qwverbmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytesOf(qwstring const& s) { return std::string(s.c_str(), static_cast<std::size_t>(s.size())); }

qwstring engine(std::string const& s) { return qwstring(s.c_str()); }

TEST(QWVerb, PropertiesStayOrderedAndTheFirstValueWins)
{
    QWVerb verb;
    EXPECT_EQ(verb.getClassID(), 0u);
    EXPECT_EQ(verb.getInfinitive().getEncoding(), kQWSUTF8);
    EXPECT_TRUE(verb.addProperty(80, engine("eighty")));
    EXPECT_TRUE(verb.addProperty(18, engine("h")));
    EXPECT_TRUE(verb.addProperty(34, engine("x")));
    EXPECT_FALSE(verb.addProperty(18, engine("second")));

    std::vector<unsigned long> keys;
    for (QWVerb::PropertyList::const_iterator it = verb.getProperties().begin(); !it.isAtEnd(); ++it)
        keys.push_back(it->mFirst);
    EXPECT_EQ(keys, (std::vector<unsigned long>{18, 34, 80}));

    qwstring value = engine("stale");
    EXPECT_TRUE(verb.getProperty(18, value));
    EXPECT_EQ(bytesOf(value), "h");
    EXPECT_FALSE(verb.getProperty(19, value));
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(verb.hasProperty(80));
    EXPECT_FALSE(verb.hasProperty(81));

    verb.setClassID(5);
    verb.setInfinitive(engine("parler"));
    QWVerb copy = verb;
    verb.reset();
    EXPECT_EQ(verb.getClassID(), 0u);
    EXPECT_TRUE(verb.getProperties().empty());
    EXPECT_EQ(copy.getClassID(), 5u);
    EXPECT_EQ(copy.getProperties().size(), 3u);
}

TEST(QWVerbModel, EndingsComeFromTheFirstMatchingTenseAndPerson)
{
    QWVerbModel model;
    QWTenseInfo present(80);
    present.addPerson(37, engine("e"));
    present.addPerson(37, engine("later"));
    present.addPerson(38, engine("es"));
    model.addTense(present);
    QWTenseInfo again(80);
    again.addPerson(39, engine("hidden"));
    model.addTense(again);

    qwstring value = engine("kept");
    EXPECT_TRUE(model.getEnding(80, 37, value));
    EXPECT_EQ(bytesOf(value), "e");
    value = engine("kept");
    // The second entry of tense 80 is never consulted, and a miss leaves the output alone.
    EXPECT_FALSE(model.getEnding(80, 39, value));
    EXPECT_EQ(bytesOf(value), "kept");
    EXPECT_FALSE(model.getEnding(81, 37, value));
    EXPECT_EQ(bytesOf(value), "kept");
    EXPECT_FALSE(model.getEnding(-1, 37, value));
}

TEST(QWVerbModel, PropertiesAndStemChangeTypes)
{
    QWVerbModel model;
    model.addProperty(16, engine("E"));
    model.addProperty(5, engine("five"));
    model.addProperty(16, engine("G"));
    model.addProperty(5, engine("again"));

    qwstring value = engine("stale");
    EXPECT_TRUE(model.getProperty(5, value));
    EXPECT_EQ(bytesOf(value), "five");
    EXPECT_FALSE(model.getProperty(6, value));
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(model.hasProperty(16));
    EXPECT_FALSE(model.hasProperty(17));

    EXPECT_EQ(model.getNumericProperty(0), 'E' - 2);
    EXPECT_EQ(model.getNumericProperty(1), 'G' - 2);
    EXPECT_EQ(model.getNumericProperty(2), 0);
    EXPECT_EQ(model.getNumericProperty(-1), 0);

    AssertionRecorder recorder;
    QWVerbModel empty;
    empty.addProperty(16, qwstring());
    EXPECT_EQ(empty.getNumericProperty(0), 0);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "!(*it).mSecond.empty()");
}

TEST(QWStem, DefaultsAndClear)
{
    QWStem stem;
    EXPECT_EQ(stem.mPartOfSpeech, 0u);
    EXPECT_EQ(stem.mTense, 72);
    EXPECT_EQ(stem.mPerson, 37);
    EXPECT_EQ(stem.mFormType, 3);
    EXPECT_EQ(stem.mGender, 13);
    stem.mType = kQWStemmingStemType;
    stem.mForm = engine("chevaux");
    stem.mPartOfSpeech = 4;
    stem.mGender = 15;
    stem.clear();
    EXPECT_EQ(stem.mType, kQWStemmingStemType);
    EXPECT_TRUE(stem.mForm.empty());
    EXPECT_EQ(stem.mPartOfSpeech, 0u);
    EXPECT_EQ(stem.mGender, 13);
}

QWStem verbStem(char const* form, char const* root, int tense, int person)
{
    QWStem stem;
    stem.mType = kQWVerbStemType;
    stem.mForm = engine(form);
    stem.mRoot = engine(root);
    stem.mTense = tense;
    stem.mPerson = person;
    return stem;
}

TEST(QWStem, WriteVerbFormWritesOneStemRecord)
{
    AssertionRecorder recorder;
    QWStem const stem = verbStem("ab", "abc", 80, 39);
    EXPECT_EQ(stem.verbFormSize(), 10u);
    unsigned char buffer[16];
    unsigned char* end = stem.writeVerbForm(buffer);
    ASSERT_EQ(end - buffer, 10);
    unsigned char const expected[] = {0x50, 0x27, 'a', 'b', 0x01, 'a', 'b', 'c', 0x01, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(buffer, end), std::vector<unsigned char>(expected, expected + 10));
    EXPECT_TRUE(recorder.empty());
}

TEST(QWStem, WriteVerbFormWritesUTF8WhateverTheEncoding)
{
    QWStem stem = verbStem("été", "être", 74, 37);
    stem.mForm.setEncoding(kQWSUCS2);
    stem.mRoot.setEncoding(kQWSUCS4);
    stem.mRoot.setByteOrder(kQWSLittleEndian);
    EXPECT_EQ(stem.verbFormSize(), 5u + 5u + 5u);
    std::vector<unsigned char> buffer(stem.verbFormSize() + 4, 0xEE);
    unsigned char* end = stem.writeVerbForm(buffer.data());
    ASSERT_EQ(static_cast<unsigned long>(end - buffer.data()), stem.verbFormSize());
    std::string const written(buffer.begin(), buffer.begin() + 15);
    EXPECT_EQ(written, std::string("\x4A\x25" "\xC3\xA9t\xC3\xA9\x01" "\xC3\xAAtre\x01", 14) + std::string(1, '\0'));
    EXPECT_EQ(buffer[15], 0xEE);
}

TEST(QWStem, WriteVerbFormReportsBadStemsAndWritesAllTheSame)
{
    AssertionRecorder recorder;
    QWStem stem = verbStem("a", "b", 72, 44);
    stem.mType = kQWStemmingStemType;
    unsigned char buffer[8];
    EXPECT_EQ(stem.writeVerbForm(buffer) - buffer, 7);
    EXPECT_EQ(buffer[0], 72);
    EXPECT_EQ(buffer[1], 44);
    std::vector<std::string> expressions;
    for (AssertionReport const& report : recorder.reports()) expressions.push_back(report.expression);
    EXPECT_EQ(expressions, (std::vector<std::string>{"mType == kQWVerbStemType", "mTense >= kQWCFirstTense",
                                                     "mPerson >= kQWCFirstPerson && mPerson <= kQWCLastPerson"}));
}

TEST(QWStem, OrderAndEquality)
{
    QWStem a = verbStem("parle", "parler", 80, 37);
    QWStem b = a;
    b.mType = kQWStemmingStemType;
    b.mPartOfSpeech = a.mPartOfSpeech;
    EXPECT_TRUE(a == b);  // the type does not count
    b.mPartOfSpeech = 9;
    EXPECT_TRUE(a == b);  // nor the part of speech for equality...
    EXPECT_TRUE(a < b);   // ...but it orders first
    EXPECT_FALSE(b < a);

    QWStem c = a;
    c.mLabel = engine("v.");
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a < c);  // label before form
    QWStem d = a;
    d.mPerson = 39;
    EXPECT_TRUE(a < d);
    EXPECT_FALSE(a == d);
    QWStem e = a;
    e.mForm = engine("PARLE");  // collation: equal letters, capital first
    EXPECT_TRUE(e < a);
    EXPECT_FALSE(a < a);
}

TEST(QWSuffixModel, OrderAndEquality)
{
    QWSuffixModel a;
    EXPECT_EQ(a.mClassID, 0u);
    EXPECT_EQ(a.mTense, 72);
    EXPECT_EQ(a.mPerson, 37);
    a.mSuffix = engine("sno");
    a.mClassID = 2;
    QWSuffixModel b = a;
    EXPECT_TRUE(a == b);
    b.mClassID = 1;
    EXPECT_TRUE(b < a);
    b.mSuffix = engine("e");
    EXPECT_TRUE(b < a);  // suffix first
    EXPECT_FALSE(a < b);
    QWSuffixModel c = a;
    c.mPerson = 38;
    EXPECT_TRUE(a < c);
    EXPECT_FALSE(a == c);
}

TEST(QWStemmingModel, OrderAndEquality)
{
    QWStemmingModel a;
    EXPECT_EQ(a.mFormType, 3);
    EXPECT_EQ(a.mPartOfSpeech, 1u);
    EXPECT_EQ(a.mGender, 12);
    a.mForm = engine("s-");
    QWStemmingModel b = a;
    EXPECT_TRUE(a == b);
    b.mPartOfSpeech = 2;
    EXPECT_TRUE(a < b);
    b.mForm = engine("a-");
    EXPECT_TRUE(b < a);  // form first
    QWStemmingModel c = a;
    c.mRoot = engine("-al");
    EXPECT_TRUE(a < c);
    EXPECT_FALSE(a == c);
    QWStemmingModel d = a;
    d.mGender = 14;
    EXPECT_TRUE(a < d);
}

}  // namespace
