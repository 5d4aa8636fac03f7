// Feature marks to list text: the two passes over a renderer's output.
#include "qwlisttext.h"

#include "qwtermrenderer.h"
#include "qwtolvernrenderer.h"

namespace {

// Removed characters of the second pass are overwritten with this value and dropped when the
// text is handed out; it is no code point, so no text can contain it.
unsigned long const kRemoved = 0xFFFFFFFFul;

// A stack of indexes with an append the compiler inlines: the second pass pushes one entry for
// every ordinary character.
class OrdinaryStack {
public:
    ~OrdinaryStack() { delete[] mData; }
    bool empty() const { return mSize == 0; }
    int back() const { return mData[mSize - 1]; }
    void pop_back() { --mSize; }
    void clear() { mSize = 0; }
    void push_back(int i)
    {
        if (mSize == mCapacity) {
            int const capacity = mCapacity == 0 ? 256 : mCapacity * 2;
            int* data = new int[static_cast<std::size_t>(capacity)];
            for (int k = 0; k < mSize; ++k) data[k] = mData[k];
            delete[] mData;
            mData = data;
            mCapacity = capacity;
        }
        mData[mSize++] = i;
    }

private:
    int* mData = nullptr;
    int mSize = 0;
    int mCapacity = 0;
};

}  // namespace

void QWListText::replaceFeatureMarks(QWTaggedTextBuffer const& marked,
                                     QWFeatureCodeTable const& table, bool tolvern,
                                     QWTaggedTextBuffer& out)
{
    out.clear();
    out.reserveMore(marked.length() * 3);
    QWTaggedTextReader reader(marked);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (!token.isCommand()) {
            // Braces are italic brackets; as the argument of a command they never reach here.
            if (token.mCharacter == '{') {
                out.append("\\SI");
            } else if (token.mCharacter == '}') {
                out.append("\\sI");
            } else {
                out.append(token.mCharacter);
            }
            continue;
        }
        if (token.isFeatureMark() && token.mArgument < kQWNFeatureTypes) {
            QWFeatureMarkup const* markup = QWFeatureTables::listMarkup(table, token.mArgument, tolvern);
            if (markup == nullptr) continue;
            bool const open = token.mCharacter == 'M';
            // A trademark label of Tolvern content follows its word after one space.
            if (open && tolvern && token.mArgument == 59 && !out.empty() && out.last() != ' ')
                out.append(' ');
            out.append(open ? markup->mOpen : markup->mClose);
            continue;
        }
        // Every other command, a mark of an unknown feature included, goes through whole.
        out.append(token);
    }
}

void QWListText::tidySpacesAndCommas(QWTaggedTextBuffer const& text, QWTaggedTextBuffer& out)
{
    out.clear();
    out.reserveMore(text.length());
    // The indexes in out of the ordinary characters still standing, last one at the back: a
    // removal may reach back past commands to the character before the last one. Kept from call
    // to call (the engine runs on one thread).
    static OrdinaryStack ordinary;
    ordinary.clear();
    bool removed = false;
    QWTaggedTextReader reader(text, QWTaggedTextReader::kUnknownWithArgument);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) {
            out.append(token);
            continue;
        }
        unsigned long const c = token.mCharacter;
        if (!ordinary.empty()) {
            unsigned long const previous = out[ordinary.back()];
            if ((previous == ' ' && (c == ',' || c == ' ')) || (previous == ',' && c == ',')) {
                out.set(ordinary.back(), kRemoved);
                ordinary.pop_back();
                removed = true;
                // " ," after a comma: that comma goes too.
                if (previous == ' ' && c == ',' && !ordinary.empty() && out[ordinary.back()] == ',') {
                    out.set(ordinary.back(), kRemoved);
                    ordinary.pop_back();
                }
            }
        }
        ordinary.push_back(out.length());
        out.append(c);
    }
    if (!removed) return;
    int kept = 0;
    for (int i = 0; i < out.length(); ++i) {
        if (out[i] != kRemoved) out.set(kept++, out[i]);
    }
    out.truncate(kept);
}

void QWListText::markedTextToListText(qwstring const& marked, QWFeatureCodeTable const& table,
                                      bool tolvern, qwstring& out)
{
    QWTaggedTextBuffer source(marked);
    QWTaggedTextBuffer firstPass;
    replaceFeatureMarks(source, table, tolvern, firstPass);
    QWTaggedTextBuffer secondPass;
    tidySpacesAndCommas(firstPass, secondPass);
    secondPass.toString(out);
}

namespace {

void renderTerm(QWRenderView const& view, QWFeatureCodeTable const& table, QWTaggedTextBuffer& out,
                unsigned long options)
{
    if (view.isTolvern()) {
        QWTolvernRenderer::toTolvernTaggedText(view, table, out, options);
    } else {
        QWTermRenderer::toKestrivantaTaggedText(view, out, options);
    }
}

}  // namespace

void QWListText::toTaggedText(QWRenderView const& view, QWFeatureCodeTable const& table,
                              qwstring& out, unsigned long options)
{
    QWTaggedTextBuffer marked;
    renderTerm(view, table, marked, options);
    marked.toString(out);
}

void QWListText::getListBoxText(QWRenderView const& view, QWFeatureCodeTable const& table,
                                qwstring& out, unsigned long options)
{
    // The list asks for the text of every entry it lays out, scrolls or pages: the three working
    // buffers are kept from call to call (the engine runs on one thread), so that long entries
    // do not cost three fresh large blocks each time.
    static QWTaggedTextBuffer marked;
    static QWTaggedTextBuffer firstPass;
    static QWTaggedTextBuffer secondPass;
    renderTerm(view, table, marked, options);
    replaceFeatureMarks(marked, table, view.isTolvern(), firstPass);
    tidySpacesAndCommas(firstPass, secondPass);
    secondPass.toString(out);
}
