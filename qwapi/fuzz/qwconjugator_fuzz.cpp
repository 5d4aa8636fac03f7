// Fuzzes the conjugation file: the input becomes the nine segments of a container file, which
// the conjugator opens; then every class, suffix model, verb, stemming model and stem record is
// read, and verbs are looked up. Besides crashes and sanitizer findings it checks what must
// hold for any file: a refused file stays refused, a second open is the same, and prefix
// listings never pass their maximum.
//
// Input: one flags byte (bit 0: compress the segments; bit 1: give segment 0 a valid magic and
// version, so that most inputs get past the header), then for each of the nine segments a
// two-byte big-endian length and that many bytes (cut at the input's end).
#include "conjugation_builder.h"
#include "qwassert.h"
#include "qwcompressor.h"
#include "qwconjugator.h"

#include <unistd.h>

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
