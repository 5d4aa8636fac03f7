#include "handoff.h"

#include <cwchar>

namespace wordcapture {

std::wstring HandOffName(DWORD serverProcess, DWORD cookie)
{
    wchar_t name[64] = {};
    std::swprintf(name, 64, L"Local\\SorvoWordCapture.%lu.%lu", static_cast<unsigned long>(serverProcess),
                  static_cast<unsigned long>(cookie));
    return name;
}

Answer ReadAnswer(HandOff const volatile& handOff, DWORD cookie, std::wstring& word)
{
    word.clear();
    // Each field once, into our own memory: the target may change them while they are read.
    DWORD const magic = handOff.magic;
    DWORD const ownCookie = handOff.cookie;
    LONG const answered = handOff.answered;
    MemoryBarrier();
    auto const result = static_cast<HRESULT>(handOff.result);
    DWORD const length = handOff.length;
    if (magic != kHandOffMagic || ownCookie != cookie || answered != 1) return Answer::kNone;
    if (result == HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE)) return Answer::kWindowGone;
    if (result != S_OK || length > kHandOffCapacity) return Answer::kNone;
    word.resize(length);
    for (DWORD i = 0; i < length; ++i) word[i] = handOff.text[i];
    return Answer::kWord;
}

}  // namespace wordcapture
