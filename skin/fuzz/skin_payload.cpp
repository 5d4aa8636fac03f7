// Fuzz target: an unpacked payload (header, records, images, voices), past the LZO layer, so the
// fuzzer spends its time in the record readers.
#include "skindatamanager.h"
#include "skinobject.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    SkinMemoryStream in;
    if (!in.Assign(data, size)) return 0;
    SkinDataManager manager;
    if (manager.LoadPayload(in)) {
        // What was read must save again.
        SkinMemoryStream out;
        manager.SavePayload(out);
        for (auto const& entry : manager.Objects()) entry.second->FindChild("OK");
    }
    return 0;
}
