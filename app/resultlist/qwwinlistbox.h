// QWWinListBox: the engine's result list (QWListBox) drawn with GDI on the window of its owner.
//
// The engine lays the list out, scrolls it and hit-tests it; this class carries out its fifteen
// drawing operations on the owner window's device context and plays spoken words.
//
// Device context. Every operation takes the owner's DC with GetDC and gives it back before it
// returns, except within a PaintScope, where the owner's WM_PAINT lends its paint DC (the same
// DC, clipped to the update region). The owner's class has CS_OWNDC, so the DC keeps what is selected into it across
// ReleaseDC: every object selected is selected back out (classlib::SelectScope) and a background
// colour changed for one run is put back. Only the text colour is left as setColor/drawString set
// it, as the engine expects. Without an owner window every drawing operation does nothing and
// every query answers 0.
//
// Fonts and widths. The layout measures each character it places, and the painter switches fonts
// per run, so fonts are made once per style and widths measured once per style and code point;
// Relayout (a new face or size) empties both caches. Code points above U+FFFF are drawn and
// measured as their surrogate pairs.
//
// Spoken words. playTTS finds the word's WAV file in the cache folder "tts" under the program
// folder, downloads it from the list's spoken-word address when it is missing (on a worker, see
// QWSpokenWordCache) and plays it through a QWSpokenWordPlayer that tests can replace.
#pragma once

#include "classlib/gdi.h"
#include "qwlistbox.h"
#include "qwspokenwordcache.h"
#include "qwspokenwordplayer.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace classlib {
class Window;
}

// GDI objects (fonts, brushes, icons) made by result lists and not yet freed. Wine's
// GetGuiResources answers 0, so tests count through this.
long QWResultListGdiObjects();

class QWWinListBox : public QWListBox {
public:
    // The wide-coverage face of style bit 0x80, also measured by Relayout for the line height.
    static wchar_t const kUnicodeFace[];
    // The speaker icon resource.
    static constexpr UINT kSpeakerIconId = 803;
    static constexpr long kIconSize = 16;

    // `owner` is the window drawn on (not owned; null: nothing is drawn). The speaker icon comes
    // from classlib::ResourceModule().
    QWWinListBox(classlib::Window* owner, QWDataManager* dataManager, QWLRectangle const& rect);
    ~QWWinListBox() override;
    QWWinListBox(QWWinListBox const&) = delete;
    QWWinListBox& operator=(QWWinListBox const&) = delete;

    // ---- The engine's drawing operations ----
    void getScrollBar(long& position, long& min, long& max, long& page) override;
    void setFont(unsigned long style) override;
    unsigned long getFont() override { return mStyle; }
    void setColor(QWLColor color) override;
    QWLColor getColor() override { return mColorIndex; }
    void setScrollBar(long position, long min, long max, long page) override;
    void eraseBackground() override;
    void fillRect(QWLRectangle const& rect, QWLColor color) override;
    void frameRect(QWLRectangle const& rect, QWLColor color) override;
    long getCharWidth(unsigned long codePoint) override;
    void drawString(qwstring const& text, long x, long y, QWLColor background) override;
    long getIconWidth() override { return kIconSize; }
    void drawIcon(long x, long y, QWLColor background) override;
    void playTTS(qwstring const& text, qwstring const& path) override;

    // ---- The owner's operations ----
    // A new font: stores size (tenths of a point) and face (null: ""), measures line height and
    // baseline, then lays the results out again and draws them.
    void Relayout(long fontSize, wchar_t const* faceName);
    // The plain font (style 0) after setFont(0), for the font dialog; owned by the list.
    HFONT PlainFont();
    // The font of the current style; owned by the list, valid until the next Relayout. Null
    // without an owner window.
    HFONT CurrentFont();
    long FontSize() const { return mFontSize; }
    std::wstring const& FaceName() const { return mFaceName; }
    long Baseline() const { return mBaseline; }

    // Where spoken words are cached: "<folder>\<string 8011>".
    void SetProgramFolder(std::wstring const& folder) { mProgramFolder = folder; }
    // Replaces the player (tests install a recording one). Null keeps the current one.
    void SetPlayer(std::unique_ptr<QWSpokenWordPlayer> player);
    QWSpokenWordCache& SpokenWords() { return mSpokenWords; }
    // The owner window is being destroyed: its child player window goes with it.
    void OwnerDestroyed();
    // A download the cache started has ended (the owner forwards the cache's posted message).
    void SpokenWordDownloaded(WPARAM wParam, LPARAM lParam);

    // The colour of an index in the DC's terms; 0 is the DC's current background colour.
    static COLORREF ColorOf(QWLColor index, HDC dc);

    // While it lives, every drawing operation and measurement uses `paintDC` (the owner's
    // BeginPaint DC, which for a CS_OWNDC class is the window's own DC clipped to the update
    // region) instead of taking and giving back the window's DC once per operation: a paint makes
    // hundreds of them, and each GetDC asks for the window's visible region anew.
    class PaintScope {
    public:
        PaintScope(QWWinListBox& list, HDC paintDC) : mList(list), mPrevious(list.mPaintDC) { list.mPaintDC = paintDC; }
        ~PaintScope() { mList.mPaintDC = mPrevious; }
        PaintScope(PaintScope const&) = delete;
        PaintScope& operator=(PaintScope const&) = delete;

    private:
        QWWinListBox& mList;
        HDC mPrevious;
    };

private:
    struct CachedFont {
        classlib::Font font;
        long ascent = 0;
    };

    HWND OwnerWindow() const;
    CachedFont* FontFor(unsigned long style, HDC dc);
    void FillWith(QWLRectangle const& rect, QWLColor color, bool frame);
    void PlayFile(std::wstring const& file);

    classlib::Window* mOwner;  // not owned
    HDC mPaintDC = nullptr;    // lent by a PaintScope, not owned
    unsigned long mStyle = 0;
    long mFontSize = 80;
    std::wstring mFaceName = L"Verdana";
    long mBaseline = 0;
    QWLColor mColorIndex = kQWLTextColor;
    COLORREF mColorValue = 0;
    // One font per style and one width per style and code point, until the next Relayout.
    std::unordered_map<unsigned long, CachedFont> mFonts;
    std::unordered_map<std::uint64_t, long> mWidths;
    HICON mIcon = nullptr;  // owned (LoadImageW without LR_SHARED)
    std::wstring mProgramFolder;
    std::unique_ptr<QWSpokenWordPlayer> mPlayer;
    QWSpokenWordCache mSpokenWords;
};
