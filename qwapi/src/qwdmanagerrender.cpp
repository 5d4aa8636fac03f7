// The module set's renderer entry points: each fills a view of the merged iterator's current term
// and hands it to the renderer that owns the work (qwlisttext.h, qwtermrenderer.h,
// qwtolvernrenderer.h), with the set's feature-code table.
#include "qwdmanager.h"

#include "qwlisttext.h"
#include "qwrenderview.h"
#include "qwtermrenderer.h"
#include "qwtolvernrenderer.h"

bool QWDManager::buildFeatureCodeTable() { return QWFeatureTables::buildFeatureCodeTable(mFeatureCodeTable); }

bool QWDManager::hasMainFeatureFlag(unsigned long feature, unsigned long product) const
{
    return QWFeatureTables::hasMainFeatureFlag(mFeatureCodeTable, feature, product);
}

void QWDManager::appendFeatureText(qwstring& out, qwstring const& text, unsigned long options,
                                   qwstring const& open, qwstring const& close) const
{
    QWRenderText::appendFeatureText(out, text, options, open, close);
}

void QWDManager::toTaggedText(QWDMIterator const& it, qwstring& out, unsigned long options) const
{
    QWRenderView view;
    it.fillRenderView(view);
    QWListText::toTaggedText(view, mFeatureCodeTable, out, options);
}

void QWDManager::getListBoxText(QWDMIterator const& it, qwstring& out, unsigned long options) const
{
    QWRenderView view;
    it.fillRenderView(view);
    QWListText::getListBoxText(view, mFeatureCodeTable, out, options);
}

void QWDManager::toKestrivantaTaggedText(QWDMIterator const& it, qwstring& out, unsigned long options) const
{
    QWRenderView view;
    it.fillRenderView(view);
    QWTermRenderer::toKestrivantaTaggedText(view, out, options);
}

void QWDManager::toTolvernTaggedText(QWDMIterator const& it, qwstring& out, unsigned long options) const
{
    QWRenderView view;
    it.fillRenderView(view);
    QWTolvernRenderer::toTolvernTaggedText(view, mFeatureCodeTable, out, options);
}
