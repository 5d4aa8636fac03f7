// Stem changes of Spanish, German, Italian and Portuguese: patterned irregular verbs (pienso,
// pido, conozco; liest, fährst, hält; esco, siedo; sirvo, durmo). A verb class names its patterns
// by type number; the language's rules call the routine once per type, before the ending is
// appended. Each routine changes the stem in place; only German also rewrites the ending.
//
// Most rules act on V, the stem's last vowel (the first vowel met scanning from the end); a stem
// without a vowel is left alone by all of them.
#include "qwconjugator.h"

#include "qwcharacters.h"

namespace {

unsigned long const kAAcute = 0xE1;
unsigned long const kOAcute = 0xF3;
unsigned long const kEAcute = 0xE9;
unsigned long const kUDiaeresis = 0xFC;
unsigned long const kADiaeresis = 0xE4;
unsigned long const kSharpS = 0xDF;

bool inB(int person) { return person == kQWC1p || person == kQWC2p || person == kQWC3p || person == kQWC6p; }

// The position of the stem's last vowel, or -1.
int lastVowel(qwstring const& stem)
{
    for (int at = stem.length() - 1; at >= 0; --at) {
        if (qw_isvowel(stem[at])) return at;
    }
    return -1;
}

unsigned long lastChar(qwstring const& s) { return qw_charat(s, s.length() - 1); }

// Replaces V by text when V is one of the given letters (0 ends the list).
void replaceVowel(qwstring& stem, unsigned long a, unsigned long b, char const* text)
{
    int const at = lastVowel(stem);
    if (at < 0) return;
    unsigned long const v = stem[at];
    if (v == a || (b != 0 && v == b)) stem.replace(at, 1, text);
}

bool endingStartsWith(qwstring const& ending, unsigned long a, unsigned long b, unsigned long c = 0,
                      unsigned long d = 0)
{
    if (ending.empty()) return false;
    unsigned long const first = ending[0];
    return first == a || first == b || (c != 0 && first == c) || (d != 0 && first == d);
}

bool beforeAOrO(qwstring const& ending) { return endingStartsWith(ending, 'a', 'o', kAAcute, kOAcute); }
bool beforeE(qwstring const& ending) { return endingStartsWith(ending, 'e', kEAcute); }

}  // namespace

void QWConjugator::changeStemSpanish(qwstring& ending, int type, int tense, int person, qwstring& stem)
{
    bool const diphthong = ((tense == 80 || tense == 90) && inB(person)) ||
                           (tense == 98 && (person == kQWC2p || person == kQWC3p || person == kQWC6p));
    // The e -> i and o -> u closings of pedir, sentir and dormir.
    bool const closing35 = (tense == 85 && (person == kQWC3p || person == kQWC6p)) ||
                           (tense == 90 && (person == kQWC4p || person == kQWC5p)) || tense == 79 || tense == 91 ||
                           tense == 93 || tense == 94 || (tense == 98 && person == kQWC4p);
    unsigned long const last = lastChar(stem);
    int const end = stem.length() - 1;
    switch (type) {
    case 1: if (diphthong) replaceVowel(stem, 'e', 0, "ie"); break;
    case 3: if (diphthong) replaceVowel(stem, 'o', 0, "ue"); break;
    case 4: if (diphthong) replaceVowel(stem, 'u', 'o', "ue"); break;
    case 31: if (diphthong) replaceVowel(stem, 'o', 0, "\xC3\xBC" "e"); break;
    case 32:
        if (diphthong) {
            int const at = lastVowel(stem);
            if (at >= 0) stem.setAt(at, qw_addacute(stem[at]));
        }
        break;
    case 33: if (diphthong) replaceVowel(stem, 'e', 0, "ye"); break;
    case 34: if (diphthong) replaceVowel(stem, 'o', 0, "hue"); break;
    case 7:
        if ((tense == 80 && inB(person)) || (tense == 85 && (person == kQWC3p || person == kQWC6p)) ||
            tense == 79 || tense == 90 || tense == 91 || tense == 93 || tense == 94 ||
            (tense == 98 && (person == kQWC2p || person == kQWC3p || person == kQWC4p || person == kQWC6p)))
            replaceVowel(stem, 'e', 0, "i");
        break;
    case 35: if (closing35) replaceVowel(stem, 'e', 0, "i"); break;
    case 36: if (closing35) replaceVowel(stem, 'o', 0, "u"); break;
    case 9: if (last == 'c' && beforeAOrO(ending)) stem.replace(end, 1, "zc"); break;
    case 25: if (last == 'c' && beforeE(ending)) stem.replace(end, 1, "qu"); break;
    case 27:
        if (last == 'u' && qw_charat(stem, end - 1) == 'g' && beforeE(ending)) stem.setAt(end, kUDiaeresis);
        break;
    case 28: if (last == 'z' && beforeE(ending)) stem.setAt(end, 'c'); break;
    case 29: if (last == 'c' && beforeAOrO(ending)) stem.setAt(end, 'z'); break;
    case 30: if (last == 'g' && beforeAOrO(ending)) stem.setAt(end, 'j'); break;
    default: break;
    }
}

void QWConjugator::changeStemGerman(qwstring& ending, int type, int tense, int person, qwstring& stem)
{
    bool const presentSecondThird = tense == 76 && (person == kQWC2p || person == kQWC3p);
    unsigned long const last = lastChar(stem);
    int const end = stem.length() - 1;
    switch (type) {
    case 1: if (presentSecondThird) replaceVowel(stem, 'e', 0, "ie"); break;
    case 2:
        if (presentSecondThird) {
            int const at = lastVowel(stem);
            if (at >= 0 && stem[at] == 'e') stem.setAt(at, 'i');
            else if (at >= 0 && stem[at] == 'a') stem.setAt(at, qw_adddiaeresis('a'));
        } else if (tense == 89 && person == kQWC2p) {
            replaceVowel(stem, 'e', 0, "i");
        }
        break;
    case 3:
        if (tense == 79 && !stem.empty()) {
            if (person == kQWC2p && (last == 's' || last == 'z'))
                ending = "est";
            else if (person == kQWC5p && (last == 't' || last == 'd'))
                ending = "et";
            else if (last == 'e' && (person == kQWC4p || person == kQWC6p || person == kQWC7p))
                ending = "n";
        }
        break;
    case 4:
        if ((tense == 76 || (tense == 89 && person == kQWC5p)) && stem.length() >= 2) {
            unsigned long const before = qw_charat(stem, end - 1);
            if (before == 's' && last == 't' && (person == kQWC2p || person == kQWC3p || person == kQWC5p)) {
                ending = qwstring();
            } else if (person == kQWC2p && (last == 's' || last == 'z')) {
                ending = "t";
            } else if (last == 't' || last == 'd') {
                if (person == kQWC2p) ending = "st";
                else if (person == kQWC3p) ending = qwstring();
                else if (person == kQWC5p) ending = "et";
            }
        }
        break;
    case 5:
        if (presentSecondThird) {
            int const at = lastVowel(stem);
            if (at >= 0) stem.setAt(at, qw_adddiaeresis(stem[at]));
        }
        break;
    case 6:
        if (presentSecondThird) {
            for (int at = end; at >= 1; --at) {
                if (qw_isvowel(stem[at]) && qw_isvowel(stem[at - 1])) {
                    if (stem[at - 1] == 'a' && stem[at] == 'u') stem.setAt(at - 1, kADiaeresis);
                    break;
                }
            }
        }
        break;
    case 7:
        if (last == kSharpS && tense == 79 &&
            (person == kQWC2p || person == kQWC4p || person == kQWC6p || person == kQWC7p))
            stem.replace(end, 1, "ss");
        break;
    case 8:
        if (presentSecondThird && stem.length() >= 3 && last == 'r' && qw_charat(stem, end - 1) == kADiaeresis &&
            qw_charat(stem, end - 2) == 'b')
            stem.replace(end - 2, 3, "bier");
        break;
    case 9:
        if (last == 'e' && tense == 79 && person == kQWC2p) stem.erase(end, 1);
        break;
    case 10:
        if (tense == 89 && person == kQWC2p &&
            (last == 't' || last == 'd' || (last == 'g' && qw_charat(stem, end - 1) == 'i')))
            ending = "e";
        break;
    default: break;
    }
}

void QWConjugator::changeStemItalian(qwstring& /*ending*/, int type, int tense, int person, qwstring& stem)
{
    bool const x = ((tense == 81 || tense == 91) && inB(person)) ||
                   (tense == 95 && (person == kQWC2p || person == kQWC3p || person == kQWC6p));
    bool const y = (tense == 81 && (person == kQWC2p || person == kQWC3p)) || tense == 91 ||
                   (tense == 95 && (person == kQWC3p || person == kQWC4p || person == kQWC6p));
    switch (type) {
    case 1: if (x) replaceVowel(stem, 'u', 0, "e"); break;
    case 2: if (x) replaceVowel(stem, 'e', 0, "ie"); break;
    case 3:
        // studi- + i gives studi, not studii.
        if (y && !stem.empty() && lastVowel(stem) == stem.length() - 1 && lastChar(stem) == 'i')
            stem.erase(stem.length() - 1, 1);
        break;
    default: break;
    }
}

void QWConjugator::changeStemPortuguese(qwstring& ending, int type, int tense, int person, qwstring& stem)
{
    switch (type) {
    case 1:
        if (((tense == 80 || tense == 90) && inB(person)) ||
            (tense == 98 && (person == kQWC2p || person == kQWC3p || person == kQWC6p))) {
            int const at = lastVowel(stem);
            if (at >= 0) stem.setAt(at, qw_addacute(stem[at]));
        }
        break;
    case 2:
        if ((tense == 80 && person == kQWC1p) || tense == 90 ||
            (tense == 98 && (person == kQWC3p || person == kQWC4p || person == kQWC6p)))
            replaceVowel(stem, 'e', 0, "i");
        break;
    case 3:
        // reagir: reajo, reaja, but reagimos. The g keeps its sound before e and i; before a and o
        // it is written j.
        if (stem.length() > 2 && lastChar(stem) == 'g' && beforeAOrO(ending)) stem.setAt(stem.length() - 1, 'j');
        break;
    case 4:
        if (((tense == 80 || tense == 90 || tense == 98) && inB(person)) ||
            (tense == 98 && (person == kQWC2p || person == kQWC3p || person == kQWC5p)))
            replaceVowel(stem, 'e', 0, "i");
        break;
    case 5:
        if ((tense == 80 && person == kQWC1p) || tense == 90 ||
            (tense == 98 && (person == kQWC2p || person == kQWC3p || person == kQWC5p)))
            replaceVowel(stem, 'o', 0, "u");
        break;
    case 6:
        if ((tense == 80 && (person == kQWC2p || person == kQWC3p || person == kQWC6p)) ||
            (tense == 98 && person == kQWC2p))
            replaceVowel(stem, 'u', 0, "o");
        break;
    default: break;
    }
}
