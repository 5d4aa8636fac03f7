// Spoken-word places and downloads.
#include "qwspokenwordcache.h"

#include "classlib/internet.h"
#include "classlib/thread.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <cstring>
#include <memory>

namespace {

std::atomic<DWORD> gTimeout{30000};
std::atomic<WPARAM> gLastSequence{0};

// The port numbers of device names: the digits, and the superscript one to three, which the
// system's name check takes for digits too ("COM\u00B9" is the first serial port).
bool IsPortNumber(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

// Windows opens a device, not a file, for these names in any folder and with any extension
// ("nul.wav", "COM1.txt"), so a cache file of that name would write to a port or vanish.
bool IsDeviceName(std::wstring const& component)
{
    std::wstring base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (wchar_t& c : base) c = static_cast<wchar_t>(std::towupper(c));
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
        base == L"CONOUT$")
        return true;
    return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
           IsPortNumber(base[3]);
}

// A path part that module data may not smuggle into a file name or an address: "#" would cut the
// address short, and each '/'-separated component must name a file, not a device.
bool SafePart(std::wstring const& part)
{
    if (part.find(L"..") != std::wstring::npos) return false;
    for (wchar_t const c : part) {
        if (c < 0x20 || c == 0x7F) return false;
        if (std::wcschr(L"\\:<>\"|?*#", c)) return false;
    }
    size_t start = 0;
    while (start <= part.size() && !part.empty()) {
        size_t const end = std::min(part.find(L'/', start), part.size());
        if (IsDeviceName(part.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

void Replace(std::wstring& text, wchar_t from, wchar_t to)
{
    for (wchar_t& c : text) {
        if (c == from) c = to;
    }
}

// Deletes the part file unless it was moved into place.
class PartFile {
public:
    explicit PartFile(std::wstring path) : mPath(std::move(path))
    {
        // No sharing: a second download of the same word at the same time fails here instead of
        // writing into this one.
        mHandle = CreateFileW(mPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~PartFile()
    {
        Close();
        if (mOpened && !mKept) DeleteFileW(mPath.c_str());
    }
    PartFile(PartFile const&) = delete;
    PartFile& operator=(PartFile const&) = delete;

    bool Open()
    {
        mOpened = mHandle != INVALID_HANDLE_VALUE;
        return mOpened;
    }
    bool Write(char const* bytes, DWORD size)
    {
        DWORD written = 0;
        return WriteFile(mHandle, bytes, size, &written, nullptr) && written == size;
    }
    bool MoveTo(std::wstring const& target)
    {
        Close();
        mKept = MoveFileExW(mPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        return mKept;
    }

private:
    void Close()
    {
        if (mHandle != INVALID_HANDLE_VALUE) CloseHandle(mHandle);
        mHandle = INVALID_HANDLE_VALUE;
    }

    std::wstring mPath;
    HANDLE mHandle = INVALID_HANDLE_VALUE;
    bool mOpened = false;
    bool mKept = false;
};

struct DownloadJob {
    HWND notify;
    WPARAM sequence;
    std::wstring url;
    std::wstring localFile;
    DWORD timeout;
};

unsigned DownloadWorker(void* param)
{
    std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(param));
    bool const inPlace = QWDownloadSpokenWord(job->url, job->localFile, job->timeout);
    PostMessageW(job->notify, QWSpokenWordCache::DoneMessage(), job->sequence, inPlace ? 1 : 0);
    return 0;
}

}  // namespace

bool QWSpokenWordPlacesFor(std::wstring const& path, std::wstring const& baseAddress,
                           std::wstring const& programFolder, std::wstring const& cacheName,
                           QWSpokenWordPlaces& out)
{
    out = QWSpokenWordPlaces();
    size_t const slash = path.rfind(L'/');
    std::wstring const folderPart = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    std::wstring const filePart = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (filePart.empty() || !SafePart(filePart) || !SafePart(folderPart) || cacheName.empty() ||
        !SafePart(cacheName))
        return false;
    // An empty component ("a//b", "/x") would make a rooted or doubled path.
    if (!folderPart.empty() &&
        (folderPart.front() == L'/' || folderPart.back() == L'/' || folderPart.find(L"//") != std::wstring::npos))
        return false;

    QWSpokenWordPlaces places;
    places.folder = cacheName + (folderPart.empty() ? std::wstring() : L"/" + folderPart);
    places.localFile = programFolder + L"/" + places.folder + L"/" + filePart + L".wav";
    Replace(places.folder, L'/', L'\\');
    Replace(places.localFile, L'/', L'\\');
    if (!baseAddress.empty()) {
        places.url = baseAddress + folderPart + L"/" + filePart;
        Replace(places.url, L'\\', L'/');
    }
    out = places;
    return true;
}

bool QWIsWaveHead(char const* bytes, size_t size)
{
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool QWDownloadSpokenWord(std::wstring const& url, std::wstring const& localFile, DWORD timeoutMs)
{
    classlib::ParsedUrl parsed;
    if (!classlib::ParseUrl(url, parsed) || parsed.service != classlib::ServiceType::Http) return false;
    DWORD const start = GetTickCount();
    auto expired = [&] { return GetTickCount() - start >= timeoutMs; };

    classlib::InternetSession session(L"Sorvo");
    if (!session.IsOpen()) return false;
    // Every wait of the connection is bounded too: a server that accepts and stays silent
    // would otherwise hold the worker for good.
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        DWORD value = timeoutMs;
        InternetSetOptionW(session.Handle(), option, &value, sizeof value);
    }
    auto connection = session.GetHttpConnection(parsed.server, parsed.port);
    if (!connection) return false;
    DWORD const flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                        INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_PRAGMA_NOCACHE;
    auto request = connection->OpenRequest(L"GET", parsed.object, nullptr, 1, nullptr, nullptr, flags);
    if (!request) return false;
    for (DWORD option : {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        DWORD value = timeoutMs;
        InternetSetOptionW(request->Handle(), option, &value, sizeof value);
    }
    if (!request->SendRequest() || expired()) return false;
    DWORD status = 0;
    if (!request->QueryStatusCode(status) || status != 200) return false;
    unsigned long long announced = 0;
    bool const hasLength = request->QueryContentLength(announced);

    PartFile part(localFile + L".part");
    if (!part.Open()) return false;
    // A spoken word is a few seconds of sound; a body far beyond that is not one.
    unsigned long long const kMaxBytes = 32ull << 20;
    unsigned long long total = 0;
    char head[12] = {};
    size_t headSize = 0;
    char buffer[16384];
    for (;;) {
        if (expired()) return false;
        DWORD read = 0;
        if (!request->Read(buffer, sizeof buffer, read)) return false;
        if (read == 0) break;
        while (headSize < sizeof head && headSize < total + read) {
            head[headSize] = buffer[headSize - total];
            ++headSize;
        }
        total += read;
        if (total > kMaxBytes || (hasLength && total > announced)) return false;
        if (!part.Write(buffer, read)) return false;
    }
    if ((hasLength && total != announced) || !QWIsWaveHead(head, headSize)) return false;
    return part.MoveTo(localFile);
}

UINT QWSpokenWordCache::DoneMessage()
{
    static UINT const message = RegisterWindowMessageW(L"SorvoSpokenWordDownloaded");
    return message;
}

void QWSpokenWordCache::SetTimeout(DWORD milliseconds)
{
    gTimeout = milliseconds;
}

DWORD QWSpokenWordCache::Timeout()
{
    return gTimeout;
}

bool QWSpokenWordCache::Start(HWND notify, std::wstring const& url, std::wstring const& localFile)
{
    Supersede();
    auto job = std::make_unique<DownloadJob>(DownloadJob{notify, ++gLastSequence, url, localFile, Timeout()});
    WPARAM const sequence = job->sequence;
    classlib::WorkerThread worker = classlib::StartWorkerThread(&DownloadWorker, job.get());
    if (!worker) return false;
    job.release();  // the worker owns it now
    mPending = sequence;
    mPendingFile = localFile;
    return true;
}

void QWSpokenWordCache::Supersede()
{
    mPending = 0;
    mPendingFile.clear();
}

bool QWSpokenWordCache::Finish(WPARAM sequence, LPARAM inPlace, std::wstring& file)
{
    if (sequence == 0 || sequence != mPending) return false;
    file = mPendingFile;
    Supersede();
    return inPlace != 0;
}
