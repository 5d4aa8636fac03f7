// Term list text: the text the result list lays out for one entry.
//
// An entry becomes list text in two stages. A term renderer (qwtermrenderer.h for the engine's
// own products, qwtolvernrenderer.h for Tolvern content) writes feature-marked text; then the
// marks are replaced by the list table's commands (qwfeaturetables.h), braces become italics, and
// spaces and commas are tidied. The module set's toTaggedText and getListBoxText are these two
// stages over the merged iterator's current term:
//     toTaggedText(it, out, options)    ->  QWListText::toTaggedText(view of it, mFeatureCodeTable, out, options)
//     getListBoxText(it, out, options)  ->  QWListText::getListBoxText(view of it, mFeatureCodeTable, out, options)
// `out` always comes back as UTF-8, whatever encoding it had.
#ifndef QWLISTTEXT_H
#define QWLISTTEXT_H

#include "qwfeaturetables.h"
#include "qwrenderview.h"
#include "qwtaggedtext.h"

class QWListText {
public:
    // Feature-marked text of the view's term: the Tolvern renderer for Tolvern content (the
    // first module's product byte 8 to 16), the own renderer otherwise.
    static void toTaggedText(QWRenderView const& view, QWFeatureCodeTable const& table,
                             qwstring& out, unsigned long options);
    // List text of the view's term: toTaggedText, then both passes below (the Tolvern low table
    // serves features 0 to 31 of Tolvern content).
    static void getListBoxText(QWRenderView const& view, QWFeatureCodeTable const& table,
                               qwstring& out, unsigned long options);

    // First pass: "{" and "}" become "\SI" and "\sI"; "\M"f and "\m"f (f < 165) become the
    // feature's opening and closing text from the table (the Tolvern low table for f < 32 when
    // tolvern, else the own table), with one space before the opening of feature 59 of Tolvern
    // content unless the text so far is empty or ends with a space; every other command, a mark
    // of feature 165 or more included, is copied whole with its argument.
    static void replaceFeatureMarks(QWTaggedTextBuffer const& marked, QWFeatureCodeTable const& table,
                                    bool tolvern, QWTaggedTextBuffer& out);

    // Second pass: commands are copied whole (a backslash and a character that is no command
    // letter take one more character with them); of the ordinary characters, compared with the
    // last one kept (commands between do not count), " ," loses the space (and a comma before
    // that space), "  " its first space, ",," its first comma.
    static void tidySpacesAndCommas(QWTaggedTextBuffer const& text, QWTaggedTextBuffer& out);

    // Both passes over a feature-marked text.
    static void markedTextToListText(qwstring const& marked, QWFeatureCodeTable const& table,
                                     bool tolvern, qwstring& out);
};

#endif
