// Test helpers of the tagged-text unit: readable forms of tagged text, golden files, and the
// list-text checker that every list text (golden or random) must pass.
#ifndef QWTAGGEDTEXT_TESTKIT_H
#define QWTAGGEDTEXT_TESTKIT_H

#include "qwtaggedtext.h"
#include "utf8_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qwtaggedtext_testkit {

using ::utf8;

// A text from UTF-8 with "^n^" standing for the character of code n (feature marks, line feeds):
// "\\M^1^x\\m^1^" is feature 1 round x.
inline qwstring text(std::string const& visibleForm)
{
    qwstring out;
    for (std::size_t i = 0; i < visibleForm.size();) {
        if (visibleForm[i] == '^') {
            std::size_t const end = visibleForm.find('^', i + 1);
            if (end != std::string::npos && end > i + 1) {
                out += std::strtoul(visibleForm.substr(i + 1, end - i - 1).c_str(), nullptr, 10);
                i = end + 1;
                continue;
            }
        }
        // Copy one UTF-8 sequence.
        std::size_t n = 1;
        unsigned char const lead = static_cast<unsigned char>(visibleForm[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        out += visibleForm.substr(i, n).c_str();
        i += n;
    }
    return out;
}

// The visible form of a text: control characters (0-31, 127-159) and "^" as "^n^", and the
// argument of every feature mark as "^n^" too ("\\M^59^" rather than "\\M;"), every other
// character in UTF-8. The inverse of text().
inline std::string visible(qwstring const& s)
{
    QWTaggedTextBuffer buffer(s);
    std::string out;
    auto character = [&out](unsigned long c, bool escape) {
        if (escape || c < 32 || (c >= 127 && c < 160) || c == '^') {
            out += "^" + std::to_string(c) + "^";
        } else {
            qwstring one;
            one += c;
            out += utf8(one);
        }
    };
    QWTaggedTextReader reader(buffer);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) out += "\\";
        character(token.mCharacter, false);
        if (token.mHasArgument) character(token.mArgument, token.isFeatureMark());
    }
    return out;
}

// The folder of the golden files, beside this header in the source tree.
inline std::string goldenFolder()
{
    std::string const file = __FILE__;
    std::size_t const slash = file.find_last_of("/\\");
    return (slash == std::string::npos ? std::string(".") : file.substr(0, slash)) + "/golden/tagged/";
}

inline bool readFile(std::string const& path, std::string& contents)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return true;
}

// Set SORVO_UPDATE_GOLDEN=1 to write golden files from the current output instead of checking.
inline bool updatingGoldens()
{
    char const* update = std::getenv("SORVO_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// Problems of a list text, empty when it is sound: every command complete and known, no feature
// mark left, every style closed by a matching "\s" and none closed that was not opened.
inline std::string checkListText(qwstring const& listText)
{
    QWTaggedTextBuffer buffer(listText);
    QWTaggedTextReader reader(buffer, QWTaggedTextReader::kUnknownWithArgument);
    std::string const styles = "BIL^_-<UPkbrypglSTWXx#N";
    std::string const lines = "MEPCGB";
    std::vector<unsigned long> stack;
    std::ostringstream problems;
    while (!reader.atEnd()) {
        int const at = reader.position();
        QWTaggedToken const token = reader.next();
        if (!token.isCommand()) {
            if (token.mCharacter == '\\') problems << "lone backslash at " << at << "; ";
            continue;
        }
        if (token.mKind == QWTaggedToken::kUnknownCommand) {
            problems << "unknown command at " << at << "; ";
            continue;
        }
        if (token.mCut) {
            problems << "command cut off at " << at << "; ";
            continue;
        }
        unsigned long const a = token.mArgument;
        switch (token.mCharacter) {
        case 'M':
        case 'm':
            problems << "feature mark " << a << " left at " << at << "; ";
            break;
        case 'S':
            if (a == 'n') break;  // opens nothing
            if (a > 127 || styles.find(static_cast<char>(a)) == std::string::npos)
                problems << "unknown style " << a << " at " << at << "; ";
            stack.push_back(a);
            break;
        case 's':
            if (a == 'N') break;  // ends the hidden name; the style stays open until "\sn"
            if (stack.empty()) {
                problems << "pop of an empty style stack at " << at << "; ";
                break;
            }
            if (stack.back() != (a == 'n' ? 'N' : a))
                problems << "\\s" << static_cast<char>(a) << " closes \\S"
                         << static_cast<char>(stack.back()) << " at " << at << "; ";
            stack.pop_back();
            break;
        case 'T':
        case 't':
            if (a > 127 || lines.find(static_cast<char>(a)) == std::string::npos)
                problems << "unknown line letter " << a << " at " << at << "; ";
            break;
        case 'F':
            if (a < '0') problems << "definition number below 0 at " << at << "; ";
            break;
        default:
            break;  // P p A D
        }
    }
    if (!stack.empty()) problems << stack.size() << " style(s) left open; ";
    return problems.str();
}

}  // namespace qwtaggedtext_testkit

#endif
