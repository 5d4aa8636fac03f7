// The instruction decoder and copier of the inline redirection, in both modes, over the prologues
// the system's functions start with and the instructions that must not be moved.
#include "redirect/instructioncopier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t LengthOf(InstructionCopier::Mode mode, Bytes const& b)
{
    DecodedInstruction d;
    return InstructionCopier(mode).Decode(b.data(), b.size(), d) ? d.length : 0;
}

}  // namespace

TEST(InstructionCopier, LengthsInBothModes)
{
    using M = InstructionCopier::Mode;
    struct Case {
        M mode;
        Bytes bytes;
        std::size_t length;  // 0: refused
    } const table[] = {
        {M::k32, {0x8B, 0xFF}, 2},                                    // mov edi, edi
        {M::k32, {0x55}, 1},                                          // push ebp
        {M::k32, {0x8B, 0xEC}, 2},                                    // mov ebp, esp
        {M::k32, {0xB8, 1, 2, 3, 4}, 5},                              // mov eax, imm32
        {M::k32, {0x66, 0xB8, 1, 2}, 4},                              // mov ax, imm16
        {M::k32, {0x8B, 0x44, 0x24, 0x04}, 4},                        // mov eax, [esp+4]
        {M::k32, {0x8B, 0x04, 0x25, 1, 2, 3, 4}, 7},                  // SIB base 5, mod 00: disp32
        {M::k32, {0x8B, 0x05, 1, 2, 3, 4}, 6},                        // mov eax, [abs32]
        {M::k32, {0x67, 0x8B, 0x06, 1, 2}, 5},                        // 16-bit addressing [disp16]
        {M::k32, {0xA1, 1, 2, 3, 4}, 5},                              // mov eax, moffs32
        {M::k32, {0x67, 0xA1, 1, 2}, 4},                              // moffs16
        {M::k32, {0xF6, 0x04, 0x25, 1, 2, 3, 4, 9}, 8},               // test byte [abs], imm8
        {M::k32, {0xF7, 0xC0, 1, 2, 3, 4}, 6},                        // test eax, imm32
        {M::k32, {0xF7, 0xD8}, 2},                                    // neg eax: no immediate
        {M::k32, {0xC8, 1, 2, 3}, 4},                                 // enter
        {M::k32, {0x9A, 1, 2, 3, 4, 5, 6}, 7},                        // call far
        {M::k32, {0x0F, 0x84, 1, 2, 3, 4}, 6},                        // jz rel32
        {M::k32, {0x0F, 0x3A, 0x0F, 0xC1, 8}, 5},                     // three-byte map with imm8
        {M::k32, {0x64, 0xA1, 0x18, 0, 0, 0}, 6},                     // mov eax, fs:[18h]
        {M::k32, {0x40}, 1},                                          // inc eax
        {M::k64, {0x48, 0x8D, 0xA4, 0x24, 0, 0, 0, 0}, 8},            // lea rsp, [rsp+0]
        {M::k64, {0x4C, 0x8B, 0xD1}, 3},                              // mov r10, rcx
        {M::k64, {0xB8, 1, 2, 3, 4}, 5},                              // mov eax, imm32
        {M::k64, {0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8}, 10},           // mov rax, imm64
        {M::k64, {0x48, 0xC7, 0xC0, 1, 2, 3, 4}, 7},                  // mov rax, imm32 sign-extended
        {M::k64, {0x48, 0x83, 0xEC, 0x28}, 4},                        // sub rsp, 28h
        {M::k64, {0xF6, 0x04, 0x25, 1, 2, 3, 4, 9}, 8},               // test byte [abs32], imm8
        {M::k64, {0x48, 0x8B, 0x05, 1, 2, 3, 4}, 7},                  // mov rax, [rip+disp32]
        {M::k64, {0xA1, 1, 2, 3, 4, 5, 6, 7, 8}, 9},                  // moffs64
        {M::k64, {0xFF, 0x25, 1, 2, 3, 4}, 6},                        // jmp [rip+disp32]
        {M::k64, {0x06}, 0},                                          // push es: no such instruction
        {M::k64, {0x9A, 1, 2, 3, 4, 5, 6}, 0},                        // call far
        {M::k64, {0xC4, 0xC0}, 0},                                    // les
        {M::k32, {0x0F, 0x04}, 0},                                    // undefined
        {M::k32, {0x8B}, 0},                                          // ModR/M missing
        {M::k32, {0xB8, 1, 2}, 0},                                    // immediate cut short
        {M::k32, Bytes(16, 0x66), 0},                                 // prefixes past 15 bytes
    };
    for (Case const& c : table) EXPECT_EQ(LengthOf(c.mode, c.bytes), c.length) << "mode " << c.mode << " first byte " << int(c.bytes[0]);
}

TEST(InstructionCopier, RipRelativeIsOnlyModZeroRmFive)
{
    InstructionCopier const x64(InstructionCopier::k64);
    DecodedInstruction d;
    Bytes const rip{0x48, 0x8B, 0x05, 0x10, 0, 0, 0};
    ASSERT_TRUE(x64.Decode(rip.data(), rip.size(), d));
    EXPECT_TRUE(d.ripRelative);
    EXPECT_EQ(d.relOffset, 3u);
    Bytes const sibAbsolute{0x8B, 0x04, 0x25, 1, 2, 3, 4};
    ASSERT_TRUE(x64.Decode(sibAbsolute.data(), sibAbsolute.size(), d));
    EXPECT_FALSE(d.ripRelative);
    EXPECT_EQ(d.relSize, 0u);
    // The same bytes at 32 bits are an absolute address.
    ASSERT_TRUE(InstructionCopier(InstructionCopier::k32).Decode(rip.data() + 1, rip.size() - 1, d));
    EXPECT_FALSE(d.ripRelative);
}

TEST(InstructionCopier, CopiesKeepAbsoluteTargets)
{
    struct Case {
        InstructionCopier::Mode mode;
        Bytes bytes;
        std::uint64_t from, to;
    } const table[] = {
        {InstructionCopier::k32, {0xE8, 0x10, 0, 0, 0}, 0x401000, 0x10000000},                // call rel32
        {InstructionCopier::k32, {0xE9, 0xF0, 0xFF, 0xFF, 0xFF}, 0x7FF00000, 0x00100000},     // jmp back, wrapping
        {InstructionCopier::k32, {0x0F, 0x85, 0x00, 0x01, 0, 0}, 0x401000, 0x402000},         // jnz rel32
        {InstructionCopier::k64, {0xE8, 0x10, 0, 0, 0}, 0x140001000, 0x140F00000},
        {InstructionCopier::k64, {0x48, 0x8B, 0x05, 0x20, 0, 0, 0}, 0x7FF800001000, 0x7FF870000000},  // rip-relative
        {InstructionCopier::k64, {0xF6, 0x05, 0x20, 0, 0, 0, 0x01}, 0x7FF800001000, 0x7FF800100000},  // rip + imm8 after
        {InstructionCopier::k32, {0x74, 0x10}, 0x401000, 0x401040},                           // jz rel8, still in reach
    };
    for (Case const& c : table) {
        InstructionCopier const copier(c.mode);
        DecodedInstruction before, after;
        ASSERT_TRUE(copier.Decode(c.bytes.data(), c.bytes.size(), before));
        std::uint8_t out[16] = {};
        ASSERT_EQ(copier.Copy(c.bytes.data(), c.bytes.size(), c.from, out, sizeof out, c.to), c.bytes.size());
        ASSERT_TRUE(copier.Decode(out, before.length, after));
        std::uint64_t mask = c.mode == InstructionCopier::k32 ? 0xFFFFFFFFu : ~std::uint64_t{0};
        EXPECT_EQ(InstructionCopier::RelativeTarget(out, after, c.to) & mask,
                  InstructionCopier::RelativeTarget(c.bytes.data(), before, c.from) & mask)
            << "from " << std::hex << c.from;
        // Everything but the operand is copied as it was.
        EXPECT_EQ(std::memcmp(out, c.bytes.data(), before.relOffset), 0);
    }
}

TEST(InstructionCopier, RefusesOperandsThatCannotReach)
{
    struct Case {
        InstructionCopier::Mode mode;
        Bytes bytes;
        std::uint64_t from, to;
    } const table[] = {
        {InstructionCopier::k32, {0x74, 0x10}, 0x401000, 0x10000000},                  // jz rel8 moved far
        {InstructionCopier::k32, {0xEB, 0x02}, 0x401000, 0x402000},                    // jmp rel8
        {InstructionCopier::k32, {0xE2, 0xFE}, 0x401000, 0x500000},                    // loop
        {InstructionCopier::k64, {0xE8, 0, 0, 0, 0}, 0x7FF800001000, 0x140000000},     // rel32 beyond 2 GB
        {InstructionCopier::k64, {0x48, 0x8B, 0x05, 0, 0, 0, 0}, 0x7FF800001000, 0x10000},
    };
    for (Case const& c : table) {
        std::uint8_t out[16];
        std::memset(out, 0xAA, sizeof out);
        EXPECT_EQ(InstructionCopier(c.mode).Copy(c.bytes.data(), c.bytes.size(), c.from, out, sizeof out, c.to), 0u);
        EXPECT_EQ(out[0], 0xAA) << "nothing written on a refusal";
    }
    // A destination too small is refused too.
    Bytes const mov{0xB8, 1, 2, 3, 4};
    std::uint8_t small[4];
    EXPECT_EQ(InstructionCopier(InstructionCopier::k32).Copy(mov.data(), mov.size(), 0, small, sizeof small, 0), 0u);
}

TEST(InstructionCopier, MeasureCoversFiveBytesOrRefuses)
{
    using M = InstructionCopier::Mode;
    struct Case {
        M mode;
        Bytes bytes;
        std::size_t count;
    } const table[] = {
        {M::k32, {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x90}, 5},                    // the classic hot-patch prologue
        {M::k32, {0xB8, 1, 2, 3, 4, 0xC3}, 5},
        {M::k32, {0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10}, 6},
        {M::k32, {0x55, 0xE8, 1, 0, 0, 0}, 6},                                // a call among the bytes
        {M::k64, {0x48, 0x83, 0xEC, 0x28, 0x48, 0x8B, 0xC1}, 7},
        {M::k64, {0x4C, 0x8B, 0xD1, 0xB8, 1, 2, 3, 4}, 8},                    // system-call stub
        {M::k64, {0x48, 0x8D, 0xA4, 0x24, 0, 0, 0, 0}, 8},
        {M::k64, {0xF6, 0x04, 0x25, 1, 2, 3, 4, 9}, 8},
        {M::k32, {0xC3, 0x90, 0x90, 0x90, 0x90, 0x90}, 0},                    // return first
        {M::k32, {0x33, 0xC0, 0xC2, 0x04, 0x00, 0x90}, 0},                    // return before 5 bytes
        {M::k32, {0xE9, 1, 2, 3, 4}, 0},                                      // a jump: a thunk
        {M::k32, {0x90, 0xE0, 0xFE, 0x90, 0x90, 0x90}, 0},                    // loop
        {M::k32, {0xFF, 0x25, 1, 2, 3, 4}, 0},
        {M::k32, {0x2E, 0xFF, 0x25, 1, 2, 3, 4}, 0},                          // segment prefix + FF 25
        {M::k64, {0xFF, 0x25, 1, 2, 3, 4}, 0},
        {M::k64, {0x48, 0xFF, 0x25, 1, 2, 3, 4}, 0},
        {M::k32, {0x90, 0x90}, 0},                                            // too short
        {M::k32, {0x90, 0x0F, 0x04, 0x90, 0x90, 0x90}, 0},                    // undecodable
    };
    for (Case const& c : table)
        EXPECT_EQ(InstructionCopier(c.mode).Measure(c.bytes.data(), c.bytes.size()), c.count) << "first byte " << int(c.bytes[0]);

    // Four one-byte instructions and then the longest one there is (15 bytes): the run may end
    // past 5 bytes by a whole instruction, never in the middle of one.
    Bytes const longest{0x90, 0x90, 0x90, 0x90, 0x26, 0x26, 0x26, 0x26, 0x81, 0x84, 0x24, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(InstructionCopier(InstructionCopier::k32).Measure(longest.data(), longest.size()), 19u);
}

TEST(InstructionCopier, CopyRunMustAddUp)
{
    InstructionCopier const x32(InstructionCopier::k32);
    Bytes const code{0x55, 0x8B, 0xEC, 0xB8, 1, 2, 3, 4};
    std::uint8_t out[16];
    EXPECT_TRUE(x32.CopyRun(code.data(), 8, 0x1000, out, sizeof out, 0x2000));
    EXPECT_FALSE(x32.CopyRun(code.data(), 5, 0x1000, out, sizeof out, 0x2000));  // cuts the mov in half
    EXPECT_FALSE(x32.CopyRun(code.data(), 8, 0x1000, out, 6, 0x2000));          // destination too small
}
