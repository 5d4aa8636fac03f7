// Writing helpers shared by the two term renderers.
#include "qwrenderview.h"

#include <algorithm>

bool QWRenderView::matchIn(int length, int& start, int& end) const
{
    start = std::max(0, std::min(mMatchStart, length));
    end = std::max(0, std::min(mMatchEnd, length));
    return start < end;
}

namespace {

// Whether a mark is one of the two the renderers use ("\SW"/"\sW" or "\SX"/"\sX"), whose
// decoded forms are kept.
bool isMark(char const* mark, char stateLetter, char kind)
{
    return mark[0] == '\\' && mark[1] == stateLetter && mark[2] == kind && mark[3] == 0;
}

}  // namespace

void QWRenderText::appendFeatureText(QWTaggedTextBuffer& out, qwstring const& text,
                                     unsigned long options, char const* open, char const* close)
{
    if ((options & kQWRenderWordLinks) == 0) {
        out.append(text);
        return;
    }
    // The renderers mark many small texts: one scratch buffer serves every call (the engine runs
    // on one thread, and this never calls itself).
    static QWTaggedTextBuffer scratch;
    scratch.clear();
    scratch.append(text);
    appendWordLinked(out, scratch, open, close);
}

void QWRenderText::appendWordLinked(QWTaggedTextBuffer& out, QWTaggedTextBuffer const& text,
                                    char const* open, char const* close)
{
    // The two marks the renderers use are decoded once.
    static QWTaggedTextBuffer const kOpenW("\\SW");
    static QWTaggedTextBuffer const kCloseW("\\sW");
    static QWTaggedTextBuffer const kOpenX("\\SX");
    static QWTaggedTextBuffer const kCloseX("\\sX");
    bool const w = isMark(open, 'S', 'W') && isMark(close, 's', 'W');
    bool const x = !w && isMark(open, 'S', 'X') && isMark(close, 's', 'X');
    if (w || x) {
        QWTaggedText::appendWordMarks(out, text, w ? kOpenW : kOpenX, w ? kCloseW : kCloseX);
    } else {
        QWTaggedText::appendWordMarks(out, text, QWTaggedTextBuffer(open), QWTaggedTextBuffer(close));
    }
}

void QWRenderText::appendFeatureText(qwstring& out, qwstring const& text, unsigned long options,
                                     qwstring const& open, qwstring const& close)
{
    if (out.getEncoding() != kQWSUTF8) out.setEncoding(kQWSUTF8);
    if ((options & kQWRenderWordLinks) == 0) {
        out += text;
        return;
    }
    qwstring marked(text);
    QWTaggedText::addWordMarks(marked, open, close);
    out += marked;
}

void QWRenderText::appendWithMatch(QWTaggedTextBuffer& out, qwstring const& text,
                                   QWRenderView const& view)
{
    int start = 0;
    int end = 0;
    if (!view.matchIn(text.length(), start, end)) {
        out.append(text);
        return;
    }
    out.append(text.substr(0, start));
    out.appendFeature(3, text.substr(start, end - start));
    out.append(text.substr(end));
}

void QWRenderText::replaceAtTokens(QWTaggedTextBuffer& text, char const* pattern, char const* with)
{
    if (text.find(pattern) < 0) return;
    QWTaggedTextBuffer const what(pattern);
    QWTaggedTextBuffer out;
    QWTaggedTextReader reader(text);
    int const n = what.length();
    while (!reader.atEnd()) {
        int const at = reader.position();
        if (at + n <= text.length() && text[at] == what[0] &&
            std::equal(what.data(), what.data() + n, text.data() + at)) {
            out.append(with);
            // Step over the pattern token by token, so that the walk stays on token boundaries.
            while (!reader.atEnd() && reader.position() < at + n) reader.next();
            continue;
        }
        out.append(reader.next());
    }
    text.swap(out);
}
