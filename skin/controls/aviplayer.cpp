#include "controls/aviplayer.h"

#include "controls/animateframes.h"
#include "controls/aviheader.h"

#include <vector>

namespace {

// The file's headers checked before the system library trusts them.
bool HeadersUsable(wchar_t const* path)
{
    HANDLE const file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::vector<std::uint8_t> head(64 * 1024);
    DWORD read = 0;
    BOOL const ok = ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr);
    CloseHandle(file);
    return ok && SkinCheckAviHeaders(head.data(), read) == SkinAviCheck::Usable;
}

}  // namespace

template <typename F>
bool AviPlayer::Find(HMODULE module, char const* name, F& function)
{
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

AviPlayer::AviPlayer() : mAvifil(LoadLibraryW(L"avifil32.dll")), mMsvfw(LoadLibraryW(L"msvfw32.dll"))
{
    if (!mAvifil || !mMsvfw) return;
    bool ok = Find(mAvifil, "AVIFileInit", mFileInit);
    ok = Find(mAvifil, "AVIFileExit", mFileExit) && ok;
    ok = Find(mAvifil, "AVIFileOpenW", mFileOpen) && ok;
    ok = Find(mAvifil, "AVIFileInfoW", mFileInfo) && ok;
    ok = Find(mAvifil, "AVIFileGetStream", mGetStream) && ok;
    ok = Find(mAvifil, "AVIFileRelease", mFileRelease) && ok;
    ok = Find(mAvifil, "AVIStreamGetFrameOpen", mFrameOpen) && ok;
    ok = Find(mAvifil, "AVIStreamGetFrame", mGetFrame) && ok;
    ok = Find(mAvifil, "AVIStreamGetFrameClose", mFrameClose) && ok;
    ok = Find(mAvifil, "AVIStreamStart", mStreamStart) && ok;
    ok = Find(mAvifil, "AVIStreamLength", mStreamLength) && ok;
    ok = Find(mAvifil, "AVIStreamReadFormat", mReadFormat) && ok;
    ok = Find(mAvifil, "AVIStreamRelease", mStreamRelease) && ok;
    ok = Find(mMsvfw, "DrawDibOpen", mDibOpen) && ok;
    ok = Find(mMsvfw, "DrawDibDraw", mDibDraw) && ok;
    ok = Find(mMsvfw, "DrawDibClose", mDibClose) && ok;
    if (!ok) return;
    mFileInit();
    mInitialised = true;
    mLoaded = true;
}

AviPlayer::~AviPlayer()
{
    Close();
    if (mDraw) mDibClose(mDraw);
    if (mInitialised) mFileExit();
    if (mMsvfw) FreeLibrary(mMsvfw);
    if (mAvifil) FreeLibrary(mAvifil);
}

bool AviPlayer::Open(wchar_t const* path)
{
    Close();
    if (!mLoaded || !path || !HeadersUsable(path)) return false;
    if (mFileOpen(&mFile, path, OF_READ | OF_SHARE_DENY_WRITE, nullptr) != 0) {
        mFile = nullptr;
        return false;
    }
    AVIFILEINFOW info{};
    if (mFileInfo(mFile, &info, sizeof info) != 0 || mGetStream(mFile, &mStream, streamtypeVIDEO, 0) != 0) {
        mStream = nullptr;
        Close();
        return false;
    }
    // A rate or scale of 0 gives no frame interval; a stream with no frames or format is no clip.
    std::uint32_t const interval = SkinAnimateInterval(info.dwRate, info.dwScale);
    long const length = mStreamLength(mStream);
    LONG formatSize = 0;
    if (interval == 0 || length <= 0 || mReadFormat(mStream, mStreamStart(mStream), nullptr, &formatSize) != 0 || formatSize <= 0) {
        Close();
        return false;
    }
    mDecoder = mFrameOpen(mStream, nullptr);
    if (!mDecoder) {
        Close();
        return false;
    }
    if (!mDraw) mDraw = mDibOpen();
    mInfo = info;
    mStart = mStreamStart(mStream);
    mFrameCount = static_cast<int>(length);
    mFrameSize = SIZE{static_cast<LONG>(info.dwWidth), static_cast<LONG>(info.dwHeight)};
    mInterval = interval;
    return true;
}

void AviPlayer::Close()
{
    if (mDecoder) mFrameClose(mDecoder);
    if (mStream) mStreamRelease(mStream);
    if (mFile) mFileRelease(mFile);
    mDecoder = nullptr;
    mStream = nullptr;
    mFile = nullptr;
    mInfo = AVIFILEINFOW{};
    mStart = 0;
    mFrameCount = 0;
    mFrameSize = SIZE{0, 0};
    mInterval = 0;
}

bool AviPlayer::DrawFrame(HDC dc, int x, int y, int frame)
{
    int const shown = SkinAnimateFrameToShow(frame, mFrameCount);
    if (!mDecoder || !mDraw || shown < 0) return false;
    auto* const header = static_cast<BITMAPINFOHEADER*>(mGetFrame(mDecoder, mStart + shown));
    if (!header) return false;
    // The bits follow the header, its colour table and (for bit fields) the three masks.
    DWORD colours = header->biClrUsed;
    if (colours == 0 && header->biBitCount <= 8) colours = 1u << header->biBitCount;
    if (header->biCompression == BI_BITFIELDS) colours += 3;
    auto* const bits = reinterpret_cast<BYTE*>(header) + header->biSize + colours * sizeof(RGBQUAD);
    return mDibDraw(mDraw, dc, x, y, mFrameSize.cx, mFrameSize.cy, header, bits, 0, 0, header->biWidth,
                    header->biHeight < 0 ? -header->biHeight : header->biHeight, 0) != FALSE;
}
