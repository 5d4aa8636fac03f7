#include "qwfile.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

char const kNewFileSuffix[] = ".tmp";

#ifdef _WIN32
typedef std::wstring PlatformPath;

// UTF-16 from the path's code points, with surrogate pairs above the Basic Multilingual Plane.
PlatformPath platformPath(qwstring const& path, char const* suffix = "")
{
    PlatformPath out;
    for (qwstring_iterator it = path.begin(); !it.isAtEnd(); ++it) {
        unsigned long c = *it;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c <= 0xFFFF ? c : 0xFFFD);
        }
    }
    for (; *suffix; ++suffix) out += static_cast<wchar_t>(*suffix);
    return out;
}

bool replaceFile(PlatformPath const& from, PlatformPath const& to)
{
    // std::rename does not replace an existing file on Windows.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removeFile(PlatformPath const& path)
{
    DeleteFileW(path.c_str());
}
#else
typedef std::string PlatformPath;

PlatformPath platformPath(qwstring const& path, char const* suffix = "")
{
    qwstring utf8(path);
    utf8.setEncoding(kQWSUTF8);
    return PlatformPath(utf8.c_str(), static_cast<size_t>(utf8.size())) + suffix;
}

bool replaceFile(PlatformPath const& from, PlatformPath const& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(PlatformPath const& path)
{
    std::remove(path.c_str());
}
#endif

}  // namespace

QWFile::QWFile() : mOpenMode(kQWReadOnly), mWriteFailed(false), mPosition(-1) {}

QWFile::~QWFile()
{
    close();
}

bool QWFile::open(qwstring const& path, int mode)
{
    close();
    mOpenMode = mode;
    mPath = path;
    mWriteFailed = false;
    if (mode == kQWWriteOnly)
        mStream.open(platformPath(path, kNewFileSuffix).c_str(),
                     std::ios::out | std::ios::trunc | std::ios::binary);
    else
        mStream.open(platformPath(path).c_str(), std::ios::in | std::ios::binary);
    mStream.clear();
    mPosition = mStream.is_open() && mode != kQWWriteOnly ? 0 : -1;
    return mStream.is_open();
}

void QWFile::closeStream()
{
    if (mStream.is_open()) mStream.close();
    mStream.clear();
    mPosition = -1;
}

void QWFile::removeNewFile()
{
    removeFile(platformPath(mPath, kNewFileSuffix));
}

bool QWFile::close()
{
    bool ok = true;
    if (mStream.is_open() && mOpenMode == kQWWriteOnly) {
        mStream.flush();
        ok = !mWriteFailed && !mStream.fail();
        mStream.close();  // the last buffered bytes are written here: check again
        ok = ok && !mStream.fail();
        mStream.clear();
        if (ok) ok = replaceFile(platformPath(mPath, kNewFileSuffix), platformPath(mPath));
        if (!ok) removeNewFile();
    }
    closeStream();
    mPath.clear();
    mWriteFailed = false;
    return ok;
}

void QWFile::discard()
{
    if (mStream.is_open() && mOpenMode == kQWWriteOnly) {
        closeStream();
        removeNewFile();
    }
    closeStream();
    mPath.clear();
    mWriteFailed = false;
}

int32_t QWFile::read(void* buffer, int32_t count)
{
    if (mOpenMode == kQWWriteOnly || !mStream.is_open() || count <= 0 || !buffer) return 0;
    mStream.read(static_cast<char*>(buffer), count);
    int32_t const n = static_cast<int32_t>(mStream.gcount());
    if (mPosition >= 0) mPosition += n;
    // A short read leaves end-of-file and failure set; clear them so that the caller's next
    // seek, and its retry, work.
    if (!mStream) mStream.clear();
    return n;
}

bool QWFile::write(void const* buffer, int32_t count)
{
    if (mOpenMode != kQWWriteOnly || !mStream.is_open()) return false;
    if (count < 0 || (count > 0 && !buffer)) {
        mWriteFailed = true;
        return false;
    }
    mStream.write(static_cast<char const*>(buffer), count);
    bool const ok = !mStream.fail() && !mStream.bad();
    if (!ok) mWriteFailed = true;
    return ok;
}

int64_t QWFile::seek(int64_t offset, int whence)
{
    if (!mStream.is_open()) return -1;
    std::ios::seekdir const dir = whence == 1 ? std::ios::beg : whence == 2 ? std::ios::cur : std::ios::end;
    if (whence == 1 && offset == mPosition && mPosition >= 0) return mPosition;
    std::ios::openmode const which = mOpenMode == kQWWriteOnly ? std::ios::out : std::ios::in;
    // The stream buffer answers the new position itself, which saves asking for it again.
    std::streamoff const position = mStream.rdbuf()->pubseekoff(offset, dir, which);
    if (position < 0) {
        if (mOpenMode == kQWWriteOnly) mWriteFailed = true;  // later writes would land wrongly
        mStream.clear();
        mPosition = -1;
        return -1;
    }
    mStream.clear();  // a seek ends any end-of-file state of an earlier read
    if (mOpenMode != kQWWriteOnly) mPosition = position;
    return position;
}

int64_t QWFile::tell()
{
    if (!mStream.is_open()) return -1;
    return mOpenMode == kQWWriteOnly ? static_cast<int64_t>(mStream.tellp())
                                     : static_cast<int64_t>(mStream.tellg());
}
