// The module set: registration, listing, and setting up merged iterators.
#include "qwdmanager.h"

#include "qwd.h"
#include "qwditerator.h"
#include "qwfile.h"
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

QWModuleType::QWModuleType() : mFirstLanguage(kQWNoLanguage), mSecondLanguage(kQWNoLanguage), mProduct(0), mType(0), mFileSize(0) {}

QWModuleType::QWModuleType(QWLanguage first, QWLanguage second, unsigned long product, unsigned long type,
                           unsigned long fileSize, qwstring const& name)
    : mFirstLanguage(first), mSecondLanguage(second), mProduct(static_cast<uint32_t>(product)),
      mType(static_cast<uint32_t>(type)), mFileSize(static_cast<uint32_t>(fileSize)), mName(name)
{
}

bool QWModuleType::operator==(QWModuleType const& other) const
{
    return mFirstLanguage == other.mFirstLanguage && mSecondLanguage == other.mSecondLanguage &&
           mProduct == other.mProduct;
}

QWDManager::QWDManager() : mTokenizer(nullptr) {}

QWDManager::~QWDManager() = default;

QWDManager* QWDManager::create()
{
    QWDManager* set = new (std::nothrow) QWDManager();
    if (!set) return nullptr;
    if (!set->buildFeatureCodeTable()) {
        delete set;
        return nullptr;
    }
    return set;
}

bool QWDManager::productMatches(unsigned long p, unsigned long requested)
{
    return p == requested || (p == 0 && requested == 2) || (p == 2 && requested == 0);
}

void QWDManager::renumber()
{
    unsigned long position = 1;
    for (QWListIterator<QWD*> it = mQWDList.begin(); !it.isAtEnd(); ++it, ++position)
        if (*it) (*it)->setListPosition(position);
}

void QWDManager::addDictionary(QWD* qwd)
{
    if (!QW_CHECK(qwd != 0)) return;
    QWListIterator<QWD*> it = mQWDList.begin();
    for (; !it.isAtEnd(); ++it) {
        if (*it == qwd) return;
        if (*it && (*it)->getDefinitionRank() > qwd->getDefinitionRank()) break;
    }
    // A module already listed behind the insertion point is not added twice either.
    for (QWListIterator<QWD*> rest = it; !rest.isAtEnd(); ++rest)
        if (*rest == qwd) return;
    mQWDList.insert(it, qwd);
    renumber();
}

QWD* QWDManager::getQWD(unsigned long n)
{
    if (!QW_CHECK(n < mQWDList.size())) return nullptr;
    QWListIterator<QWD*> it = mQWDList.begin();
    for (; n > 0; --n) ++it;
    return *it;
}

QWD* QWDManager::removeQWD(unsigned long n)
{
    if (!QW_CHECK(n < mQWDList.size())) return nullptr;
    QWListIterator<QWD*> it = mQWDList.begin();
    for (; n > 0; --n) ++it;
    QWD* module = *it;
    mQWDList.erase(it);
    if (module) module->setListPosition(0);
    renumber();
    return module;
}

void QWDManager::closeDictionary(QWLanguage language1, QWLanguage language2, unsigned long product)
{
    QWUtilities::sortLanguages(language1, language2);
    for (QWListIterator<QWD*> it = mQWDList.begin(); !it.isAtEnd(); ++it) {
        QWD* module = *it;
        if (module && module->getRedLanguage() == language1 && module->getGreenLanguage() == language2 &&
            productMatches(module->getProduct(), product))
            module->close();
    }
}

void QWDManager::closeAllDictionaries()
{
    for (QWListIterator<QWD*> it = mQWDList.begin(); !it.isAtEnd(); ++it)
        if (*it) (*it)->close();
}

void QWDManager::setUp(SetUp how, QWLanguage search, QWLanguage translation, unsigned long product,
                       QWTerm const* key, QWDMIterator& it)
{
    it.clear();
    QWLanguage red = search;
    QWLanguage green = translation;
    QWUtilities::sortLanguages(red, green);
    for (QWListIterator<QWD*> node = mQWDList.begin(); !node.isAtEnd(); ++node) {
        QWD* module = *node;
        if (!QW_CHECK(module != 0)) continue;
        if (module->getRedLanguage() != red || module->getGreenLanguage() != green ||
            !productMatches(module->getProduct(), product)) {
            module->close();
            continue;
        }
        if (!module->isOpen()) module->open(QWFile::kQWReadOnly);
        // Placed where it stands in the merged iterator; without memory for it the module takes
        // no part.
        QWDIterator* const placed = it.appendIterator();
        if (!placed) continue;
        switch (how) {
        case kBegin:
        case kRegex: module->begin(search, *placed); break;
        case kEnd: module->end(search, *placed); break;
        case kFindTerm: module->find(*key, *placed); break;
        }
        if (!placed->getQWD()) it.removeLastIterator();
    }
}

void QWDManager::begin(QWLanguage search, QWLanguage translation, unsigned long product, QWDMIterator& it)
{
    setUp(kBegin, search, translation, product, nullptr, it);
    it.setUpDone();
}

void QWDManager::end(QWLanguage search, QWLanguage translation, unsigned long product, QWDMIterator& it)
{
    setUp(kEnd, search, translation, product, nullptr, it);
    it.setUpDone();
}

void QWDManager::find(qwstring const& text, QWLanguage search, QWLanguage translation, unsigned long product,
                      QWDMIterator& it)
{
    if (text.empty()) {
        begin(search, translation, product, it);
        return;
    }
    if (!QW_CHECK(mTokenizer != 0) || mQWDList.empty()) {
        it.clear();
        return;
    }
    QWTerm term;
    term.mSearchLanguage = search;
    term.mTranslationLanguage = translation;
    term.mProduct = product;
    term.mText = text;
    // A text without word characters (Chinese ideographs are none) has no token: it is its own
    // headword, as the module's own find takes it.
    if (QWTerm::isBrandProduct(product) || !mTokenizer->getHeadwordToken(search, text, term.mHeadword))
        term.mHeadword = text;
    find(term, product, it);
}

namespace {

unsigned long baseOfUpper(unsigned long c) { return qw_base(qw_toupper(c)); }

// toupper, then tobase, in one pass.
qwstring baseOfUpperText(qwstring const& text)
{
    qwstring result(text);
    result.mapCharacters(baseOfUpper);
    return result;
}

// The character index at which the headword starts in the text (0 when it does not occur).
int headwordIndex(qwstring const& text, qwstring const& headword)
{
    qwstring_iterator at = text.find(headword);
    return at.isAtEnd() ? 0 : at.getCharIndex();
}

// Whether the bytes are well-formed UTF-8 of characters below U+D000 without a zero byte: the
// text QWSegmentedFile::getPlainBytes gives, in which a byte search finds exactly what
// qwstring::find finds.
bool isPlainUtf8(unsigned char const* bytes, size_t n)
{
    for (size_t i = 0; i < n;) {
        unsigned char const lead = bytes[i];
        if (lead != 0 && lead < 0x80) {
            ++i;
            continue;
        }
        size_t following;
        if (lead >= 0xC2 && lead <= 0xDF)
            following = 1;
        else if (lead >= 0xE0 && lead < 0xED)
            following = 2;
        else
            return false;
        if (n - i <= following || (lead == 0xE0 && bytes[i + 1] < 0xA0)) return false;
        for (size_t k = 1; k <= following; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += following + 1;
    }
    return true;
}

bool isPlainUtf8(qwstring const& s)
{
    return s.getEncoding() == kQWSUTF8 && s.size() > 0 &&
           isPlainUtf8(reinterpret_cast<unsigned char const*>(s.c_str()), static_cast<size_t>(s.size()));
}

bool contains(std::string_view text, qwstring const& needle)
{
    return text.find(std::string_view(needle.c_str(), static_cast<size_t>(needle.size()))) != std::string_view::npos;
}

// Plain text (isPlainUtf8) folded as baseOfUpperText() folds it, into out. False when a character folds
// to one that plain text cannot hold (a zero, or one from U+D000 on): baseOfUpperText() decides then.
bool foldPlain(std::string_view text, std::string& out)
{
    static unsigned char kAscii[128];
    // Whether ASCII folds as upper-casing its letters does (as it does): then eight ASCII bytes
    // at a time.
    static bool const kAsciiUpper = [] {
        bool upper = true;
        for (unsigned long c = 0; c < 128; ++c) {
            unsigned long const mapped = baseOfUpper(c);
            kAscii[c] = static_cast<unsigned char>(mapped < 0x80 ? mapped : 0);  // 0: not ASCII
            upper = upper && mapped == (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        return upper;
    }();
    uint64_t const kOnes = 0x0101010101010101ull;
    uint64_t const kHighs = 0x8080808080808080ull;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(text.data());
    size_t const n = text.size();
    out.resize(3 * n);  // a character folds to at most three bytes and takes at least one
    char* const start = &out[0];
    char* o = start;
    for (size_t i = 0; i < n;) {
        if (kAsciiUpper && i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & kHighs) == 0 && ((word - kOnes) & kHighs) == 0) {  // ASCII, no zero byte
                // Bit 7 of each byte from 'a' on, and of each past 'z'; a letter between loses 0x20.
                uint64_t const fromA = word + kOnes * (0x80 - 'a');
                uint64_t const pastZ = word + kOnes * (0x80 - 'z' - 1);
                word ^= ((fromA & ~pastZ) & kHighs) >> 2;
                std::memcpy(o, &word, 8);
                o += 8;
                i += 8;
                continue;
            }
        }
        unsigned long c = p[i];
        if (c < 0x80 && kAscii[c] != 0) {
            *o++ = static_cast<char>(kAscii[c]);
            ++i;
            continue;
        }
        if (c >= 0xE0) {
            c = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            i += 3;
        } else if (c >= 0xC0) {
            c = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            i += 2;
        } else {
            ++i;
        }
        unsigned long const m = baseOfUpper(c);
        if (m == 0 || m >= 0xD000) return false;
        if (m < 0x80) {
            *o++ = static_cast<char>(m);
        } else if (m < 0x800) {
            *o++ = static_cast<char>(0xC0 | (m >> 6));
            *o++ = static_cast<char>(0x80 | (m & 0x3F));
        } else {
            *o++ = static_cast<char>(0xE0 | (m >> 12));
            *o++ = static_cast<char>(0x80 | ((m >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (m & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - start));
    return true;
}

// The text as readTermKey makes it of stored bytes: the headword for each byte 2.
void withHeadword(std::string const& stored, std::string const& headword, std::string& out)
{
    out.clear();
    for (size_t at = 0;;) {
        size_t const two = stored.find('\002', at);
        if (two == std::string::npos) {
            out.append(stored, at, std::string::npos);
            return;
        }
        out.append(stored, at, two - at);
        out += headword;
        at = two + 1;
    }
}

enum class PhraseMatch { kText, kFoldedText, kNone };

// A walk over at least this many terms is kept by the module (QWD::keepPhraseTexts) for the next
// walk from the same term.
size_t const kKeptWalkTerms = 256;

bool partOfSpeechMatches(QWTerm const& searchTerm, QWTerm const& term)
{
    return searchTerm.mPartOfSpeechNumber == 0 || searchTerm.mPartOfSpeechNumber == term.mPartOfSpeechNumber;
}

// The index of the text that holds byte at, of texts starting at starts.
size_t textAt(std::vector<unsigned long> const& starts, size_t at)
{
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
}

// Finds a text in the bytes of kept texts, from a place on and before an end, skipping ahead by
// the needle's last byte rather than stopping at every byte that matches its first: the kept
// texts of a long walk mostly begin with the very words searched. The needle holds no zero byte,
// so no occurrence that starts before the end (the start of a text) runs past it.
class KeptTextFinder {
public:
    explicit KeptTextFinder(qwstring const& needle)
        : mNeedle(needle.c_str()),
          mSearcher(mNeedle, mNeedle + needle.size())
    {
    }

    // The first occurrence in [from, end) of text; npos when none.
    size_t find(std::string const& text, size_t from, size_t end) const
    {
        if (from >= end || end > text.size()) return std::string::npos;
        char const* const begin = text.data();
        char const* const at = std::search(begin + from, begin + end, mSearcher);
        return at == begin + end ? std::string::npos : static_cast<size_t>(at - begin);
    }

private:
    char const* mNeedle;
    std::boyer_moore_horspool_searcher<char const*> mSearcher;
};

// The first two tests of the walk over the texts a walk from the same term kept; false when the
// walk would now pass other records than the kept walk did (a record the kept walk stopped at
// compares equal to the searched headword), and the terms must be walked.
bool matchKeptTexts(QWDPhraseTexts const& kept, QWTerm const& searchTerm, qwstring const& foldedText,
                    QWDIterator& walker, PhraseMatch& match)
{
    size_t terms = kept.termOffsets.size();
    bool allRecords = true;
    for (QWDPhraseTexts::Record const& record : kept.records) {
        if (record.headword.compare(searchTerm.mHeadword, true, true, kQWNoLanguage) != 0) {
            terms = record.firstTerm;
            allRecords = false;
            break;
        }
    }
    if (allRecords && kept.stoppedAtRecord &&
        kept.stopHeadword.compare(searchTerm.mHeadword, true, true, kQWNoLanguage) == 0)
        return false;
    size_t const textEnd = terms < kept.textStarts.size() ? kept.textStarts[terms] : kept.texts.size();
    KeptTextFinder const needle(searchTerm.mText);
    for (size_t at = needle.find(kept.texts, 0, textEnd); at < textEnd;) {
        size_t const k = textAt(kept.textStarts, at);
        walker.moveToTerm(kept.termPositions[k], kept.termOffsets[k]);
        QWTerm const& term = walker.key();
        if (!term.mText.find(searchTerm.mText).isAtEnd() && partOfSpeechMatches(searchTerm, term)) {
            match = PhraseMatch::kText;
            return true;
        }
        at = k + 1 < terms ? needle.find(kept.texts, kept.textStarts[k + 1], textEnd) : std::string::npos;
    }
    size_t const foldedEnd = terms < kept.foldedStarts.size() ? kept.foldedStarts[terms] : kept.folded.size();
    size_t const at = KeptTextFinder(foldedText).find(kept.folded, 0, foldedEnd);
    match = PhraseMatch::kNone;
    if (at < foldedEnd) {
        size_t const k = textAt(kept.foldedStarts, at);
        walker.moveToTerm(kept.termPositions[k], kept.termOffsets[k]);
        match = PhraseMatch::kFoldedText;
    }
    return true;
}

// Reads the stored texts of one module's terms as a walk meets them: where they stand in their
// block when they lie whole in it, plain and without the headword's byte 2 (most do), copied with
// the headword put back otherwise.
class StoredTextReader {
public:
    explicit StoredTextReader(QWD& module) : mModule(module) {}

    // The walk enters the record at position.
    void startRecord(unsigned long position) { mHeadwordPlain = mModule.storedHeadword(mHeadwordBytes, position); }

    // The text of the term at termOffset as readTermKey makes it, as bytes; false when it is not
    // plain text (isPlainUtf8), and it must be decoded.
    bool read(unsigned long termOffset, std::string_view& text)
    {
        char const* bytes = nullptr;
        size_t n = 0;
        mEndKnown = mHeadwordPlain && mModule.termTextInPlace(termOffset, bytes, n, mEnd) &&
                    std::memchr(bytes, 2, n) == nullptr &&
                    QWSegmentedFile::isPlainBytes(reinterpret_cast<unsigned char const*>(bytes), n);
        if (mEndKnown) {
            text = std::string_view(bytes, n);
            return true;
        }
        if (!mHeadwordPlain || !mModule.storedTermText(mStored, termOffset)) return false;
        withHeadword(mStored, mHeadwordBytes, mText);
        text = mText;
        return true;
    }

    // After read: the walker steps on from the record's end when read found it.
    bool skip(QWDIterator& walker) const { return mEndKnown ? walker.skipTermEndingAt(mEnd, 3) : walker.skipTerm(); }

private:
    QWD& mModule;
    std::string mHeadwordBytes;
    bool mHeadwordPlain = false;
    std::string mStored;
    std::string mText;
    unsigned long mEnd = 0;
    bool mEndKnown = false;
};

// Keeps with the module the texts of a walk over `terms` terms from the term at termOffset of the
// record at position, all plain, decoded and folded, for the next walk from the same term
// (matchKeptTexts). The walk is taken again to gather them, by a copy of an iterator on the same
// range: only long walks are kept, and most walks are short.
void keepWalk(QWD& module, QWDIterator const& onRange, unsigned long position, unsigned long termOffset,
              size_t terms, bool stoppedAtRecord, qwstring const& stopHeadword)
{
    std::unique_ptr<QWDPhraseTexts> keep(new (std::nothrow) QWDPhraseTexts);
    if (!keep) return;
    keep->position = position;
    keep->termOffset = termOffset;
    keep->stoppedAtRecord = stoppedAtRecord;
    keep->stopHeadword = stopHeadword;
    StoredTextReader reader(module);
    QWDIterator walker(onRange);
    walker.moveToTerm(position, termOffset);
    bool sameRecord = false;
    for (size_t k = 0; k < terms && !walker.isAtEnd(); ++k) {
        if (!sameRecord) {
            qwstring headword;
            module.readHeadword(headword, walker.getPosition());
            keep->records.push_back(QWDPhraseTexts::Record{keep->termOffsets.size(), headword});
            reader.startRecord(walker.getPosition());
        }
        std::string_view text;
        if (!reader.read(walker.getTermOffset(), text)) return;  // the walk found every text plain
        keep->termPositions.push_back(walker.getPosition());
        keep->termOffsets.push_back(walker.getTermOffset());
        keep->textStarts.push_back(keep->texts.size());
        keep->texts.append(text.data(), text.size());
        keep->texts += '\0';
        sameRecord = reader.skip(walker);
    }
    // Every text of the walk, folded.
    std::string foldedTerm;
    for (size_t k = 0; k < keep->textStarts.size(); ++k) {
        size_t const start = keep->textStarts[k];
        size_t const stop = k + 1 < keep->textStarts.size() ? keep->textStarts[k + 1] - 1 : keep->texts.size() - 1;
        if (!foldPlain(std::string_view(keep->texts).substr(start, stop - start), foldedTerm)) return;
        keep->foldedStarts.push_back(keep->folded.size());
        keep->folded += foldedTerm;
        keep->folded += '\0';
    }
    module.keepPhraseTexts(std::move(keep));
}

// The first two tests of the phrase walk in QWDManager::find, over the terms of one module and
// on their stored bytes: from the term walker stands on, over the records whose headword
// compares equal to the searched one ignoring case and accents, the first term whose text holds
// the searched text (and whose part of speech is the searched one, when one is searched), else
// the first whose text folded holds the folded text. walker ends on that term, decoded. A term
// whose bytes are not plain text (isPlainUtf8), or whose text the bytes show to hold the searched
// text, is decoded and tested as the walk tests it, so the answer is the walk's; only the other
// terms, nearly all of a long walk, are never decoded. A long walk that passes every term of its
// records, all of them plain, is kept by the module, and the next walk from the same term
// searches the kept texts instead.
PhraseMatch matchStoredTexts(QWTerm const& searchTerm, qwstring const& foldedText, QWDIterator& walker)
{
    QWD* const module = walker.getQWD();
    PhraseMatch match = PhraseMatch::kNone;
    if (QWDPhraseTexts const* kept = module->phraseTexts(walker.getPosition(), walker.getTermOffset()))
        if (matchKeptTexts(*kept, searchTerm, foldedText, walker, match)) return match;

    unsigned long const startPosition = walker.getPosition();
    unsigned long const startOffset = walker.getTermOffset();
    StoredTextReader reader(*module);
    std::string foldedTerm;
    QWDIterator foldedMatch;
    bool haveFolded = false;
    size_t walked = 0;
    bool allPlain = true;
    bool stoppedAtRecord = false;
    qwstring stopHeadword;
    for (bool sameRecord = false; !walker.isAtEnd(); sameRecord = reader.skip(walker)) {
        if (!sameRecord) {
            qwstring headword;
            module->readHeadword(headword, walker.getPosition());
            if (headword.compare(searchTerm.mHeadword, true, true, kQWNoLanguage) != 0) {
                stoppedAtRecord = true;
                stopHeadword.swap(headword);
                break;
            }
            reader.startRecord(walker.getPosition());
        }
        ++walked;
        std::string_view text;
        bool decode = !reader.read(walker.getTermOffset(), text);
        if (decode) {
            allPlain = false;  // only plain texts are kept
        } else {
            decode = contains(text, searchTerm.mText);
            if (!decode && !haveFolded) {
                if (!foldPlain(text, foldedTerm)) {
                    decode = true;
                } else if (contains(foldedTerm, foldedText)) {
                    foldedMatch = walker;
                    haveFolded = true;
                }
            }
        }
        if (!decode) continue;
        walker.readCurrentTerm();
        QWTerm const& term = walker.key();
        if (!term.mText.find(searchTerm.mText).isAtEnd() && partOfSpeechMatches(searchTerm, term))
            return PhraseMatch::kText;
        if (!haveFolded && !baseOfUpperText(term.mText).find(foldedText).isAtEnd()) {
            foldedMatch = walker;
            haveFolded = true;
        }
    }
    if (allPlain && walked >= kKeptWalkTerms)
        keepWalk(*module, walker, startPosition, startOffset, walked, stoppedAtRecord, stopHeadword);
    if (!haveFolded) return PhraseMatch::kNone;
    walker = foldedMatch;
    walker.readCurrentTerm();
    return PhraseMatch::kFoldedText;
}

}  // namespace

void QWDManager::find(QWTerm const& searchTerm, unsigned long product, QWDMIterator& it)
{
    QW_CHECK(searchTerm.mText.empty() || !searchTerm.mText.find(searchTerm.mHeadword).isAtEnd());
    setUp(kFindTerm, searchTerm.mSearchLanguage, searchTerm.mTranslationLanguage, product, &searchTerm, it);
    // A phrase walks on from the headword's first term: only the term it settles on is read whole.
    bool const phrase = !searchTerm.mText.find(static_cast<unsigned long>(' ')).isAtEnd();
    it.setUpDone(!phrase);
    if (!phrase) return;

    // A multi-word text: walk the terms of the headword for the entry that holds the text.
    qwstring const foldedText = baseOfUpperText(searchTerm.mText);
    // With one module (one file a pair) the walk's first two tests run on the stored bytes; the
    // third, the first term whose text sorts after the searched one from the headword on, is
    // only wanted when neither finds a term, and the walk below then stops at it.
    bool onlyAfter = false;
    if (it.getIterators().size() == 1 && isPlainUtf8(searchTerm.mText) && isPlainUtf8(foldedText)) {
        QWDIterator walker(*it.getIterators().begin());
        if (matchStoredTexts(searchTerm, foldedText, walker) != PhraseMatch::kNone) {
            it.clear();
            it.addIterator(walker);
            it.setUpDone();
            it.completeTerm();
            return;
        }
        onlyAfter = true;
    }
    qwstring const searchTail = foldedText.substr(headwordIndex(searchTerm.mText, searchTerm.mHeadword));
    QWDMIterator walk(it);
    QWDMIterator candidateA;
    QWDMIterator candidateB;
    bool haveA = false;
    bool haveB = false;
    // The headword, text and part of speech are all the walk compares: it steps over the merged
    // terms' keys, and only the term it settles on is built whole.
    for (; !walk.isAtEnd(); walk.nextKey()) {
        QWTerm const& term = walk;
        if (term.mHeadword.compare(searchTerm.mHeadword, true, true, kQWNoLanguage) != 0) break;
        if (!onlyAfter && !term.mText.find(searchTerm.mText).isAtEnd() &&
            (searchTerm.mPartOfSpeechNumber == 0 || searchTerm.mPartOfSpeechNumber == term.mPartOfSpeechNumber)) {
            it = walk;
            it.completeTerm();
            return;
        }
        if (haveA && haveB) continue;  // only an exact text can still change the answer
        if (onlyAfter) {
            qwstring const termFolded = baseOfUpperText(term.mText);
            if (searchTail < termFolded.substr(headwordIndex(term.mText, term.mHeadword))) {
                candidateB = walk;
                haveB = true;
                break;
            }
            continue;
        }
        qwstring const termFolded = baseOfUpperText(term.mText);
        if (!haveA && !termFolded.find(foldedText).isAtEnd()) {
            candidateA = walk;
            haveA = true;
        }
        if (!haveB && searchTail < termFolded.substr(headwordIndex(term.mText, term.mHeadword))) {
            candidateB = walk;
            haveB = true;
        }
    }
    if (haveA)
        it = candidateA;
    else if (haveB)
        it = candidateB;
    it.completeTerm();
}
