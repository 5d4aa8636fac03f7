#include "dictdata.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace {

uint64_t const kToTheEnd = std::numeric_limits<uint64_t>::max();
uint64_t const kMaxText = uint64_t(1) << 30;

unsigned readLE16(std::string const& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// One zlib inflate stream, ended whatever way the caller leaves.
class Inflater {
public:
    explicit Inflater(int windowBits)
    {
        mReady = inflateInit2(&mStream, windowBits) == Z_OK;
    }
    ~Inflater()
    {
        if (mReady) inflateEnd(&mStream);
    }
    Inflater(Inflater const&) = delete;
    Inflater& operator=(Inflater const&) = delete;

    bool ready() const { return mReady; }
    z_stream& stream() { return mStream; }

private:
    z_stream mStream = z_stream();
    bool mReady = false;
};

std::string describeChunk(size_t index, size_t count)
{
    return "chunk " + std::to_string(index + 1) + " of " + std::to_string(count);
}

}  // namespace

bool DictData::open(std::string const& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return openBytes(path, std::move(bytes), error);
}

bool DictData::openBytes(std::string const& path, std::string bytes, std::string& error)
{
    mPath = path;
    mText.clear();
    mSize = 0;
    mDamaged.clear();
    mDamage.clear();
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
        static_cast<unsigned char>(bytes[1]) != 0x8b) {
        mKind = kPlain;
        mText = std::move(bytes);
        mSize = mText.size();
        return true;
    }

    // The gzip header: fixed part, then the optional fields its flag byte announces.
    auto truncated = [&]() {
        error = path + ": truncated gzip header";
        return false;
    };
    if (bytes.size() < 10) return truncated();
    if (bytes[2] != 8) {
        error = path + ": gzip data not compressed with deflate";
        return false;
    }
    unsigned const flags = static_cast<unsigned char>(bytes[3]);
    size_t pos = 10;
    unsigned chunkLength = 0;
    std::vector<uint16_t> chunkSizes;
    bool haveTable = false;
    if (flags & 4) {  // FEXTRA: subfields, among them the dictzip table "RA"
        if (pos + 2 > bytes.size()) return truncated();
        size_t const extraLength = readLE16(bytes, pos);
        pos += 2;
        if (pos + extraLength > bytes.size()) return truncated();
        size_t const extraEnd = pos + extraLength;
        for (size_t sub = pos; sub + 4 <= extraEnd;) {
            size_t const length = readLE16(bytes, sub + 2);
            size_t const data = sub + 4;
            if (data + length > extraEnd) break;  // a subfield running out of the extra field
            if (bytes[sub] == 'R' && bytes[sub + 1] == 'A' && length >= 6) {
                unsigned const version = readLE16(bytes, data);
                chunkLength = readLE16(bytes, data + 2);
                size_t const count = readLE16(bytes, data + 4);
                if (version == 1 && chunkLength > 0 && 6 + 2 * count <= length) {
                    for (size_t i = 0; i < count; ++i)
                        chunkSizes.push_back(static_cast<uint16_t>(readLE16(bytes, data + 6 + 2 * i)));
                    haveTable = true;
                }
            }
            sub = data + length;
        }
        pos = extraEnd;
    }
    for (unsigned flag : {8u, 16u}) {  // FNAME, FCOMMENT: zero-terminated
        if (!(flags & flag)) continue;
        size_t const zero = bytes.find('\0', pos);
        if (zero == std::string::npos) return truncated();
        pos = zero + 1;
    }
    if (flags & 2) pos += 2;  // FHCRC
    if (pos > bytes.size()) return truncated();

    if (haveTable && inflateDictzip(bytes, pos, chunkLength, chunkSizes)) {
        mKind = kDictzip;
        return true;
    }
    mKind = kGzip;
    inflateGzip(bytes);
    return true;
}

bool DictData::inflateDictzip(std::string const& bytes, size_t dataStart, unsigned chunkLength,
                              std::vector<uint16_t> const& chunkSizes)
{
    Inflater inflater(-MAX_WBITS);  // each chunk is raw deflate data ended by a full flush
    if (!inflater.ready()) return false;
    z_stream& z = inflater.stream();
    size_t const count = chunkSizes.size();
    mText.reserve(std::min<uint64_t>(uint64_t(count) * chunkLength, uint64_t(bytes.size()) * 16));
    std::unique_ptr<unsigned char[]> out(new unsigned char[chunkLength + 1]);
    size_t offset = dataStart;
    for (size_t i = 0; i < count; ++i) {
        uint64_t const chunkStart = uint64_t(i) * chunkLength;
        if (chunkStart >= kMaxText) {
            markDamaged(chunkStart, kToTheEnd, "the chunk table claims more than 1 GiB of text");
            mSize = chunkStart;
            return true;
        }
        size_t const available = offset < bytes.size() ? bytes.size() - offset : 0;
        size_t const size = chunkSizes[i];
        bool const cut = size > available;
        inflateReset(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data())) + (offset < bytes.size() ? offset : 0);
        z.avail_in = static_cast<uInt>(cut ? available : size);
        z.next_out = out.get();
        z.avail_out = chunkLength + 1;  // one byte more than allowed shows an oversized chunk
        int result = Z_OK;
        while (result == Z_OK && z.avail_in > 0 && z.avail_out > 0) result = inflate(&z, Z_SYNC_FLUSH);
        size_t const produced = chunkLength + 1 - z.avail_out;
        bool const last = i + 1 == count;
        bool const bad = (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) ||
                         produced > chunkLength || produced == 0 || (!cut && !last && produced != chunkLength);
        if (cut) {
            // The file ends inside this chunk: keep what inflated, everything after is lost.
            uint64_t const kept = bad ? 0 : produced;
            mText.append(reinterpret_cast<char*>(out.get()), kept);
            mSize = chunkStart + kept;
            markDamaged(mSize, kToTheEnd,
                        "the compressed data is truncated in " + describeChunk(i, count) + " (text from byte " +
                            std::to_string(mSize) + " on is missing)");
            return true;
        }
        if (bad) {
            markDamaged(chunkStart, last ? kToTheEnd : chunkStart + chunkLength,
                        describeChunk(i, count) + " does not inflate (bytes " + std::to_string(chunkStart) + " to " +
                            std::to_string(chunkStart + chunkLength) + " of the text are missing)");
            mSize = chunkStart + (last ? 0 : chunkLength);
        } else {
            mText.append(reinterpret_cast<char*>(out.get()), produced);
            mSize = chunkStart + produced;
        }
        offset += size;
    }
    return true;
}

void DictData::inflateGzip(std::string const& bytes)
{
    Inflater inflater(16 + MAX_WBITS);
    if (!inflater.ready()) {
        markDamaged(0, kToTheEnd, "no memory to inflate");
        return;
    }
    z_stream& z = inflater.stream();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::unique_ptr<unsigned char[]> out(new unsigned char[1 << 20]);
    for (;;) {
        z.next_out = out.get();
        z.avail_out = 1 << 20;
        int const result = inflate(&z, Z_NO_FLUSH);
        mText.append(reinterpret_cast<char*>(out.get()), (1 << 20) - z.avail_out);
        if (mText.size() > kMaxText) {
            mText.resize(kMaxText);
            markDamaged(kMaxText, kToTheEnd, "the text is larger than 1 GiB: the rest is not read");
            break;
        }
        if (result == Z_STREAM_END) {
            // Several gzip members in a row form one text.
            if (z.avail_in >= 2 && z.next_in[0] == 0x1f && z.next_in[1] == 0x8b) {
                inflateReset(&z);
                continue;
            }
            break;
        }
        if (result == Z_OK) continue;
        if (result == Z_BUF_ERROR && z.avail_in == 0) {
            markDamaged(mText.size(), kToTheEnd,
                        "truncated gzip member (text from byte " + std::to_string(mText.size()) + " on is missing)");
        } else {
            markDamaged(mText.size(), kToTheEnd,
                        "corrupt gzip data (text from byte " + std::to_string(mText.size()) + " on is missing)");
        }
        break;
    }
    mSize = mText.size();
}

void DictData::markDamaged(uint64_t begin, uint64_t end, std::string const& note)
{
    mDamaged.push_back(Range{begin, end});
    mDamage.push_back(note);
}

bool DictData::article(uint64_t offset, uint64_t length, std::string& out, std::string& reason) const
{
    out.clear();
    uint64_t const end = offset + length;
    if (end < offset) {
        reason = "offset and length overflow";
        return false;
    }
    for (Range const& range : mDamaged) {
        if (offset < range.end && end > range.begin) {
            reason = range.end == kToTheEnd && offset >= range.begin
                         ? "the article lies in the truncated or damaged tail of the data"
                         : "the article lies in a damaged part of the compressed data";
            return false;
        }
    }
    if (end > mSize) {
        reason = "offset " + std::to_string(offset) + " and length " + std::to_string(length) +
                 " reach past the end of the data (" + std::to_string(mSize) + " bytes)";
        return false;
    }
    uint64_t const position = offset - missingBefore(offset);
    if (position + length > mText.size()) {  // cannot happen while the ranges are consistent
        reason = "the article lies in a damaged part of the compressed data";
        return false;
    }
    out.assign(mText, position, length);
    return true;
}

uint64_t DictData::missingBefore(uint64_t offset) const
{
    uint64_t missing = 0;
    for (Range const& range : mDamaged)
        if (range.end != kToTheEnd && range.end <= offset) missing += range.end - range.begin;
    return missing;
}
