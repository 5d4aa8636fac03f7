// Fuzzes the conjugation file: the input becomes the nine segments of a container file, which
// the conjugator opens; then every class, suffix model, verb, stemming model and stem record is
// read, verbs are looked up, conjugated in every tense and person of their class with their
// display texts and details, and their forms are led back to infinitives. Besides crashes,
// sanitizer findings and runs without end it checks what must hold for any file: a refused file
// stays refused, a second open is the same, prefix listings never pass their maximum, the single
// form is the first of the list, and no two stems share form, root and label.
//
// Input: one flags byte (bit 0: compress the segments; bit 1: give segment 0 a valid magic and
// version, so that most inputs get past the header), then for each of the nine segments a
// two-byte big-endian length and that many bytes (cut at the input's end).
#include "conjugation_builder.h"
#include "qwassert.h"
#include "qwcompressor.h"
#include "qwconjugator.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void ignoreReport(char const*, char const*, int) {}

// The file every run writes, in memory where the system offers it; removed when the fuzzer ends.
class ScratchFile {
public:
    ScratchFile()
        : mPath(std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/qwconjugator_fuzz_" +
                std::to_string(getpid()) + ".qwc")
    {
    }
    ~ScratchFile() { std::remove(mPath.c_str()); }
    std::string const& path() const { return mPath; }

private:
    std::string mPath;
};

// Offsets at which a record of a 0x00-separated segment starts; the first 256 of them, which
// keeps one run short also for a segment of thousands of tiny records.
std::vector<unsigned long> recordStarts(std::string const& segment)
{
    std::vector<unsigned long> starts;
    if (!segment.empty()) starts.push_back(0);
    for (std::size_t i = 0; i + 1 < segment.size() && starts.size() < 256; ++i) {
        if (segment[i] == '\0') starts.push_back(static_cast<unsigned long>(i + 1));
    }
    return starts;
}

conjugation::Segments segmentsFrom(uint8_t const* data, std::size_t size, uint8_t flags)
{
    conjugation::Segments segments(kQWCNSegments);
    std::size_t pos = 0;
    for (std::string& segment : segments) {
        if (pos + 2 > size) break;
        std::size_t length = (static_cast<std::size_t>(data[pos]) << 8) | data[pos + 1];
        pos += 2;
        if (length > size - pos) length = size - pos;
        segment.assign(reinterpret_cast<char const*>(data + pos), length);
        pos += length;
    }
    if (flags & 2) {
        std::string& header = segments[kQWCHeaderSegment];
        if (header.size() < kQWCHeaderSize) header.resize(kQWCHeaderSize, '\0');
        conjugation::putUInt16(header, 0, kQWCMagic);
        header[8] = 0x70;
    }
    return segments;
}

// No two stems of one answer share form, root and label. Sorted by the three texts in the
// collation that their equality belongs to, equal stems stand side by side: an answer of
// thousands of stems (crafted inputs have them) is checked without comparing every pair.
void checkUnique(QWList<QWStem> const& stems)
{
    std::vector<QWStem const*> sorted;
    for (QWList<QWStem>::const_iterator a = stems.begin(); !a.isAtEnd(); ++a) sorted.push_back(&*a);
    auto order = [](QWStem const* a, QWStem const* b) {
        int r = a->mForm.compare(b->mForm, kQWNoLanguage);
        if (r == 0) r = a->mRoot.compare(b->mRoot, kQWNoLanguage);
        if (r == 0) r = a->mLabel.compare(b->mLabel, kQWNoLanguage);
        return r < 0;
    };
    std::sort(sorted.begin(), sorted.end(), order);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        QWStem const& a = *sorted[i - 1];
        QWStem const& b = *sorted[i];
        if (a.mForm == b.mForm && a.mRoot == b.mRoot && a.mLabel == b.mLabel) std::abort();
    }
}

// Every tense and person of the verb's class, with display texts, and the first forms led back
// to their infinitives.
void conjugateEverything(QWConjugator& conjugator, QWVerb const& verb)
{
    QWList<int> tenses;
    conjugator.getTenses(verb, tenses, true);
    qwstring text;
    conjugator.getVerbDetails(verb, text);
    int searched = 0;
    int tenseCount = 0;
    for (QWList<int>::const_iterator t = tenses.begin(); !t.isAtEnd() && ++tenseCount <= 8; ++t) {
        conjugator.getTenseName(*t, text);
        QWList<int> persons;
        conjugator.getPersons(verb, *t, persons);
        int personCount = 0;
        for (QWList<int>::const_iterator p = persons.begin(); !p.isAtEnd() && ++personCount <= 8; ++p) {
            QWList<qwstring> forms;
            bool const any = conjugator.getConjugation(verb, *t, *p, forms);
            if (any == forms.empty()) std::abort();
            qwstring first;
            if (conjugator.getConjugation(verb, *t, *p, first) != any) std::abort();
            if (any && !(first == *forms.begin())) std::abort();
            conjugator.getConjugationDisplayText(verb, 9, *t, *p, text);
            conjugator.getConjugationDisplayText(verb, ' ', *t, *p, text);
            if (any && searched < 1) {
                ++searched;
                QWList<QWStem> stems;
                conjugator.getInfinitivesForForm(first, stems, static_cast<int>(verb.getClassID() % 3));
                checkUnique(stems);
                QWList<QWStem> lemmas;
                conjugator.getStemsForForm(first, lemmas);
                checkUnique(lemmas);
            }
        }
    }
}

void readEverything(QWConjugator& conjugator, conjugation::Segments const& segments)
{
    unsigned long const nClasses = conjugator.getHeader().mNVerbClasses;
    for (unsigned long id = 0; id <= nClasses; ++id) {
        if (QWVerbModel const* model = conjugator.getVerbModel(id)) {
            qwstring value;
            model->getProperty(27, value);
            model->getEnding(80, 37, value);
            model->getNumericProperty(0);
        }
    }
    unsigned long const nSuffixes = conjugator.getNSuffixModels();
    QWSuffixModel const* suffixes = conjugator.getSuffixModels();
    for (unsigned long i = 0; i < nSuffixes; ++i) {
        if (suffixes[i].mSuffix.getEncoding() != kQWSUTF8) std::abort();
    }

    for (unsigned long start : recordStarts(segments[kQWCVerbSegment])) {
        QWVerb verb;
        conjugator.readVerb(start, verb);
        QWVerb found;
        unsigned long offset = 0;
        conjugator.findVerb(verb.getInfinitive(), offset, found);
        QWList<qwstring> listed;
        conjugator.getVerbsByPrefix(verb.getInfinitive(), listed, true, 3);
        if (listed.size() > 3) std::abort();
    }
    for (unsigned long start : recordStarts(segments[kQWCStemmingModelSegment])) {
        QWStemmingModel model;
        conjugator.readStemmingModel(start, model);
    }
    for (unsigned long start : recordStarts(segments[kQWCStemSegment])) {
        QWStem stem;
        conjugator.readStem(start, stem);
        if (stem.mType != kQWVerbStemType) std::abort();
    }
    QWList<qwstring> listed;
    conjugator.getVerbsByPrefix(qwstring("a"), listed, true, 0);

    qwstring name;
    conjugator.getTenseName(1000000000, name);
    conjugator.getPersonName(43, name);
    int verbs = 0;
    for (unsigned long start : recordStarts(segments[kQWCVerbSegment])) {
        if (++verbs > 2) break;
        QWVerb verb;
        conjugator.readVerb(start, verb);
        conjugateEverything(conjugator, verb);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    static bool const silenced = (qwSetAssertionHandler(ignoreReport), true);
    static ScratchFile const scratch;
    std::string const& path = scratch.path();
    static QWCompressor* const compressor = QWCompressor::create();
    (void)silenced;
    if (size == 0) return 0;

    conjugation::Segments const segments = segmentsFrom(data + 1, size - 1, data[0]);
    std::string error;
    if (!conjugation::writeContainerFile(path, segments, (data[0] & 1) != 0, error, compressor)) return 0;

    QWConjugator conjugator;
    conjugator.setCompressor(compressor);
    qwstring const enginePath(path.c_str());
    bool const opened = conjugator.open(enginePath);
    if (conjugator.open(enginePath) != opened) std::abort();
    if (!opened) {
        if (!conjugator.getPath().empty() || conjugator.isOpen()) std::abort();
        return 0;
    }
    readEverything(conjugator, segments);
    // Closed and opened again: the same file, the same answers.
    unsigned long const classes = conjugator.getHeader().mNVerbClasses;
    conjugator.close();
    if (!conjugator.open(enginePath) || conjugator.getHeader().mNVerbClasses != classes) std::abort();
    return 0;
}
