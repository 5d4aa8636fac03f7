// Bytes from a server as a module list, against a fixed set of open modules: never a crash,
// never a line without an HTTP address, a language or a digest.
#include "update_core.h"

#include <cstdlib>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::wstring text(data, data + size);
    std::vector<update::OpenModule> const open = {{1, 2, 1, 1000}, {3, 1, 1, 500}, {2, 255, 9, 400}};
    std::vector<update::OpenModule> const conjugation = {{2, 2, 0, 300}};
    auto language = [](std::wstring const& name) -> int {
        if (name == L"English") return 1;
        if (name == L"French") return 2;
        if (name == L"Spanish") return 3;
        return name == L"Synonyms" ? 255 : 0;
    };
    std::vector<update::ModuleRecord> const records = update::BuildModuleRecords(text, open, conjugation, language);
    std::vector<bool> ticked;
    for (auto const& record : records) {
        if (!update::IsHttpUrl(record.url) || record.language1 == 0 || record.language1 > record.language2) std::abort();
        if (!update::IsSha256Hex(record.sha256)) std::abort();
        ticked.push_back(update::StartsTicked(record));
    }
    if (update::AddressesToDownload(records, ticked).size() > records.size() * 3) std::abort();
    return 0;
}
