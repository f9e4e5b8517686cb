// Length decoder for the x86-64 instructions that begin functions: it finds
// each instruction's length and the fields a copy elsewhere must adjust
// (RIP-relative displacements and relative branches). Instructions it does
// not know (VEX/EVEX, loop/jrcxz, far transfers) are refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MinHookLayer {

struct X64Instruction
{
  // How a copy elsewhere must treat the instruction.
  enum Kind : uint8_t
  {
    KIND_PLAIN,         // position-independent: copied as it is
    KIND_RIP_RELATIVE,  // a memory operand [rip + disp32]
    KIND_JMP,           // jmp rel8 / rel32
    KIND_JCC,           // jcc rel8 / rel32
    KIND_CALL,          // call rel32
  };

  uint8_t m_uiLength;      // whole instruction, prefixes included
  Kind m_eKind;
  uint8_t m_uiDispOffset;  // offset of the disp32 or of the branch offset
  uint8_t m_uiDispSize;    // 1 or 4 for branches, 4 for RIP-relative
  uint8_t m_uiCondition;   // jcc only: the condition code 0-15
  bool m_bEndsFlow;        // ret, jmp: execution never falls through
  int32_t m_iDisp;         // the displacement or branch offset as read

  // The address a branch or RIP-relative operand refers to, when the
  // instruction lies at a_uiAddress.
  uintptr_t GetTarget(uintptr_t a_uiAddress) const { return a_uiAddress + m_uiLength + intptr_t(m_iDisp); }
};

// Decodes the instruction at a_pCode, reading at most a_uiAvailable bytes.
// False for an instruction it cannot decode or that would run past them.
bool DecodeInstruction(const uint8_t* a_pCode, size_t a_uiAvailable, X64Instruction* a_pInstruction);

}  // namespace MinHookLayer
