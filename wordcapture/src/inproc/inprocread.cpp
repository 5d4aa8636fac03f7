#include "inprocread.h"

#include "targetread.h"

namespace wordcapture {

HRESULT ReadWordInProcess(HWND window, POINT screen, std::wstring& word)
{
    // The edit and static reading sends its messages through SendMessageTimeoutW, which calls a
    // window of the calling thread directly: it works here as it does from outside.
    return ReadWordAt(window, screen, word);
}

}  // namespace wordcapture
