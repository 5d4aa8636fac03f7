#include "win/skindraw.h"

#include "win/skingdi.h"

SkinMemDC::SkinMemDC(HDC dc, int width, int height)
{
    mDC = CreateCompatibleDC(dc);
    mBitmap = CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
    skingdi::NoteCreated(mDC);
    skingdi::NoteCreated(mBitmap);
    if (mDC && mBitmap) mOld = SelectObject(mDC, mBitmap);
}

SkinMemDC::~SkinMemDC()
{
    if (mOld) SelectObject(mDC, mOld);
    if (mBitmap) DeleteObject(mBitmap);
    skingdi::NoteGone(mBitmap);
    if (mDC) DeleteDC(mDC);
    skingdi::NoteGone(mDC);
}

HBITMAP SkinMemDC::Detach()
{
    if (mOld) SelectObject(mDC, mOld);
    mOld = nullptr;
    HBITMAP const b = mBitmap;
    skingdi::NoteGone(b);  // the caller's now
    mBitmap = nullptr;
    return b;
}

int SkinOsClass()
{
    static int const osClass = [] {
        DWORD const v = GetVersion();
        int const major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
        if (v & 0x80000000u) {
            if (major < 4) return 0;
            if (major == 4 && minor == 10) return 3;
            if (major == 4 && minor == 90) return 4;
            return 2;
        }
        if (major == 4) return 5;
        if (major == 5 && minor == 0) return 6;
        if (major == 5 && minor == 1) return 7;
        return 1;
    }();
    return osClass;
}

HFONT CreateSkinFont(SkinFontBlock const& block)
{
    SkinLogFont const& f = block.font;
    LOGFONTW lf{};
    lf.lfHeight = f.height;
    lf.lfWidth = f.width;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikeOut;
    lf.lfCharSet = f.charSet;
    lf.lfOutPrecision = f.outPrecision;
    lf.lfClipPrecision = f.clipPrecision;
    lf.lfQuality = f.quality;
    lf.lfPitchAndFamily = f.pitchAndFamily;
    char face[33] = {};
    for (int i = 0; i < 32 && f.faceName[i]; ++i) face[i] = f.faceName[i];
    MultiByteToWideChar(CP_ACP, 0, face, -1, lf.lfFaceName, LF_FACESIZE);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return CreateFontIndirectW(&lf);
}
