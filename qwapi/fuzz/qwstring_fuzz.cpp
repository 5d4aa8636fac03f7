// Fuzzes qwstring with arbitrary bytes in every encoding and byte order: construction, the
// iterators, re-encoding, collation, hashing, editing and stream input. Besides crashes and
// sanitizer findings it checks what must hold for any input: the iterators visit exactly
// length() characters in both directions, a four-byte copy holds the same code points and the
// same hash, a string equals its copy, compare is antisymmetric, and edits keep the character
// count in step with the text.
#include "qwassert.h"
#include "qwstring.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void ignoreReport(char const*, char const*, int) {}

void require(bool condition)
{
    if (!condition) std::abort();
}

std::vector<unsigned long> walkForward(qwstring const& s)
{
    std::vector<unsigned long> cps;
    int lastByte = -1;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) {
        require(it.getByteIndex() > lastByte && it.getByteIndex() < s.size());
        lastByte = it.getByteIndex();
        cps.push_back(*it);
    }
    require(static_cast<int>(cps.size()) == s.length());
    return cps;
}

void checkWalks(qwstring const& s)
{
    std::vector<unsigned long> const forward = walkForward(s);
    std::size_t n = forward.size();
    for (qwstring_reverse_iterator it = s.rbegin(); !it.isAtEnd(); ++it) {
        require(n > 0 && *it == forward[n - 1]);
        --n;
    }
    require(n == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    static bool const quiet = (qwSetAssertionHandler(ignoreReport), true);
    (void)quiet;
    if (size < 2) return 0;
    int const encoding = data[0] % 4;
    int const byteOrder = (data[0] >> 2) % 2;
    int const split = data[1];
    // The text as a zero-terminated buffer: eight zero bytes hold a whole zero unit at every
    // alignment, so that even a text whose length is no multiple of its unit width ends.
    std::string raw(reinterpret_cast<char const*>(data + 2), size - 2);
    std::string const terminated = raw + std::string(8, '\0');

    qwstring s(terminated.c_str(), encoding, byteOrder);
    checkWalks(s);

    qwstring wide(s);
    wide.setEncoding(kQWSUCS4);
    require(walkForward(wide) == walkForward(s));
    require(wide.hash(65521) == s.hash(65521));

    qwstring const copy(s);
    require(s.compare(copy, kQWNoLanguage) == 0 && s == copy);
    qwstring const other = s.substr(split % (s.length() + 1));
    checkWalks(other);
    for (QWLanguage language : {kQWNoLanguage, kQWNorwegian}) {
        require(s.compare(other, language) == -other.compare(s, language));
        require(s.compare(other, true, true, language) ==
                -other.compare(s, true, true, language));
    }

    // A piece of the text is found where it was taken from, or earlier; rfind finds it there or
    // later. (Broken UTF-8 may decode differently once cut out, so only pieces that kept their
    // code points count.)
    std::vector<unsigned long> const cps = walkForward(s);
    int const from = s.empty() ? 0 : split % s.length();
    qwstring const piece = s.substr(from, 3);
    std::vector<unsigned long> const pieceCps = walkForward(piece);
    if (!piece.empty() &&
        std::equal(pieceCps.begin(), pieceCps.end(), cps.begin() + from)) {
        qwstring_iterator const first = s.find(piece);
        require(!first.isAtEnd() && first.getCharIndex() <= from);
        qwstring_iterator const last = s.rfind(piece);
        require(!last.isAtEnd() && last.getCharIndex() >= from);
    }

    qwstring escaped(s);
    escaped.urlencode();
    for (int k = 0; k < escaped.size(); ++k) require(static_cast<unsigned char>(escaped.c_str()[k]) < 0x80);
    escaped = s;
    escaped.xmlEscape();
    for (unsigned long c : walkForward(escaped)) require(c != '<' && c != '>');

    // Edits on the string's own text and at arbitrary positions.
    qwstring edited(s);
    qwstring_iterator at = edited.begin();
    at += split % 7;
    edited.insert(at, edited.c_str());
    checkWalks(edited);
    if (!s.empty()) {
        qwstring first(s.getEncoding(), s.getByteOrder());
        first += *s.begin();
        edited.replace(first, qwstring("xy"));
        checkWalks(edited);
    }
    edited.erase(split % 5, split % 3 + 1);
    checkWalks(edited);
    edited.replace(-(split % (edited.length() + 1)), 2, 0x20ACul);
    checkWalks(edited);
    edited.trim();
    edited.strip();
    checkWalks(edited);

    // Stream input of the same bytes.
    std::istringstream in(raw);
    qwstring read(encoding, byteOrder);
    getline(in, read, static_cast<unsigned long>(split));
    checkWalks(read);
    in >> read;
    checkWalks(read);
    return 0;
}
