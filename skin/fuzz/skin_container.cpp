// Fuzz target: a whole skin container (stated size, LZO1X block, payload) through the manager.
#include "skindatamanager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    SkinMemoryStream in;
    if (!in.Assign(data, size)) return 0;
    SkinDataManager manager;
    manager.Load(in);
    manager.FindObject("MainFrame");
    manager.FindObjectByType(12);
    return 0;
}
