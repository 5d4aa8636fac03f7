#include "dictindex.h"

namespace {

int digitValue(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool decodeDictdNumber(std::string const& text, uint64_t& value)
{
    value = 0;
    if (text.empty() || text.size() > 8) return false;  // 8 digits are 48 bits
    for (char c : text) {
        int const digit = digitValue(c);
        if (digit < 0) return false;
        value = value * 64 + static_cast<uint64_t>(digit);
    }
    return true;
}

void parseDictIndex(std::string const& path, std::string const& text, std::vector<DictIndexLine>& lines,
                    std::vector<std::string>& problems)
{
    lines.clear();
    unsigned long lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        ++lineNumber;
        size_t stop = end;
        if (stop > pos && text[stop - 1] == '\r') --stop;
        std::string const line = text.substr(pos, stop - pos);
        pos = end + 1;
        if (line.empty()) continue;
        auto report = [&](std::string const& reason) {
            problems.push_back(path + ":" + std::to_string(lineNumber) + ": " + reason);
        };
        size_t const tab1 = line.find('\t');
        size_t const tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            report("not three tab-separated fields");
            continue;
        }
        size_t const tab3 = line.find('\t', tab2 + 1);  // a fourth field (the original headword) is ignored
        DictIndexLine entry;
        entry.key = line.substr(0, tab1);
        entry.line = lineNumber;
        if (!decodeDictdNumber(line.substr(tab1 + 1, tab2 - tab1 - 1), entry.offset)) {
            report("bad base64 offset '" + line.substr(tab1 + 1, tab2 - tab1 - 1) + "'");
            continue;
        }
        std::string const length = line.substr(tab2 + 1, tab3 == std::string::npos ? std::string::npos : tab3 - tab2 - 1);
        if (!decodeDictdNumber(length, entry.length)) {
            report("bad base64 length '" + length + "'");
            continue;
        }
        lines.push_back(std::move(entry));
    }
}
