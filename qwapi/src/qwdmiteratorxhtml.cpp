// The merged iterator's XHTML feature helpers: the operations of QWXHTMLFeatures under the names
// the XHTML renderers call them by.
#include "qwdmiterator.h"

#include "qwxhtmlfeatures.h"

void QWDMIterator::startV7Feature(qwstring& out, unsigned long feature) { QWXHTMLFeatures::startV7Feature(out, feature); }

void QWDMIterator::endV7Feature(qwstring& out, unsigned long feature) { QWXHTMLFeatures::endV7Feature(out, feature); }

void QWDMIterator::startTolvernV7Feature(qwstring& out, unsigned long feature)
{
    QWXHTMLFeatures::startTolvernV7Feature(out, feature);
}

void QWDMIterator::endTolvernV7Feature(qwstring& out, unsigned long feature)
{
    QWXHTMLFeatures::endTolvernV7Feature(out, feature);
}

bool QWDMIterator::isTolvernGenericFeature(unsigned long feature)
{
    return QWXHTMLFeatures::isTolvernGenericFeature(feature);
}

void QWDMIterator::formatV7FeatureText(qwstring& text, unsigned long feature)
{
    QWXHTMLFeatures::formatV7FeatureText(text, feature);
}

void QWDMIterator::formatV7FeatureText(qwstring& text, unsigned long feature, bool mark, qwstring const& open,
                                       qwstring const& close)
{
    QWXHTMLFeatures::formatV7FeatureText(text, feature, mark, open, close);
}

void QWDMIterator::formatV7FeatureTextAfterWordMarkAdditions(qwstring& text, unsigned long feature)
{
    QWXHTMLFeatures::formatV7FeatureTextAfterWordMarkAdditions(text, feature);
}

void QWDMIterator::finishTolvernFormatting(qwstring& text, int mode) { QWXHTMLFeatures::finishTolvernFormatting(text, mode); }

qwstring QWDMIterator::fixTolvernInflection(qwstring const& text, bool inlineForm)
{
    return QWXHTMLFeatures::fixTolvernInflection(text, inlineForm);
}
