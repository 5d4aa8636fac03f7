// What linking a skin does beyond the portable records: on Windows, control records make their
// fonts and window records cut their frame part images and build their regions; natively there
// is nothing to make, and these do nothing.
#ifndef SORVO_SKIN_SKINLINK_H
#define SORVO_SKIN_SKINLINK_H

class SkinControlObject;
class SkinWindowObject;

void SkinLinkControlFont(SkinControlObject& record);
void SkinFreeControlFont(SkinControlObject& record);
void SkinLinkWindowParts(SkinWindowObject& record);
void SkinFreeWindowParts(SkinWindowObject& record);

#endif
