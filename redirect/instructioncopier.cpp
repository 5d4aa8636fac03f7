#include "redirect/instructioncopier.h"

#include <array>
#include <cstring>

namespace {

// Operand description of an opcode, after the published x86 opcode map.
enum : std::uint16_t {
    kModRM = 1 << 0,     // a ModR/M byte follows the opcode
    kImm8 = 1 << 1,      // one immediate byte
    kImm16 = 1 << 2,     // two immediate bytes (C2, CA; with kImm8 the ENTER form)
    kImmZ = 1 << 3,      // 4 immediate bytes, 2 with the operand-size prefix (4 at 64 bits always)
    kImmV = 1 << 4,      // kImmZ, or 8 bytes with REX.W (B8+r)
    kFarPtr = 1 << 5,    // offset and segment: 6 bytes, 4 with the operand-size prefix
    kMemOffset = 1 << 6, // A0-A3: an address: 4 bytes (8 at 64 bits), halved by the address-size prefix
    kRel8 = 1 << 7,      // 8-bit branch displacement
    kRelZ = 1 << 8,      // 32-bit branch displacement (16 with the operand-size prefix at 32 bits)
    kInvalid64 = 1 << 9, // no such instruction at 64 bits
    kInvalid = 1 << 10,  // no such instruction
    kUnknown = 1 << 11,  // far transfer or interrupt: the target is not known here
    kTestImm = 1 << 12,  // F6/F7: the TEST form (reg field 0 or 1) has an immediate
};

using Table = std::array<std::uint16_t, 256>;

constexpr void Set(Table& t, int from, int to, std::uint16_t flags)
{
    for (int i = from; i <= to; ++i) t[static_cast<std::size_t>(i)] = flags;
}

constexpr Table MakeOneByteTable()
{
    Table t{};
    // The eight arithmetic groups 00-3F: r/m forms, then AL/eAX immediates; the rest of each row
    // (segment pushes and pops, BCD adjustments) is invalid at 64 bits, the prefixes are handled
    // before the table is read.
    for (int row = 0; row < 0x40; row += 8) {
        Set(t, row, row + 3, kModRM);
        t[static_cast<std::size_t>(row + 4)] = kImm8;
        t[static_cast<std::size_t>(row + 5)] = kImmZ;
        t[static_cast<std::size_t>(row + 6)] = kInvalid64;
        t[static_cast<std::size_t>(row + 7)] = kInvalid64;
    }
    t[0x0F] = 0;  // two-byte escape, handled apart
    Set(t, 0x40, 0x5F, 0);  // inc, dec (REX at 64 bits), push, pop
    t[0x60] = kInvalid64;
    t[0x61] = kInvalid64;
    t[0x62] = kModRM | kInvalid64;
    t[0x63] = kModRM;
    t[0x68] = kImmZ;
    t[0x69] = kModRM | kImmZ;
    t[0x6A] = kImm8;
    t[0x6B] = kModRM | kImm8;
    Set(t, 0x6C, 0x6F, 0);
    Set(t, 0x70, 0x7F, kRel8);
    t[0x80] = kModRM | kImm8;
    t[0x81] = kModRM | kImmZ;
    t[0x82] = kModRM | kImm8 | kInvalid64;
    t[0x83] = kModRM | kImm8;
    Set(t, 0x84, 0x8F, kModRM);
    Set(t, 0x90, 0x99, 0);
    t[0x9A] = kFarPtr | kUnknown | kInvalid64;
    Set(t, 0x9B, 0x9F, 0);
    Set(t, 0xA0, 0xA3, kMemOffset);
    Set(t, 0xA4, 0xA7, 0);
    t[0xA8] = kImm8;
    t[0xA9] = kImmZ;
    Set(t, 0xAA, 0xAF, 0);
    Set(t, 0xB0, 0xB7, kImm8);
    Set(t, 0xB8, 0xBF, kImmV);
    t[0xC0] = kModRM | kImm8;
    t[0xC1] = kModRM | kImm8;
    t[0xC2] = kImm16;
    t[0xC3] = 0;
    t[0xC4] = kModRM | kInvalid64;
    t[0xC5] = kModRM | kInvalid64;
    t[0xC6] = kModRM | kImm8;
    t[0xC7] = kModRM | kImmZ;
    t[0xC8] = kImm16 | kImm8;
    t[0xC9] = 0;
    t[0xCA] = kImm16 | kUnknown;
    t[0xCB] = kUnknown;
    t[0xCC] = kUnknown;
    t[0xCD] = kImm8 | kUnknown;
    t[0xCE] = kUnknown | kInvalid64;
    t[0xCF] = kUnknown;
    Set(t, 0xD0, 0xD3, kModRM);
    t[0xD4] = kImm8 | kInvalid64;
    t[0xD5] = kImm8 | kInvalid64;
    t[0xD6] = kInvalid;
    t[0xD7] = 0;
    Set(t, 0xD8, 0xDF, kModRM);
    Set(t, 0xE0, 0xE3, kRel8);
    Set(t, 0xE4, 0xE7, kImm8);
    t[0xE8] = kRelZ;
    t[0xE9] = kRelZ;
    t[0xEA] = kFarPtr | kUnknown | kInvalid64;
    t[0xEB] = kRel8;
    Set(t, 0xEC, 0xEF, 0);
    t[0xF1] = kUnknown;
    t[0xF4] = 0;
    t[0xF5] = 0;
    t[0xF6] = kModRM | kTestImm;
    t[0xF7] = kModRM | kTestImm;
    Set(t, 0xF8, 0xFD, 0);
    t[0xFE] = kModRM;
    t[0xFF] = kModRM;
    return t;
}

constexpr Table MakeTwoByteTable()
{
    Table t{};
    Set(t, 0x00, 0xFF, kModRM);  // most of the map: SSE, cmov, setcc, bit operations
    t[0x04] = kInvalid;
    Set(t, 0x05, 0x09, 0);  // syscall, clts, sysret, invd, wbinvd
    t[0x0A] = kInvalid;
    t[0x0B] = 0;  // ud2
    t[0x0C] = kInvalid;
    t[0x0E] = 0;
    t[0x0F] = kModRM | kImm8;  // 3DNow!: the suffix byte
    Set(t, 0x24, 0x27, kInvalid);
    Set(t, 0x30, 0x37, 0);  // wrmsr, rdtsc, rdmsr, rdpmc, sysenter, sysexit, getsec
    t[0x36] = kInvalid;
    Set(t, 0x39, 0x3F, kInvalid);
    t[0x38] = kModRM;         // three-byte map 0F 38: the third byte is read apart
    t[0x3A] = kModRM | kImm8; // three-byte map 0F 3A
    Set(t, 0x70, 0x73, kModRM | kImm8);
    t[0x77] = 0;  // emms
    t[0x7A] = kInvalid;
    t[0x7B] = kInvalid;
    Set(t, 0x80, 0x8F, kRelZ);
    Set(t, 0xA0, 0xA2, 0);  // push fs, pop fs, cpuid
    t[0xA4] = kModRM | kImm8;
    t[0xA6] = kInvalid;
    t[0xA7] = kInvalid;
    Set(t, 0xA8, 0xAA, 0);  // push gs, pop gs, rsm
    t[0xAC] = kModRM | kImm8;
    t[0xBA] = kModRM | kImm8;
    t[0xC2] = kModRM | kImm8;
    Set(t, 0xC4, 0xC6, kModRM | kImm8);
    Set(t, 0xC8, 0xCF, 0);  // bswap
    return t;
}

constexpr Table kOneByte = MakeOneByteTable();
constexpr Table kTwoByte = MakeTwoByteTable();

bool IsSegmentPrefix(std::uint8_t b)
{
    return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65;
}

template <typename T>
T ReadLE(std::uint8_t const* p)
{
    T v{};
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::int64_t ReadSigned(std::uint8_t const* p, std::size_t size)
{
    switch (size) {
    case 1: return static_cast<std::int8_t>(p[0]);
    case 2: return ReadLE<std::int16_t>(p);
    default: return ReadLE<std::int32_t>(p);
    }
}

bool FitsSigned(std::int64_t v, std::size_t size)
{
    std::int64_t const half = std::int64_t{1} << (size * 8 - 1);
    return v >= -half && v < half;
}

void WriteSigned(std::uint8_t* p, std::int64_t v, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
}

}  // namespace

bool InstructionCopier::Decode(std::uint8_t const* code, std::size_t available, DecodedInstruction& out) const
{
    out = DecodedInstruction{};
    bool const x64 = mMode == k64;
    std::size_t const limit = available < kMaxInstruction ? available : kMaxInstruction;
    std::size_t i = 0;
    bool operandSize = false, addressSize = false, rexW = false;

    // Prefixes. At 64 bits a REX byte counts only right before the opcode; a legacy prefix after
    // it cancels it.
    for (;; ++i) {
        if (i >= limit) return false;
        std::uint8_t const b = code[i];
        if (IsSegmentPrefix(b) || b == 0xF0 || b == 0xF2 || b == 0xF3) {
            rexW = false;
        } else if (b == 0x66) {
            operandSize = true;
            rexW = false;
        } else if (b == 0x67) {
            addressSize = true;
            rexW = false;
        } else if (x64 && (b & 0xF0) == 0x40) {
            rexW = (b & 0x08) != 0;
        } else {
            break;
        }
    }

    out.opcodeOffset = i;
    std::uint8_t op = code[i++];
    std::uint16_t flags;
    if (op == 0x0F) {
        if (i >= limit) return false;
        op = code[i++];
        out.twoByte = true;
        flags = kTwoByte[op];
        if (op == 0x38 || op == 0x3A) {
            if (i >= limit) return false;
            ++i;  // the third opcode byte; every instruction of those maps has a ModR/M byte
        }
    } else {
        flags = kOneByte[op];
    }
    out.opcode = op;
    if (flags & kInvalid) return false;
    if (x64 && (flags & kInvalid64)) return false;

    std::size_t immediate = 0;
    if (flags & kModRM) {
        if (i >= limit) return false;
        std::uint8_t const modrm = code[i++];
        int const mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
        std::size_t extra = 0;
        if (mod != 3) {
            if (!x64 && addressSize) {
                // 16-bit addressing: no SIB byte; [disp16] for mod 00 rm 110.
                if (mod == 0 && rm == 6) extra = 2;
                else if (mod == 1) extra = 1;
                else if (mod == 2) extra = 2;
            } else {
                if (rm == 4) {
                    if (i >= limit) return false;
                    std::uint8_t const sib = code[i];
                    extra = 1;
                    // Base 5 without a base register: an absolute disp32 (never RIP-relative).
                    if (mod == 0 && (sib & 7) == 5) extra += 4;
                }
                if (mod == 0 && rm == 5) {
                    extra += 4;
                    if (x64) {
                        out.ripRelative = true;
                        out.relOffset = i;
                        out.relSize = 4;
                    }
                } else if (mod == 1) {
                    extra += 1;
                } else if (mod == 2) {
                    extra += 4;
                }
            }
        }
        if (!out.twoByte && op == 0xFF) {
            if (reg >= 2 && reg <= 5) out.unknownTarget = true;
            if (!x64 && (modrm == 0x15 || modrm == 0x25) && !addressSize) {
                out.absoluteSlot = true;
                if (i + 4 > limit) return false;
                out.slotAddress = ReadLE<std::uint32_t>(code + i);
            }
        }
        if ((flags & kTestImm) && reg <= 1) immediate += (op == 0xF6) ? 1 : (operandSize ? 2 : 4);
        i += extra;
    }

    if (flags & kImm8) immediate += 1;
    if (flags & kImm16) immediate += 2;
    if (flags & kImmZ) immediate += operandSize ? 2 : 4;
    if (flags & kImmV) immediate += rexW ? 8 : (operandSize ? 2 : 4);
    if (flags & kFarPtr) immediate += operandSize ? 4 : 6;
    if (flags & kMemOffset) immediate += x64 ? (addressSize ? 4 : 8) : (addressSize ? 2 : 4);
    if (flags & kRel8) {
        out.relOffset = i + immediate;
        out.relSize = 1;
        immediate += 1;
    }
    if (flags & kRelZ) {
        std::size_t const size = (!x64 && operandSize) ? 2 : 4;
        out.relOffset = i + immediate;
        out.relSize = size;
        immediate += size;
    }
    if (flags & kUnknown) out.unknownTarget = true;
    // An immediate after a RIP-relative displacement stays where it is: the displacement is
    // relative to the end of the whole instruction, which RelativeTarget uses.
    i += immediate;
    if (i > limit) return false;
    out.length = i;
    return true;
}

std::uint64_t InstructionCopier::RelativeTarget(std::uint8_t const* code, DecodedInstruction const& d, std::uint64_t address)
{
    std::int64_t const disp = ReadSigned(code + d.relOffset, d.relSize);
    return address + d.length + static_cast<std::uint64_t>(disp);
}

std::size_t InstructionCopier::Copy(std::uint8_t const* src, std::size_t available, std::uint64_t srcAddress, std::uint8_t* dst,
                                    std::size_t dstCapacity, std::uint64_t dstAddress) const
{
    DecodedInstruction d;
    if (!Decode(src, available, d) || d.length > dstCapacity) return 0;
    std::uint8_t buffer[kMaxInstruction];
    std::memcpy(buffer, src, d.length);
    if (d.relSize != 0) {
        std::uint64_t const target = RelativeTarget(src, d, srcAddress);
        std::int64_t disp = static_cast<std::int64_t>(target - (dstAddress + d.length));
        if (mMode == k32) disp = static_cast<std::int32_t>(static_cast<std::uint32_t>(disp));  // addresses wrap at 4 GB
        if (!FitsSigned(disp, d.relSize)) return 0;
        WriteSigned(buffer + d.relOffset, disp, d.relSize);
    }
    std::memcpy(dst, buffer, d.length);
    return d.length;
}

std::size_t InstructionCopier::Measure(std::uint8_t const* code, std::size_t available) const
{
    std::size_t covered = 0;
    while (covered < kJumpSize) {
        std::uint8_t const* p = code + covered;
        std::size_t const left = available - covered;
        if (left == 0) return 0;
        // A jump, return or loop in the first bytes: the function is a thunk or too short, and the
        // bytes after it may be another function's.
        std::uint8_t const first = p[0];
        if (first == 0xE9 || first == 0xE0 || first == 0xC2 || first == 0xC3) return 0;
        std::size_t k = 0;
        while (k < left && (IsSegmentPrefix(p[k]) || (mMode == k64 && (p[k] & 0xF0) == 0x40))) ++k;
        if (k + 1 < left && p[k] == 0xFF && p[k + 1] == 0x25) return 0;
        DecodedInstruction d;
        if (!Decode(p, left, d)) return 0;
        covered += d.length;
    }
    return covered > kMaxDisplaced ? 0 : covered;
}

bool InstructionCopier::CopyRun(std::uint8_t const* src, std::size_t count, std::uint64_t srcAddress, std::uint8_t* dst,
                                std::size_t dstCapacity, std::uint64_t dstAddress) const
{
    std::size_t done = 0;
    while (done < count) {
        std::size_t const n = Copy(src + done, count - done, srcAddress + done, dst + done, dstCapacity - done, dstAddress + done);
        if (n == 0) return false;
        done += n;
    }
    return done == count;
}
