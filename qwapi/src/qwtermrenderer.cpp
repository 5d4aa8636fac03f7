// The feature-marked text of a term of the engine's own dictionaries.
#include "qwtermrenderer.h"

namespace {

char const kW[] = "\\SW";
char const kWEnd[] = "\\sW";
char const kX[] = "\\SX";
char const kXEnd[] = "\\sX";

// The text of the first feature of a code, or null: the renderer reads a dozen codes of every
// definition, and most are absent.
qwstring const* findFeatureText(QWFeatureList const& features, unsigned long code)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) {
        if (it->mSecond == code) return &it->mFirst;
    }
    return nullptr;
}

class OwnWriter {
public:
    OwnWriter(QWRenderView const& view, unsigned long options, QWTaggedTextBuffer& out)
        : mView(view), mTerm(*view.mTerm), mOptions(options), mOut(out)
    {
    }

    void write()
    {
        writeLineStart();
        writeTermText();
        writeTermFeatures();
        writeDefinitions();
        if (qwstring const* text = findFeatureText(mTerm.mFeatures, 14)) mOut.appendFeature(14, *text);
        if (qwstring const* text = findFeatureText(mTerm.mFeatures, 15)) mOut.appendFeature(15, *text);
    }

private:
    // F(f, text) with the text run through the word links of the given kind.
    void feature(unsigned long f, qwstring const& text, char const* open = nullptr,
                 char const* close = nullptr)
    {
        mOut.appendMark(true, f);
        if (open != nullptr) {
            QWRenderText::appendFeatureText(mOut, text, mOptions, open, close);
        } else {
            mOut.append(text);
        }
        mOut.appendMark(false, f);
    }

    void writeLineStart()
    {
        char const* prefix = (mOptions & kQWRenderFoundByStem) != 0 ? "\\SU→\\sU " : "";
        bool const single = mTerm.mText.find(' ').isAtEnd() || (mOptions & kQWRenderRegexSearch) != 0;
        if (single) {
            mOut.append("\\TM");
            mOut.append(prefix);
            return;
        }
        if (mView.mFirstTermOfHeadword) {
            mOut.append("\\TM");
            mOut.append(prefix);
            mOut.appendMark(true, 1);
            feature(2, mTerm.mHeadword, kW, kWEnd);
            mOut.appendMark(false, 1);
        } else {
            mOut.append(prefix);
        }
        mOut.append("\\TE\\Sk\\SU•\\sU\\sk ");
    }

    void writeTermText()
    {
        mOut.appendMark(true, 1);
        if (mView.highlight(mOptions) && mView.mMatchedHeadword) {
            QWRenderText::appendWithMatch(mOut, mTerm.mText, mView);
        } else {
            // The headword marked inside the text; a text without it gets an empty feature 2.
            qwstring_iterator const at = mTerm.mText.find(mTerm.mHeadword);
            int const start = at.isAtEnd() ? mTerm.mText.length() : at.getCharIndex();
            int const length = at.isAtEnd() ? 0 : mTerm.mHeadword.length();
            QWTaggedTextBuffer marked;
            marked.append(mTerm.mText.substr(0, start));
            marked.appendFeature(2, mTerm.mText.substr(start, length));
            marked.append(mTerm.mText.substr(start + length));
            // As the text would read back from UTF-8: code points keep their low 31 bits.
            for (int i = 0; i < marked.length(); ++i) marked.set(i, marked[i] & 0x7FFFFFFFul);
            if ((mOptions & kQWRenderWordLinks) != 0) {
                QWRenderText::appendWordLinked(mOut, marked, kW, kWEnd);
            } else {
                mOut.append(marked);
            }
        }
        mOut.appendMark(false, 1);
    }

    void writeTermFeatures()
    {
        QWFeatureList const& f = mTerm.mFeatures;
        if (!mTerm.mPartOfSpeech.empty()) feature(4, mTerm.mPartOfSpeech);
        if (qwstring const* text = findFeatureText(f, 20)) feature(20, *text);
        if (qwstring const* text = findFeatureText(f, 13)) feature(13, *text);
        if (qwstring const* text = findFeatureText(f, 16)) feature(16, *text, kW, kWEnd);
        if (qwstring const* text = findFeatureText(f, 19)) feature(19, *text);
    }

    void writeDefinitions()
    {
        bool const several = mTerm.mDefinitions.size() > 1;
        unsigned long number = 1;
        for (QWList<QWDefinition>::const_iterator it = mTerm.mDefinitions.begin(); !it.isAtEnd();
             ++it, ++number) {
            QWDefinition const& d = *it;
            QWFeatureList const& f = d.mFeatures;
            mOut.append("\\F");
            mOut.append(48 + number);
            if (several) mOut.append("\\Sk\\D\\sk ");

            if (qwstring const* text = findFeatureText(f, 11)) feature(11, *text);
            if (qwstring const* text = findFeatureText(f, 26)) feature(26, *text, kW, kWEnd);
            // A definition's dialect is written with the markup of feature 31.
            if (qwstring const* text = findFeatureText(f, 30)) feature(31, *text, kW, kWEnd);

            if (mView.highlight(mOptions) && !mView.mMatchedHeadword) {
                QWRenderText::appendWithMatch(mOut, d.mText, mView);
            } else if ((mOptions & kQWRenderWordLinks) != 0) {
                feature(d.mRank == 100 ? 6 : 8, d.mText, kX, kXEnd);
            } else {
                mOut.append(d.mText);
            }

            if (!d.mPartOfSpeech.empty()) feature(5, d.mPartOfSpeech);
            if (qwstring const* text = findFeatureText(f, 21)) feature(21, *text);
            writePair(d, 22, 23);
            writePair(d, 24, 25);
            if (qwstring const* text = findFeatureText(f, 29)) feature(29, *text);
            if (qwstring const* text = findFeatureText(f, 31)) feature(31, *text);
            if (qwstring const* text = findFeatureText(f, 17)) feature(17, *text, kX, kXEnd);
            if (qwstring const* text = findFeatureText(f, 18)) feature(18, *text, kX, kXEnd);
        }
    }

    // Source-language and translation forms of one kind in one pair of brackets.
    void writePair(QWDefinition const& d, unsigned long source, unsigned long translation)
    {
        qwstring const* a = findFeatureText(d.mFeatures, source);
        qwstring const* b = findFeatureText(d.mFeatures, translation);
        if (a == nullptr && b == nullptr) return;
        mOut.append("\\Sk(\\sk");
        if (a != nullptr) feature(source, *a, kW, kWEnd);
        if (a != nullptr && b != nullptr) mOut.append(" \\Sk/\\sk ");
        if (b != nullptr) feature(translation, *b, kX, kXEnd);
        mOut.append("\\Sk)\\sk ");
    }

    QWRenderView const& mView;
    QWTerm const& mTerm;
    unsigned long mOptions;
    QWTaggedTextBuffer& mOut;
};

}  // namespace

void QWTermRenderer::toKestrivantaTaggedText(QWRenderView const& view, QWTaggedTextBuffer& out,
                                             unsigned long options)
{
    out.clear();
    if (view.mTerm == nullptr) return;
    OwnWriter(view, options, out).write();
}

void QWTermRenderer::toKestrivantaTaggedText(QWRenderView const& view, qwstring& out,
                                             unsigned long options)
{
    QWTaggedTextBuffer buffer;
    toKestrivantaTaggedText(view, buffer, options);
    buffer.toString(out);
}
