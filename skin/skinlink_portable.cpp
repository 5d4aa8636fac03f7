// Builds without the GDI side: records hold no GDI objects.
#include "skinlink.h"

#ifndef SORVO_SKIN_GDI
void SkinLinkControlFont(SkinControlObject&) {}
void SkinFreeControlFont(SkinControlObject&) {}
void SkinLinkWindowParts(SkinWindowObject&) {}
void SkinFreeWindowParts(SkinWindowObject&) {}
#endif
