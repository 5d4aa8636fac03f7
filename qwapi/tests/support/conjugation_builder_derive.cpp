// Deriving the suffix models and the stems of irregular forms from a conjugation file's verbs
// and classes, with the engine's own conjugator, so that the tables always agree with what the
// engine conjugates.
#include "conjugation_builder_derive.h"

#include "qwcompressor.h"
#include "qwconjugator.h"

#include <memory>
#include <set>
#include <tuple>

namespace conjugation {

namespace {

std::string bytesOf(qwstring const& s)
{
    qwstring copy = s;
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

// The first two characters of a search-form text.
qwstring firstTwo(qwstring const& s) { return s.substr(0, 2); }

}  // namespace

void deriveSuffixModels(ConjugationSource& source)
{
    QWLanguage const language = static_cast<QWLanguage>(source.language);
    std::set<std::tuple<unsigned, unsigned, unsigned, std::string>> seen;
    for (SuffixModelSource const& model : source.suffixModels)
        seen.emplace(model.classID, model.tense, model.person, model.suffix);
    for (ClassSource const& cls : source.classes) {
        for (TenseSource const& tense : cls.tenses) {
            int const t = static_cast<int>(tense.tense);
            if (QWConjugator::isCompoundTense(t, language) || QWConjugator::isNonFiniteTense(t, language)) continue;
            for (KeyedText const& ending : tense.endings) {
                QWList<qwstring> variants;
                QWConjugator::splitForms(qwstring(ending.second.c_str()), variants);
                for (QWList<qwstring>::const_iterator it = variants.begin(); !it.isAtEnd(); ++it) {
                    std::string const suffix = bytesOf(*it);
                    if (suffix.find('<') != std::string::npos) continue;
                    if (!seen.emplace(cls.classID, tense.tense, ending.first, suffix).second) continue;
                    SuffixModelSource model;
                    model.classID = cls.classID;
                    model.tense = tense.tense;
                    model.person = ending.first;
                    model.suffix = suffix;
                    source.suffixModels.push_back(model);
                }
            }
        }
    }
}

bool deriveIrregularStems(std::string const& path, ConjugationSource& source, std::string& error)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    std::unique_ptr<QWConjugator> conjugator(QWConjugator::create());
    conjugator->setCompressor(compressor.get());
    if (!conjugator->open(qwstring(path.c_str()))) {
        error = "cannot open " + path;
        return false;
    }
    QWLanguage const language = conjugator->getLanguage();
    std::set<std::pair<std::string, std::string>> seen;
    for (StemSource const& stem : source.stems) seen.emplace(stem.form, stem.infinitive);

    QWVerb verb;
    QWList<int> tenses;
    QWList<int> persons;
    QWList<qwstring> forms;
    QWList<qwstring> candidates;
    for (VerbSource const& v : source.verbs) {
        if (!conjugator->getVerb(qwstring(v.infinitive.c_str()), verb)) continue;
        qwstring display = verb.getInfinitive();
        QWConjugator::removeVerbMarkers(display);
        qwstring key = verb.getInfinitive();
        QWConjugator::normalizeVerbKey(key, true, true);
        qwstring const start = firstTwo(key);

        conjugator->getTenses(verb, tenses, true);
        for (QWList<int>::const_iterator t = tenses.begin(); !t.isAtEnd(); ++t) {
            if (*t == kQWCFirstTense || QWConjugator::isCompoundTense(*t, language)) continue;
            conjugator->getPersons(verb, *t, persons);
            for (QWList<int>::const_iterator p = persons.begin(); !p.isAtEnd(); ++p) {
                conjugator->getConjugation(verb, *t, *p, forms);
                for (QWList<qwstring>::const_iterator f = forms.begin(); !f.isAtEnd(); ++f) {
                    qwstring searched = *f;
                    QWConjugator::normalizeVerbKey(searched, true, true);
                    if (searched.empty()) continue;
                    conjugator->getCandidateStems(searched, candidates);
                    bool reachable = false;
                    for (QWList<qwstring>::const_iterator c = candidates.begin(); !c.isAtEnd() && !reachable; ++c)
                        reachable = firstTwo(*c) == start;
                    if (reachable) continue;
                    qwstring stored = *f;
                    QWConjugator::normalizeVerbKey(stored, false, false);
                    StemSource stem;
                    stem.tense = static_cast<unsigned>(*t);
                    stem.person = static_cast<unsigned>(*p);
                    stem.form = bytesOf(stored);
                    stem.infinitive = bytesOf(display);
                    if (seen.emplace(stem.form, stem.infinitive).second) source.stems.push_back(stem);
                }
            }
        }
    }
    return true;
}

bool writeDerivedConjugationFile(std::string const& path, ConjugationSource& source, bool compressed,
                                 std::string& error)
{
    deriveSuffixModels(source);
    if (!writeConjugationFile(path, source, compressed, error)) return false;
    std::size_t const before = source.stems.size();
    if (!deriveIrregularStems(path, source, error)) return false;
    if (source.stems.size() == before) return true;
    return writeConjugationFile(path, source, compressed, error);
}

}  // namespace conjugation
