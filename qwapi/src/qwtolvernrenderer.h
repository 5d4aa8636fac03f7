// The term renderer for the Tolvern content (products 8 to 16): the feature-marked text of one
// entry of the licensed dictionaries, whose terms carry many more features (ids 32 to 164) and
// whose layout depends on the product: the headword line, sub-entries, sense numbers and letters,
// labels, inflections, phrases, cross references and boxes.
//
// Module-set entry points (see qwrenderview.h for the view):
//     toTolvernTaggedText(it, out, options) -> QWTolvernRenderer::toTolvernTaggedText(view of it,
//                                              mFeatureCodeTable, out, options)
// and the helpers wrapPronunciation and expandListMarks below, which are the renderer's own.
#ifndef QWTOLVERNRENDERER_H
#define QWTOLVERNRENDERER_H

#include "qwfeaturetables.h"
#include "qwrenderview.h"

class QWTolvernRenderer {
public:
    // Empties out and writes the term's feature-marked text as UTF-8. Nothing for a view without
    // a term, or for a term that is not the first of its headword while the first module stands
    // at the start of its headword. Options: word links (1), found through a stem (2), speaker
    // icon (8), no ";" between example phrases (16). Features of code 165 or more are left out.
    static void toTolvernTaggedText(QWRenderView const& view, QWFeatureCodeTable const& table,
                                    qwstring& out, unsigned long options);
    static void toTolvernTaggedText(QWRenderView const& view, QWFeatureCodeTable const& table,
                                    QWTaggedTextBuffer& out, unsigned long options);

    // result = "\M"13 text "\m"13; when the text holds a "\M", the part before the first one and
    // the rest are each trimmed and joined by one space inside the mark.
    static void wrapPronunciation(qwstring const& text, qwstring& result);

    // Fills the "$$" places of a phrase with the items (separated by ","; spaces and commas
    // after an item are skipped; the last place takes all the rest), each between "\M"4 and
    // "\m"4 (first) or "\M"5 and "\m"5. A single "$" stays. Returns the number of places; with
    // none, result is the text.
    static int expandListMarks(bool first, qwstring const& text, qwstring const& items,
                               qwstring& result);
};

#endif
