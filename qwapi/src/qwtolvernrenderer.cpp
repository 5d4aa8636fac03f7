// The feature-marked text of a term of the Tolvern content.
#include "qwtolvernrenderer.h"

namespace {

char const kTolvernW[] = "\\SW";
char const kTolvernWEnd[] = "\\sW";
char const kDiamond[] = "\\SU◇\\sU";

bool hasFeature(QWFeatureList const& features, unsigned long code)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) {
        if ((*it).mSecond == code) return true;
    }
    return false;
}

// The codes present in a feature list, answered without walking the list: a definition is
// asked about two dozen codes. Codes of 256 and more (never asked about) are not recorded.
class FeatureSet {
public:
    explicit FeatureSet(QWFeatureList const& features)
    {
        for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) {
            unsigned long const code = (*it).mSecond;
            if (code < 256) mBits[code / 64] |= 1ull << (code % 64);
        }
    }
    bool contains(unsigned long code) const { return code < 256 && (mBits[code / 64] >> (code % 64) & 1) != 0; }

private:
    unsigned long long mBits[4] = {0, 0, 0, 0};
};

// The text of the first feature of a code, or null.
qwstring const* firstFeatureText(QWFeatureList const& features, unsigned long code)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) {
        if ((*it).mSecond == code) return &(*it).mFirst;
    }
    return nullptr;
}

bool isLabel(unsigned long code)
{
    return (code >= 43 && code <= 68) || code == 119 || code == 120;
}

// The products whose sub-entries continue the line and whose sense numbers and letters stand
// after a space.
bool isInlineProduct(unsigned long product)
{
    return product == 11 || product == 12 || product == 13 || product == 16;
}

// Whether the token the reader would read next is the ordinary character c.
bool nextIs(QWTaggedTextReader const& reader, unsigned long c)
{
    if (reader.atEnd()) return false;
    QWTaggedTextReader peek(reader);
    QWTaggedToken const token = peek.next();
    return !token.isCommand() && token.mCharacter == c;
}

// Inflection brackets: "[[" and "]]" become the marks of feature 40 (or are dropped), then each
// single "[" and "]" is written as the caller says. Commands in the text go through whole.
struct BracketStyle {
    bool doubleAsMarks;        // "[[" / "]]" -> "\M(" / "\m(", else removed
    bool dropLeadingEmpty;     // a leading "[]" is removed
    char const* firstOpen;     // the first "["
    char const* laterOpen;     // every later "["
    char const* close;         // every "]"
};

void writeBrackets(qwstring const& text, BracketStyle const& style, QWTaggedTextBuffer& out)
{
    QWTaggedTextBuffer source(text);
    QWTaggedTextBuffer doubled;
    QWTaggedTextReader reader(source);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (!token.isCommand() && (token.mCharacter == '[' || token.mCharacter == ']') &&
            nextIs(reader, token.mCharacter)) {
            reader.next();
            if (style.doubleAsMarks) doubled.appendMark(token.mCharacter == '[', 40);
            continue;
        }
        doubled.append(token);
    }
    int start = 0;
    if (style.dropLeadingEmpty && doubled.length() >= 2 && doubled[0] == '[' && doubled[1] == ']')
        start = 2;
    QWTaggedTextReader singles(doubled.data() + start, doubled.data() + doubled.length());
    bool first = true;
    while (!singles.atEnd()) {
        QWTaggedToken const token = singles.next();
        if (!token.isCommand() && token.mCharacter == '[') {
            out.append(first ? style.firstOpen : style.laterOpen);
            first = false;
        } else if (!token.isCommand() && token.mCharacter == ']') {
            out.append(style.close);
        } else {
            out.append(token);
        }
    }
}

class TolvernWriter {
public:
    TolvernWriter(QWRenderView const& view, QWFeatureCodeTable const& table, unsigned long options,
                  QWTaggedTextBuffer& out)
        : mView(view), mTerm(*view.mTerm), mTable(table), mOptions(options), mOut(out),
          mProduct(view.mProduct)
    {
    }

    void write()
    {
        mHasKeyword = hasFeature(mTerm.mFeatures, 37);
        bool const first = mView.mFirstTermOfHeadword;
        if (!first && mView.mLeaderAtHeadwordStart) return;

        writeLineStart(first);
        writePartOfSpeech();
        writeHeadFeatures();
        writeTermFeatures();
        writeDefinitions();

        if (mNumberedBlockOpen) mOut.append("\\p#");
        mOut.append(mLineClose);
        if (mView.mLastTermOfHeadword && (mOptions & kQWRenderFoundByStem) == 0) mOut.append('\n');

        // A single sense shows a diamond instead of the number 1.
        if (mNumbersWritten <= 1) {
            QWRenderText::replaceAtTokens(mOut, "\\PP\\S#1\\s#", "\\PP\\SP\\Sy\\SU◇\\sU\\sy\\sP");
            QWRenderText::replaceAtTokens(mOut, "\\S#1\\s#", "");
        }
        QWRenderText::replaceAtTokens(mOut, "\\TP\\TP", "\\TP");
    }

private:
    void feature(unsigned long f, qwstring const& text)
    {
        mOut.appendFeature(f, text);
    }

    void featureText(qwstring const& text)
    {
        QWRenderText::appendFeatureText(mOut, text, mOptions, kTolvernW, kTolvernWEnd);
    }

    void writeLineStart(bool first)
    {
        qwstring text;
        if (first || (mOptions & kQWRenderFoundByStem) != 0) {
            mOut.append("\\TM\\F0");
            mLineClose = "\\tM";
            mOut.appendMark(true, 1);
            if (mView.mUsingRegex && mView.mMatchedHeadword) {
                if (mView.highlight(mOptions)) {
                    QWRenderText::appendWithMatch(mOut, mTerm.mText, mView);
                } else {
                    mOut.append(mTerm.mText);
                }
            } else {
                featureText(mTerm.mText);
                if (mTerm.getFeature(16, text)) feature(16, text);
            }
            mOut.appendMark(false, 1);
            if (mTerm.getFeature(59, text)) {
                feature(59, text);
                mTrademarkWritten = true;
            }
            if ((mOptions & kQWRenderSpeakerIcon) != 0) mOut.append(" \\A ");
            return;
        }
        if (hasFeature(mTerm.mFeatures, 121)) {
            if (isInlineProduct(mProduct)) {
                mOut.append("\\TC\\F0\\Sk > \\sk");
                mLineClose = "\\tC";
                mOut.appendMark(true, 121);
                mOut.append("\\Sk");
                mOut.append(mTerm.mText);
                mOut.append("\\sk");
            } else {
                mOut.append(mProduct == 15 ? "\\TP\\F0\\Sb > \\sb" : "\\TP\\F0 > ");
                mLineClose = "\\tP";
                mOut.appendMark(true, 121);
                mOut.append(mTerm.mText);
            }
            mOut.appendMark(false, 121);
            return;
        }
        if (!mTerm.mPartOfSpeech.empty()) {
            mPartOfSpeechLine = true;
            if (!isInlineProduct(mProduct) && mTerm.getFeature(142, text)) {
                mOut.append("\\TE\\F0 ");
                mLineClose = "\\tE";
                feature(142, text);
                return;
            }
            mOut.append(isInlineProduct(mProduct) ? "\\TP\\F0" : "\\TE\\F0");
            mLineClose = isInlineProduct(mProduct) ? "\\tP" : "\\tE";
            return;
        }
        if (mProduct == 15) {
            if (mTerm.mDefinitions.empty()) {
                mOut.append("\\TE\\F0 ");
                mLineClose = "\\tE";
                if (mTerm.getFeature(142, text)) feature(142, text);
            } else if (hasFeature((*mTerm.mDefinitions.begin()).mFeatures, 32)) {
                mOut.append("\\TB\\F0 ");
                mLineClose = "\\tB";
            } else {
                mOut.append("\\TE\\F0 ");
                mLineClose = "\\tE";
            }
            return;
        }
        if (mTerm.mTranslationLanguage == kQWSynonyms) {
            mOut.append("\\TE\\F0");
            mLineClose = "\\tE";
        } else if (hasFeature(mTerm.mFeatures, 15)) {
            mOut.append("\\TC\\F0 ");
            mLineClose = "\\tC";
        } else {
            mOut.append("\\TG\\F0");
            mLineClose = "\\tG";
        }
    }

    void writePartOfSpeech()
    {
        if (mTerm.mPartOfSpeech.empty()) return;
        if (!mPartOfSpeechLine) mOut.append(' ');
        mOut.appendMark(true, 4);
        qwstring like;
        bool const hasLike = mTerm.getFeature(88, like);
        if (hasLike) mOut.append('(');
        qwstring label(mTerm.mPartOfSpeech);
        qwstring text;
        if (mTerm.getFeature(137, text)) {
            label += " ";
            label += text;
        }
        if (mTerm.getFeature(138, text)) {
            label += ", ";
            label += text;
        }
        label.toupper();
        mOut.append(label);
        if (hasLike) {
            mOut.append(": \\SIlike\\sI \\SB");
            mOut.append(like);
            mOut.append("\\sB)");
        }
        mOut.appendMark(false, 4);
    }

    void writeHeadFeatures()
    {
        qwstring text;
        if (mTerm.getFeature(34, text)) feature(34, text);
        if (mTerm.getFeature(118, text)) feature(118, text);
        if (mTerm.getFeature(146, text)) {
            int const band = text.toint();
            if (band > 2) {
                for (int i = 0; i < 3; ++i) feature(146, qwstring(i < band - 2 ? "1" : "0"));
            }
        }
        if ((mOptions & kQWRenderFoundByStem) != 0) return;
        bool firstPronunciation = true;
        for (QWFeatureList::const_iterator it = mTerm.mFeatures.begin(); !it.isAtEnd(); ++it) {
            if ((*it).mSecond != 13) continue;
            if (!firstPronunciation) mOut.append(", ");
            firstPronunciation = false;
            qwstring wrapped;
            QWTolvernRenderer::wrapPronunciation((*it).mFirst, wrapped);
            mOut.append(wrapped);
        }
    }

    void writeTermFeatures()
    {
        static unsigned long const kSkipped[] = {13, 14, 16, 34, 88, 109, 118, 137, 138, 142,
                                                 143, 144, 145, 146};
        bool phraseWritten = false;
        for (QWFeatureList::const_iterator it = mTerm.mFeatures.begin(); !it.isAtEnd(); ++it) {
            unsigned long const code = (*it).mSecond;
            qwstring const& text = (*it).mFirst;
            if (code >= kQWNFeatureTypes) continue;
            bool skipped = false;
            for (unsigned long s : kSkipped) skipped = skipped || s == code;
            if (skipped) continue;

            if (code == 59) {
                // The trademark label stands once, on the headword line when it went there.
                if (!mTrademarkWritten) feature(59, text);
            } else if (isLabel(code)) {
                mOut.append(" \\Sy\\S-");
                mOut.appendMark(true, code);
                mOut.append('(');
                featureText(text);
                mOut.append(')');
                mOut.appendMark(false, code);
                mOut.append("\\s-\\sy");
            } else if (code == 40) {
                QWTaggedTextBuffer inflection;
                writeBrackets(text, {true, true, "\\Sy\\SI", ", \\Sy\\SI", "\\sI\\sy"}, inflection);
                if (inflection.empty() || inflection[0] != '(') mOut.append(',');
                mOut.append(' ');
                mOut.append(inflection);
            } else if (code == 86) {
                if (!phraseWritten) {
                    mOut.append("\\PP\\Sy");
                    if (!hasFeature(mTerm.mFeatures, 113)) mOut.append(kDiamond);
                    mOut.append("\\sy ");
                } else {
                    mOut.append("\\Sk,\\sk ");
                }
                phraseWritten = true;
                qwstring expanded;
                QWTolvernRenderer::expandListMarks(true, text, mTerm.mPartOfSpeech, expanded);
                mOut.appendMark(true, 86);
                featureText(expanded);
                mOut.appendMark(false, 86);
            } else {
                feature(code, text);
            }
        }
        if (phraseWritten) mOut.append("\\pP");
    }

    // ---- Definitions ----

    void writeDefinitions()
    {
        unsigned long number = 1;
        bool firstSynonymGiven = false;
        for (QWList<QWDefinition>::const_iterator it = mTerm.mDefinitions.begin(); !it.isAtEnd();
             ++it, ++number) {
            QWDefinition const& d = *it;
            if (hasFeature(d.mFeatures, 99)) firstSynonymGiven = false;
            writeDefinition(d, number, firstSynonymGiven);
        }
    }

    void writeDefinition(QWDefinition const& d, unsigned long number, bool& firstSynonymGiven)
    {
        QWFeatureList const& f = d.mFeatures;
        FeatureSet const has(f);
        bool const isBox = has.contains(32);
        bool const isRunOn = has.contains(115);
        bool const hasNumber = has.contains(74);

        // 1. Definition number.
        mOut.append("\\F");
        mOut.append(48 + number);

        // 2. Blocks.
        if (hasNumber) {
            if (mNumberedBlockOpen) mOut.append("\\p#");
            mOut.append("\\P#");
            mNumberedBlockOpen = true;
        }
        if (isRunOn) mOut.append("\\PR");
        if (mPreviousWasBox) mOut.append("\\PP\\pP");
        unsigned long boxCode = 0;
        if (isBox) {
            static unsigned long const kBoxCodes[] = {143, 14, 144, 145};
            for (unsigned long code : kBoxCodes) {
                if (boxCode == 0 && hasFeature(mTerm.mFeatures, code)) boxCode = code;
            }
            if (boxCode != 0) mOut.appendMark(true, boxCode);
            mOut.append("\\PB");
            mOut.appendMark(true, 32);
            if (qwstring const* boxType = firstFeatureText(f, 147)) {
                mOut.appendMark(true, 147);
                if (mProduct != 14) {
                    mOut.append(*boxType);
                } else if (*boxType == qwstring("Cultural")) {
                    mOut.append(mTerm.mText);
                }
                mOut.appendMark(false, 147);
            }
        }

        // 3. Generic phrase.
        bool const genericPhrase = has.contains(148);
        if (genericPhrase) mOut.appendMark(true, 148);

        // 4. Sense letter.
        if (has.contains(110)) {
            // A definition that carries a number starts the letters itself, so that the next
            // letter after "2 a" is "b".
            if (hasNumber) {
                mLettersSinceNumber = 0;
                mLetterSinceNumber = false;
            }
            if (((mTextWritten && !hasNumber) || mLetterSinceNumber) && !mLabelAfterText) {
                mOut.append(';');
                mSeparatorAfterText = true;
            }
            if (isInlineProduct(mProduct)) {
                mOut.append(" \\SB\\Sb\\S<");
                // Past "z" the letters start again: a brace here would read as an italic bracket.
                mOut.append('a' + mLettersSinceNumber % 26);
                mOut.append(" \\s<\\sb\\sB");
            }
            ++mLettersSinceNumber;
            mLetterSinceNumber = true;
        }

        // 5. Example phrases in a row.
        bool const example = has.contains(87);
        if (example && mPreviousHadExample && (mOptions & kQWRenderNoPhraseSemicolon) == 0) {
            mOut.append(';');
            mSeparatorAfterText = true;
        }

        // 6. Number.
        qwstring const* const numberText = hasNumber ? firstFeatureText(f, 74) : nullptr;
        if (numberText != nullptr) {
            if (mProduct == 14 && mTextWritten) mOut.append("\\TE");
            mOut.append(mHasKeyword ? "\\PP\\S#" : " \\S#");
            mOut.append(*numberText);
            mOut.append("\\s#");
            ++mNumbersWritten;
            mTextWritten = false;
            if (!has.contains(110)) {
                mLetterSinceNumber = false;
                mLettersSinceNumber = 0;
            }
        }

        // 7. Phrase numbers.
        if (has.contains(75)) {
            if (mPhraseNumbers > 0) {
                mOut.append(';');
                mSeparatorAfterText = true;
            }
            ++mPhraseNumbers;
        }

        // 8. Label headings.
        if (has.contains(108)) {
            for (QWFeatureList::const_iterator it = f.begin(); !it.isAtEnd(); ++it) {
                if (!isLabel((*it).mSecond)) continue;
                mOut.append(" \\SI\\Sy");
                mOut.append((*it).mFirst);
                mOut.append(":\\sy\\sI");
                mSeparatorAfterText = true;
            }
        }

        // 9. Cross references.
        bool const seeBox = has.contains(116);
        bool const crossReference = has.contains(81) || has.contains(80) || has.contains(109);
        char const* crossClose = nullptr;
        if ((seeBox || crossReference) && (mHasKeyword || mView.mLastTermOfHeadword)) {
            if (!mCrossBlockOpened) {
                mCrossBlockOpened = true;
                if (isInlineProduct(mProduct)) {
                    mOut.append("\\PP");
                    crossClose = "\\pP";
                } else if (mProduct == 14) {
                    mOut.append("\\PG");
                    crossClose = "\\pG";
                } else {
                    mOut.append("\\PX");
                    crossClose = "\\pX";
                }
            } else {
                mOut.append("\\PG");
                crossClose = "\\pG";
            }
        }
        if (seeBox) mOut.append("\\SU→\\sU ");

        // 10. The text.
        // One buffer serves every definition of every term (one thread).
        static QWTaggedTextBuffer body;
        body.clear();
        if (mView.highlight(mOptions) && !mView.mMatchedHeadword) {
            QWRenderText::appendWithMatch(body, d.mText, mView);
        } else if ((mOptions & kQWRenderWordLinks) != 0) {
            if (seeBox) {
                body.append("\\SW\\SS");
                body.append(d.mText);
                body.append("\\sS\\sW");
            } else if (crossReference || has.contains(34) || has.contains(41)) {
                body.append("\\SX");
                body.append(d.mText);
                body.append("\\sX");
            } else {
                QWRenderText::appendFeatureText(body, d.mText, mOptions, "\\SX", "\\sX");
            }
        } else {
            body.append(d.mText);
        }

        // 10a. Comma between consecutive texts.
        bool const hasText = !d.mText.empty();
        if (hasText && mTextWritten && !mSeparatorAfterText && !mPreviousHadExpansionOrExample &&
            numberText == nullptr && !isBox && !genericPhrase &&
            (!mLabelAfterText || has.contains(17)) && !has.contains(87) && !has.contains(112) &&
            !has.contains(100) && !has.contains(88) && !has.contains(110) &&
            !has.contains(114)) {
            mOut.append(',');
        }

        // 11. The main feature round the text.
        unsigned long main = 0;
        QWFeatureList::const_iterator mainAt = f.end();
        for (QWFeatureList::const_iterator it = f.begin(); !it.isAtEnd(); ++it) {
            unsigned long const code = (*it).mSecond;
            if (code < kQWNFeatureTypes && QWFeatureTables::hasMainFeatureFlag(mTable, code, mProduct)) {
                main = code;
                mainAt = it;
                break;
            }
        }
        if (mainAt.isAtEnd()) {
            if (d.mRank == 100) {
                main = 6;
            } else if (has.contains(17) && !firstSynonymGiven) {
                main = 124;
                firstSynonymGiven = true;
            } else {
                main = 8;
            }
        }
        if (!isRunOn && !has.contains(34) && !has.contains(88) && !has.contains(114))
            mOut.append(' ');
        mOut.appendMark(true, main);
        qwstring const* const syntax = main == 87 ? firstFeatureText(f, 44) : nullptr;
        if (syntax != nullptr) {
            mOut.append(" \\Sy");
            mOut.appendFeature(44, qwstring("(") + *syntax + ")");
            mOut.append("\\sy ");
        }
        mOut.append(body);
        qwstring const* const syntaxAlso = main == 87 ? firstFeatureText(f, 46) : nullptr;
        if (syntaxAlso != nullptr) {
            mOut.append(" \\Sy");
            mOut.appendFeature(44, qwstring("(") + *syntaxAlso + ")");
            mOut.append("\\sy");
        }
        mOut.appendMark(false, main);

        if (hasText) {
            mTextWritten = true;
            mSeparatorAfterText = false;
            mLabelAfterText = false;
        } else {
            mTextWritten = false;
        }

        // 12. Proverbs.
        if (has.contains(72) && has.contains(102)) mOut.append(" \\SyPROV\\sy");

        // 13. The remaining features.
        writeRemainingFeatures(d, has, mainAt);

        // 14. Run-ons.
        if (isRunOn) {
            mOut.append(' ');
            feature(5, d.mPartOfSpeech);
        }

        // 15. Closing.
        if (crossClose != nullptr) mOut.append(crossClose);
        if (hasNumber && mHasKeyword) mOut.append("\\pP");
        if (isBox) {
            mOut.appendMark(false, 32);
            if (boxCode != 0) mOut.appendMark(false, boxCode);
            mOut.append("\\pB ");
        }
        if (isRunOn) mOut.append("\\pR");
        if (has.contains(149)) mOut.appendMark(false, 148);

        mPreviousWasBox = isBox;
        mPreviousHadExample = example;
        mPreviousHadExpansionOrExample = example || has.contains(76);
    }

    void writeRemainingFeatures(QWDefinition const& d, FeatureSet const& has, QWFeatureList::const_iterator mainAt)
    {
        QWFeatureList const& f = d.mFeatures;
        char const* phraseClose = nullptr;
        for (QWFeatureList::const_iterator it = f.begin(); !it.isAtEnd(); ++it) {
            if (it == mainAt) continue;
            unsigned long const code = (*it).mSecond;
            qwstring const& value = (*it).mFirst;
            if (code >= kQWNFeatureTypes) continue;
            if (value.empty() && code != 59) continue;
            if (code == 32 || code == 44 || code == 46 || code == 57 || code == 74 ||
                (code >= 125 && code <= 138) || code == 147)
                continue;
            if (isLabel(code) && code != 59) {
                mOut.append(" \\Sy\\S-");
                mOut.appendMark(true, code);
                mOut.append('(');
                featureText(value);
                mOut.append(')');
                mOut.appendMark(false, code);
                mOut.append("\\s-\\sy");
                mLabelAfterText = true;
            } else if (code == 13) {
                qwstring wrapped;
                QWTolvernRenderer::wrapPronunciation(value, wrapped);
                mOut.append(wrapped);
            } else if (code == 40) {
                qwstring const* const inline151 = mProduct == 14 ? firstFeatureText(f, 151) : nullptr;
                if (inline151 != nullptr) {
                    mOut.appendMark(true, 151);
                    writeBrackets(*inline151, {false, false, "\\Sk\\SI", "\\Sk\\SI", "\\sI\\sk "}, mOut);
                    mOut.appendMark(false, 151);
                    mOut.append(' ');
                } else {
                    mOut.append(' ');
                    writeBrackets(value, {true, false, "\\Sk\\SI", "\\Sk\\SI", "\\sI\\sk"}, mOut);
                }
            } else if (code == 73) {
                mOut.append(' ');
                mOut.appendMark(true, 73);
                mOut.append("\\SB\\Sb");
                QWTaggedTextBuffer label(value);
                QWRenderText::replaceAtTokens(label, "\\sb", "\\sk");
                QWRenderText::replaceAtTokens(label, "\\Sb", "\\sb\\sB\\Sk");
                mOut.append(label);
                mOut.appendMark(false, 73);
            } else if (code == 86) {
                if (phraseClose == nullptr) {
                    bool const inlineProduct = isInlineProduct(mProduct);
                    mOut.append(inlineProduct ? "\\PP" : "\\PG");
                    phraseClose = inlineProduct ? "\\pP" : "\\pG";
                    mOut.append("\\Sy");
                    if (!has.contains(113) || mProduct == 14) mOut.append(kDiamond);
                    mOut.append("\\sy ");
                } else {
                    mOut.append("\\Sk,\\sk ");
                }
                if (has.contains(71) && has.contains(102)) mOut.append("\\SyPROV\\sy ");
                feature(86, value);
            } else {
                feature(code, value);
            }
        }
        if (phraseClose != nullptr) mOut.append(phraseClose);
    }

    QWRenderView const& mView;
    QWTerm const& mTerm;
    QWFeatureCodeTable const& mTable;
    unsigned long mOptions;
    QWTaggedTextBuffer& mOut;
    unsigned long mProduct;

    bool mHasKeyword = false;
    char const* mLineClose = "";
    bool mPartOfSpeechLine = false;    // the line start was a later term's part-of-speech line
    bool mTrademarkWritten = false;    // feature 59 stood on the headword line

    bool mNumberedBlockOpen = false;
    bool mPreviousWasBox = false;
    bool mPreviousHadExample = false;
    bool mPreviousHadExpansionOrExample = false;
    bool mCrossBlockOpened = false;
    int mNumbersWritten = 0;
    int mPhraseNumbers = 0;
    int mLettersSinceNumber = 0;
    bool mLetterSinceNumber = false;
    // The previous definition wrote a text (reset by an empty text and by a number).
    bool mTextWritten = false;
    // A ";" or a label heading came after the last text.
    bool mSeparatorAfterText = false;
    // A label was written after the last text.
    bool mLabelAfterText = false;
};

}  // namespace

void QWTolvernRenderer::toTolvernTaggedText(QWRenderView const& view,
                                            QWFeatureCodeTable const& table,
                                            QWTaggedTextBuffer& out, unsigned long options)
{
    out.clear();
    if (view.mTerm == nullptr) return;
    TolvernWriter(view, table, options, out).write();
}

void QWTolvernRenderer::toTolvernTaggedText(QWRenderView const& view,
                                            QWFeatureCodeTable const& table, qwstring& out,
                                            unsigned long options)
{
    QWTaggedTextBuffer buffer;
    toTolvernTaggedText(view, table, buffer, options);
    buffer.toString(out);
}

void QWTolvernRenderer::wrapPronunciation(qwstring const& text, qwstring& result)
{
    QWTaggedTextBuffer out;
    out.appendMark(true, 13);
    qwstring_iterator const mark = text.find("\\M");
    if (mark.isAtEnd()) {
        out.append(text);
    } else {
        qwstring before = text.substr(0, mark.getCharIndex());
        qwstring rest = text.substr(mark.getCharIndex());
        before.trim();
        rest.trim();
        out.append(before);
        out.append(' ');
        out.append(rest);
    }
    out.appendMark(false, 13);
    out.toString(result);
}

int QWTolvernRenderer::expandListMarks(bool first, qwstring const& text, qwstring const& items,
                                       qwstring& result)
{
    QWTaggedTextBuffer source(text);
    int places = 0;
    for (int i = 0; i + 1 < source.length(); ++i) {
        if (source[i] == '$' && source[i + 1] == '$') {
            ++places;
            ++i;
        }
    }
    if (places == 0) {
        result = text;
        return 0;
    }
    unsigned long const code = first ? 4 : 5;
    QWTaggedTextBuffer list(items);
    int itemAt = 0;
    int placesLeft = places;
    QWTaggedTextBuffer out;
    for (int i = 0; i < source.length(); ++i) {
        if (!(source[i] == '$' && i + 1 < source.length() && source[i + 1] == '$')) {
            out.append(source[i]);
            continue;
        }
        ++i;
        --placesLeft;
        out.appendMark(true, code);
        if (placesLeft == 0) {
            for (int k = itemAt; k < list.length(); ++k) out.append(list[k]);
            itemAt = list.length();
        } else {
            while (itemAt < list.length() && list[itemAt] != ',') out.append(list[itemAt++]);
            while (itemAt < list.length() && (list[itemAt] == ',' || list[itemAt] == ' ')) ++itemAt;
        }
        out.appendMark(false, code);
    }
    out.toString(result);
    return places;
}
