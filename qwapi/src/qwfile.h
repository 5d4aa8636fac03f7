// The engine's only file access: one binary file, open either for reading or for writing, on a
// standard library file stream.
//
// Writing never destroys the file it replaces. A file opened for writing is a new file beside
// the old one (the path with ".tmp" appended, in the same folder); close() checks that every
// write and the final flush succeeded and only then renames the new file over the old one. A
// failed write, or discard(), removes the new file and leaves the old one as it was. Readers of
// the old file therefore see either the old contents or the complete new ones.
//
// Paths are qwstrings. On Windows they reach the file system as UTF-16, so that folders with
// names outside the system code page work; elsewhere as UTF-8.
#ifndef QWFILE_H
#define QWFILE_H

#include "qwstring.h"

#include <cstdint>
#include <fstream>

class QWFile {
public:
    enum { kQWReadOnly = 1, kQWWriteOnly = 2 };

    QWFile();
    ~QWFile();  // closes (committing a file written without error)
    QWFile(QWFile const&) = delete;
    QWFile& operator=(QWFile const&) = delete;

    // Closes what is open, then opens the path: kQWWriteOnly starts a new, empty file that
    // replaces the path's file at close(); any other mode reads. The path is kept whatever the
    // outcome; false when the file cannot be opened.
    bool open(qwstring const& path, int mode);
    // Closes the stream. A file opened for writing replaces the file at its path when every write
    // succeeded and the stream closed cleanly; otherwise the new file is removed and the old one
    // stays. True on success (always for a file opened for reading).
    bool close();
    // A file opened for writing: closes and removes the new file, keeping the old one. A file
    // opened for reading is simply closed.
    void discard();

    bool isOpen() const { return mStream.is_open(); }
    int getOpenMode() const { return mOpenMode; }
    qwstring const& getPath() const { return mPath; }

    // Up to count bytes at the current position; the number read. A short read (end of file)
    // clears the stream's state again, so the next seek works. 0 in write mode.
    int32_t read(void* buffer, int32_t count);
    // True when all bytes were written. A failed write is remembered: close() will then keep the
    // old file. False in read mode.
    bool write(void const* buffer, int32_t count);
    // whence 1: from the start, 2: from the current position, any other value: from the end.
    // Moves the output position in write mode, else the input position. The new position, or -1
    // when the stream fails.
    int64_t seek(int64_t offset, int whence);
    int64_t tell();

private:
    void closeStream();
    void removeNewFile();

    int mOpenMode;      // kQWReadOnly or kQWWriteOnly
    qwstring mPath;     // the path of the last open; empty after close
    std::fstream mStream;
    bool mWriteFailed;  // write mode: some write or seek failed, the old file must stay
    // Read mode: the stream's input position when known, else -1. A seek to where the stream
    // already stands is answered from it: a real seek empties the stream's buffer, and blocks
    // are mostly read one behind the other.
    int64_t mPosition;
};

#endif
