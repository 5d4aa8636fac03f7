// Feature markup for XHTML: the tags round each feature and the operations that turn feature
// text into XHTML. They are the merged iterator's static members of the same names
// (QWDMIterator::startV7Feature(out, f) is QWXHTMLFeatures::startV7Feature(out, f), and so on);
// the XHTML renderers build entries from them.
//
// Every operation gives well-formed XHTML for any input: what one opens within its text it also
// closes there (an unmatched closing is dropped), and attribute values are quoted and escaped.
// Outputs are UTF-8.
#ifndef QWXHTMLFEATURES_H
#define QWXHTMLFEATURES_H

#include "qwfeaturetables.h"

class QWXHTMLFeatures {
public:
    // The own part's opening / closing; "feature < kQWNKestrivantaFeatureTypes" reported and
    // nothing appended for 32 or more.
    static void startV7Feature(qwstring& out, unsigned long feature);
    static void endV7Feature(qwstring& out, unsigned long feature);
    // The Tolvern part's opening / closing; "feature < kQWNFeatureTypes" reported and nothing
    // appended for 165 or more.
    static void startTolvernV7Feature(qwstring& out, unsigned long feature);
    static void endTolvernV7Feature(qwstring& out, unsigned long feature);
    // True when the XHTML renderer writes the feature generically from the table (flag 0);
    // false for the features it treats itself and for ids of 165 or more (which it leaves out).
    static bool isTolvernGenericFeature(unsigned long feature);

    // First step: "&", "<", ">" escaped; straight quotes made curly by the character before each
    // (feature 13 keeps them); feature 13 (pronunciation) is split at ";" first and written as
    // "[a] [b]". Ids of 165 or more are formatted like any other feature.
    static void formatV7FeatureText(qwstring& text, unsigned long feature);
    // The first step, word links with the two marks when mark is set, then the second step.
    static void formatV7FeatureText(qwstring& text, unsigned long feature, bool mark,
                                    qwstring const& open, qwstring const& close);
    // Second step: "\SB"/"\sB" to strong, "\SI"/"\sI" to em, "\SN" name "\sN" ... "\sn" to a span
    // of class name, "\Sn" dropped, other commands kept, "--" to an em dash.
    static void formatV7FeatureTextAfterWordMarkAdditions(qwstring& text, unsigned long feature);
    // Last step of a Tolvern XHTML entry: the first pass of the list text with XHTML (feature
    // marks to the Tolvern part's tags, braces to em, "\SI"/"\sI" to i, other styles dropped);
    // with mode (the number of senses) 1 the first definitionNumber span goes.
    static void finishTolvernFormatting(qwstring& text, int mode);
    // Inflection brackets to spans: "[[" ... "]]" feature 40, "[" ... "]" feature 4; empty
    // brackets dropped; the result trimmed and returned as " text" (inline) or " (text)".
    static qwstring fixTolvernInflection(qwstring const& text, bool inlineForm);
};

#endif
