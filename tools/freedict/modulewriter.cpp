#include "modulewriter.h"

#include "qwcompressor.h"
#include "qwd.h"
#include "qwdwriter.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"
#include "qwutilities.h"

#include <atomic>
#include <memory>
#include <thread>

namespace {

uint32_t const kSegments = 7;

void putBytes(QWSegmentedFile& file, unsigned long segment, unsigned long& offset, std::string const& bytes)
{
    for (char c : bytes) file.putByte(segment, offset, static_cast<unsigned char>(c));
}

// Offsets inside records are base-255 numbers: no byte of them is 0.
void putBase255(QWSegmentedFile& file, unsigned long segment, unsigned long& offset, unsigned long value)
{
    file.putInt32(segment, offset, QWUtilities::intToBase255(value));
}


}  // namespace

QWCompressor* createModuleCompressor() { return QWCompressor::create(6, 15, 8); }

std::string modulePartPath(std::string const& base, size_t part)
{
    return part <= 1 ? base + ".qwd" : base + "-" + std::to_string(part) + ".qwd";
}

bool writeModulePart(std::string const& path, QWCompressor* compressor, ModuleContents const& contents, size_t first,
                     size_t last)
{
    QWSegmentedFile file(compressor);
    if (!file.open(qwstring(path.c_str()), QWFile::kQWWriteOnly, kSegments)) return false;

    unsigned long offset = 0;
    for (auto const& pos : contents.partsOfSpeech) {
        file.putByte(kQWDPartOfSpeechSegment, offset, static_cast<unsigned char>(pos.second));
        putBytes(file, kQWDPartOfSpeechSegment, offset, pos.first);
        file.putByte(kQWDPartOfSpeechSegment, offset, 0);
    }

    QWDHeader header;
    header.mMagic = QWD::kMagic;
    header.mVersion = (QWD::kMaxVersion << 24) | (contents.product & 0xFF);
    header.mRedLanguage = static_cast<uint32_t>(contents.red);
    header.mGreenLanguage = static_cast<uint32_t>(contents.green);
    header.mNPartsOfSpeech = static_cast<uint32_t>(contents.partsOfSpeech.size());
    header.mDefinitionRank = static_cast<uint32_t>(contents.definitionRank);
    header.mCheckValue = QWD::readOnlyCheckValue(header.mRedLanguage, header.mGreenLanguage);
    header.mGreenHeadwordStart = 0xFFFFFFFFu;

    unsigned long headwordOffset = 0;
    unsigned long termOffset = 0;
    unsigned long indexOffset[2] = {0, 0};
    for (size_t h = first; h < last; ++h) {
        ModuleHeadword const& headword = contents.headwords[h];
        uint32_t& count = headword.green ? header.mNGreenHeadwords : header.mNRedHeadwords;
        if (headword.green && header.mGreenHeadwordStart == 0xFFFFFFFFu)
            header.mGreenHeadwordStart = static_cast<uint32_t>(headwordOffset);
        if (contents.indexDensity > 0 && count % contents.indexDensity == 0) {
            unsigned long const segment = headword.green ? kQWDGreenIndexSegment : kQWDRedIndexSegment;
            unsigned long& at = indexOffset[headword.green ? 1 : 0];
            putBase255(file, segment, at, headwordOffset);
            putBytes(file, segment, at, headword.headword);
            file.putByte(segment, at, 0);
        }
        ++count;
        putBase255(file, kQWDHeadwordSegment, headwordOffset, termOffset);
        putBytes(file, kQWDHeadwordSegment, headwordOffset, headword.headword);
        file.putByte(kQWDHeadwordSegment, headwordOffset, 0);
        for (uint32_t record : headword.records) putBytes(file, kQWDTermSegment, termOffset, contents.records[record]);
        file.putByte(kQWDTermSegment, termOffset, 0);
    }
    if (header.mGreenHeadwordStart == 0xFFFFFFFFu) header.mGreenHeadwordStart = static_cast<uint32_t>(headwordOffset);

    unsigned long checkOffset = 0;
    file.putInt32(kQWDCheckSegment, checkOffset, header.mCheckValue);

    file.setCompressed(kQWDHeadwordSegment, true);
    file.setCompressed(kQWDTermSegment, true);
    file.setBlockSize(kQWDHeadwordSegment, contents.blockSize);
    file.setBlockSize(kQWDTermSegment, contents.blockSize);
    return qwdWriteFileWithHeader(file, header, kSegments);
}

namespace {

// The end of the part that starts at first: as many headwords as the budget allows, at least one.
// bytes receives the part's size.
size_t partEnd(ModuleContents const& contents, size_t first, uint64_t budget, uint64_t& bytes)
{
    size_t last = first;
    bytes = 0;
    while (last < contents.headwords.size()) {
        uint64_t size = contents.headwords[last].headword.size() + 6;
        for (uint32_t record : contents.headwords[last].records) size += contents.records[record].size();
        if (last > first && bytes + size > budget) break;
        bytes += size;
        ++last;
    }
    return last;
}

// Part by part, cutting a part that does not fit in half until it does.
size_t writeModulePartsInTurn(std::string const& base, QWCompressor* compressor, ModuleContents const& contents,
                              uint64_t partBudget)
{
    size_t const n = contents.headwords.size();
    size_t part = 0;
    size_t first = 0;
    uint64_t budget = partBudget;
    while (first < n || (n == 0 && part == 0)) {
        uint64_t bytes = 0;
        size_t const last = partEnd(contents, first, budget, bytes);
        if (writeModulePart(modulePartPath(base, part + 1), compressor, contents, first, last)) {
            ++part;
            first = last;
            budget = partBudget;
            if (n == 0) break;
            continue;
        }
        if (last - first <= 1) return 0;  // one headword that does not fit: give up
        budget = bytes - bytes / 8;
    }
    return part;
}

}  // namespace

size_t writeModuleParts(std::string const& base, QWCompressor* compressor, ModuleContents const& contents,
                        uint64_t partBudget)
{
    // The cuts as the budget gives them; when there are several parts, two threads compress them
    // (each with a compressor of its own: a compressor keeps its stream state).
    std::vector<std::pair<size_t, size_t>> parts;
    for (size_t first = 0; first < contents.headwords.size();) {
        uint64_t bytes = 0;
        size_t const last = partEnd(contents, first, partBudget, bytes);
        parts.emplace_back(first, last);
        first = last;
    }
    if (parts.size() <= 1) return writeModulePartsInTurn(base, compressor, contents, partBudget);

    std::vector<char> written(parts.size(), 0);
    std::atomic<size_t> next(0);
    auto work = [&](QWCompressor* own) {
        for (size_t k; (k = next++) < parts.size();)
            written[k] = own && writeModulePart(modulePartPath(base, k + 1), own, contents, parts[k].first, parts[k].second);
    };
    std::unique_ptr<QWCompressor> second(createModuleCompressor());
    std::thread helper(work, second.get());
    work(compressor);
    helper.join();
    for (char ok : written)
        if (!ok) return writeModulePartsInTurn(base, compressor, contents, partBudget);  // a part did not fit
    return parts.size();
}
