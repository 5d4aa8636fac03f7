// Tenses, persons and the texts of the conjugation dialog: the tense ranges of each language, the
// names stored in the file, the dispatch of a conjugation question to the language's rules, the
// sources of endings those rules share, one cell of the conjugation table and a verb's principal
// forms.
#include "qwconjugator.h"

#include "qwassert.h"
#include "qwcharacters.h"

namespace {

bool startsElidable(qwstring const& form, QWVerb const& verb)
{
    if (form.empty()) return false;
    unsigned long const first = form[0];
    return qw_isvowel(first) || (qw_tolower(first) == 'h' && !verb.hasProperty(kQWCAspirateHProperty));
}

}  // namespace

// ---- Tense ranges ----

int QWConjugator::getLastTense(QWLanguage language)
{
    switch (language) {
    case kQWEnglish: return kQWCENLastTense;
    case kQWFrench: return kQWCFRLastTense;
    case kQWSpanish: return kQWCSPLastTense;
    case kQWGerman: return kQWCGELastTense;
    case kQWItalian: return kQWCITLastTense;
    case kQWPortuguese: return kQWCPOLastTense;
    default: return kQWCFirstTense;
    }
}

bool QWConjugator::isNonFiniteTense(int tense, QWLanguage language)
{
    int last;
    switch (language) {
    case kQWEnglish:
    case kQWGerman: last = 75; break;
    case kQWFrench:
    case kQWSpanish:
    case kQWPortuguese: last = 79; break;
    case kQWItalian: last = 80; break;
    default: return false;
    }
    return tense >= kQWCFirstTense && tense <= last;
}

bool QWConjugator::isCompoundTense(int tense, QWLanguage language)
{
    switch (language) {
    case kQWEnglish: return (tense >= 77 && tense <= 80) || (tense >= 82 && tense <= 86);
    case kQWFrench:
        return tense == 82 || tense == 84 || tense == 85 || tense == 87 || tense == 89 || tense == 91 || tense == 93;
    case kQWSpanish:
        return tense == 82 || tense == 84 || tense == 86 || tense == 87 || tense == 89 || tense == 92 ||
               tense == 95 || tense == 96 || tense == 97;
    case kQWGerman: return tense == 77 || tense == 78 || tense == 80 || tense == 81 || (tense >= 84 && tense <= 88);
    case kQWItalian:
        return tense == 83 || tense == 85 || tense == 87 || tense == 88 || tense == 90 || tense == 93 || tense == 94;
    case kQWPortuguese:
        return tense == 82 || tense == 85 || tense == 86 || tense == 89 || tense == 92 || tense == 93 ||
               tense == 94 || tense == 97;
    default: return false;
    }
}

// ---- Tenses and persons of a verb ----

QWVerbModel const& QWConjugator::classOf(QWVerb const& verb) const { return classByID(verb.getClassID()); }

QWVerbModel const& QWConjugator::classByID(unsigned long classID) const
{
    // A class the file lacks has no properties, tenses or endings.
    static QWVerbModel const noClass;
    QWVerbModel const* model = getVerbModel(classID);
    return model ? *model : noClass;
}

void QWConjugator::getTenses(QWVerb const& verb, QWList<int>& out, bool all)
{
    out.clear();
    QWLanguage const language = getLanguage();
    QWVerbModel::TenseList const& tenses = classOf(verb).getTenses();
    for (QWVerbModel::TenseList::const_iterator it = tenses.begin(); !it.isAtEnd(); ++it) {
        int const tense = static_cast<int>(it->getTense());
        if (all || !isNonFiniteTense(tense, language)) out.insert(tense);
    }
}

void QWConjugator::getAllTenses(QWList<int>& out, bool all)
{
    out.clear();
    QWLanguage const language = getLanguage();
    int const last = getLastTense(language);
    for (int tense = kQWCFirstTense; tense <= last; ++tense) {
        if (all || !isNonFiniteTense(tense, language)) out.insert(tense);
    }
}

void QWConjugator::getPersons(QWVerb const& verb, int tense, QWList<int>& out)
{
    out.clear();
    if (verb.hasProperty(kQWCThirdPersonOnlyProperty)) {
        out.push_back(kQWC3p);
        return;
    }
    QWVerbModel::TenseList const& tenses = classOf(verb).getTenses();
    for (QWVerbModel::TenseList::const_iterator it = tenses.begin(); !it.isAtEnd(); ++it) {
        if (static_cast<int>(it->getTense()) != tense) continue;
        QWTenseInfo::PersonList const& persons = it->getPersons();
        for (QWTenseInfo::PersonList::const_iterator p = persons.begin(); !p.isAtEnd(); ++p)
            out.push_back(static_cast<int>(p->mFirst));
        return;
    }
}

// ---- Names ----

void QWConjugator::readNthName(unsigned long segment, unsigned long n, qwstring& out)
{
    // Each skipped name consumes at least its terminator, and the walk ends at the segment's
    // end, so a huge n costs no more than one pass over the segment.
    unsigned long const size = segmentSize(segment);
    unsigned long offset = 0;
    for (unsigned long skipped = 0; skipped < n && offset < size; ++skipped) {
        while (offset < size && byteAt(segment, offset, size) != 0) ++offset;
        ++offset;
    }
    if (!QW_CHECK(offset < size)) return;
    readText(segment, offset, size, 0x00, out);
}

void QWConjugator::getTenseName(int tense, qwstring& out)
{
    out = qwstring();
    if (!QW_CHECK(tense >= kQWCFirstTense)) return;
    readNthName(kQWCTenseNameSegment, static_cast<unsigned long>(tense - kQWCFirstTense), out);
}

void QWConjugator::getPersonName(int person, qwstring& out)
{
    out = qwstring();
    if (!QW_CHECK(person >= kQWCFirstPerson && person <= kQWCLastPerson)) return;
    readNthName(kQWCPersonNameSegment, static_cast<unsigned long>(person - kQWCFirstPerson), out);
}

void QWConjugator::getEnglishPersonDescription(int person, qwstring& out)
{
    out.setEncoding(kQWSUTF8);
    bool const german = getLanguage() == kQWGerman;
    switch (person) {
    case kQWC1p: out = "1st person singular"; break;
    case kQWC2p: out = "2nd person singular"; break;
    case kQWC3p: out = "3rd person singular"; break;
    case kQWC4p: out = "1st person plural"; break;
    case kQWC5p: out = german ? "2nd person plural informal" : "2nd person plural"; break;
    case kQWC6p: out = german ? "2nd person plural" : "3rd person plural"; break;
    case kQWC7p:
        QW_CHECK(getLanguage() == kQWGerman);
        out = "3rd person plural";
        break;
    default: break;
    }
}

// ---- Conjugation ----

bool QWConjugator::getConjugation(QWVerb const& verb, int tense, int person, QWList<qwstring>& out)
{
    out.clear();
    switch (getLanguage()) {
    case kQWEnglish: conjugateEnglish(verb, tense, person, out); break;
    case kQWFrench: conjugateFrench(verb, tense, person, out); break;
    case kQWSpanish: conjugateSpanish(verb, tense, person, out); break;
    case kQWGerman: conjugateGerman(verb, tense, person, out); break;
    case kQWItalian: conjugateItalian(verb, tense, person, out); break;
    case kQWPortuguese: conjugatePortuguese(verb, tense, person, out); break;
    default: return false;
    }
    return !out.empty();
}

bool QWConjugator::getConjugation(QWVerb const& verb, int tense, int person, qwstring& out)
{
    QWList<qwstring> forms;
    if (!getConjugation(verb, tense, person, forms)) {
        out = qwstring();
        return false;
    }
    out = *forms.begin();
    return true;
}

// ---- Sources of endings ----

bool QWConjugator::getFormText(int tense, int person, QWVerb const& verb, qwstring& text)
{
    if (verb.getProperty(static_cast<unsigned long>(tense), text)) return true;
    QWLanguage const language = getLanguage();
    int const p = isNonFiniteTense(tense, language) ? static_cast<int>(kQWC1p) : person;
    QWVerbModel const& model = classOf(verb);
    if (model.getEnding(tense, p, text)) return true;
    bool const romance = language == kQWFrench || language == kQWSpanish || language == kQWItalian ||
                         language == kQWPortuguese;
    if (tense == 74 && romance) {
        if (verb.getProperty(75, text)) return true;
        if (model.getEnding(75, p, text)) return true;
    }
    // Neither the verb nor its class holds this tense and person: there is no form, which is
    // not the same as a stored empty ending (that one gives the bare stem).
    text = qwstring();
    return false;
}

void QWConjugator::getFormList(int tense, int person, QWVerb const& verb, QWList<qwstring>& out)
{
    out.clear();
    qwstring text;
    if (getFormText(tense, person, verb, text)) splitForms(text, out);
}

bool QWConjugator::getEnglishEnding(int tense, int person, QWVerb const& verb, QWVerbModel const& model,
                                    qwstring& out)
{
    if (verb.getProperty(static_cast<unsigned long>(tense), out)) return true;
    int const p = isNonFiniteTense(tense, getLanguage()) ? static_cast<int>(kQWC1p) : person;
    return model.getEnding(tense, p, out);
}

void QWConjugator::splitForms(qwstring const& text, QWList<qwstring>& out)
{
    qwstring item;
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
        unsigned long const c = *it;
        if (c == ',') {
            out.push_back(item);
            item = qwstring();
        } else if (qw_iswordchar(c) || c == '<' || c == '>' || c == '/' || c == '(' || c == ')') {
            item += c;
        } else if (c == ' ' && !item.empty()) {
            item += c;
        }
    }
    out.push_back(item);
}

// ---- Display texts ----

void QWConjugator::getConjugationDisplayText(QWVerb const& verb, unsigned long separator, int tense, int person,
                                             qwstring& out)
{
    out = qwstring();
    QWLanguage const language = getLanguage();
    QWList<qwstring> forms;
    getConjugation(verb, tense, person, forms);

    qwstring pronoun;
    if (isNonFiniteTense(tense, language)) {
        if (!forms.empty()) out = *forms.begin();
        if (!out.empty()) return;
    } else {
        qwstring name;
        getPersonName(person, name);
        if (language == kQWFrench && person == kQWC1p && !forms.empty() &&
            startsElidable(*forms.begin(), verb) && !verb.hasProperty(kQWCReflexiveProperty)) {
            // A reflexive verb puts "me" or "m'" between: "je m'amuse".
            pronoun = "j'";
        } else if (language == kQWEnglish && tense == kQWCENLastTense) {
            pronoun = person == kQWC4p ? "let's" : "(you)";
        } else if (language == kQWGerman && tense == kQWCGELastTense) {
            if (person != kQWC2p && person != kQWC5p) {
                // "Gehen wir!", "Sprechen Sie!": the pronoun follows the verb.
                bool first = true;
                for (QWList<qwstring>::const_iterator it = forms.begin(); !it.isAtEnd(); ++it) {
                    if (!first) out += ", ";
                    first = false;
                    qwstring form = *it;
                    if (!form.empty()) form.setAt(0, qw_toupper(form[0]));
                    out += form;
                    out += " ";
                    out += name;
                    out += "!";
                }
                return;
            }
            pronoun = "(" + name + ")";
        } else if ((language == kQWFrench || language == kQWSpanish || language == kQWItalian ||
                    language == kQWPortuguese) &&
                   tense == getLastTense(language)) {
            pronoun = "(" + name + ")";
        } else {
            pronoun = name;
        }
    }

    out = pronoun;
    if (!(separator == ' ' && pronoun == "j'")) out += separator;

    bool const french = language == kQWFrench;
    bool const reflexive = french && verb.hasProperty(kQWCReflexiveProperty);
    bool const compound = french && isCompoundTense(tense, language);
    bool const agrees = french && compound &&
                        (verb.hasProperty(kQWCFrenchEtreProperty) || verb.hasProperty(kQWCFrenchEtreAvoirProperty));
    bool first = true;
    for (QWList<qwstring>::const_iterator it = forms.begin(); !it.isAtEnd(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (reflexive) {
            bool const elide = compound ? (person == kQWC2p || person == kQWC3p)
                                        : (person != kQWC4p && person != kQWC5p && startsElidable(*it, verb));
            switch (person) {
            case kQWC1p: out += elide ? "m'" : "me "; break;
            case kQWC2p: out += elide ? "t'" : "te "; break;
            case kQWC3p:
            case kQWC6p: out += elide ? "s'" : "se "; break;
            case kQWC4p: out += "nous "; break;
            case kQWC5p: out += "vous "; break;
            default: break;
            }
        }
        out += *it;
        if (agrees) {
            switch (person) {
            case kQWC1p:
            case kQWC2p:
            case kQWC3p: out += "(e)"; break;
            case kQWC4p:
            case kQWC6p: out += "(e)s"; break;
            case kQWC5p: out += "(e)(s)"; break;
            default: break;
            }
        }
    }
}

void QWConjugator::appendDetailLine(int tense, qwstring const& forms, qwstring& out)
{
    qwstring name;
    getTenseName(tense, name);
    out += name;
    out += ": ";
    out += forms;
    out += "\n";
}

void QWConjugator::getVerbDetails(QWVerb const& verb, qwstring& out)
{
    out = qwstring();
    QWLanguage const language = getLanguage();
    qwstring form;
    QWList<qwstring> forms;

    // The first form of the list, or nothing.
    auto firstOf = [&](int tense) {
        getConjugation(verb, tense, kQWC1p, forms);
        return forms.empty() ? qwstring() : *forms.begin();
    };
    auto allOf = [&](int tense) {
        getConjugation(verb, tense, kQWC1p, forms);
        qwstring joined;
        bool first = true;
        for (QWList<qwstring>::const_iterator it = forms.begin(); !it.isAtEnd(); ++it) {
            if (!first) joined += ", ";
            first = false;
            joined += *it;
        }
        return joined;
    };

    switch (language) {
    case kQWEnglish:
        getConjugation(verb, 75, kQWC1p, form);
        appendDetailLine(75, form, out);
        getConjugation(verb, 74, kQWC1p, form);
        appendDetailLine(74, form, out);
        break;
    case kQWFrench: {
        appendDetailLine(79, firstOf(79), out);
        bool const etre = verb.hasProperty(kQWCFrenchEtreProperty);
        bool const etreAvoir = verb.hasProperty(kQWCFrenchEtreAvoirProperty);
        qwstring participle = firstOf(74);
        if (etre || etreAvoir) participle += "(e)(s)";
        appendDetailLine(74, participle, out);
        if (etre)
            out += "Aux: être\n";
        else if (etreAvoir)
            out += "Aux: être, avoir\n";
        break;
    }
    case kQWSpanish:
    case kQWPortuguese:
        getConjugation(verb, 74, kQWC1p, form);
        appendDetailLine(74, form, out);
        getConjugation(verb, 79, kQWC1p, form);
        appendDetailLine(79, form, out);
        break;
    case kQWGerman:
        appendDetailLine(75, firstOf(75), out);
        appendDetailLine(74, firstOf(74), out);
        if (verb.hasProperty(kQWCGermanSeinProperty))
            out += "Aux: sein\n";
        else if (verb.hasProperty(kQWCGermanSeinHabenProperty))
            out += "Aux: sein, haben\n";
        break;
    case kQWItalian:
        appendDetailLine(80, allOf(80), out);
        appendDetailLine(74, allOf(74), out);
        appendDetailLine(79, allOf(79), out);
        if (verb.hasProperty(kQWCItalianEssereProperty))
            out += "Aux: essere\n";
        else if (verb.hasProperty(kQWCItalianAvereEssereProperty))
            out += "Aux: avere, essere\n";
        break;
    default: break;
    }
}
