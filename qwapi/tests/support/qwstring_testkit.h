// Small views of a qwstring for the string tests: its stored bytes, its code points, and a
// string built from code points in a chosen encoding and byte order.
#ifndef QWSTRING_TESTKIT_H
#define QWSTRING_TESTKIT_H

#include "qwstring.h"

#include <string>
#include <vector>

inline std::string bytesOf(qwstring const& s)
{
    return std::string(s.c_str(), static_cast<std::size_t>(s.size()));
}

inline std::vector<unsigned long> codePointsOf(qwstring const& s)
{
    std::vector<unsigned long> result;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) result.push_back(*it);
    return result;
}

inline qwstring fromCodePoints(std::vector<unsigned long> const& cps, int encoding, int byteOrder)
{
    qwstring s(encoding, byteOrder);
    for (unsigned long cp : cps) s += cp;
    return s;
}

#endif
