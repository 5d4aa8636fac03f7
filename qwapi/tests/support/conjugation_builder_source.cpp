// Reading the text form of a conjugation file's contents, line by line.
#include "conjugation_builder_source.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace conjugation {

namespace {

// Splits a line into fields: blank-separated words and double-quoted texts.
bool splitSourceFields(std::string const& line, std::vector<std::string>& fields, std::string& error)
{
    fields.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char const c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string field;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char const d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    field += line[i++];
                    continue;
                }
                field += d;
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') field += line[i++];
        }
        fields.push_back(field);
    }
    return true;
}

bool parseSourceNumber(std::string const& text, unsigned long long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 0);
    return end && *end == '\0' && text[0] != '-' && value <= 0xFFFFFFFFull;
}

bool parseSourceLanguage(std::string const& text, unsigned& language)
{
    static char const* const kCodes[] = {"en", "fr", "es", "de", "it", "po"};
    for (unsigned i = 0; i < 6; ++i) {
        if (text == kCodes[i]) {
            language = i + 1;
            return true;
        }
    }
    unsigned long long value;
    if (!parseSourceNumber(text, value) || value > 0xFFFF) return false;
    language = static_cast<unsigned>(value);
    return true;
}

class Parser {
public:
    explicit Parser(ConjugationSource& source) : mSource(source) {}

    // One line's fields; false with a message.
    bool directive(std::vector<std::string> const& f, std::string& error)
    {
        std::string const& name = f[0];
        if (name == "language") return count(f, 2, error) && language(f[1], error);
        if (name == "version") return count(f, 2, error) && word(f[1], mSource.version, error);
        if (name == "reserved") return count(f, 2, error) && word(f[1], mSource.reserved, error);
        if (name == "classes") return count(f, 2, error) && word(f[1], mSource.classCount, error);
        if (name == "person") return count(f, 3, error) && name_(f, 37, mSource.personNames, error);
        if (name == "tense") return count(f, 3, error) && name_(f, 73, mSource.tenseNames, error);
        if (name == "class") return count(f, 2, error) && startClass(f[1], error);
        if (name == "verb") return count(f, 3, error) && startVerb(f[1], f[2], error);
        if (name == "property") return count(f, 3, error) && property(f[1], f[2], error);
        if (name == "change") return count(f, 2, error) && change(f[1], error);
        if (name == "ending") return ending(f, error);
        if (name == "form") return count(f, 3, error) && form(f[1], f[2], error);
        if (name == "stemming") return count(f, 7, error) && stemming(f, error);
        if (name == "suffix") return count(f, 5, error) && suffix(f, error);
        if (name == "stem") return count(f, 5, error) && stem(f, error);
        error = "unknown directive \"" + name + "\"";
        return false;
    }

private:
    enum Block { kNone, kClass, kVerb };

    static bool count(std::vector<std::string> const& f, std::size_t n, std::string& error)
    {
        if (f.size() == n) return true;
        error = "\"" + f[0] + "\" takes " + std::to_string(n - 1) + " fields";
        return false;
    }
    static bool number(std::string const& text, unsigned& value, std::string& error)
    {
        unsigned long long v;
        if (!parseSourceNumber(text, v) || v > 0xFFFF) {
            error = "\"" + text + "\" is not a number";
            return false;
        }
        value = static_cast<unsigned>(v);
        return true;
    }
    static bool word(std::string const& text, uint32_t& value, std::string& error)
    {
        unsigned long long v;
        if (!parseSourceNumber(text, v)) {
            error = "\"" + text + "\" is not a 32-bit number";
            return false;
        }
        value = static_cast<uint32_t>(v);
        return true;
    }

    bool language(std::string const& text, std::string& error)
    {
        if (parseSourceLanguage(text, mSource.language)) return true;
        error = "\"" + text + "\" is not a language";
        return false;
    }

    // Names come in code order: the file stores them by position.
    bool name_(std::vector<std::string> const& f, unsigned first, std::vector<std::string>& names, std::string& error)
    {
        unsigned code;
        if (!number(f[1], code, error)) return false;
        if (code != first + names.size()) {
            error = "expected the name of code " + std::to_string(first + names.size());
            return false;
        }
        names.push_back(f[2]);
        return true;
    }

    bool startClass(std::string const& id, std::string& error)
    {
        ClassSource c;
        if (!number(id, c.classID, error)) return false;
        mSource.classes.push_back(c);
        mBlock = kClass;
        return true;
    }

    bool startVerb(std::string const& id, std::string const& infinitive, std::string& error)
    {
        VerbSource v;
        if (!number(id, v.classID, error)) return false;
        v.infinitive = infinitive;
        mSource.verbs.push_back(v);
        mBlock = kVerb;
        return true;
    }

    bool property(std::string const& key, std::string const& value, std::string& error)
    {
        unsigned k;
        if (!number(key, k, error)) return false;
        if (k < 1 || k > 72) {
            error = "property keys are 1..72";
            return false;
        }
        if (mBlock == kClass) {
            if (!mSource.classes.back().tenses.empty()) {
                error = "class properties come before the class's endings";
                return false;
            }
            mSource.classes.back().properties.emplace_back(k, value);
            return true;
        }
        if (mBlock == kVerb) {
            mSource.verbs.back().items.emplace_back(k, value);
            return true;
        }
        error = "\"property\" outside a class or verb";
        return false;
    }

    // A stem-change type: class property 16 holding the character whose code point is the type
    // plus 2, written in UTF-8.
    bool change(std::string const& type, std::string& error)
    {
        unsigned t;
        if (!number(type, t, error)) return false;
        if (mBlock != kClass || t < 1 || t > 0x7FD) {
            error = "\"change\" takes a type 1..2045 inside a class";
            return false;
        }
        unsigned const c = t + 2;
        std::string value;
        if (c < 0x80) {
            value += static_cast<char>(c);
        } else {
            value += static_cast<char>(0xC0 | (c >> 6));
            value += static_cast<char>(0x80 | (c & 0x3F));
        }
        return property("16", value, error);
    }

    bool ending(std::vector<std::string> const& f, std::string& error)
    {
        if (f.size() != 2 && f.size() != 4) {
            error = "\"ending\" takes a tense, or a tense, a person and an ending";
            return false;
        }
        if (mBlock != kClass) {
            error = "\"ending\" outside a class";
            return false;
        }
        unsigned tense;
        if (!number(f[1], tense, error)) return false;
        std::vector<TenseSource>& tenses = mSource.classes.back().tenses;
        TenseSource* item = nullptr;
        for (TenseSource& t : tenses) {
            if (t.tense == tense) item = &t;
        }
        if (!item) {
            tenses.push_back(TenseSource());
            item = &tenses.back();
            item->tense = tense;
        }
        if (f.size() == 4) {
            unsigned person;
            if (!number(f[2], person, error)) return false;
            item->endings.emplace_back(person, f[3]);
        }
        return true;
    }

    bool form(std::string const& tense, std::string const& forms, std::string& error)
    {
        if (mBlock != kVerb) {
            error = "\"form\" outside a verb";
            return false;
        }
        unsigned t;
        if (!number(tense, t, error)) return false;
        if (t < 73) {
            error = "tenses are 73 and up";
            return false;
        }
        mSource.verbs.back().items.emplace_back(t, forms);
        return true;
    }

    bool stemming(std::vector<std::string> const& f, std::string& error)
    {
        StemmingModelSource m;
        if (!number(f[1], m.formType, error) || !number(f[3], m.partOfSpeech, error) ||
            !number(f[6], m.gender, error))
            return false;
        m.form = f[2];
        m.label = f[4];
        m.root = f[5];
        mSource.stemmingModels.push_back(m);
        mBlock = kNone;
        return true;
    }

    bool suffix(std::vector<std::string> const& f, std::string& error)
    {
        SuffixModelSource m;
        if (!number(f[1], m.classID, error) || !number(f[2], m.tense, error) || !number(f[3], m.person, error))
            return false;
        m.suffix = f[4];
        mSource.suffixModels.push_back(m);
        mBlock = kNone;
        return true;
    }

    bool stem(std::vector<std::string> const& f, std::string& error)
    {
        StemSource s;
        if (!number(f[1], s.tense, error) || !number(f[2], s.person, error)) return false;
        s.form = f[3];
        s.infinitive = f[4];
        mSource.stems.push_back(s);
        mBlock = kNone;
        return true;
    }

    ConjugationSource& mSource;
    Block mBlock = kNone;
};

}  // namespace

bool parseConjugationSource(std::string const& text, ConjugationSource& source, std::string& error)
{
    error.clear();
    source = ConjugationSource();
    Parser parser(source);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> fields;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string problem;
        if (!splitSourceFields(line, fields, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        if (fields.empty() || (!fields[0].empty() && fields[0][0] == '#')) continue;
        if (!parser.directive(fields, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

}  // namespace conjugation
