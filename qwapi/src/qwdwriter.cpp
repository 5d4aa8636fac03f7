#include "qwdwriter.h"

#include "qwfile.h"
#include "qwutilities.h"

namespace {

// Offsets inside records are base-255 numbers: no byte of them is 0.
void putBase255(QWSegmentedFile& file, unsigned long segment, unsigned long& offset, unsigned long value)
{
    file.putInt32(segment, offset, QWUtilities::intToBase255(value));
}

bool isGreenSide(QWTerm const& term, QWLanguage red, QWLanguage green)
{
    return term.mSearchLanguage == green && green != red;
}

struct SortContext {
    QWLanguage red;
    QWLanguage green;
};

int fileOrder(QWTerm const& a, QWTerm const& b, void* context)
{
    SortContext const& c = *static_cast<SortContext const*>(context);
    bool const aGreen = isGreenSide(a, c.red, c.green);
    bool const bGreen = isGreenSide(b, c.red, c.green);
    if (aGreen != bGreen) return aGreen ? 1 : -1;
    if (int headword = a.mHeadword.compare(b.mHeadword, kQWNoLanguage)) return headword;
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

bool featuresStorable(QWFeatureList const& features)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it)
        if (it->mSecond < 4 || it->mSecond > 255) return false;
    return true;
}

class ModuleWriter {
public:
    ModuleWriter(QWSegmentedFile& file, QWHashTable<qwstring, unsigned long> const& index)
        : mFile(file), mIndex(index)
    {
        mHeadwordMark += 2ul;
    }

    void putPartOfSpeechByte(unsigned long& offset, qwstring const& name)
    {
        unsigned long position = 0;
        if (!mIndex.find(name, position) || position >= kQWDMaxPartsOfSpeech) position = 0;
        mFile.putByte(kQWDTermSegment, offset, static_cast<unsigned char>(position + kQWPartOfSpeechIndexBase));
    }

    void putText(unsigned long& offset, qwstring const& text)
    {
        qwstring clean(text);
        qwdSanitize(clean);
        mFile.putString(kQWDTermSegment, offset, clean);
        mFile.putByte(kQWDTermSegment, offset, 1);
    }

    void putFeatures(unsigned long& offset, QWFeatureList const& features)
    {
        for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) {
            mFile.putByte(kQWDTermSegment, offset, static_cast<unsigned char>(it->mSecond));
            putText(offset, it->mFirst);
        }
        mFile.putByte(kQWDTermSegment, offset, 2);
    }

    // One term record; the headword is already sanitised.
    void putTerm(unsigned long& offset, QWTerm const& term, qwstring const& headword)
    {
        putPartOfSpeechByte(offset, term.mPartOfSpeech);
        qwstring text(term.mText);
        qwdSanitize(text);  // before the headword becomes U+0002, so only that stands for it
        if (!headword.empty()) text.replace(headword, mHeadwordMark);
        mFile.putString(kQWDTermSegment, offset, text);
        mFile.putByte(kQWDTermSegment, offset, 1);
        putFeatures(offset, term.mFeatures);
        for (QWList<QWDefinition>::const_iterator d = term.mDefinitions.begin(); !d.isAtEnd(); ++d) {
            putPartOfSpeechByte(offset, d->mPartOfSpeech);
            putText(offset, d->mText);
            putFeatures(offset, d->mFeatures);
        }
        mFile.putByte(kQWDTermSegment, offset, 3);
    }

private:
    QWSegmentedFile& mFile;
    QWHashTable<qwstring, unsigned long> const& mIndex;
    qwstring mHeadwordMark;  // U+0002
};

}  // namespace

void qwdSanitize(qwstring& s)
{
    bool clean = true;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd() && clean; ++it) clean = *it > 3;
    if (clean) return;
    qwstring kept(s.getEncoding(), s.getByteOrder());
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it)
        if (*it > 3) kept += *it;
    s = kept;
}

void qwdSortForFile(QWList<QWTerm>& terms, QWLanguage redLanguage, QWLanguage greenLanguage)
{
    SortContext context = {redLanguage, greenLanguage};
    terms.mergeSort(fileOrder, &context);
}

bool qwdWriteFileWithHeader(QWSegmentedFile& file, QWDHeader& header, unsigned long nSegments)
{
    // The file size is known only once everything is written: the header goes in with 0 first,
    // then segment 0 is patched in place (same length, same entry).
    auto putHeader = [&]() {
        unsigned long o = 0;
        file.putInt32(kQWDHeaderSegment, o, header.mMagic);
        file.putInt32(kQWDHeaderSegment, o, header.mFileSize);
        file.putInt32(kQWDHeaderSegment, o, header.mVersion);
        file.putInt16(kQWDHeaderSegment, o, header.mRedLanguage);
        file.putInt16(kQWDHeaderSegment, o, header.mGreenLanguage);
        file.putInt32(kQWDHeaderSegment, o, header.mNRedHeadwords);
        file.putInt32(kQWDHeaderSegment, o, header.mNGreenHeadwords);
        file.putInt32(kQWDHeaderSegment, o, header.mGreenHeadwordStart);
        file.putInt32(kQWDHeaderSegment, o, 0);
        file.putInt32(kQWDHeaderSegment, o, header.mNPartsOfSpeech);
        file.putInt32(kQWDHeaderSegment, o, header.mDefinitionRank);
        file.putInt32(kQWDHeaderSegment, o, 0);
        file.putInt32(kQWDHeaderSegment, o, 0);
    };
    header.mFileSize = 0;
    putHeader();
    bool ok = file.writeFile();
    int64_t const size = ok ? file.seek(0, 3) : -1;
    ok = ok && size > 0 && size <= 0xFFFFFFFF;
    if (ok) {
        header.mFileSize = static_cast<uint32_t>(size);
        putHeader();
        int64_t const headerData = QWSegmentedFile::kHeaderSize + int64_t(nSegments) * QWSegmentedFile::kEntrySize;
        ok = file.seek(headerData, 1) == headerData && file.writeSegment(kQWDHeaderSegment);
    }
    if (!ok) {
        file.close();  // after a failed write the storage layer keeps the old file
        return false;
    }
    return file.close();
}

bool qwdWriteModule(qwstring const& path, QWCompressor* compressor, QWDWriteOptions const& options,
                    QWList<QWTerm> const& terms, QWPartOfSpeechList const& partsOfSpeech,
                    QWHashTable<qwstring, unsigned long> const& index, QWDHeader* written)
{
    QWLanguage const red = options.mRedLanguage;
    QWLanguage const green = options.mGreenLanguage;
    if (partsOfSpeech.size() > kQWDMaxPartsOfSpeech) return false;
    for (QWList<QWTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        if (t->mSearchLanguage != red && t->mSearchLanguage != green) return false;
        if (!featuresStorable(t->mFeatures)) return false;
        for (QWList<QWDefinition>::const_iterator d = t->mDefinitions.begin(); !d.isAtEnd(); ++d)
            if (!featuresStorable(d->mFeatures)) return false;
    }
    QWList<QWTerm> sorted(terms);
    qwdSortForFile(sorted, red, green);

    uint32_t const nSegments = options.mIndexDensity > 0 ? 7 : 5;
    QWSegmentedFile file(compressor);
    if (!file.open(path, QWFile::kQWWriteOnly, nSegments)) return false;

    unsigned long offset = 0;
    for (QWPartOfSpeechList::const_iterator p = partsOfSpeech.begin(); !p.isAtEnd(); ++p) {
        qwstring name(p->mFirst);
        qwdSanitize(name);
        file.putByte(kQWDPartOfSpeechSegment, offset, static_cast<unsigned char>(p->mSecond));
        file.putString(kQWDPartOfSpeechSegment, offset, name);
        file.putByte(kQWDPartOfSpeechSegment, offset, 0);
    }

    QWDHeader header;
    header.mMagic = QWD::kMagic;
    header.mVersion = options.mVersion;
    header.mRedLanguage = static_cast<uint32_t>(red);
    header.mGreenLanguage = static_cast<uint32_t>(green);
    header.mGreenHeadwordStart = 0xFFFFFFFFu;
    header.mNPartsOfSpeech = static_cast<uint32_t>(partsOfSpeech.size());
    header.mDefinitionRank = options.mDefinitionRank;
    header.mCheckValue = options.mCheckValue;

    ModuleWriter writer(file, index);
    unsigned long headwordOffset = 0;
    unsigned long termOffset = 0;
    unsigned long redIndexOffset = 0;
    unsigned long greenIndexOffset = 0;
    qwstring previousHeadword;
    QWLanguage previousLanguage = red;
    bool first = true;
    for (QWList<QWTerm>::const_iterator t = sorted.begin(); !t.isAtEnd(); ++t) {
        qwstring headword(t->mHeadword);
        qwdSanitize(headword);
        if (first || headword != previousHeadword || t->mSearchLanguage != previousLanguage) {
            if (termOffset != 0) file.putByte(kQWDTermSegment, termOffset, 0);
            bool const greenSide = isGreenSide(*t, red, green);
            uint32_t& count = greenSide ? header.mNGreenHeadwords : header.mNRedHeadwords;
            if (greenSide && header.mGreenHeadwordStart == 0xFFFFFFFFu)
                header.mGreenHeadwordStart = static_cast<uint32_t>(headwordOffset);
            if (options.mIndexDensity > 0 && count % options.mIndexDensity == 0) {
                unsigned long const segment = greenSide ? kQWDGreenIndexSegment : kQWDRedIndexSegment;
                unsigned long& indexOffset = greenSide ? greenIndexOffset : redIndexOffset;
                putBase255(file, segment, indexOffset, headwordOffset);
                file.putString(segment, indexOffset, headword);
                file.putByte(segment, indexOffset, 0);
            }
            ++count;
            putBase255(file, kQWDHeadwordSegment, headwordOffset, termOffset);
            file.putString(kQWDHeadwordSegment, headwordOffset, headword);
            file.putByte(kQWDHeadwordSegment, headwordOffset, 0);
            previousHeadword = headword;
            previousLanguage = t->mSearchLanguage;
            first = false;
        }
        writer.putTerm(termOffset, *t, headword);
    }
    if (termOffset != 0) file.putByte(kQWDTermSegment, termOffset, 0);
    if (header.mGreenHeadwordStart == 0xFFFFFFFFu) header.mGreenHeadwordStart = static_cast<uint32_t>(headwordOffset);

    unsigned long checkOffset = 0;
    file.putInt32(kQWDCheckSegment, checkOffset, header.mCheckValue);

    file.setCompressed(kQWDHeadwordSegment, options.mCompressTerms);
    file.setCompressed(kQWDTermSegment, options.mCompressTerms);
    if (!qwdWriteFileWithHeader(file, header, nSegments)) return false;
    if (written) *written = header;
    return true;
}
