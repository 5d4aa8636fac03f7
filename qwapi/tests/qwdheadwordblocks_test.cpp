// A module whose headword segment has blocks that cannot be inflated: every way of moving an
// iterator (walks both ways, finds, jumps to a fraction of the range) passes the records those
// blocks cut whole, lands only on records that read as in the sound module, and the damage costs
// one report per block.
#include "qwd.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwditerator.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// A headword of exactly `bytes` bytes, distinct for each number: three letters that count, then
// most often a two-byte "é" (so that some records are cut inside a character), then filler
// letters. Every third headword is plain upper-case ASCII instead: a find searches by the folded
// (upper-case, unaccented) headword, and only such a headword is the very key the index holds.
std::string headwordOf(unsigned number, unsigned bytes)
{
    bool const plain = number % 3 == 0;
    char const a = plain ? 'A' : 'a';
    std::string word;
    for (int k = 0; k < 3; ++k, number /= 26) word.insert(word.begin(), static_cast<char>(a + number % 26));
    word += plain ? "EE" : "\xC3\xA9";
    while (word.size() < bytes) word += plain ? 'Q' : 'q';
    return word;
}

// n entries a side, each filed under its own headword; every headword record is recordBytes long
// (four digits, the headword, its 0), so with 16-byte records every block of 1,024 bytes ends
// exactly at a record's end, and with 15-byte records blocks cut records anywhere.
ModuleSource fixedRecordSource(unsigned recordBytes, unsigned n)
{
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWGerman;
    source.segments = 7;
    source.indexDensity = 5;
    for (QWLanguage language : {kQWEnglish, kQWGerman}) {
        for (unsigned i = 0; i < n; ++i) {
            std::string const headword = headwordOf(i, recordBytes - 5);
            QWTerm entry = makeEntry(language, headword.c_str());
            entry.mHeadword = headword.c_str();
            std::string const translation = (language == kQWEnglish ? "to " : "nach ") + std::to_string(i);
            entry.mDefinitions.push_back(makeDefinition(translation.c_str()));
            source.entries.push_back(entry);
        }
    }
    return source;
}

struct Record {
    unsigned long position;
    unsigned long end;  // behind its closing 0
    QWTerm key;         // its first term
    std::vector<std::string> terms;
};

// The records of one language's range in the sound module, with their terms.
std::vector<Record> recordsOf(QWD& module, QWLanguage language, unsigned long& min, unsigned long& max)
{
    std::vector<Record> records;
    QWDIterator it;
    module.begin(language, it);
    min = it.getMinPosition();
    max = it.getMaxPosition();
    for (int steps = 0; steps < 100000 && !it.isAtEnd(); ++steps, ++it) {
        if (records.empty() || records.back().position != it.getPosition())
            records.push_back(Record{it.getPosition(), 0, it.key(), {}});
        records.back().terms.push_back(describeTerm(*it));
    }
    for (size_t r = 0; r < records.size(); ++r) records[r].end = r + 1 < records.size() ? records[r + 1].position : max;
    return records;
}

// Empty when the walk read exactly the expected entries; otherwise, briefly, how it differs.
std::string difference(std::vector<std::string> const& walked, std::vector<std::string> const& expected)
{
    if (walked == expected) return "";
    size_t const empty = static_cast<size_t>(std::count_if(
        walked.begin(), walked.end(), [](std::string const& term) { return term.find("<>") != std::string::npos; }));
    size_t first = 0;
    while (first < walked.size() && first < expected.size() && walked[first] == expected[first]) ++first;
    return std::to_string(walked.size()) + " entries (" + std::to_string(empty) + " without a headword) for " +
           std::to_string(expected.size()) + "; first difference at " + std::to_string(first) + ": " +
           (first < walked.size() ? walked[first] : "(none)") + " instead of " +
           (first < expected.size() ? expected[first] : "(none)");
}

}  // namespace

TEST(QWDHeadwordBlocks, AFailedBlockIsPassedWholeInEveryMoveAndReportedOnce)
{
    ModuleFiles files;
    for (unsigned recordBytes : {16u, 15u}) {
        ModuleSource const source = fixedRecordSource(recordBytes, 200);
        qwstring const soundPath = files.build(source, "sound.qwd");
        std::vector<unsigned char> const soundBytes = readFileBytes(soundPath);
        StoredBlocks const blocks = storedBlocks(soundBytes, kQWDHeadwordSegment);
        size_t const nBlocks = blocks.starts.size();
        ASSERT_GE(nBlocks, 5u);

        QWD sound(files.compressor(), files.tokenizer());
        ASSERT_TRUE(sound.setFile(soundPath) && sound.open(QWFile::kQWReadOnly));
        QWLanguage const languages[2] = {sound.getRedLanguage(), sound.getGreenLanguage()};
        std::vector<Record> records[2];
        unsigned long min[2], max[2];
        for (int side = 0; side < 2; ++side) records[side] = recordsOf(sound, languages[side], min[side], max[side]);
        ASSERT_EQ(records[0].size(), 200u);
        ASSERT_EQ(records[1].size(), 200u);
        size_t const greenBlock = min[1] / blocks.blockSize;
        ASSERT_GT(greenBlock, 1u);
        ASSERT_LT(greenBlock + 1, nBlocks);

        struct {
            char const* name;
            std::vector<size_t> damaged;
        } cases[] = {{"first", {0}},
                     {"two side by side", {1, 2}},
                     {"holding the green start", {greenBlock}},
                     {"after the green start", {greenBlock + 1}},
                     {"last", {nBlocks - 1}},
                     {"all", {}}};
        for (size_t b = 0; b < nBlocks; ++b) cases[5].damaged.push_back(b);

        for (auto const& c : cases) {
            SCOPED_TRACE(std::string(recordBytes == 16 ? "records aligned to blocks, " : "records across blocks, ") +
                         "damaged: " + c.name);
            std::vector<unsigned char> bytes = soundBytes;
            for (size_t b : c.damaged) bytes[blocks.starts[b] + blocks.lengths[b] / 2] ^= 0x55;
            qwstring const path = files.path("damaged.qwd");
            writeFileBytes(path, bytes);

            AssertionRecorder recorder;
            QWD module(files.compressor(), files.tokenizer());
            ASSERT_TRUE(module.setFile(path) && module.open(QWFile::kQWReadOnly));
            auto damaged = [&](unsigned long offset) {
                return std::find(c.damaged.begin(), c.damaged.end(), offset / blocks.blockSize) != c.damaged.end();
            };
            for (int side = 0; side < 2; ++side) {
                // A record is passed when a byte of it lies in a damaged block, and also when the 0
                // that ends the record before it does: where a record starts is known only from
                // that 0 (or the range's start).
                std::vector<std::string> expected;
                std::set<unsigned long> kept;
                for (Record const& record : records[side]) {
                    bool cut = false;
                    unsigned long const from = record.position > min[side] ? record.position - 1 : record.position;
                    for (unsigned long b = from; b < record.end && !cut; ++b) cut = damaged(b);
                    if (cut) continue;
                    kept.insert(record.position);
                    expected.insert(expected.end(), record.terms.begin(), record.terms.end());
                }

                std::vector<std::string> forwards;
                QWDIterator it;
                module.begin(languages[side], it);
                EXPECT_TRUE(it.isAtBeginning());
                for (int steps = 0; steps < 2000 && !it.isAtEnd(); ++steps, ++it) forwards.push_back(describeTerm(*it));
                EXPECT_TRUE(it.isAtEnd());
                EXPECT_EQ(difference(forwards, expected), "") << "forwards, side " << side;

                std::vector<std::string> backwards;
                module.end(languages[side], it);
                for (int steps = 0; steps < 2000 && !it.isAtBeginning(); ++steps) {
                    --it;
                    backwards.push_back(describeTerm(*it));
                }
                EXPECT_TRUE(it.isAtBeginning());
                std::reverse(backwards.begin(), backwards.end());
                EXPECT_EQ(difference(backwards, expected), "") << "backwards, side " << side;

                // A find lands on the record itself when it was kept, otherwise on a kept record
                // (or the end); so does a jump to any byte of the range.
                std::vector<std::string> misplaced;
                for (Record const& record : records[side]) {
                    module.find(record.key, it);
                    bool const onItself = it.getPosition() == record.position && describeTerm(*it) == record.terms.front();
                    bool const elsewhere = it.isAtEnd() || kept.count(it.getPosition()) != 0;
                    if (kept.count(record.position) ? !onItself : !elsewhere)
                        misplaced.push_back(std::string("find ") + record.key.mHeadword.c_str());
                }
                unsigned long const span = max[side] - min[side];
                for (unsigned long k = 0; k <= span; ++k) {
                    module.begin(languages[side], it);
                    it.setPosition(k, span);
                    if (!it.isAtEnd() && !kept.count(it.getPosition()))
                        misplaced.push_back(std::to_string(k) + "/" + std::to_string(span));
                }
                EXPECT_TRUE(misplaced.empty()) << "side " << side << ": " << misplaced.size()
                                               << " moves off the whole records, the first: "
                                               << (misplaced.empty() ? "" : misplaced.front());
            }
            // Each damaged block was reported once, when first met, and nothing else was.
            EXPECT_EQ(recorder.reports().size(), c.damaged.size());
            std::vector<std::string> others;
            for (AssertionReport const& report : recorder.reports())
                if (report.file != "qwsegment.cpp") others.push_back(report.expression + " in " + report.file);
            EXPECT_TRUE(others.empty()) << others.size() << " reports beside the blocks' own, the first: "
                                        << (others.empty() ? "" : others.front());
        }
    }
}
