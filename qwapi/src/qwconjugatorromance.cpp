// The conjugation rules of French, Spanish, Italian and Portuguese. The four share one shape: a
// stem (the infinitive less the class's infinitive ending), changed by the language's stem-change
// rules for each ending and followed by it; non-finite tenses may be stored whole on the verb;
// compound tenses are an auxiliary (a class whose endings are whole words) and the participle.
// What differs is gathered in a RomanceRules value per language.
#include "qwconjugator.h"

#include "qwassert.h"
#include "qwcharacters.h"

namespace {

// Compound tense -> the auxiliary's tense, per language; 0 for any other tense.
int frenchAuxiliaryTense(int tense)
{
    switch (tense) {
    case 82: return 81;
    case 84: return 80;
    case 85: return 83;
    case 87: return 86;
    case 89: return 88;
    case 91: return 90;
    case 93: return 92;
    default: return 0;
    }
}

int spanishAuxiliaryTense(int tense)
{
    switch (tense) {
    case 82: return 81;
    case 84: return 80;
    case 86: return 83;
    case 87: return 85;
    case 89: return 88;
    case 92: return 91;
    case 95: return 90;
    case 96: return 93;
    case 97: return 94;
    default: return 0;
    }
}

int italianAuxiliaryTense(int tense)
{
    switch (tense) {
    case 83: return 82;
    case 85: return 81;
    case 87: return 84;
    case 88: return 86;
    case 90: return 89;
    case 93: return 91;
    case 94: return 92;
    default: return 0;
    }
}

int portugueseAuxiliaryTense(int tense)
{
    switch (tense) {
    case 82: return 81;
    case 85: return 80;
    case 86: return 83;
    case 89: return 88;
    case 92: return 91;
    case 93: return 90;
    case 94: return 95;
    case 97: return 96;
    default: return 0;
    }
}

bool inSingularOrThirdPlural(int person)
{
    return person == kQWC1p || person == kQWC2p || person == kQWC3p || person == kQWC6p;
}

// The position of the last occurrence of c in s, or -1.
int lastIndexOf(qwstring const& s, unsigned long c)
{
    for (int i = s.length() - 1; i >= 0; --i) {
        if (s[i] == c) return i;
    }
    return -1;
}

}  // namespace

// ---- Shared steps ----

void QWConjugator::romanceStem(QWVerb const& verb, QWVerbModel const& model, qwstring& stem)
{
    stem = verb.getInfinitive();
    removeVerbMarkers(stem);
    qwstring ending;
    if (!model.getProperty(kQWCInfinitiveEndingProperty, ending) || ending.empty()) return;

    qwstring u = stem;
    u.tobase();
    qwstring t = ending;
    t.tobase();
    qwstring_iterator qwsIt = u.rfind(t);
    QW_CHECK(!qwsIt.isAtEnd() && qwsIt.getCharIndex() == u.length() - t.length());
    // An ending longer than the infinitive leaves an empty stem.
    int const cut = ending.length() < stem.length() ? ending.length() : stem.length();
    stem.erase(stem.length() - cut, cut);
}

bool QWConjugator::getOwnForms(QWVerb const& verb, int tense, QWList<qwstring>& out)
{
    out.clear();
    qwstring text;
    if (!verb.getProperty(static_cast<unsigned long>(tense), text) && !(tense == 74 && verb.getProperty(75, text)))
        return false;
    splitForms(text, out);
    return true;
}

void QWConjugator::buildStemForms(QWVerb const& verb, QWVerbModel const& model, int tense, int person,
                                  QWList<qwstring> const& endings, StemChanger changer, bool everyType,
                                  QWList<qwstring>& out)
{
    qwstring stem;
    romanceStem(verb, model, stem);
    int types = 0;
    if (changer) {
        QWVerbModel::PropertyList const& properties = model.getProperties();
        for (QWVerbModel::PropertyList::const_iterator it = properties.begin(); !it.isAtEnd(); ++it) {
            if (it->mFirst == kQWCStemChangeProperty) ++types;
        }
        if (!everyType && types > 1) types = 1;
    }
    for (QWList<qwstring>::const_iterator it = endings.begin(); !it.isAtEnd(); ++it) {
        qwstring changed = stem;
        qwstring ending = *it;
        for (int n = 0; n < types; ++n) (this->*changer)(ending, model.getNumericProperty(n), tense, person, changed);
        changed += ending;
        out.add(changed);
    }
}

void QWConjugator::conjugateRomance(QWVerb const& verb, int tense, int person, RomanceRules const& rules,
                                    QWList<qwstring>& out)
{
    out.clear();
    if (tense == kQWCFirstTense) {
        qwstring infinitive = verb.getInfinitive();
        removeVerbMarkers(infinitive);
        out.push_back(infinitive);
        return;
    }

    int const auxiliaryTense = rules.auxiliaryTense(tense);
    int const working = auxiliaryTense ? 74 : tense;
    QWVerbModel const& model = classOf(verb);
    QWList<qwstring> forms;
    bool const nonFinite = working >= 74 && working <= rules.lastNonFinite;
    if (!(nonFinite && getOwnForms(verb, working, forms))) {
        QWList<qwstring> endings;
        if (rules.sections && sectionForms(verb, working, person, forms, endings)) {
            // The verb spells this person out whole.
        } else {
            if (!rules.sections) getFormList(working, person, verb, endings);
            buildStemForms(verb, model, working, person, endings, rules.changer, rules.everyType, forms);
        }
    }

    if (!auxiliaryTense) {
        out = forms;
        return;
    }
    // A compound tense needs a participle; without one there is no form at all.
    if (forms.empty()) return;
    qwstring auxiliary;
    classByID(rules.auxiliaryClass(verb)).getEnding(auxiliaryTense, person, auxiliary);
    qwstring form = auxiliary;
    form += " ";
    form += *forms.begin();
    if (rules.genderNotes && verb.hasProperty(kQWCItalianEssereProperty)) {
        if (person >= kQWC4p && person <= kQWC6p) {
            if (!form.empty() && form[form.length() - 1] == 'o') form.setAt(form.length() - 1, 'i');
            form += " (o: -e)";
        } else if (person >= kQWC1p && person <= kQWC3p) {
            form += " (o: -a)";
        }
    }
    out.push_back(form);
}

bool QWConjugator::sectionForms(QWVerb const& verb, int tense, int person, QWList<qwstring>& forms,
                                QWList<qwstring>& endings)
{
    // An Italian verb may spell irregular persons out in one text: "<1p>vado</1p><2p>vai</2p>...".
    // The forms of a person marked there are taken whole; the other persons take the class's
    // endings.
    endings.clear();
    qwstring text;
    if (!getFormText(tense, person, verb, text)) return false;
    QWList<qwstring> variants;
    splitForms(text, variants);
    if (variants.begin()->find(static_cast<unsigned long>('<')).isAtEnd()) {
        endings = variants;
        return false;
    }

    qwstring open;
    open.appendFormat("<%dp>", person - 36);
    qwstring close;
    close.appendFormat("</%dp>", person - 36);
    qwstring_iterator from = text.find(open);
    if (!from.isAtEnd()) {
        qwstring_iterator after = from;
        after += open.length();
        qwstring_iterator to = text.find(after, close);
        if (!to.isAtEnd()) {
            QWList<qwstring> whole;
            splitForms(text.substr(after, to), whole);
            for (QWList<qwstring>::const_iterator it = whole.begin(); !it.isAtEnd(); ++it) forms.add(*it);
            return true;
        }
    }
    int const p = isNonFiniteTense(tense, getLanguage()) ? static_cast<int>(kQWC1p) : person;
    if (classOf(verb).getEnding(tense, p, text)) splitForms(text, endings);
    return false;
}

// ---- The four languages ----

void QWConjugator::conjugateFrench(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    QW_CHECK(tense >= kQWCFirstTense && tense <= kQWCFRLastTense);
    RomanceRules rules;
    rules.lastNonFinite = 79;
    rules.auxiliaryTense = frenchAuxiliaryTense;
    rules.auxiliaryClass = [](QWVerb const& v) -> unsigned long {
        return v.hasProperty(kQWCFrenchEtreProperty) || v.hasProperty(kQWCFrenchEtreAvoirProperty) ? 2 : 1;
    };
    rules.changer = &QWConjugator::changeStemFrench;
    rules.everyType = false;
    conjugateRomance(verb, tense, person, rules, out);
}

void QWConjugator::conjugateSpanish(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    QW_CHECK(tense >= kQWCFirstTense && tense <= kQWCSPLastTense);
    RomanceRules rules;
    rules.lastNonFinite = 79;
    rules.auxiliaryTense = spanishAuxiliaryTense;
    rules.auxiliaryClass = [](QWVerb const&) -> unsigned long { return 26; };
    rules.changer = &QWConjugator::changeStemSpanish;
    conjugateRomance(verb, tense, person, rules, out);
}

void QWConjugator::conjugateItalian(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    QW_CHECK(tense >= kQWCFirstTense && tense <= kQWCITLastTense);
    RomanceRules rules;
    rules.lastNonFinite = 80;
    rules.auxiliaryTense = italianAuxiliaryTense;
    rules.auxiliaryClass = [](QWVerb const& v) -> unsigned long {
        return v.hasProperty(kQWCItalianEssereProperty) || v.hasProperty(kQWCItalianAvereEssereProperty) ? 12 : 23;
    };
    rules.changer = &QWConjugator::changeStemItalian;
    rules.sections = true;
    rules.genderNotes = true;
    conjugateRomance(verb, tense, person, rules, out);
}

void QWConjugator::conjugatePortuguese(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    QW_CHECK(tense >= kQWCFirstTense && tense <= kQWCPOLastTense);
    RomanceRules rules;
    rules.lastNonFinite = 79;
    rules.auxiliaryTense = portugueseAuxiliaryTense;
    rules.auxiliaryClass = [](QWVerb const&) -> unsigned long { return 17; };
    rules.changer = &QWConjugator::changeStemPortuguese;
    conjugateRomance(verb, tense, person, rules, out);
}

// ---- French stem changes ----

void QWConjugator::changeStemFrench(qwstring& ending, int type, int tense, int person, qwstring& stem)
{
    bool const imperative2 = tense == 94 && person == kQWC2p;
    bool const futureOrConditional = tense == 81 || tense == 88;
    bool const presentSingular = (tense == 80 || tense == 90) && inSingularOrThirdPlural(person);
    switch (type) {
    case 1:
        // "commenç-ons", "commenç-a": a c keeps its sound before a and o.
        if (!ending.empty() && !stem.empty() && stem[stem.length() - 1] == 'c') {
            unsigned long const first = qw_base(ending[0]);
            if (first == 'o' || first == 'a') stem.setAt(stem.length() - 1, 0xE7);
        }
        break;
    case 2:
        if (((tense == 80 || tense == 81 || tense == 88 || tense == 90) && inSingularOrThirdPlural(person)) ||
            imperative2) {
            int const at = lastIndexOf(stem, 'e');
            if (at >= 0) stem.setAt(at, 0xE8);
        }
        break;
    case 3:
        if (presentSingular || imperative2) {
            int const at = lastIndexOf(stem, 0xE9);
            if (at >= 0) stem.setAt(at, 0xE8);
        }
        break;
    case 4:
        if (futureOrConditional || presentSingular || imperative2) {
            for (int at = stem.length() - 1; at >= 0; --at) {
                if (!qw_isvowel(stem[at])) {
                    qwstring_iterator position = stem.begin();
                    position += at;
                    stem.insert(position, stem[at]);
                    break;
                }
            }
        }
        break;
    case 5:
        if (futureOrConditional || presentSingular || imperative2) {
            int const at = lastIndexOf(stem, 'e');
            if (at >= 0) stem.setAt(at, 0xE8);
        }
        break;
    case 6:
        if (futureOrConditional ||
            ((tense == 80 || tense == 90) && (person == kQWC1p || person == kQWC2p || person == kQWC3p)) ||
            imperative2) {
            if (!stem.empty() && stem[stem.length() - 1] == 'y') stem.setAt(stem.length() - 1, 'i');
        }
        break;
    default: break;
    }
}
