// The term renderer for the engine's own dictionaries (every product but the Tolvern content,
// 8 to 16): the feature-marked text of one entry.
//
// The text is one list entry: a main line (or, for a multi-word term under an earlier headword
// line, an entry line that starts with a bullet), the term text with the headword marked in it,
// the term's own features, one block per definition, then usage and etymology. The module set's
// toKestrivantaTaggedText(it, out, options) is QWTermRenderer::toKestrivantaTaggedText(view of
// it, out, options) (see qwrenderview.h for the view).
#ifndef QWTERMRENDERER_H
#define QWTERMRENDERER_H

#include "qwrenderview.h"

class QWTermRenderer {
public:
    // Empties out and writes the term's feature-marked text as UTF-8; nothing for a view without
    // a term. Options: word links (1), stem arrow (2), regular-expression search (4).
    static void toKestrivantaTaggedText(QWRenderView const& view, qwstring& out,
                                        unsigned long options);
    static void toKestrivantaTaggedText(QWRenderView const& view, QWTaggedTextBuffer& out,
                                        unsigned long options);
};

#endif
