// Building the nine segments of a conjugation file and writing them through the engine's
// container writer. The layout is the one doc/conjugation-format.md gives; every choice the
// reader leaves open is made here so that both of its look-ups work: records never hold a 0x00
// byte, stemming-model records end gender, 0x01, 0x00, and class properties precede every tense.
#include "conjugation_builder.h"

#include "qwcompressor.h"
#include "qwconjugator.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"
#include "qwstring.h"

#include <algorithm>
#include <memory>

namespace conjugation {

namespace {

qwstring toEngine(std::string const& text) { return qwstring(text.c_str()); }

std::string toBytes(qwstring const& s)
{
    qwstring copy = s;
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

// The text with its characters in reverse order (the format stores endings reversed).
std::string reversed(std::string const& text)
{
    qwstring const s = toEngine(text);
    qwstring out;
    for (qwstring_reverse_iterator it = s.rbegin(); !it.isAtEnd(); ++it) out += *it;
    return toBytes(out);
}

// Well-formed UTF-8 without the bytes 0x00 and 0x01, which end texts and records: a text that
// held one, or a cut-off sequence that swallowed one, would end early or run into the next record.
bool isStorableText(std::string const& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char const lead = static_cast<unsigned char>(text[i]);
        int following;
        if (lead < 0x80)
            following = 0;
        else if (lead >= 0xC2 && lead < 0xE0)
            following = 1;
        else if (lead >= 0xE0 && lead < 0xF0)
            following = 2;
        else if (lead >= 0xF0 && lead < 0xF5)
            following = 3;
        else
            return false;
        if (lead <= 0x01) return false;
        if (i + 1 + static_cast<std::size_t>(following) > text.size()) return false;
        for (int k = 1; k <= following; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        }
        i += 1 + static_cast<std::size_t>(following);
    }
    return true;
}

// Collects the first problem met; every check names the record it concerns.
class Checker {
public:
    explicit Checker(std::string& error) : mError(error) { mError.clear(); }

    bool ok() const { return mError.empty(); }
    void require(bool condition, std::string const& what)
    {
        if (!condition && mError.empty()) mError = what;
    }
    void text(std::string const& value, std::string const& what)
    {
        require(isStorableText(value), what + ": the text is not storable UTF-8 (or holds byte 0 or 1)");
    }
    void inRange(unsigned value, unsigned low, unsigned high, std::string const& what)
    {
        require(value >= low && value <= high,
                what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                    std::to_string(high));
    }

private:
    std::string& mError;
};

void putText(std::string& segment, std::string const& text, char terminator)
{
    segment += text;
    segment += terminator;
}

std::string buildHeader(ConjugationSource const& source, uint32_t classCount)
{
    std::string header(20, '\0');
    putUInt16(header, 0, 0xDADA);
    putUInt16(header, 2, source.language);
    putUInt32(header, 4, source.reserved);
    putUInt32(header, 8, source.version);
    putUInt32(header, 12, classCount);
    putUInt32(header, 16, static_cast<uint32_t>(source.suffixModels.size()));
    return header;
}

std::string buildClasses(std::vector<ClassSource> const& classes)
{
    std::string segment;
    for (ClassSource const& c : classes) {
        segment += static_cast<char>(c.classID);
        // Properties first: a property key of 37..43 right after a tense's endings would be
        // read as one more person of that tense.
        for (KeyedText const& property : c.properties) {
            segment += static_cast<char>(property.first);
            putText(segment, property.second, '\x01');
        }
        for (TenseSource const& tense : c.tenses) {
            segment += static_cast<char>(tense.tense);
            for (KeyedText const& ending : tense.endings) {
                segment += static_cast<char>(ending.first);
                putText(segment, ending.second, '\x01');
            }
        }
        segment += '\0';
    }
    return segment;
}

std::string buildVerbs(std::vector<VerbSource> verbs)
{
    // The reader's binary search compares with lower-casing and base letters; among verbs equal
    // that way, the exact comparison keeps a stable order ("Être" before "être").
    std::stable_sort(verbs.begin(), verbs.end(), [](VerbSource const& a, VerbSource const& b) {
        qwstring const ka = toEngine(a.infinitive);
        qwstring const kb = toEngine(b.infinitive);
        int const folded = QWConjugator::compareVerbKeys(ka, kb, true, true);
        if (folded != 0) return folded < 0;
        return QWConjugator::compareVerbKeys(ka, kb, false, false) < 0;
    });
    std::string segment;
    for (VerbSource const& verb : verbs) {
        segment += static_cast<char>(verb.classID);
        putText(segment, verb.infinitive, '\x01');
        for (KeyedText const& item : verb.items) {
            segment += static_cast<char>(item.first);
            putText(segment, item.second, '\x01');
        }
        segment += '\0';
    }
    return segment;
}

// Stored form of a stemming model: "-ons" becomes "sno-", a whole form "ons" becomes "sno".
std::string storedForm(std::string const& form)
{
    if (!form.empty() && form[0] == '-') return reversed(form.substr(1)) + "-";
    return reversed(form);
}

template <class T, class KeyOf> void sortByCollation(std::vector<T>& records, KeyOf keyOf)
{
    std::stable_sort(records.begin(), records.end(), [&keyOf](T const& a, T const& b) {
        return toEngine(keyOf(a)).compare(toEngine(keyOf(b)), true, true, kQWNoLanguage) < 0;
    });
}

std::string buildStemmingModels(std::vector<StemmingModelSource> const& models)
{
    std::vector<std::pair<std::string, StemmingModelSource>> stored;
    for (StemmingModelSource const& model : models) stored.emplace_back(storedForm(model.form), model);
    sortByCollation(stored, [](std::pair<std::string, StemmingModelSource> const& m) { return m.first; });
    std::string segment;
    for (auto const& entry : stored) {
        StemmingModelSource const& model = entry.second;
        segment += static_cast<char>(model.formType);
        putText(segment, entry.first, '\x01');
        segment += '\x02';
        segment += static_cast<char>(model.partOfSpeech);
        putText(segment, model.label, '\x01');
        segment += '\x01';
        putText(segment, model.root, '\x01');
        segment += static_cast<char>(model.gender);
        // The reader wants 0x01 behind the gender, the search a 0x00 between records.
        segment += '\x01';
        segment += '\0';
    }
    return segment;
}

std::string buildSuffixModels(std::vector<SuffixModelSource> const& models)
{
    std::vector<std::pair<std::string, SuffixModelSource>> stored;
    for (SuffixModelSource const& model : models) stored.emplace_back(reversed(model.suffix), model);
    sortByCollation(stored, [](std::pair<std::string, SuffixModelSource> const& m) { return m.first; });
    std::string segment;
    for (auto const& entry : stored) {
        segment += static_cast<char>(entry.second.classID);
        segment += static_cast<char>(entry.second.tense);
        segment += static_cast<char>(entry.second.person);
        putText(segment, entry.first, '\0');
    }
    return segment;
}

std::string buildStems(std::vector<StemSource> stems)
{
    sortByCollation(stems, [](StemSource const& s) { return s.form; });
    std::string segment;
    for (StemSource const& stem : stems) {
        segment += static_cast<char>(stem.tense);
        segment += static_cast<char>(stem.person);
        putText(segment, stem.form, '\x01');
        putText(segment, stem.infinitive, '\x01');
        segment += '\0';
    }
    return segment;
}

void checkSource(ConjugationSource const& source, Checker& check)
{
    check.inRange(source.language, 0, 0xFFFF, "language");
    check.require((source.version & 0xFF000000u) == 0x70000000u, "the version word's top byte must be 0x70");
    check.inRange(source.classCount, 0, 256, "class count");
    check.require(source.personNames.size() <= 7, "more than seven person names");
    for (std::string const& name : source.personNames) check.text(name, "person name \"" + name + "\"");
    for (std::string const& name : source.tenseNames) check.text(name, "tense name \"" + name + "\"");

    for (ClassSource const& c : source.classes) {
        std::string const what = "class " + std::to_string(c.classID);
        check.inRange(c.classID, 1, 255, "class ID");
        for (KeyedText const& property : c.properties) {
            check.inRange(property.first, 1, 72, what + ": property key");
            check.text(property.second, what + ": property " + std::to_string(property.first));
        }
        for (TenseSource const& tense : c.tenses) {
            check.inRange(tense.tense, 73, 255, what + ": tense");
            for (KeyedText const& ending : tense.endings) {
                check.inRange(ending.first, 37, 43, what + ": person");
                check.text(ending.second, what + ": ending");
            }
        }
    }
    for (VerbSource const& verb : source.verbs) {
        std::string const what = "verb \"" + verb.infinitive + "\"";
        check.inRange(verb.classID, 1, 255, what + ": class ID");
        check.require(!verb.infinitive.empty(), "a verb without infinitive");
        check.text(verb.infinitive, what);
        for (KeyedText const& item : verb.items) {
            check.inRange(item.first, 1, 255, what + ": key");
            check.text(item.second, what + ": item " + std::to_string(item.first));
        }
    }
    for (StemmingModelSource const& model : source.stemmingModels) {
        std::string const what = "stemming model \"" + model.form + "\"";
        check.inRange(model.formType, 3, 11, what + ": form type");
        check.require(!model.form.empty(), "a stemming model without form");
        check.text(model.form, what);
        check.inRange(model.partOfSpeech, 1, 255, what + ": part of speech");
        check.text(model.label, what + ": label");
        check.text(model.root, what + ": root");
        check.inRange(model.gender, 12, 15, what + ": gender");
    }
    for (SuffixModelSource const& model : source.suffixModels) {
        std::string const what = "suffix model \"" + model.suffix + "\"";
        check.inRange(model.classID, 1, 255, what + ": class ID");
        check.inRange(model.tense, 73, 255, what + ": tense");
        check.inRange(model.person, 37, 43, what + ": person");
        check.text(model.suffix, what);
    }
    for (StemSource const& stem : source.stems) {
        std::string const what = "stem \"" + stem.form + "\"";
        check.inRange(stem.tense, 73, 255, what + ": tense");
        check.inRange(stem.person, 37, 43, what + ": person");
        check.require(!stem.form.empty() && !stem.infinitive.empty(), what + ": form and infinitive must not be empty");
        check.text(stem.form, what);
        check.text(stem.infinitive, what + ": infinitive");
    }
}

uint32_t derivedClassCount(ConjugationSource const& source)
{
    unsigned highest = 0;
    for (ClassSource const& c : source.classes) highest = std::max(highest, c.classID);
    for (VerbSource const& v : source.verbs) highest = std::max(highest, v.classID);
    for (SuffixModelSource const& s : source.suffixModels) highest = std::max(highest, s.classID);
    return highest + 1;
}

}  // namespace

void putUInt16(std::string& segment, std::size_t offset, unsigned value)
{
    if (segment.size() < offset + 2) segment.resize(offset + 2, '\0');
    segment[offset] = static_cast<char>((value >> 8) & 0xFF);
    segment[offset + 1] = static_cast<char>(value & 0xFF);
}

void putUInt32(std::string& segment, std::size_t offset, uint32_t value)
{
    putUInt16(segment, offset, (value >> 16) & 0xFFFF);
    putUInt16(segment, offset + 2, value & 0xFFFF);
}

bool buildConjugationSegments(ConjugationSource const& source, Segments& segments, std::string& error)
{
    Checker check(error);
    checkSource(source, check);
    if (!check.ok()) return false;

    segments.assign(kQWCNSegments, std::string());
    uint32_t const classCount = source.classCount != 0 ? source.classCount : derivedClassCount(source);
    segments[kQWCHeaderSegment] = buildHeader(source, classCount);
    for (std::string const& name : source.personNames) putText(segments[kQWCPersonNameSegment], name, '\0');
    for (std::string const& name : source.tenseNames) putText(segments[kQWCTenseNameSegment], name, '\0');
    segments[kQWCVerbClassSegment] = buildClasses(source.classes);
    segments[kQWCVerbSegment] = buildVerbs(source.verbs);
    segments[kQWCStemmingModelSegment] = buildStemmingModels(source.stemmingModels);
    segments[kQWCSuffixModelSegment] = buildSuffixModels(source.suffixModels);
    segments[kQWCStemSegment] = buildStems(source.stems);
    return true;
}

bool writeContainerFile(std::string const& path, Segments const& segments, bool compressed, std::string& error,
                        QWCompressor* compressor)
{
    error.clear();
    std::unique_ptr<QWCompressor> own;
    if (!compressor) {
        own.reset(QWCompressor::create());
        compressor = own.get();
    }
    if (!compressor) {
        error = "the compressor cannot be set up";
        return false;
    }
    QWSegmentedFile file(compressor);
    uint32_t const nSegments = static_cast<uint32_t>(segments.size());
    if (!file.open(toEngine(path), QWFile::kQWWriteOnly, nSegments)) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    for (uint32_t i = 0; i < nSegments; ++i) {
        unsigned long offset = 0;
        for (char byte : segments[i]) file.putByte(i, offset, static_cast<unsigned char>(byte));
        file.setCompressed(i, compressed);
    }
    bool const written = file.writeFile();
    bool const closed = file.close();
    if (!written || !closed) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool writeConjugationFile(std::string const& path, ConjugationSource const& source, bool compressed,
                          std::string& error)
{
    Segments segments;
    return buildConjugationSegments(source, segments, error) &&
           writeContainerFile(path, segments, compressed, error);
}

}  // namespace conjugation
