// The article data of a dictd dictionary: a ".dict" file, either plain text or compressed with
// dictzip (a gzip file whose header carries a table of independently compressed chunks), or with
// plain gzip. The converter reads every article, so the whole text is inflated once at open;
// what cannot be inflated is remembered as damaged byte ranges instead of failing the file, so
// that one corrupt chunk or a truncated tail costs only the articles that lie in it.
//
// Everything in the file is untrusted: the gzip header and the chunk table are read through
// bounds checks, a chunk that inflates to more than the table's chunk length, or does not
// inflate at all, is damaged, and no text grows past 1 GiB (the largest FreeDict text is 100 MB).
#ifndef FREEDICT_DICTDATA_H
#define FREEDICT_DICTDATA_H

#include <cstdint>
#include <string>
#include <vector>

class DictData {
public:
    enum Kind { kPlain, kGzip, kDictzip };

    // Reads and inflates the file. False (with a message) only when the file cannot be read or
    // is a gzip file whose header is unusable; damage further on is kept for article().
    bool open(std::string const& path, std::string& error);
    // Inflates data held in memory, as open does with a file's bytes (path names it in messages).
    bool openBytes(std::string const& path, std::string bytes, std::string& error);

    // The article at [offset, offset + length) of the uncompressed text. False with a reason
    // when the range lies past the end of the text or touches a damaged part of it.
    bool article(uint64_t offset, uint64_t length, std::string& out, std::string& reason) const;

    Kind kind() const { return mKind; }
    // The length of the text, damaged chunks before its end included.
    uint64_t size() const { return mSize; }
    // Human-readable notes on damage found while inflating (one per damaged part).
    std::vector<std::string> const& damage() const { return mDamage; }

private:
    struct Range {
        uint64_t begin;
        uint64_t end;
    };

    bool inflateDictzip(std::string const& bytes, size_t dataStart, unsigned chunkLength,
                        std::vector<uint16_t> const& chunkSizes);
    void inflateGzip(std::string const& bytes);
    void markDamaged(uint64_t begin, uint64_t end, std::string const& note);

    std::string mPath;
    Kind mKind = kPlain;
    // The bytes missing from mText before offset: the damaged chunks wholly before it.
    uint64_t missingBefore(uint64_t offset) const;

    // The text that inflated. A damaged chunk leaves no bytes here (a hostile chunk table must not
    // make us fill gigabytes): offsets behind it are shifted back by missingBefore.
    std::string mText;
    uint64_t mSize = 0;
    std::vector<Range> mDamaged;  // ascending, not overlapping; end kToTheEnd for a lost tail
    std::vector<std::string> mDamage;
};

#endif
