// The feature-marked text of a term of the engine's own dictionaries.
#include "qwtermrenderer.h"

namespace {

char const kW[] = "\\SW";
char const kWEnd[] = "\\sW";
char const kX[] = "\\SX";
char const kXEnd[] = "\\sX";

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
        qwstring text;
        if (mTerm.getFeature(14, text)) mOut.appendFeature(14, text);
        if (mTerm.getFeature(15, text)) mOut.appendFeature(15, text);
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
            QWRenderText::appendFeatureText(mOut, marked.toString(), mOptions, kW, kWEnd);
        }
        mOut.appendMark(false, 1);
    }

    void writeTermFeatures()
    {
        qwstring text;
        if (!mTerm.mPartOfSpeech.empty()) feature(4, mTerm.mPartOfSpeech);
        if (mTerm.getFeature(20, text)) feature(20, text);
        if (mTerm.getFeature(13, text)) feature(13, text);
        if (mTerm.getFeature(16, text)) feature(16, text, kW, kWEnd);
        if (mTerm.getFeature(19, text)) feature(19, text);
    }

    void writeDefinitions()
    {
        bool const several = mTerm.mDefinitions.size() > 1;
        unsigned long number = 1;
        for (QWList<QWDefinition>::const_iterator it = mTerm.mDefinitions.begin(); !it.isAtEnd();
             ++it, ++number) {
            QWDefinition const& d = *it;
            qwstring text;
            mOut.append("\\F");
            mOut.append(48 + number);
            if (several) mOut.append("\\Sk\\D\\sk ");

            if (d.getFeature(11, text)) feature(11, text);
            if (d.getFeature(26, text)) feature(26, text, kW, kWEnd);
            // A definition's dialect is written with the markup of feature 31.
            if (d.getFeature(30, text)) feature(31, text, kW, kWEnd);

            if (mView.highlight(mOptions) && !mView.mMatchedHeadword) {
                QWRenderText::appendWithMatch(mOut, d.mText, mView);
            } else if ((mOptions & kQWRenderWordLinks) != 0) {
                feature(d.mRank == 100 ? 6 : 8, d.mText, kX, kXEnd);
            } else {
                mOut.append(d.mText);
            }

            if (!d.mPartOfSpeech.empty()) feature(5, d.mPartOfSpeech);
            if (d.getFeature(21, text)) feature(21, text);
            writePair(d, 22, 23);
            writePair(d, 24, 25);
            if (d.getFeature(29, text)) feature(29, text);
            if (d.getFeature(31, text)) feature(31, text);
            if (d.getFeature(17, text)) feature(17, text, kX, kXEnd);
            if (d.getFeature(18, text)) feature(18, text, kX, kXEnd);
        }
    }

    // Source-language and translation forms of one kind in one pair of brackets.
    void writePair(QWDefinition const& d, unsigned long source, unsigned long translation)
    {
        qwstring a;
        qwstring b;
        bool const hasA = d.getFeature(source, a);
        bool const hasB = d.getFeature(translation, b);
        if (!hasA && !hasB) return;
        mOut.append("\\Sk(\\sk");
        if (hasA) feature(source, a, kW, kWEnd);
        if (hasA && hasB) mOut.append(" \\Sk/\\sk ");
        if (hasB) feature(translation, b, kX, kXEnd);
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
