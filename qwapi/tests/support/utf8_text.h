// The engine's strings as UTF-8 std::string values, which GoogleTest can print and compare. One
// function for every test file: the test kits' namespaces name it rather than define their own.
#ifndef UTF8_TEXT_H
#define UTF8_TEXT_H

#include "qwstring.h"

#include <cstddef>
#include <string>

inline std::string utf8(qwstring const& s)
{
    qwstring copy(s);
    if (copy.getEncoding() != kQWSUTF8) copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

#endif
