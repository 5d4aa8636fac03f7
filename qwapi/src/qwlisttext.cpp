// Feature marks to list text: the two passes over a renderer's output.
#include "qwlisttext.h"

#include "qwassert.h"
#include "qwtermrenderer.h"
#include "qwtolvernrenderer.h"

#include <vector>

namespace {

// Removed characters of the second pass are overwritten with this value and dropped when the
// text is handed out; it is no code point, so no text can contain it.
unsigned long const kRemoved = 0xFFFFFFFFul;

}  // namespace

void QWListText::replaceFeatureMarks(QWTaggedTextBuffer const& marked,
                                     QWFeatureCodeTable const& table, bool tolvern,
                                     QWTaggedTextBuffer& out)
{
    out.clear();
    out.codePoints().reserve(static_cast<std::size_t>(marked.length()) * 3);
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
    std::vector<unsigned long>& result = out.codePoints();
    result.reserve(static_cast<std::size_t>(text.length()));
    // The indexes in result of the ordinary characters still standing, last one at the back: a
    // removal may reach back past commands to the character before the last one.
    std::vector<std::size_t> ordinary;
    QWTaggedTextReader reader(text, QWTaggedTextReader::kUnknownWithArgument);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) {
            out.append(token);
            continue;
        }
        unsigned long const c = token.mCharacter;
        if (!ordinary.empty()) {
            unsigned long const previous = result[ordinary.back()];
            if ((previous == ' ' && (c == ',' || c == ' ')) || (previous == ',' && c == ',')) {
                result[ordinary.back()] = kRemoved;
                ordinary.pop_back();
                // " ," after a comma: that comma goes too.
                if (previous == ' ' && c == ',' && !ordinary.empty() &&
                    result[ordinary.back()] == ',') {
                    result[ordinary.back()] = kRemoved;
                    ordinary.pop_back();
                }
            }
        }
        ordinary.push_back(result.size());
        result.push_back(c);
    }
    std::size_t kept = 0;
    for (unsigned long c : result) {
        if (c != kRemoved) result[kept++] = c;
    }
    result.resize(kept);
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
    QWTaggedTextBuffer marked;
    renderTerm(view, table, marked, options);
    QWTaggedTextBuffer firstPass;
    replaceFeatureMarks(marked, table, view.isTolvern(), firstPass);
    QWTaggedTextBuffer secondPass;
    tidySpacesAndCommas(firstPass, secondPass);
    secondPass.toString(out);
}
