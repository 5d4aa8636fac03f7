// Fuzz target: the instruction decoder and copier of the inline redirection, in both modes. The
// input is copied into a buffer of exactly its size, so reading one byte past it is caught; the
// copy goes into a destination of exactly the decoded length.
#include "redirect/instructioncopier.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 9) return 0;
    // The first eight bytes place the copy; the rest is code.
    std::uint64_t to = 0;
    std::memcpy(&to, data, 8);
    std::vector<std::uint8_t> const code(data + 8, data + size);
    for (auto mode : {InstructionCopier::k32, InstructionCopier::k64}) {
        InstructionCopier const copier(mode);
        DecodedInstruction d;
        if (copier.Decode(code.data(), code.size(), d)) {
            if (d.length == 0 || d.length > InstructionCopier::kMaxInstruction || d.length > code.size()) std::abort();
            if (d.relSize != 0 && d.relOffset + d.relSize > d.length) std::abort();
            std::vector<std::uint8_t> out(d.length);
            std::size_t const n = copier.Copy(code.data(), code.size(), 0x10000000, out.data(), out.size(), to);
            if (n != 0 && n != d.length) std::abort();
        }
        std::size_t const count = copier.Measure(code.data(), code.size());
        if (count != 0) {
            if (count < InstructionCopier::kJumpSize || count > InstructionCopier::kMaxDisplaced || count > code.size()) std::abort();
            std::vector<std::uint8_t> run(count);
            copier.CopyRun(code.data(), count, 0x10000000, run.data(), run.size(), to);
        }
    }
    return 0;
}
