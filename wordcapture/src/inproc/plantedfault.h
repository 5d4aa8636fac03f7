// A fault planted for the tests of the reader's guard: a test build of the reader
// (WORDCAPTURE_PLANTED_FAULTS) faults where this stands when the text at hand is the trap word;
// every other build compiles it away.
#pragma once

#if defined(WORDCAPTURE_PLANTED_FAULTS)
#include <string_view>

namespace wordcapture {

inline int* volatile g_plantedNowhere = nullptr;
inline constexpr wchar_t kPlantedTrapWord[] = L"Trapdoor";

inline void PlantedFault(std::wstring_view text)
{
    if (text.find(kPlantedTrapWord) != std::wstring_view::npos) *g_plantedNowhere = 1;
}

}  // namespace wordcapture

#define WORDCAPTURE_PLANTED_FAULT(text) ::wordcapture::PlantedFault(text)
#else
#define WORDCAPTURE_PLANTED_FAULT(text) static_cast<void>(0)
#endif
