#include "freedictmodule.h"

#include "dictdata.h"
#include "dictindex.h"
#include "freedictentry.h"
#include "modulewriter.h"

#include "qwd.h"
#include "qwdwriter.h"  // kQWDMaxPartsOfSpeech
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

struct LanguageCode {
    char const* code;
    QWLanguage language;
};

LanguageCode const kLanguageCodes[] = {
    {"eng", kQWEnglish}, {"fra", kQWFrench},     {"spa", kQWSpanish}, {"deu", kQWGerman},
    {"ita", kQWItalian}, {"por", kQWPortuguese}, {"nor", kQWNorwegian}, {"lat", kQWLatin},
    {"epo", kQWEsperanto}, {"rus", kQWRussian},  {"nld", kQWDutch},   {"pol", kQWPolish},
    {"zho", kQWChinese},
};

// Features of the engine's own table that the conversion writes.
enum : unsigned long {
    kPronunciation = 13,
    kUsage = 14,
    kSynonym = 17,
    kForm = 20,
    kDefinitionForm = 21,
    kContext = 24,
    kDefinitionDomain = 29,
};

bool isMetadataKey(std::string const& key)
{
    // dictd's own records ("00-database-info", "00databaseurl" ...) describe the file, not words.
    return key.compare(0, 10, "00-databas") == 0 || key.compare(0, 10, "00database") == 0;
}

// The part-of-speech records of the module: record 0 the empty name, then each name in the
// order first met, its code byte the number with the side bits of the languages it is used for.
class PartsOfSpeech {
public:
    PartsOfSpeech() { mNames.emplace_back(std::string(), 1); }

    // The record position of the name; false when the table is full.
    bool use(std::string const& name, bool redSide, size_t& position)
    {
        position = 0;
        if (name.empty()) return true;
        auto found = mPositions.find(name);
        if (found == mPositions.end()) {
            if (mNames.size() >= kQWDMaxPartsOfSpeech) return false;
            position = mNames.size();
            mPositions.emplace(name, position);
            mNames.emplace_back(name, freedictPartOfSpeechNumber(name));
        } else {
            position = found->second;
        }
        mNames[position].second |= redSide ? 0x40 : 0x80;
        return true;
    }

    std::vector<std::pair<std::string, unsigned long>> const& records() const { return mNames; }

private:
    std::vector<std::pair<std::string, unsigned long>> mNames;
    std::unordered_map<std::string, size_t> mPositions;
};

struct ArticleHash {
    size_t operator()(std::pair<uint64_t, uint64_t> const& p) const
    {
        return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
};

bool readFile(std::string const& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Term record strings end with byte 1; the cleaned source text holds no byte below 0x20.
void putString(std::string& record, std::string const& text)
{
    record += text;
    record += '\1';
}

void putFeature(std::string& record, unsigned long code, std::string const& text)
{
    if (text.empty()) return;
    record += static_cast<char>(code);
    putString(record, text);
}

bool containsSpace(std::string const& text)
{
    return text.find(' ') != std::string::npos;
}

// What the order of terms under one headword needs of a record.
struct RecordKey {
    std::string text;
    std::string partOfSpeech;
    unsigned long partOfSpeechNumber = 1;
};

// The headwords of one language side and the records filed under each.
struct Side {
    std::vector<std::string> headwords;  // distinct by bytes
    std::unordered_map<std::string, uint32_t> ids;
    std::vector<std::vector<uint32_t>> records;  // per headword id
};

class PairConverter {
public:
    PairConverter(QWLanguage red, QWLanguage green, QWTokenizer const& tokenizer)
        : mRed(red), mGreen(green), mTokenizer(tokenizer)
    {
    }

    bool convertSource(FreedictSource const& source, FreedictStats& stats, std::vector<std::string>& problems,
                       std::string& error);
    // Sorts both sides into file order and moves everything into contents.
    void finish(ModuleContents& contents);

private:
    // The record byte of a part of speech; when the table is full, 4 (no part of speech) with
    // the name moved into the form text.
    unsigned char partOfSpeechByte(std::string& name, bool redSide, std::string& form)
    {
        size_t position = 0;
        if (!mPartsOfSpeech.use(name, redSide, position)) {
            form = form.empty() ? name : name + ", " + form;
            name.clear();
            position = 0;
        }
        return static_cast<unsigned char>(position + kQWPartOfSpeechIndexBase);
    }

    unsigned long addEntry(FreedictSource const& source, FreedictEntry& entry);
    void sortSide(Side& side, QWLanguage language, bool green, ModuleContents& contents);

    QWLanguage mRed;
    QWLanguage mGreen;
    QWTokenizer const& mTokenizer;
    PartsOfSpeech mPartsOfSpeech;
    std::vector<std::string> mRecords;
    std::vector<RecordKey> mKeys;
    Side mSides[2];  // red, green
};

unsigned long PairConverter::addEntry(FreedictSource const& source, FreedictEntry& entry)
{
    bool const redSide = source.from == mRed;
    RecordKey key;
    std::string record;
    record += static_cast<char>(partOfSpeechByte(entry.partOfSpeech, redSide, entry.form));
    putString(record, entry.text);
    putFeature(record, kPronunciation, entry.pronunciation);
    putFeature(record, kForm, entry.form);
    putFeature(record, kUsage, entry.usage);
    record += '\2';
    for (FreedictDefinition& d : entry.definitions) {
        // A translation is a word of the other language: its part of speech is offered there.
        record += static_cast<char>(partOfSpeechByte(d.partOfSpeech, !redSide, d.form));
        putString(record, d.text);
        putFeature(record, kDefinitionForm, d.form);
        putFeature(record, kDefinitionDomain, d.domain);
        putFeature(record, kContext, d.context);
        putFeature(record, kSynonym, d.synonyms);
        record += '\2';
    }
    record += '\3';
    key.text = entry.text;
    key.partOfSpeech = entry.partOfSpeech;
    key.partOfSpeechNumber = freedictPartOfSpeechNumber(entry.partOfSpeech);
    uint32_t const id = static_cast<uint32_t>(mRecords.size());
    mRecords.push_back(std::move(record));
    mKeys.push_back(std::move(key));

    // One filing per significant word of the text, as the engine files its entries; a text of
    // punctuation alone is filed under itself.
    QWTokenList tokens;
    unsigned long count = 0;
    mTokenizer.getTokens(tokens, count, source.from, qwstring(entry.text.c_str()));
    std::vector<std::string> headwords;
    for (QWTokenList::const_iterator t = tokens.begin(); !t.isAtEnd(); ++t) {
        std::string const token = t->mFirst.c_str();
        if (token.empty()) continue;
        bool seen = false;
        for (std::string const& h : headwords) seen = seen || h == token;
        if (!seen) headwords.push_back(token);
    }
    if (headwords.empty()) headwords.push_back(entry.text);
    Side& side = mSides[redSide ? 0 : 1];
    for (std::string const& headword : headwords) {
        auto inserted = side.ids.emplace(headword, static_cast<uint32_t>(side.headwords.size()));
        if (inserted.second) {
            side.headwords.push_back(headword);
            side.records.emplace_back();
        }
        side.records[inserted.first->second].push_back(id);
    }
    return headwords.size();
}

void PairConverter::sortSide(Side& side, QWLanguage language, bool green, ModuleContents& contents)
{
    std::vector<qwstring> collated;
    collated.reserve(side.headwords.size());
    for (std::string const& h : side.headwords) collated.emplace_back(h.c_str());
    std::vector<uint32_t> order(side.headwords.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        int const c = collated[a].compare(collated[b], kQWNoLanguage);
        return c != 0 ? c < 0 : a < b;
    });
    // Spellings that collate equal share one headword record (the first spelling met).
    for (size_t i = 0; i < order.size();) {
        ModuleHeadword headword;
        headword.headword = side.headwords[order[i]];
        headword.green = green;
        size_t j = i;
        for (; j < order.size() && (j == i || collated[order[j]].compare(collated[order[i]], kQWNoLanguage) == 0); ++j) {
            std::vector<uint32_t>& records = side.records[order[j]];
            headword.records.insert(headword.records.end(), records.begin(), records.end());
            std::vector<uint32_t>().swap(records);
        }
        i = j;
        if (headword.records.size() > 1) {
            // The terms of one headword in QWTerm order: a text without a blank first, then by
            // part-of-speech number, text and part-of-speech name in the search language.
            struct Keyed {
                uint32_t record;
                bool space;
                unsigned long number;
                qwstring text;
                qwstring partOfSpeech;
            };
            std::vector<Keyed> keyed;
            for (uint32_t r : headword.records)
                keyed.push_back(Keyed{r, containsSpace(mKeys[r].text), mKeys[r].partOfSpeechNumber,
                                      qwstring(mKeys[r].text.c_str()), qwstring(mKeys[r].partOfSpeech.c_str())});
            std::stable_sort(keyed.begin(), keyed.end(), [&](Keyed const& a, Keyed const& b) {
                if (a.space != b.space) return !a.space;
                if (a.number != b.number) return a.number < b.number;
                if (int c = a.text.compare(b.text, language)) return c < 0;
                return a.partOfSpeech.compare(b.partOfSpeech, language) < 0;
            });
            for (size_t k = 0; k < keyed.size(); ++k) headword.records[k] = keyed[k].record;
        }
        contents.headwords.push_back(std::move(headword));
    }
}

void PairConverter::finish(ModuleContents& contents)
{
    contents.red = mRed;
    contents.green = mGreen;
    contents.product = 0;
    contents.definitionRank = kFreedictDefinitionRank;
    contents.indexDensity = 8;
    contents.partsOfSpeech = mPartsOfSpeech.records();
    // The two sides share nothing but the read-only keys: sort them at once.
    ModuleContents green;
    std::thread greenSide([&]() { sortSide(mSides[1], mGreen, true, green); });
    sortSide(mSides[0], mRed, false, contents);
    greenSide.join();
    contents.headwords.insert(contents.headwords.end(), std::make_move_iterator(green.headwords.begin()),
                              std::make_move_iterator(green.headwords.end()));
    contents.records = std::move(mRecords);
}

bool PairConverter::convertSource(FreedictSource const& source, FreedictStats& stats,
                                  std::vector<std::string>& problems, std::string& error)
{
    stats = FreedictStats();
    stats.name = source.name;
    std::string indexText;
    if (!readFile(source.indexPath, indexText)) {
        error = source.indexPath + ": cannot be read";
        return false;
    }
    DictData data;
    if (!data.open(source.dataPath, error)) return false;
    for (std::string const& note : data.damage()) problems.push_back(source.dataPath + ": " + note);

    std::vector<DictIndexLine> lines;
    size_t const before = problems.size();
    parseDictIndex(source.indexPath, indexText, lines, problems);
    stats.skipped += problems.size() - before;

    // Several index lines may point at one article (dictd lists it under each spelling).
    std::unordered_set<std::pair<uint64_t, uint64_t>, ArticleHash> seen;
    std::string article;
    std::string reason;
    FreedictEntry entry;
    for (DictIndexLine const& line : lines) {
        if (isMetadataKey(line.key)) continue;
        if (!seen.insert(std::make_pair(line.offset, line.length)).second) continue;
        if (!data.article(line.offset, line.length, article, reason)) {
            problems.push_back(source.indexPath + ":" + std::to_string(line.line) + ": '" + line.key + "': " + reason);
            ++stats.skipped;
            continue;
        }
        parseFreedictEntry(article, line.key, entry);
        ++stats.entries;
        stats.plainLines += entry.plainLines;
        stats.terms += addEntry(source, entry);
    }
    return true;
}
}  // namespace

QWLanguage freedictLanguage(std::string const& code)
{
    for (LanguageCode const& c : kLanguageCodes)
        if (code == c.code) return c.language;
    return kQWNoLanguage;
}

std::string freedictCode(QWLanguage language)
{
    for (LanguageCode const& c : kLanguageCodes)
        if (language == c.language) return c.code;
    return std::string();
}

bool convertFreedictPair(std::vector<FreedictSource> const& sources, std::string const& outputBase,
                         QWCompressor* compressor, std::vector<FreedictStats>& stats,
                         std::vector<std::string>& problems, size_t& files, std::string& error,
                         uint64_t partBudget)
{
    stats.clear();
    files = 0;
    if (sources.empty()) {
        error = "nothing to convert";
        return false;
    }
    QWLanguage red = sources[0].from;
    QWLanguage green = sources[0].to;
    QWUtilities::sortLanguages(red, green);
    std::unique_ptr<QWTokenizer> tokenizer(QWTokenizer::create());
    if (!tokenizer) {
        error = "no memory for the tokenizer";
        return false;
    }
    PairConverter converter(red, green, *tokenizer);
    for (FreedictSource const& source : sources) {
        QWLanguage a = source.from;
        QWLanguage b = source.to;
        QWUtilities::sortLanguages(a, b);
        if (a != red || b != green) {
            error = source.name + " is not of the module's language pair";
            return false;
        }
        FreedictStats sourceStats;
        if (!converter.convertSource(source, sourceStats, problems, error)) return false;
        stats.push_back(sourceStats);
    }
    ModuleContents contents;
    converter.finish(contents);
    files = writeModuleParts(outputBase, compressor, contents, partBudget);
    if (files == 0) {
        error = modulePartPath(outputBase, 1) + ": cannot be written";
        return false;
    }
    return true;
}
