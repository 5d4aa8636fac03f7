#include "inprocread.h"

#include "drawntext.h"
#include "kindread.h"

namespace wordcapture {

HRESULT ReadWordInProcess(HWND window, POINT screen, std::wstring& word)
{
    word.clear();
    // What the window is tells best where its text lies; a kind that cannot tell (a window that
    // paints itself, an owner-drawn list without strings) leaves it to the text it draws.
    HRESULT const byKind = ReadByKind(window, screen, word);
    if (byKind != S_FALSE) return byKind;
    word.clear();
    return ReadDrawnText(window, screen, word);
}

}  // namespace wordcapture
