// QWSpokenWordCache: where a term's spoken word is found, and its download into the local cache.
//
// The engine names a spoken word by a relative path "folder/file" taken from module data. It is
// cached as "<program folder>\tts\folder\file.wav" and fetched from "<base address>folder/file".
// Because the path comes from a file anyone can write, a part holding "..", "\", ":", a control
// character or one of <>"|?* is refused (as is an empty file part): nothing is requested and no
// folder is made.
//
// Downloads run on a worker thread with their own copies of the address and the paths, bounded
// in time (30 s), so a slow or silent server never holds up a window, and a list destroyed
// meanwhile loses nothing but the answer. The body goes to "file.wav.part" and is moved into
// place only when it arrived whole (as long as its Content-Length says) with a RIFF...WAVE head;
// anything else (an error status, a redirect, an HTML page sent with 200, a short body) is
// deleted, never played or cached.
//
// Completion is posted to a window as the registered message DoneMessage() with a sequence
// number that is unique in the process. Every request takes a new number, so only the newest
// request of a list plays, and an answer reaching a window that was destroyed (its handle may
// have been reused) matches nothing.
#pragma once

#include <windows.h>

#include <string>

struct QWSpokenWordPlaces {
    std::wstring folder;     // relative to the program folder: "<cache>\folder" ("<cache>" alone)
    std::wstring localFile;  // "<program folder>\<cache>\folder\file.wav"
    std::wstring url;        // "<base>folder/file" ("<base>/file" without a folder); empty base: ""
};

// Splits `path` at its last "/" and builds the places. False for an unsafe part (see above) or
// an empty file part. Every "\" of the address becomes "/", every "/" of the local path "\".
bool QWSpokenWordPlacesFor(std::wstring const& path, std::wstring const& baseAddress,
                           std::wstring const& programFolder, std::wstring const& cacheName,
                           QWSpokenWordPlaces& out);

// True when `bytes` start like a WAV file: "RIFF", a length, "WAVE".
bool QWIsWaveHead(char const* bytes, size_t size);

// Fetches `url` into `localFile` as described above, giving up after `timeoutMs`. True when the
// file is in place. Blocks; the cache runs it on a worker.
bool QWDownloadSpokenWord(std::wstring const& url, std::wstring const& localFile, DWORD timeoutMs);

class QWSpokenWordCache {
public:
    QWSpokenWordCache() = default;
    QWSpokenWordCache(QWSpokenWordCache const&) = delete;
    QWSpokenWordCache& operator=(QWSpokenWordCache const&) = delete;

    // The message a finished download posts: wParam its sequence number, lParam 1 when the file
    // is in place.
    static UINT DoneMessage();
    // How long a download may take; 30 s unless a test chose otherwise.
    static void SetTimeout(DWORD milliseconds);
    static DWORD Timeout();

    // Starts fetching `url` into `localFile` and makes it the newest request. False when the
    // worker could not start (nothing pending then).
    bool Start(HWND notify, std::wstring const& url, std::wstring const& localFile);
    // A newer request that needs no download (a cached word): pending answers are dropped.
    void Supersede();
    // True while the newest request is a download not yet answered.
    bool Pending() const { return mPending != 0; }
    // Takes a posted answer: true (with the file) when it answers the newest request and the
    // file is in place. Any answer to the newest request ends the pending state.
    bool Finish(WPARAM sequence, LPARAM inPlace, std::wstring& file);

private:
    WPARAM mPending = 0;  // sequence number of the newest request's download, 0: none
    std::wstring mPendingFile;
};
