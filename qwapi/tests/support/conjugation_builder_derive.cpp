// Deriving the suffix models and the stems of irregular forms from a conjugation file's verbs
// and classes, with the engine's own conjugator, so that the tables always agree with what the
// engine conjugates.
#include "conjugation_builder_derive.h"

#include "qwcompressor.h"
#include "qwcharacters.h"
#include "qwconjugator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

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

// The lower-case base letters of a text, as compareByMatch compares them.
std::u32string folded(qwstring const& s)
{
    std::u32string out;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it)
        out += static_cast<char32_t>(qw_tolower(qw_base(*it)));
    return out;
}

struct Candidate {
    qwstring infinitive;     // display form
    std::string text;        // the same, UTF-8
    std::u32string letters;  // folded
};

// What the search of typed forms needs again and again: the verbs by two-letter prefix, and the
// infinitives the search itself found for a search form.
struct SearchCache {
    std::map<std::string, std::vector<Candidate>> byPrefix;
    std::map<std::string, std::set<std::string>> found;
};

// Whether getInfinitivesForForm leads the search form to the infinitive. The search tries the
// candidate verbs sorted by the longest beginning they share with a candidate spelling (then by
// text), and conjugates the first eight in full whatever else matches, so a verb among those is
// found without running the search; that order is computed here directly, much faster than the
// search sorts its list. Only the other forms need the search itself.
bool foundBySearch(QWConjugator& conjugator, qwstring const& searched, qwstring const& infinitive,
                   SearchCache& cache)
{
    std::string const key = bytesOf(searched);
    std::string const verb = bytesOf(infinitive);

    QWList<qwstring> spellings;
    conjugator.getCandidateStems(searched, spellings);
    std::vector<std::u32string> foldedSpellings;
    std::vector<Candidate const*> list;
    for (QWList<qwstring>::const_iterator c = spellings.begin(); !c.isAtEnd(); ++c) {
        foldedSpellings.push_back(folded(*c));
        std::string const prefix = bytesOf(c->substr(0, 2));
        auto entry = cache.byPrefix.find(prefix);
        if (entry == cache.byPrefix.end()) {
            QWList<qwstring> verbs;
            conjugator.getVerbsByPrefix(c->substr(0, 2), verbs, true, 0);
            std::vector<Candidate> candidates;
            for (QWList<qwstring>::const_iterator v = verbs.begin(); !v.isAtEnd(); ++v)
                candidates.push_back(Candidate{*v, bytesOf(*v), folded(*v)});
            entry = cache.byPrefix.emplace(prefix, candidates).first;
        }
        for (Candidate const& candidate : entry->second) list.push_back(&candidate);
    }
    auto score = [&](Candidate const* c) {
        std::size_t best = 0;
        for (std::u32string const& s : foldedSpellings) {
            std::size_t n = 0;
            while (n < s.size() && n < c->letters.size() && s[n] == c->letters[n]) ++n;
            best = std::max(best, n);
        }
        return best;
    };
    std::vector<std::pair<std::size_t, Candidate const*>> scored;
    for (Candidate const* c : list) scored.emplace_back(score(c), c);
    std::size_t const firstEight = std::min<std::size_t>(8, scored.size());
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(firstEight), scored.end(),
                      [](std::pair<std::size_t, Candidate const*> const& a,
                         std::pair<std::size_t, Candidate const*> const& b) {
                          if (a.first != b.first) return a.first > b.first;
                          return a.second->infinitive < b.second->infinitive;
                      });
    for (std::size_t k = 0; k < firstEight; ++k) {
        if (scored[k].second->text == verb) return true;
    }

    auto found = cache.found.find(key);
    if (found == cache.found.end()) {
        QWList<QWStem> stems;
        conjugator.getInfinitivesForForm(searched, stems, 2);
        std::set<std::string> roots;
        for (QWList<QWStem>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s) roots.insert(bytesOf(s->mRoot));
        found = cache.found.emplace(key, roots).first;
    }
    return found->second.count(verb) > 0;
}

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
    SearchCache cache;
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
                    // Reachable by its first letters, the form may still lie beyond the search's
                    // bound of candidate verbs (choir's cherrez among a hundred verbs in ch-).
                    if (reachable && foundBySearch(*conjugator, searched, display, cache)) continue;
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
