// Numbers in words through the data manager: a list of numbers and ranges such as "8-11, 3"
// written out in a language (qwdatamanager.h).
#include "qwdatamanager.h"

#include "qwnumbertranslator.h"
#include "qwutilities.h"

namespace {

// The digits of a decimal text without its leading zeros ("" for zero).
qwstring significantDigits(qwstring const& digits)
{
    int zeros = 0;
    while (zeros < digits.length() && digits[zeros] == '0') ++zeros;
    return digits.substr(zeros);
}

// -1, 0 or 1 as the decimal text a is smaller than, equal to or greater than b; any length.
int compareNumbers(qwstring const& a, qwstring const& b)
{
    qwstring const x = significantDigits(a), y = significantDigits(b);
    if (x.length() != y.length()) return x.length() < y.length() ? -1 : 1;
    for (int i = 0; i < x.length(); ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

// Adds one to a decimal text: the last digit goes up, a 9 becomes 0 and carries.
void increment(qwstring& digits)
{
    for (int i = digits.length() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            digits.setAt(i, digits[i] + 1);
            return;
        }
        digits.setAt(i, '0');
    }
    digits.insert(digits.begin(), static_cast<unsigned long>('1'));
}

void appendNumber(QWList<QWPair<qwstring, qwstring>>& out, qwstring const& number, QWLanguage language)
{
    qwstring words;
    QWNumberTranslator::numberToText(number, words, language);
    out.push_back(QWPair<qwstring, qwstring>(number, words));
}

}  // namespace

void QWDataManager::getTranslatedNumbers(QWList<QWPair<qwstring, qwstring>>& out, qwstring const& text,
                                         QWLanguage language, unsigned long maximum)
{
    out.clear();
    QWList<qwstring> pieces;
    QWUtilities::split(text, qwstring(","), pieces);
    unsigned long count = 0;
    for (QWList<qwstring>::iterator piece = pieces.begin(); !piece.isAtEnd(); ++piece) {
        qwstring& p = *piece;
        p.trim();
        qwstring_iterator const dash = p.find(static_cast<unsigned long>('-'));
        qwstring from = dash.isAtEnd() ? p : p.substr(p.begin(), dash);
        qwstring to;
        if (!dash.isAtEnd()) {
            qwstring_iterator after(dash);
            ++after;
            to = p.substr(after, p.end());
        }
        from.trim();
        to.trim();
        // A piece without a start ("", "-5") names no number.
        if (from.empty() || !from.isdigit() || !to.isdigit()) continue;
        if (to.empty()) {
            if (count < maximum) {
                appendNumber(out, from, language);
                ++count;
            }
            continue;
        }
        // Ranges run upwards and stop at their end by value, so "8-011" ends at 11 and a range
        // given backwards ("11-8") yields its start alone.
        while (count < maximum) {
            ++count;
            appendNumber(out, from, language);
            if (compareNumbers(from, to) >= 0) break;
            increment(from);
        }
    }
}
