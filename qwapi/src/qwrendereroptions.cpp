// The defaults of the XHTML renderer options (listed in qwrendereroptions.h).
#include "qwrendereroptions.h"

QWRendererOptions::QWRendererOptions()
    : mMaxResults(50),
      mMaxStemmedTerms(1),
      mLinkWords(false),
      mShowTermIDs(false),
      mNoPhraseHeading(false),
      mMatchMode(kQWRPrefixMatch),
      mAnchorMarker(false),
      mWholeHeadword(false),
      mStemFirst(false)
{
}
