// The English conjugation rules. English keeps its auxiliaries ("will", "have", "was") and its
// regular endings here: a verb says by properties which spelling rules its -s, -ed and -ing
// forms follow (try: tries, tried; stop: stopped, stopping); irregular verbs store their past and
// participle; "be" and "have" take their present (and "be" its past) from their class; modal
// verbs (class 4) have one form for everything.
#include "qwconjugator.h"

#include "qwassert.h"

namespace {

unsigned long const kIrregularClass = 2;  // present and past by person from the class
unsigned long const kPresentByClass = 3;  // present by person from the class
unsigned long const kModalClass = 4;      // one form in every tense but the past

// The infinitive with its last letter replaced by ending.
qwstring replaceLast(qwstring const& infinitive, char const* ending)
{
    qwstring s = infinitive;
    s.erase(s.length() - 1, 1);
    return s + ending;
}

// The infinitive followed by its last letter doubled and ending.
qwstring doubleLast(qwstring const& infinitive, char const* ending)
{
    qwstring s = infinitive;
    s += infinitive[infinitive.length() - 1];
    return s + ending;
}

}  // namespace

void QWConjugator::englishPastForms(QWVerb const& verb, int person, qwstring const& infinitive,
                                    QWList<qwstring>& out)
{
    qwstring past;
    if (verb.getProperty(81, past)) {
        out.push_back(past);
        return;
    }
    if (verb.getClassID() == kIrregularClass) {
        if (getEnglishEnding(81, person, verb, classOf(verb), past)) out.push_back(past);
        return;
    }
    // The last-letter rules need a last letter.
    bool const letter = !infinitive.empty();
    if (verb.hasProperty(60)) out.push_back(infinitive + "ed");
    if (verb.hasProperty(61) && letter) out.push_back(doubleLast(infinitive, "ed"));
    if (verb.hasProperty(62)) out.push_back(infinitive + "d");
    if (verb.hasProperty(63) && letter) out.push_back(replaceLast(infinitive, "ied"));
    if (verb.hasProperty(64) && letter) out.push_back(replaceLast(infinitive, "id"));
    if (verb.hasProperty(65)) out.push_back(infinitive + "ked");
    if (verb.hasProperty(66)) out.push_back(infinitive + "'ed");
}

void QWConjugator::englishIngForms(QWVerb const& verb, qwstring const& infinitive, QWList<qwstring>& out)
{
    bool const letter = !infinitive.empty();
    if (verb.hasProperty(67)) out.push_back(infinitive + "ing");
    if (verb.hasProperty(68) && letter) out.push_back(doubleLast(infinitive, "ing"));
    if (verb.hasProperty(69) && letter) out.push_back(replaceLast(infinitive, "ing"));
    if (verb.hasProperty(70)) out.push_back(infinitive + "king");
    if (verb.hasProperty(71)) out.push_back(infinitive + "'ing");
    qwstring own;
    if (verb.getProperty(75, own)) out.push_back(own);
}

void QWConjugator::conjugateEnglish(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    out.clear();
    QW_CHECK(tense >= kQWCFirstTense && tense <= kQWCENLastTense);
    qwstring infinitive = verb.getInfinitive();
    removeVerbMarkers(infinitive);

    if (verb.getClassID() == kModalClass) {
        if (tense != 81 && !verb.hasProperty(81)) out.push_back(infinitive);
        return;
    }

    switch (tense) {
    case 73:
    case 87: out.push_back(infinitive); return;
    case 78: out.push_back("will " + infinitive); return;
    case 85: out.push_back("would " + infinitive); return;
    case 76: {
        if (verb.getClassID() == kIrregularClass || verb.getClassID() == kPresentByClass) {
            qwstring form;
            if (getEnglishEnding(76, person, verb, classOf(verb), form)) out.push_back(form);
            return;
        }
        if (person != kQWC3p) {
            out.push_back(infinitive);
            return;
        }
        bool const letter = !infinitive.empty();
        if (verb.hasProperty(54)) out.push_back(infinitive + "s");
        if (verb.hasProperty(55) && letter) out.push_back(replaceLast(infinitive, "ies"));
        if (verb.hasProperty(56)) out.push_back(infinitive + "es");
        if (verb.hasProperty(57) && letter) out.push_back(doubleLast(infinitive, "es"));
        if (verb.hasProperty(58)) out.push_back(infinitive + "'s");
        return;
    }
    case 74:
    case 80:
    case 81:
    case 83:
    case 84:
    case 86: {
        QWList<qwstring> pasts;
        englishPastForms(verb, person, infinitive, pasts);
        qwstring ownParticiple;
        bool const hasParticiple = verb.getProperty(74, ownParticiple);
        for (QWList<qwstring>::const_iterator it = pasts.begin(); !it.isAtEnd(); ++it) {
            qwstring const& participle = hasParticiple ? ownParticiple : *it;
            switch (tense) {
            case 74: out.push_back(participle); break;
            case 80: out.push_back("will have " + participle); break;
            case 81: out.push_back(*it); break;
            case 83: out.push_back((person == kQWC3p ? "has " : "have ") + participle); break;
            case 84: out.push_back("had " + participle); break;
            default: out.push_back("would have " + participle); break;
            }
        }
        return;
    }
    case 75:
    case 77:
    case 79:
    case 82: {
        QWList<qwstring> ings;
        englishIngForms(verb, infinitive, ings);
        for (QWList<qwstring>::const_iterator it = ings.begin(); !it.isAtEnd(); ++it) {
            switch (tense) {
            case 75: out.push_back(*it); break;
            case 77:
                out.push_back((person == kQWC1p ? "am " : (person == kQWC3p ? "is " : "are ")) + *it);
                break;
            case 79: out.push_back("will be " + *it); break;
            default:
                out.push_back((person == kQWC1p || person == kQWC3p ? "was " : "were ") + *it);
                break;
            }
        }
        return;
    }
    default: return;
    }
}
