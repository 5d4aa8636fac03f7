// InstructionCopier: measures and moves the first instructions of a function, for the inline
// redirection (the toolkit's hooks and the word capture's text recorder use it).
//
// It decodes one x86 instruction at a time, in 32-bit or 64-bit mode (a parameter, so both tables
// are tested and fuzzed natively), and copies it to a new address with every relative operand
// re-targeted so that it still reaches the same absolute address. A relative operand that cannot
// reach from the new place (a rel8 branch moved far, a rel32 or RIP-relative operand more than
// 2 GB away) makes the copy fail: truncating it would send the code somewhere else.
//
// The decoder never reads past the bytes it is given and never writes past its destination.
// Addresses are plain integers: the caller says where the bytes live and where they will live.
#ifndef SORVO_REDIRECT_INSTRUCTIONCOPIER_H
#define SORVO_REDIRECT_INSTRUCTIONCOPIER_H

#include <cstddef>
#include <cstdint>

// What one decoded instruction is.
struct DecodedInstruction {
    std::size_t length = 0;        // 0: not decodable (or longer than the bytes given)
    std::size_t opcodeOffset = 0;  // the first opcode byte after the prefixes
    std::uint8_t opcode = 0;       // that byte (the second one after 0F)
    bool twoByte = false;          // opcode came after 0F
    // A relative operand (branch displacement or RIP-relative displacement): its position in the
    // instruction and its size in bytes (1, 2 or 4); 0 for none.
    std::size_t relOffset = 0;
    std::size_t relSize = 0;
    bool ripRelative = false;      // the relative operand is a memory displacement, not a branch
    // Control leaves through a target nobody can compute here (far transfer, interrupt, indirect
    // jump or call through a register or memory).
    bool unknownTarget = false;
    // FF 15 / FF 25 at 32 bits: call or jump through an absolute slot, whose address is slotAddress.
    bool absoluteSlot = false;
    std::uint64_t slotAddress = 0;
};

class InstructionCopier {
public:
    enum Mode { k32 = 32, k64 = 64 };
    // The shortest redirection jump (E9 rel32) and the most the trampoline keeps.
    static constexpr std::size_t kJumpSize = 5;
    static constexpr std::size_t kMaxDisplaced = 26;
    static constexpr std::size_t kMaxInstruction = 15;

    explicit InstructionCopier(Mode mode) : mMode(mode) {}

    // Decodes the instruction at code (available bytes readable); false when it is not a valid
    // instruction of this mode or runs past the bytes given.
    bool Decode(std::uint8_t const* code, std::size_t available, DecodedInstruction& out) const;

    // The absolute address a relative operand of the instruction at address reaches.
    static std::uint64_t RelativeTarget(std::uint8_t const* code, DecodedInstruction const& d, std::uint64_t address);

    // Copies one instruction from (src, srcAddress) to (dst, dstAddress), re-targeting its relative
    // operand; the copied length, or 0 when it cannot be decoded, does not fit in dstCapacity, or
    // its relative operand cannot reach from the new address.
    std::size_t Copy(std::uint8_t const* src, std::size_t available, std::uint64_t srcAddress, std::uint8_t* dst,
                     std::size_t dstCapacity, std::uint64_t dstAddress) const;

    // How many leading bytes of a function must move so that a 5-byte jump fits: whole
    // instructions covering at least 5 bytes. 0 when that cannot be done safely: an undecodable
    // instruction, or a return (C2, C3), jump (E9, FF 25, a segment prefix before FF 25) or loop
    // (E0) before 5 bytes are covered, or more than 26 bytes.
    std::size_t Measure(std::uint8_t const* code, std::size_t available) const;

    // Copies exactly count bytes of whole instructions (a Measure result); false when they do
    // not add up to count or any of them cannot be moved.
    bool CopyRun(std::uint8_t const* src, std::size_t count, std::uint64_t srcAddress, std::uint8_t* dst,
                 std::size_t dstCapacity, std::uint64_t dstAddress) const;

private:
    Mode mMode;
};

#endif
