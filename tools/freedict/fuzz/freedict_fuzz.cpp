// Fuzzes the readers of untrusted FreeDict input with the same bytes three ways: as an article
// file (plain, gzip or dictzip), as an index, and as an article text. Besides crashes and
// sanitizer findings it checks what must hold for any input: an article read stays within the
// text it claims, and no parsed text holds a control character (bytes 0-3 structure a module's
// records).
#include "dictdata.h"
#include "dictindex.h"
#include "freedictentry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void requireClean(std::string const& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const bytes(reinterpret_cast<char const*>(data), size);

    DictData dict;
    std::string error;
    if (dict.openBytes("fuzz.dict.dz", bytes, error)) {
        std::string article;
        std::string reason;
        uint64_t const probes[][2] = {{0, 64}, {size / 2, size}, {dict.size() / 2, 100}, {dict.size(), 1}};
        for (auto const& probe : probes) {
            if (dict.article(probe[0], probe[1], article, reason) && article.size() != probe[1]) std::abort();
        }
    }

    std::vector<DictIndexLine> lines;
    std::vector<std::string> problems;
    parseDictIndex("fuzz.index", bytes, lines, problems);
    for (DictIndexLine const& line : lines)
        if (line.offset >= (uint64_t(1) << 48) || line.length >= (uint64_t(1) << 48)) std::abort();

    FreedictEntry entry;
    parseFreedictEntry(bytes, "fuzz", entry);
    for (std::string const* text : {&entry.headword, &entry.text, &entry.pronunciation, &entry.partOfSpeech,
                                    &entry.form, &entry.usage})
        requireClean(*text);
    for (FreedictDefinition const& d : entry.definitions)
        for (std::string const* text : {&d.text, &d.partOfSpeech, &d.form, &d.domain, &d.context, &d.synonyms})
            requireClean(*text);
    return 0;
}
