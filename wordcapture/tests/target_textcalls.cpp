// The target programs' record of their text calls (target_textcalls.h).
#include "target_textcalls.h"

#include <cstdint>
#include <cstring>

namespace wordcapture_test {
namespace {

struct TextCall {
    wchar_t const* module;
    char const* name;
    unsigned char start[16];
    DWORD protection[2];
};
TextCall g_textCalls[] = {
    {L"gdi32.dll", "ExtTextOutW", {}, {}},  {L"gdi32.dll", "ExtTextOutA", {}, {}},
    {L"gdi32.dll", "TextOutW", {}, {}},     {L"gdi32.dll", "TextOutA", {}, {}},
    {L"gdi32.dll", "PolyTextOutW", {}, {}}, {L"gdi32.dll", "PolyTextOutA", {}, {}},
    {L"user32.dll", "DrawTextW", {}, {}},   {L"user32.dll", "DrawTextA", {}, {}},
    {L"user32.dll", "DrawTextExW", {}, {}}, {L"user32.dll", "DrawTextExA", {}, {}},
    {L"gdi32.dll", "BitBlt", {}, {}},
};

unsigned char const* TextCallCode(TextCall const& call)
{
    HMODULE const module = GetModuleHandleW(call.module);
    auto const* code =
        module ? reinterpret_cast<unsigned char const*>(reinterpret_cast<void*>(GetProcAddress(module, call.name)))
               : nullptr;
    // Past an import thunk (FF 25) to the code a redirection patches.
    for (int hops = 0; code && hops < 4; ++hops) {
        std::size_t const prefix = code[0] == 0x48 ? 1 : 0;
        if (code[prefix] != 0xFF || code[prefix + 1] != 0x25) break;
        std::int32_t displacement = 0;
        std::memcpy(&displacement, code + prefix + 2, 4);
#if defined(_WIN64)
        auto const* slot = reinterpret_cast<void* const*>(code + prefix + 6 + displacement);
#else
        auto const* slot = reinterpret_cast<void* const*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(displacement)));
#endif
        code = static_cast<unsigned char const*>(*slot);
    }
    return code;
}

DWORD Protection(void const* at)
{
    MEMORY_BASIC_INFORMATION info{};
    return VirtualQuery(at, &info, sizeof info) ? info.Protect : 0;
}

}  // namespace

void KeepTextCalls()
{
    for (TextCall& call : g_textCalls) {
        unsigned char const* code = TextCallCode(call);
        if (!code) continue;
        std::memcpy(call.start, code, sizeof call.start);
        call.protection[0] = Protection(code);
        call.protection[1] = Protection(code + sizeof call.start - 1);
    }
}

LONG TextCallsChanged()
{
    LONG changed = 0;
    for (TextCall const& call : g_textCalls) {
        unsigned char const* code = TextCallCode(call);
        if (!code || std::memcmp(call.start, code, sizeof call.start) != 0 || call.protection[0] != Protection(code) ||
            call.protection[1] != Protection(code + sizeof call.start - 1)) {
            ++changed;
        }
    }
    return changed;
}

bool TextCallBeginsOtherwise(char const* name)
{
    for (TextCall const& call : g_textCalls) {
        if (std::strcmp(call.name, name) != 0) continue;
        unsigned char const* code = TextCallCode(call);
        return code && std::memcmp(call.start, code, sizeof call.start) != 0;
    }
    return false;
}

}  // namespace wordcapture_test
