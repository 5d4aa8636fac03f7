#include "module_builder.h"

#include "qwdwriter.h"
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <cstdlib>
#include <istream>
#include <memory>
#include <vector>

char const* const kModuleSourceHelp =
    "A module source is UTF-8 text, one record a line; fields are separated by '|' and trimmed of\n"
    "surrounding blanks (so no field can hold a '|'). Empty lines and lines starting with '#' are\n"
    "ignored. Numbers are decimal or 0x-hexadecimal. A language is an engine language number\n"
    "(1 English, 2 French, 3 Spanish, 4 German, 5 Italian, 6 Portuguese, 7 Norwegian, ...,\n"
    "255 Synonyms) or a name or abbreviation the engine knows (en, french, de, syn, ...).\n"
    "\n"
    "  module | red=LANGUAGE | green=LANGUAGE [| product=N] [| version=0xNN] [| rank=N] [| segments=5|7]\n"
    "         [| index=N] [| modifiable] [| check=N]\n"
    "      The module: its two languages (the smaller is stored as red), the product byte\n"
    "      (default 6), the format version byte (default 0x70), the definition rank (default\n"
    "      100), 5 segments or 7 with index segments listing every N-th headword (default 8),\n"
    "      the check value of a modifiable (user-additions) module instead of a read-only one,\n"
    "      or a raw check value. Must come first.\n"
    "  pos | NAME | NUMBER [| red] [| green]\n"
    "      A part of speech: its name, its number (0-63) and the sides it is offered for.\n"
    "      Record 0, the empty name, is always written first.\n"
    "  entry | LANGUAGE | TEXT [| PART OF SPEECH]\n"
    "      An entry in that search language (translating into the other one). Unless a\n"
    "      headword line follows, it is filed under each significant token of its text.\n"
    "  headword | HEADWORD\n"
    "      Files the last entry under this headword (repeat for several).\n"
    "  feature | CODE | TEXT\n"
    "      A feature (code 4-255) of the last entry.\n"
    "  def | TEXT [| PART OF SPEECH]\n"
    "      A definition of the last entry.\n"
    "  def-feature | CODE | TEXT\n"
    "      A feature (code 4-255) of the last definition.\n";

namespace {

std::string trim(std::string const& s)
{
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return std::string();
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> splitFields(std::string const& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        fields.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

bool parseNumber(std::string const& text, unsigned long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, 0);
    return end && *end == 0;
}

// A language as a number or a name the engine knows ("en", "english", "de", "syn", ...).
bool parseLanguage(std::string const& text, QWLanguage& language)
{
    unsigned long number = 0;
    if (parseNumber(text, number)) {
        language = static_cast<QWLanguage>(number);
        return number > 0 && number <= 255;
    }
    language = text.empty() ? kQWNoLanguage : QWUtilities::stringToLanguage(qwstring(text.c_str()));
    return language != kQWNoLanguage;
}

int termOrder(QWTerm const& a, QWTerm const& b, void*)
{
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

bool featuresValid(QWFeatureList const& features)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it)
        if (it->mSecond < 4 || it->mSecond > 255) return false;
    return true;
}

// The part-of-speech number of a name: 1 for the empty name, else the declared code & 63.
bool numberOf(ModuleSource const& source, qwstring const& name, unsigned long& number)
{
    if (name.empty()) {
        number = 1;
        return true;
    }
    for (QWPartOfSpeechList::const_iterator p = source.partsOfSpeech.begin(); !p.isAtEnd(); ++p) {
        if (p->mFirst == name) {
            number = p->mSecond & 63;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseModuleSource(std::istream& in, ModuleSource& source, std::string& error)
{
    source = ModuleSource();
    std::string line;
    int lineNumber = 0;
    bool haveModule = false;
    auto fail = [&](std::string const& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string const trimmed = trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::vector<std::string> f = splitFields(trimmed);
        std::string const& kind = f[0];
        if (kind != "module" && !haveModule) return fail("the module line must come first");
        unsigned long number = 0;
        if (kind == "module") {
            if (haveModule) return fail("a second module line");
            haveModule = true;
            for (size_t i = 1; i < f.size(); ++i) {
                std::string const& option = f[i];
                size_t eq = option.find('=');
                std::string const name = option.substr(0, eq);
                std::string const value = eq == std::string::npos ? std::string() : option.substr(eq + 1);
                if (name == "modifiable" && value.empty()) {
                    source.modifiable = true;
                    continue;
                }
                if (name == "red" || name == "green") {
                    QWLanguage language;
                    if (!parseLanguage(value, language)) return fail("unknown language '" + value + "'");
                    (name == "red" ? source.red : source.green) = language;
                    continue;
                }
                if (!parseNumber(value, number)) return fail("module option '" + option + "' needs a number");
                if (name == "product" && number <= 255) source.product = number;
                else if (name == "version" && number <= 255) source.formatVersion = number;
                else if (name == "rank") source.definitionRank = number;
                else if (name == "segments" && (number == 5 || number == 7)) source.segments = number;
                else if (name == "index" && number > 0) source.indexDensity = number;
                else if (name == "check") {
                    source.overrideCheckValue = true;
                    source.checkValue = static_cast<uint32_t>(number);
                } else
                    return fail("unknown or out-of-range module option '" + option + "'");
            }
        } else if (kind == "pos") {
            if (f.size() < 3 || !parseNumber(f[2], number) || number > 63)
                return fail("pos needs a name and a number 0-63");
            unsigned long code = number;
            for (size_t i = 3; i < f.size(); ++i) {
                if (f[i] == "red") code |= 0x40;
                else if (f[i] == "green") code |= 0x80;
                else return fail("pos side must be red or green");
            }
            source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring(f[1].c_str()), code));
        } else if (kind == "entry") {
            QWLanguage language;
            if (f.size() < 3 || !parseLanguage(f[1], language)) return fail("entry needs a language and a text");
            QWTerm term;
            term.mSearchLanguage = language;
            term.mText = f[2].c_str();
            if (f.size() > 3) term.mPartOfSpeech = f[3].c_str();
            source.entries.push_back(term);
        } else if (source.entries.empty()) {
            return fail("'" + kind + "' before any entry");
        } else if (kind == "headword") {
            if (f.size() < 2 || f[1].empty()) return fail("headword needs a text");
            QWTerm& last = *source.entries.back();
            if (!last.mHeadword.empty()) {
                QWTerm another(last);  // one more filing of the same entry
                another.mHeadword = f[1].c_str();
                source.entries.push_back(another);
            } else {
                last.mHeadword = f[1].c_str();
            }
        } else if (kind == "feature" || kind == "def-feature") {
            if (f.size() < 3 || !parseNumber(f[1], number) || number < 4 || number > 255)
                return fail(kind + " needs a code 4-255 and a text");
            QWTerm& last = *source.entries.back();
            if (kind == "feature") {
                last.addFeature(number, qwstring(f[2].c_str()));
            } else {
                if (last.mDefinitions.empty()) return fail("def-feature before any def");
                last.mDefinitions.back()->addFeature(number, qwstring(f[2].c_str()));
            }
        } else if (kind == "def") {
            if (f.size() < 2) return fail("def needs a text");
            QWDefinition definition;
            definition.mText = f[1].c_str();
            if (f.size() > 2) definition.mPartOfSpeech = f[2].c_str();
            source.entries.back()->mDefinitions.push_back(definition);
        } else {
            return fail("unknown record '" + kind + "'");
        }
    }
    if (!haveModule) return fail("no module line");
    return true;
}

bool fileModuleEntries(ModuleSource const& source, QWTokenizer const& tokenizer, QWList<QWTerm>& terms,
                       std::string& error)
{
    terms.clear();
    QWLanguage red = source.red;
    QWLanguage green = source.green;
    QWUtilities::sortLanguages(red, green);
    for (QWList<QWTerm>::const_iterator e = source.entries.begin(); !e.isAtEnd(); ++e) {
        std::string const text = e->mText.c_str();
        if (e->mSearchLanguage != red && e->mSearchLanguage != green) {
            error = "entry '" + text + "' is in neither language of the module";
            return false;
        }
        QWTerm term(*e);
        term.mTranslationLanguage = term.mSearchLanguage == red ? green : red;
        term.mProduct = source.product;
        if (!numberOf(source, term.mPartOfSpeech, term.mPartOfSpeechNumber)) {
            error = "entry '" + text + "': undeclared part of speech '" + e->mPartOfSpeech.c_str() + "'";
            return false;
        }
        if (!featuresValid(term.mFeatures)) {
            error = "entry '" + text + "': feature code outside 4-255";
            return false;
        }
        for (QWList<QWDefinition>::iterator d = term.mDefinitions.begin(); !d.isAtEnd(); ++d) {
            d->mRank = source.definitionRank;
            if (!numberOf(source, d->mPartOfSpeech, d->mPartOfSpeechNumber)) {
                error = "entry '" + text + "': undeclared part of speech '" + d->mPartOfSpeech.c_str() + "'";
                return false;
            }
            if (!featuresValid(d->mFeatures)) {
                error = "entry '" + text + "': definition feature code outside 4-255";
                return false;
            }
        }
        if (!term.mHeadword.empty()) {
            terms.push_back(term);
            continue;
        }
        QWTokenList tokens;
        unsigned long count = 0;
        tokenizer.getTokens(tokens, count, term.mSearchLanguage, term.mText);
        if (tokens.empty()) {
            error = "entry '" + text + "' has no word to file it under";
            return false;
        }
        for (QWTokenList::const_iterator t = tokens.begin(); !t.isAtEnd(); ++t) {
            term.mHeadword = t->mFirst;
            terms.push_back(term);
        }
    }

    // Merge equal entries, then put them in file order.
    terms.mergeSort(termOrder, nullptr);
    QWList<QWTerm> merged;
    for (QWList<QWTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        if (!merged.empty() && *merged.back() == *t && merged.back()->canBeMergedWith(*t))
            merged.back()->merge(*t);
        else
            merged.push_back(*t);
    }
    qwdSortForFile(merged, red, green);

    // Two spellings that collate equal would share one headword record and read back as one.
    QWList<QWTerm>::const_iterator previous = merged.begin();
    for (QWList<QWTerm>::const_iterator t = merged.begin(); !t.isAtEnd(); previous = t, ++t) {
        if (t == merged.begin()) continue;
        if (previous->mSearchLanguage == t->mSearchLanguage && previous->mHeadword == t->mHeadword &&
            std::string(previous->mHeadword.c_str()) != t->mHeadword.c_str()) {
            error = std::string("headwords '") + previous->mHeadword.c_str() + "' and '" + t->mHeadword.c_str() +
                    "' collate equal";
            return false;
        }
    }
    terms = merged;
    return true;
}

bool buildModule(ModuleSource const& source, qwstring const& path, QWCompressor* compressor, std::string& error)
{
    std::unique_ptr<QWTokenizer> tokenizer(QWTokenizer::create());
    if (!tokenizer) {
        error = "no memory for the tokenizer";
        return false;
    }
    QWList<QWTerm> terms;
    if (!fileModuleEntries(source, *tokenizer, terms, error)) return false;

    QWPartOfSpeechList partsOfSpeech;
    QWHashTable<qwstring, unsigned long> index(QWD::kPartOfSpeechTableSize);
    partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring(), 1));
    index.add(qwstring(), 0);
    for (QWPartOfSpeechList::const_iterator p = source.partsOfSpeech.begin(); !p.isAtEnd(); ++p) {
        if (index.find(p->mFirst)) {
            error = std::string("part of speech '") + p->mFirst.c_str() + "' declared twice";
            return false;
        }
        index.add(p->mFirst, partsOfSpeech.size());
        partsOfSpeech.push_back(*p);
    }
    if (partsOfSpeech.size() > kQWDMaxPartsOfSpeech) {
        error = "more than 251 parts of speech";
        return false;
    }

    QWDWriteOptions options;
    options.mRedLanguage = source.red;
    options.mGreenLanguage = source.green;
    QWUtilities::sortLanguages(options.mRedLanguage, options.mGreenLanguage);
    options.mVersion = static_cast<uint32_t>(((source.formatVersion & 0xFF) << 24) | (source.product & 0xFF));
    uint32_t const red = static_cast<uint32_t>(options.mRedLanguage);
    uint32_t const green = static_cast<uint32_t>(options.mGreenLanguage);
    options.mCheckValue = source.overrideCheckValue ? source.checkValue
                          : source.modifiable       ? QWD::modifiableCheckValue(red, green)
                                                    : QWD::readOnlyCheckValue(red, green);
    options.mDefinitionRank = static_cast<uint32_t>(source.definitionRank);
    options.mIndexDensity = source.segments == 7 ? source.indexDensity : 0;
    if (!qwdWriteModule(path, compressor, options, terms, partsOfSpeech, index)) {
        error = std::string("cannot write ") + path.c_str();
        return false;
    }
    return true;
}
