/*
 * Decodes one x86-64 instruction far enough to know its length and what a moved copy must adjust.
 * A cursor walks the bytes in their fixed order: legacy prefixes, REX, opcode, ModRM with SIB and
 * displacement, then the immediate. The opcode chooses whether a ModRM byte and which immediate
 * form follow; relative branches finish early because nothing comes after their offset. Each read
 * is preceded by a length check, so a truncated instruction gives false.
 */
#include "MinHook/MinHookDecoder.h"

namespace MinHookLayer {

namespace {

// Immediate forms.
enum Immediate : uint8_t
{
  IMM_NONE,
  IMM_8,
  IMM_16,
  IMM_Z,      // 16 bits with an operand-size prefix, else 32
  IMM_V,      // as IMM_Z, but 64 bits with REX.W (mov r64, imm64)
  IMM_16_8,   // enter imm16, imm8
  IMM_MOFFS,  // a full address: 8 bytes, 4 with an address-size prefix
};

// Position within the instruction, counted from its first prefix byte. Peek does no check of its
// own, so a successful Has must come before it.
struct Cursor
{
  const uint8_t* m_pCode;
  size_t m_uiAvailable;
  size_t m_uiPos;

  bool Has(size_t a_uiCount) const { return m_uiPos + a_uiCount <= m_uiAvailable; }
  uint8_t Peek() const { return m_pCode[m_uiPos]; }
};

// Little-endian and sign-extended: the single byte FB gives -5, the four bytes F0 FF FF FF give
// -16. Sizes other than 1 read four bytes, which the caller must have checked.
int32_t ReadSigned(const uint8_t* a_pBytes, uint8_t a_uiSize)
{
  if (a_uiSize == 1) return int8_t(a_pBytes[0]);
  uint32_t uiValue = uint32_t(a_pBytes[0]) | uint32_t(a_pBytes[1]) << 8 | uint32_t(a_pBytes[2]) << 16 | uint32_t(a_pBytes[3]) << 24;
  return int32_t(uiValue);
}

// The ModRM byte and what follows it (SIB, displacement). Notes a
// RIP-relative operand in the instruction.
bool SkipModRM(Cursor& a_rCursor, X64Instruction* a_pInstruction, uint8_t* a_pReg)
{
  if (!a_rCursor.Has(1)) return false;
  const uint8_t uiModRM = a_rCursor.Peek();
  a_rCursor.m_uiPos++;
  const uint8_t uiMod = uiModRM >> 6;
  const uint8_t uiRM = uiModRM & 7;
  *a_pReg = (uiModRM >> 3) & 7;
  // Mod 3 names a register, so neither SIB nor displacement follows, even when rm is 4 or 5.
  if (uiMod == 3) return true;

  size_t uiDisp = 0;
  if (uiRM == 4)
  {
    if (!a_rCursor.Has(1)) return false;
    const uint8_t uiSIB = a_rCursor.Peek();
    a_rCursor.m_uiPos++;
    // A SIB base of 5 under mod 0 means no base register but a disp32. In 8B 04 25 + disp32, ModRM
    // 04 has mod 0 and rm 4, SIB 25 has base 5, so four more bytes follow and the length is 7.
    if (uiMod == 0 && (uiSIB & 7) == 5) uiDisp = 4;
  }
  if (uiMod == 0 && uiRM == 5)
  {
    // [rip + disp32] in 64-bit mode, whatever REX.B says.
    if (!a_rCursor.Has(4)) return false;
    a_pInstruction->m_eKind = X64Instruction::KIND_RIP_RELATIVE;
    // The offset counts from the first byte of the instruction, so a copy can be patched at the
    // same place: in 48 8B 05 + disp32 it is 3.
    a_pInstruction->m_uiDispOffset = uint8_t(a_rCursor.m_uiPos);
    a_pInstruction->m_uiDispSize = 4;
    a_pInstruction->m_iDisp = ReadSigned(a_rCursor.m_pCode + a_rCursor.m_uiPos, 4);
    uiDisp = 4;
  }
  else if (uiMod == 1)
  {
    uiDisp = 1;
  }
  else if (uiMod == 2)
  {
    uiDisp = 4;
  }
  // Covers the displacements that were only counted so far; the RIP-relative one had to be checked
  // earlier because its value is read there.
  if (!a_rCursor.Has(uiDisp)) return false;
  a_rCursor.m_uiPos += uiDisp;
  return true;
}

// REX (40-4F) is not among these, since it must stand directly before the opcode and is taken
// separately.
bool IsLegacyPrefix(uint8_t a_uiByte)
{
  switch (a_uiByte)
  {
    case 0xF0: case 0xF2: case 0xF3:
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67:
      return true;
    default:
      return false;
  }
}

// Two-byte opcodes (after 0F) without a ModRM byte.
bool IsTwoByteWithoutModRM(uint8_t a_uiOpcode)
{
  switch (a_uiOpcode)
  {
    case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0B: case 0x0E:
    case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x37:
    case 0x77: case 0xA0: case 0xA1: case 0xA2: case 0xA8: case 0xA9: case 0xAA:
      return true;
    default:
      return a_uiOpcode >= 0xC8 && a_uiOpcode <= 0xCF;  // bswap
  }
}

// Asked only for opcodes already known to have a ModRM byte; the immediate comes after the ModRM
// operand.
bool IsTwoByteWithImm8(uint8_t a_uiOpcode)
{
  switch (a_uiOpcode)
  {
    case 0x70: case 0x71: case 0x72: case 0x73:
    case 0xA4: case 0xAC: case 0xBA:
    case 0xC2: case 0xC4: case 0xC5: case 0xC6:
      return true;
    default:
      return false;
  }
}

// Undefined in 64-bit mode, or forms this decoder does not take (3DNow!).
bool IsTwoByteRefused(uint8_t a_uiOpcode)
{
  switch (a_uiOpcode)
  {
    case 0x04: case 0x0A: case 0x0C: case 0x0F:
    case 0x24: case 0x25: case 0x26: case 0x27:
    case 0x36: case 0x39: case 0x3B: case 0x3C: case 0x3D: case 0x3E: case 0x3F:
    case 0x7A: case 0x7B: case 0xA6: case 0xA7: case 0xFF:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The output is cleared first and filled along the way, so after a false return its fields mean
// nothing.
bool DecodeInstruction(const uint8_t* a_pCode, size_t a_uiAvailable, X64Instruction* a_pInstruction)
{
  // The cap also guarantees that every offset and length fits the uint8_t fields.
  if (a_uiAvailable > 15) a_uiAvailable = 15;  // the architectural limit
  Cursor oCursor{a_pCode, a_uiAvailable, 0};
  X64Instruction& rOut = *a_pInstruction;
  rOut = X64Instruction{};
  rOut.m_eKind = X64Instruction::KIND_PLAIN;

  bool bOperandSize = false;
  bool bAddressSize = false;
  // Prefixes may come in any number and order. Only 66 and 67 are remembered, because they change
  // the size of immediates.
  while (oCursor.Has(1) && IsLegacyPrefix(oCursor.Peek()))
  {
    if (oCursor.Peek() == 0x66) bOperandSize = true;
    if (oCursor.Peek() == 0x67) bAddressSize = true;
    oCursor.m_uiPos++;
  }
  bool bRexW = false;
  // One REX byte at most is taken. A legacy prefix or second REX after it is then read as the
  // opcode and refused below.
  if (oCursor.Has(1) && (oCursor.Peek() & 0xF0) == 0x40)
  {
    bRexW = (oCursor.Peek() & 0x08) != 0;
    oCursor.m_uiPos++;
  }
  if (!oCursor.Has(1)) return false;

  const uint8_t uiOpcode = oCursor.Peek();
  oCursor.m_uiPos++;
  bool bModRM = false;
  Immediate eImmediate = IMM_NONE;
  uint8_t uiReg = 0;

  // Relative branches: the offset follows the opcode.
  auto Branch = [&](X64Instruction::Kind a_eKind, uint8_t a_uiSize, bool a_bEndsFlow) {
    if (bOperandSize) return false;  // 16-bit branches are not taken
    if (!oCursor.Has(a_uiSize)) return false;
    rOut.m_eKind = a_eKind;
    rOut.m_uiDispOffset = uint8_t(oCursor.m_uiPos);
    rOut.m_uiDispSize = a_uiSize;
    rOut.m_iDisp = ReadSigned(a_pCode + oCursor.m_uiPos, a_uiSize);
    // No immediate follows a branch offset, so the length is final here. E8 + rel32 gives offset 1
    // and length 5; EB FE gives length 2 and displacement -2, a jump to itself.
    rOut.m_uiLength = uint8_t(oCursor.m_uiPos + a_uiSize);
    rOut.m_bEndsFlow = a_bEndsFlow;
    return true;
  };

  if (uiOpcode == 0x0F)
  {
    if (!oCursor.Has(1)) return false;
    const uint8_t uiSecond = oCursor.Peek();
    oCursor.m_uiPos++;
    if (uiSecond >= 0x80 && uiSecond <= 0x8F)
    {
      // The low four bits are the condition in both encodings: 0F 84 and 74 both give 4.
      rOut.m_uiCondition = uiSecond & 0x0F;
      return Branch(X64Instruction::KIND_JCC, 4, false);
    }
    // The 0F 38 and 0F 3A maps are decoded by rule instead of by table: a ModRM byte for both, and
    // an imm8 for 3A.
    if (uiSecond == 0x38 || uiSecond == 0x3A)
    {
      if (!oCursor.Has(1)) return false;
      oCursor.m_uiPos++;  // the third opcode byte
      bModRM = true;
      if (uiSecond == 0x3A) eImmediate = IMM_8;
    }
    else if (IsTwoByteRefused(uiSecond))
    {
      return false;
    }
    else if (!IsTwoByteWithoutModRM(uiSecond))
    {
      bModRM = true;
      if (IsTwoByteWithImm8(uiSecond)) eImmediate = IMM_8;
    }
  }
  else if (uiOpcode < 0x40)
  {
    // The arithmetic opcodes repeat in rows of eight, so the low three bits tell the form: 0-3
    // with ModRM, 4 AL with imm8, 5 eAX with a full immediate.
    switch (uiOpcode & 7)
    {
      case 0: case 1: case 2: case 3: bModRM = true; break;
      case 4: eImmediate = IMM_8; break;
      case 5: eImmediate = IMM_Z; break;
      default: return false;  // push/pop of segments, BCD adjustments: invalid in 64-bit mode
    }
  }
  else if (uiOpcode >= 0x70 && uiOpcode <= 0x7F)
  {
    rOut.m_uiCondition = uiOpcode & 0x0F;
    return Branch(X64Instruction::KIND_JCC, 1, false);
  }
  else
  {
    switch (uiOpcode)
    {
      case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
      case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
      case 0x6C: case 0x6D: case 0x6E: case 0x6F:
      case 0x90: case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97:
      case 0x98: case 0x99: case 0x9B: case 0x9C: case 0x9D: case 0x9E: case 0x9F:
      case 0xA4: case 0xA5: case 0xA6: case 0xA7: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
      case 0xC9: case 0xCC: case 0xD7: case 0xEC: case 0xED: case 0xEE: case 0xEF:
      case 0xF1: case 0xF4: case 0xF5: case 0xF8: case 0xF9: case 0xFA: case 0xFB: case 0xFC: case 0xFD:
        break;
      case 0x63: case 0x84: case 0x85: case 0x86: case 0x87: case 0x88: case 0x89: case 0x8A: case 0x8B:
      case 0x8C: case 0x8D: case 0x8E: case 0x8F:
      case 0xD0: case 0xD1: case 0xD2: case 0xD3:
      case 0xD8: case 0xD9: case 0xDA: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF:
      case 0xFE: case 0xFF:
        bModRM = true;
        break;
      case 0x68: case 0xA9: eImmediate = IMM_Z; break;
      case 0x6A: case 0xA8: case 0xCD: case 0xE4: case 0xE5: case 0xE6: case 0xE7:
      case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
        eImmediate = IMM_8;
        break;
      case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        eImmediate = IMM_V;
        break;
      case 0x69: case 0x81: case 0xC7: bModRM = true; eImmediate = IMM_Z; break;
      case 0x6B: case 0x80: case 0x83: case 0xC0: case 0xC1: case 0xC6: bModRM = true; eImmediate = IMM_8; break;
      case 0xF6: case 0xF7: bModRM = true; break;  // the immediate depends on ModRM.reg
      case 0xA0: case 0xA1: case 0xA2: case 0xA3: eImmediate = IMM_MOFFS; break;
      case 0xC8: eImmediate = IMM_16_8; break;
      case 0xC2:
        eImmediate = IMM_16;
        rOut.m_bEndsFlow = true;
        break;
      case 0xC3:
        rOut.m_bEndsFlow = true;
        break;
      // A call returns to the next instruction, so it does not end the flow as the two jumps below
      // do.
      case 0xE8: return Branch(X64Instruction::KIND_CALL, 4, false);
      case 0xE9: return Branch(X64Instruction::KIND_JMP, 4, true);
      case 0xEB: return Branch(X64Instruction::KIND_JMP, 1, true);
      default:
        // VEX/EVEX (C4, C5, 62), loop/jrcxz (E0-E3), far transfers and
        // returns, and the opcodes invalid in 64-bit mode.
        return false;
    }
  }

  if (bModRM)
  {
    if (!SkipModRM(oCursor, &rOut, &uiReg)) return false;
    // In groups F6 and F7 only reg 0 and 1 (test) carry an immediate; not, neg, mul and div do
    // not. F6 C1 01 has reg 0 and so length 3. For two-byte opcodes uiOpcode is still 0F, so none
    // of these checks apply to them.
    if (uiOpcode == 0xF6 && uiReg < 2) eImmediate = IMM_8;
    if (uiOpcode == 0xF7 && uiReg < 2) eImmediate = IMM_Z;
    // An indirect jump ends the flow and may be RIP-relative as well: FF 25 + disp32 has reg 4,
    // mod 0 and rm 5.
    if (uiOpcode == 0xFF && (uiReg == 4 || uiReg == 5)) rOut.m_bEndsFlow = true;
    if (uiOpcode == 0xFF && (uiReg == 3 || uiReg == 5)) return false;  // far call/jmp
    if (uiOpcode == 0xC7 && uiReg == 7) return false;  // xbegin rel32
  }

  size_t uiImmediate = 0;
  switch (eImmediate)
  {
    case IMM_NONE: break;
    case IMM_8: uiImmediate = 1; break;
    case IMM_16: uiImmediate = 2; break;
    // REX.W wins over the 66 prefix, and the immediate stays 32 bits even for a 64-bit operand.
    case IMM_Z: uiImmediate = (bOperandSize && !bRexW) ? 2 : 4; break;
    // This is the one form that grows with REX.W: 48 B8 takes 8 immediate bytes, 10 in all, while
    // plain B8 takes 4.
    case IMM_V: uiImmediate = bRexW ? 8 : (bOperandSize ? 2 : 4); break;
    case IMM_16_8: uiImmediate = 3; break;
    case IMM_MOFFS: uiImmediate = bAddressSize ? 4 : 8; break;
  }
  // The immediate's value is not needed, only its presence within the available bytes.
  if (!oCursor.Has(uiImmediate)) return false;
  oCursor.m_uiPos += uiImmediate;
  rOut.m_uiLength = uint8_t(oCursor.m_uiPos);
  return true;
}

}  // namespace MinHookLayer
