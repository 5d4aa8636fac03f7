// The conjugation-file builder: its text form, its refusals, and the sample it ships with.
#include "assertion_recorder.h"
#include "conjugation_builder_fixture.h"
#include "qwcompressor.h"
#include "qwconjugator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string text(qwstring const& s) { return std::string(s.c_str(), static_cast<std::size_t>(s.size())); }

std::string readSample(char const* name)
{
    std::ifstream in(std::string(QWCBUILD_SAMPLES) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(QWCBuild, SampleBuildsAndReadsBack)
{
    std::string const sample = readSample("french-sample.txt");
    ASSERT_FALSE(sample.empty());
    std::string const path = conjugation::writeConjugationFixture("sample.qwc", sample);
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    QWConjugator conjugator;
    conjugator.setCompressor(compressor.get());
    AssertionRecorder recorder;
    ASSERT_TRUE(conjugator.open(qwstring(path.c_str())));
    EXPECT_EQ(conjugator.getLanguage(), kQWFrench);
    EXPECT_EQ(conjugator.getVersion(), 0x70000001u);
    EXPECT_EQ(conjugator.getHeader().mNVerbClasses, 5u);

    QWVerb verb;
    ASSERT_TRUE(conjugator.getVerb(qwstring("ETRE"), verb));
    EXPECT_EQ(verb.getClassID(), 2u);
    qwstring value;
    EXPECT_TRUE(verb.getProperty(74, value));
    EXPECT_EQ(text(value), "été");

    QWList<qwstring> verbs;
    conjugator.getVerbsByPrefix(qwstring("a"), verbs, true, 0);
    EXPECT_EQ(verbs.size(), 3u);  // aimer, arriver, avoir

    QWVerbModel const* model = conjugator.getVerbModel(3);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->getEnding(81, 42, value));
    EXPECT_EQ(text(value), "aient");

    // Every stemming-model and stem record reads back without a report.
    QWStemmingModel stemming;
    conjugator.readStemmingModel(0, stemming);
    QWStem stem;
    conjugator.readStem(0, stem);
    EXPECT_EQ(text(stem.mForm), "eu");
    EXPECT_TRUE(recorder.empty());
}

// A byte string from a literal that may hold 0x00 bytes.
template <std::size_t N> std::string bytes(char const (&literal)[N]) { return std::string(literal, N - 1); }

struct RefusedSource {
    char const* source;
    char const* message;  // a part of the message
};

TEST(QWCBuild, RefusesWhatNoReaderCouldReadBack)
{
    RefusedSource const cases[] = {
        {"class 0\n", "class ID 0"},
        {"class 256\n", "class ID 256"},
        {"class 1\nending 80 44 x\n", "person 44"},
        {"class 1\nending 72 37 x\n", "tense 72"},
        {"class 1\nproperty 73 x\n", "property keys are 1..72"},
        {"class 1\nending 80 37 e\nproperty 5 x\n", "before the class's endings"},
        {"verb 1 \"\"\n", "without infinitive"},
        {"verb 1 \"a\x01" "b\"\n", "not storable"},
        {"verb 1 \"a\xC3\"\n", "not storable"},
        {"stemming 2 -s 1 n. \"\" 12\n", "form type 2"},
        {"stemming 3 -s 0 n. \"\" 12\n", "part of speech 0"},
        {"stemming 3 -s 1 n. \"\" 16\n", "gender 16"},
        {"suffix 1 80 36 e\n", "person 36"},
        {"stem 80 37 \"\" x\n", "must not be empty"},
        {"version 0x71000000\n", "0x70"},
        {"classes 300\n", "class count 300"},
        {"language xx\n", "not a language"},
        {"tense 74 x\n", "code 73"},
        {"property 5 x\n", "outside a class or verb"},
        {"form 80 x\n", "outside a verb"},
        {"bogus 1\n", "unknown directive"},
        {"verb 1 \"open\n", "not closed"},
        {"suffix 1 80 37\n", "takes 4 fields"},
    };
    for (RefusedSource const& c : cases) {
        SCOPED_TRACE(c.source);
        conjugation::ConjugationSource source;
        conjugation::Segments segments;
        std::string error;
        bool const built = conjugation::parseConjugationSource(c.source, source, error) &&
                           conjugation::buildConjugationSegments(source, segments, error);
        EXPECT_FALSE(built);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(QWCBuild, ErrorsNameTheLine)
{
    conjugation::ConjugationSource source;
    std::string error;
    EXPECT_FALSE(conjugation::parseConjugationSource("language fr\n# note\n\nverb x parler\n", source, error));
    EXPECT_EQ(error.rfind("line 4:", 0), 0u) << error;
}

TEST(QWCBuild, WritesTheLayoutByteForByte)
{
    conjugation::Segments const segments = conjugation::fixtureSegments(
        "language de\nreserved 7\nclasses 9\nperson 37 ich\ntense 73 Infinitiv\n"
        "class 2\nproperty 27 en\nending 80 37 e\nending 80 38 st\nending 81\n"
        "verb 2 sagen\nform 80 sag\nverb 2 an·fangen\n"
        "stemming 3 -en 6 v. \"\" 12\n"
        "suffix 2 80 38 st\nsuffix 2 80 37 e\n"
        "stem 80 37 bin sein\n");
    ASSERT_EQ(segments.size(), 9u);
    EXPECT_EQ(segments[0], bytes("\xDA\xDA\x00\x04\x00\x00\x00\x07\x70\x00\x00\x00\x00\x00\x00\x09"
                                       "\x00\x00\x00\x02"));
    EXPECT_TRUE(segments[1].empty());
    EXPECT_EQ(segments[2], bytes("ich\0"));
    EXPECT_EQ(segments[3], bytes("Infinitiv\0"));
    EXPECT_EQ(segments[4], bytes("\x02\x1B" "en\x01" "\x50\x25" "e\x01" "\x26" "st\x01" "\x51" "\x00"));
    // Sorted: an·fangen before sagen.
    EXPECT_EQ(segments[5], bytes("\x02" "an\xC2\xB7" "fangen\x01\x00" "\x02" "sagen\x01" "\x50" "sag\x01\x00"));
    EXPECT_EQ(segments[6], bytes("\x03" "ne-\x01\x02\x06" "v.\x01\x01\x01\x0C\x01\x00"));
    // Reversed suffixes "e" and "ts", sorted.
    EXPECT_EQ(segments[7], bytes("\x02\x50\x25" "e\x00" "\x02\x50\x26" "ts\x00"));
    EXPECT_EQ(segments[8], bytes("\x50\x25" "bin\x01" "sein\x01\x00"));
}

}  // namespace
