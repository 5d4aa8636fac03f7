// The German conjugation rules. German keeps its stems on the verb or cuts them from the
// infinitive, lets the stem-change types rewrite stem and ending, moves separable prefixes behind
// the verb ("fange an", with "anfange" for subordinate clauses), declines the participles, and
// finds its auxiliaries "haben", "sein" and "werden" as verbs of the file.
#include "qwconjugator.h"

#include "qwassert.h"

namespace {

char const* const kHaben = "haben";
char const* const kSein = "sein";
char const* const kWerden = "werden";

// How a compound tense is made: the auxiliary (werden, or haben/sein by the verb), its tense, the
// main part (infinitive or participle) and whether "haben"/"sein" follows.
struct CompoundTense {
    int tense;
    bool werden;
    int auxiliaryTense;
    bool infinitive;
    bool perfectInfinitive;
};

CompoundTense const kCompoundTenses[] = {
    {77, true, 76, true, false},   {78, true, 76, false, true},   {80, false, 76, false, false},
    {81, false, 79, false, false}, {84, true, 82, false, true},   {85, true, 83, true, false},
    {86, true, 83, false, true},   {87, false, 82, false, false}, {88, false, 83, false, false},
};

char const* const kDeclension[] = {"e", "es", "er", "en", "em"};

bool isPrefixMark(unsigned long c) { return c == 0xBC || c == 0xB7 || c == ' '; }

}  // namespace

void QWConjugator::germanStemLessEnding(QWVerb const& verb, unsigned long endingKey, qwstring& stem)
{
    // The verb proper follows the last separable-prefix mark: an·fangen conjugates fangen.
    qwstring const& infinitive = verb.getInfinitive();
    int start = 0;
    for (int at = infinitive.length() - 1; at >= 0; --at) {
        if (isPrefixMark(infinitive[at])) {
            start = at + 1;
            break;
        }
    }
    qwstring s = infinitive.substr(start);
    stem = s;
    qwstring ending;
    if (!classOf(verb).getProperty(endingKey, ending)) ReportAssertion("false", __FILE__, __LINE__);
    qwstring_iterator qwsIt = s.rfind(ending);
    if (qwsIt.isAtEnd()) {
        ReportAssertion("false", __FILE__, __LINE__);
        return;
    }
    QW_CHECK(qwsIt.getCharIndex() + ending.length() == s.length());
    stem.erase(qwsIt.getCharIndex(), ending.length());
}

void QWConjugator::germanAuxiliary(char const* infinitive, int tense, int person, qwstring& out)
{
    out = qwstring();
    unsigned long offset = 0;
    QWVerb auxiliary;
    // Not found, the search leaves the neighbouring verb: conjugating that would be wrong.
    if (!QW_CHECK(findVerb(qwstring(infinitive), offset, auxiliary))) return;
    getConjugation(auxiliary, tense, person, out);
}

void QWConjugator::conjugateGerman(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    out.clear();
    QW_CHECK(tense >= kQWCFirstTense && tense <= kQWCGELastTense);
    QWVerbModel const& model = classOf(verb);
    bool const sein = verb.hasProperty(kQWCGermanSeinProperty) || verb.hasProperty(kQWCGermanSeinHabenProperty);

    if (tense == kQWCFirstTense) {
        qwstring infinitive = verb.getInfinitive();
        removeVerbMarkers(infinitive);
        infinitive.strip();
        out.push_back(infinitive);
        return;
    }

    qwstring participles;
    bool const hasParticiple = verb.getProperty(74, participles);
    if (tense == 74) {
        if (!hasParticiple) ReportAssertion("false", __FILE__, __LINE__);
        QWList<qwstring> variants;
        splitForms(participles, variants);
        for (QWList<qwstring>::const_iterator it = variants.begin(); !it.isAtEnd(); ++it) {
            out.push_back(*it);
            for (char const* ending : kDeclension) out.push_back(*it + ending);
        }
        return;
    }

    for (CompoundTense const& compound : kCompoundTenses) {
        if (compound.tense != tense) continue;
        qwstring auxiliary;
        germanAuxiliary(compound.werden ? kWerden : (sein ? kSein : kHaben), compound.auxiliaryTense, person,
                        auxiliary);
        qwstring main;
        if (compound.infinitive) {
            main = verb.getInfinitive();
            removeVerbMarkers(main);
        } else {
            if (!hasParticiple) ReportAssertion("false", __FILE__, __LINE__);
            QWList<qwstring> variants;
            splitForms(participles, variants);
            main = *variants.begin();
        }
        qwstring form = auxiliary;
        form += " ";
        form += main;
        if (compound.perfectInfinitive) form += sein ? " sein" : " haben";
        form.strip();
        // Without its auxiliary (reported above) the form must not begin with the blank.
        form.trim();
        out.push_back(form);
        return;
    }

    qwstring stemText;
    switch (tense) {
    case 75:
    case 76:
    case 89: germanStemLessEnding(verb, kQWCInfinitiveEndingProperty, stemText); break;
    case 82: germanStemLessEnding(verb, kQWCGermanSubjunctiveEndingProperty, stemText); break;
    case 79:
        if (!verb.getProperty(kQWCGermanPastStemProperty, stemText)) ReportAssertion("false", __FILE__, __LINE__);
        break;
    case 83:
        if (model.hasProperty(kQWCGermanPastSubjunctiveProperty) &&
            !verb.getProperty(kQWCGermanPastStemProperty, stemText))
            ReportAssertion("false", __FILE__, __LINE__);
        if (model.hasProperty(kQWCGermanOwnSubjunctiveProperty) &&
            !verb.getProperty(kQWCGermanSubjunctiveStemProperty, stemText))
            ReportAssertion("false", __FILE__, __LINE__);
        break;
    default: return;
    }

    QWList<qwstring> stems;
    splitForms(stemText, stems);
    QWList<qwstring> endings;
    getFormList(tense, person, verb, endings);
    int types = 0;
    QWVerbModel::PropertyList const& properties = model.getProperties();
    for (QWVerbModel::PropertyList::const_iterator it = properties.begin(); !it.isAtEnd(); ++it) {
        if (it->mFirst == kQWCStemChangeProperty) ++types;
    }
    qwstring prefix;
    bool const separable = verb.getProperty(kQWCGermanPrefixProperty, prefix);
    qwstring trailing;
    bool const hasTrailing = verb.getProperty(kQWCGermanTrailingWordProperty, trailing);

    for (QWList<qwstring>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s) {
        for (QWList<qwstring>::const_iterator e = endings.begin(); !e.isAtEnd(); ++e) {
            qwstring stem = *s;
            qwstring ending = *e;
            for (int n = 0; n < types; ++n) changeStemGerman(ending, model.getNumericProperty(n), tense, person, stem);
            qwstring form = stem + ending;
            if (separable) {
                if (tense == 75)
                    form = prefix + form;
                else
                    form = form + " " + prefix;
            }
            if (hasTrailing) form = form + " " + trailing;
            form.strip();
            out.push_back(form);
            if (tense == 75) {
                for (char const* declension : kDeclension) out.push_back(form + declension);
            }
            // A subordinate clause joins the prefix to the verb: "komme an" also gives "ankomme".
            qwstring_iterator blank = form.find(static_cast<unsigned long>(' '));
            if (!blank.isAtEnd()) {
                qwstring_iterator after = blank;
                ++after;
                out.push_back(form.substr(after, form.end()) + form.substr(form.begin(), blank));
            }
        }
    }
}
