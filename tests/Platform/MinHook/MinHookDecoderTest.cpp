/*
 * Feeds byte sequences to an x86-64 instruction decoder and compares what comes back with
 * hand-written expectations. One test walks a table of encodings and checks length, kind, flow
 * flag and displacement offset, or that the decoder refuses the bytes. The other checks the
 * absolute address computed from a decoded instruction once it is told where the instruction sits.
 * Neither test executes the bytes, so the table can hold instructions such as ud2 or a bare ret.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MinHook/MinHookDecoder.h"

using MinHookLayer::DecodeInstruction;
using MinHookLayer::X64Instruction;

namespace {

struct DecodeCase
{
  const char* m_szText;
  std::vector<uint8_t> m_oBytes;
  // Includes prefixes, displacement and immediate: 66 B8 34 12 is 4 bytes because the 66 prefix
  // shrinks the immediate to 16 bits.
  uint8_t m_uiLength;  // 0: refused
  // Says what is relative in the instruction, not what it does: jmp [rip+x] is RIP, and call rax
  // is PLAIN because it holds no relative operand.
  X64Instruction::Kind m_eKind;
  // Index of the first byte of the relative operand. In 48 8B 05 78 56 34 12 the prefix, opcode
  // and ModRM come first, so it is 3. PLAIN rows hold an unchecked 0.
  uint8_t m_uiDispOffset;
  // True where execution cannot run on into the next bytes, as after ret or an unconditional jmp.
  // Conditional jumps fall through and calls return, so they are false.
  bool m_bEndsFlow;
};

const X64Instruction::Kind PLAIN = X64Instruction::KIND_PLAIN;
const X64Instruction::Kind RIP = X64Instruction::KIND_RIP_RELATIVE;
const X64Instruction::Kind JMP = X64Instruction::KIND_JMP;
const X64Instruction::Kind JCC = X64Instruction::KIND_JCC;
const X64Instruction::Kind CALL = X64Instruction::KIND_CALL;

// Encodings checked against the GNU assembler.
const DecodeCase s_aCases[] = {
    {"push rbp", {0x55}, 1, PLAIN, 0, false},
    {"mov rbp, rsp", {0x48, 0x89, 0xE5}, 3, PLAIN, 0, false},
    {"push r15", {0x41, 0x57}, 2, PLAIN, 0, false},
    {"sub rsp, 0x28", {0x48, 0x83, 0xEC, 0x28}, 4, PLAIN, 0, false},
    {"sub rsp, 0x100", {0x48, 0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}, 7, PLAIN, 0, false},
    {"endbr64", {0xF3, 0x0F, 0x1E, 0xFA}, 4, PLAIN, 0, false},
    {"mov rax, [rip+x]", {0x48, 0x8B, 0x05, 0x78, 0x56, 0x34, 0x12}, 7, RIP, 3, false},
    {"cmp dword [rip+x], 5", {0x83, 0x3D, 0x00, 0x01, 0x00, 0x00, 0x05}, 7, RIP, 2, false},
    {"movups xmm0, [rip+x]", {0x0F, 0x10, 0x05, 0x40, 0x00, 0x00, 0x00}, 7, RIP, 3, false},
    {"nopw [rax+rax]", {0x66, 0x0F, 0x1F, 0x04, 0x00}, 5, PLAIN, 0, false},
    {"nopl [rax+rax]", {0x0F, 0x1F, 0x04, 0x00}, 4, PLAIN, 0, false},
    {"cs nopw [rax+rax+0]", {0x66, 0x2E, 0x0F, 0x1F, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00}, 10, PLAIN, 0, false},
    {"movabs rax, imm64", {0x48, 0xB8, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}, 10, PLAIN, 0, false},
    {"mov ax, imm16", {0x66, 0xB8, 0x34, 0x12}, 4, PLAIN, 0, false},
    {"cmp word [rdi+8], imm16", {0x66, 0x81, 0x7F, 0x08, 0x34, 0x12}, 6, PLAIN, 0, false},
    {"test byte [rdi+8], 1", {0xF6, 0x47, 0x08, 0x01}, 4, PLAIN, 0, false},
    {"neg eax", {0xF7, 0xD8}, 2, PLAIN, 0, false},
    {"test edi, 1", {0xF7, 0xC7, 0x01, 0x00, 0x00, 0x00}, 6, PLAIN, 0, false},
    {"mov rax, [rsp+8]", {0x48, 0x8B, 0x44, 0x24, 0x08}, 5, PLAIN, 0, false},
    {"mov eax, [0x1000]", {0x8B, 0x04, 0x25, 0x00, 0x10, 0x00, 0x00}, 7, PLAIN, 0, false},
    {"mov rax, fs:0x28", {0x64, 0x48, 0x8B, 0x04, 0x25, 0x28, 0x00, 0x00, 0x00}, 9, PLAIN, 0, false},
    {"mov rax, -1", {0x48, 0xC7, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF}, 7, PLAIN, 0, false},
    {"mov dword [rsp+8], 1", {0xC7, 0x44, 0x24, 0x08, 0x01, 0x00, 0x00, 0x00}, 8, PLAIN, 0, false},
    {"movabs eax, [moffs64]", {0xA1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}, 9, PLAIN, 0, false},
    {"enter 16, 0", {0xC8, 0x10, 0x00, 0x00}, 4, PLAIN, 0, false},
    {"palignr xmm0, xmm1, 8", {0x66, 0x0F, 0x3A, 0x0F, 0xC1, 0x08}, 6, PLAIN, 0, false},
    {"pshufb xmm0, xmm1", {0x66, 0x0F, 0x38, 0x00, 0xC1}, 5, PLAIN, 0, false},
    {"imul eax, edi", {0x0F, 0xAF, 0xC7}, 3, PLAIN, 0, false},
    {"ud2", {0x0F, 0x0B}, 2, PLAIN, 0, false},
    {"call rax", {0xFF, 0xD0}, 2, PLAIN, 0, false},
    {"je rel8", {0x74, 0x05}, 2, JCC, 1, false},
    {"je rel32", {0x0F, 0x84, 0x10, 0x00, 0x00, 0x00}, 6, JCC, 2, false},
    {"call rel32", {0xE8, 0x00, 0x01, 0x00, 0x00}, 5, CALL, 1, false},
    {"jmp rel32", {0xE9, 0x00, 0x01, 0x00, 0x00}, 5, JMP, 1, true},
    {"jmp rel8", {0xEB, 0x10}, 2, JMP, 1, true},
    {"ret", {0xC3}, 1, PLAIN, 0, true},
    {"ret 8", {0xC2, 0x08, 0x00}, 3, PLAIN, 0, true},
    {"jmp [rip+x]", {0xFF, 0x25, 0x00, 0x01, 0x00, 0x00}, 6, RIP, 2, true},
    {"jmp rax", {0xFF, 0xE0}, 2, PLAIN, 0, true},
    // Refused: VEX, EVEX, loop, far jump, xbegin, 16-bit branch, cut short.
    {"vzeroupper", {0xC5, 0xF8, 0x77}, 0, PLAIN, 0, false},
    {"evex vmovups", {0x62, 0xF1, 0x7C, 0x48, 0x10, 0x00}, 0, PLAIN, 0, false},
    {"loop", {0xE2, 0xFE}, 0, PLAIN, 0, false},
    {"jmp far [rax]", {0xFF, 0x28}, 0, PLAIN, 0, false},
    {"xbegin", {0xC7, 0xF8, 0x00, 0x00, 0x00, 0x00}, 0, PLAIN, 0, false},
    {"jmp rel16", {0x66, 0xE9, 0x00, 0x01}, 0, PLAIN, 0, false},
    {"mov rax, [rip+x] cut short", {0x48, 0x8B, 0x05, 0x78, 0x56}, 0, PLAIN, 0, false},
};

}  // namespace

TEST(MinHookDecoder, LengthsKindsAndDisplacements)
{
  for (const DecodeCase& rCase : s_aCases)
  {
    // All rows share the same assertions, so the trace is what names the failing one.
    SCOPED_TRACE(rCase.m_szText);
    X64Instruction oInstruction;
    // The size bounds the decoder: the row cut short offers 5 bytes of a 7-byte instruction and
    // must be refused.
    bool bDecoded = DecodeInstruction(rCase.m_oBytes.data(), rCase.m_oBytes.size(), &oInstruction);
    // For a refused row only the return value counts; its kind, offset and flow fields are filler.
    if (rCase.m_uiLength == 0)
    {
      EXPECT_FALSE(bDecoded);
      continue;
    }
    // Fatal, because the fields below mean nothing after a failed decode; the remaining rows are
    // then not run.
    ASSERT_TRUE(bDecoded);
    EXPECT_EQ(oInstruction.m_uiLength, rCase.m_uiLength);
    EXPECT_EQ(oInstruction.m_eKind, rCase.m_eKind);
    EXPECT_EQ(oInstruction.m_bEndsFlow, rCase.m_bEndsFlow);
    if (rCase.m_eKind != PLAIN)
    {
      EXPECT_EQ(oInstruction.m_uiDispOffset, rCase.m_uiDispOffset);
    }
  }
}

// Relative operands count from the end of the instruction, so a target is address + length +
// signed displacement.
TEST(MinHookDecoder, TargetsOfBranchesAndRipOperands)
{
  const uint8_t aBackwards[] = {0x75, 0xFC};  // jne -4
  X64Instruction oInstruction;
  ASSERT_TRUE(DecodeInstruction(aBackwards, sizeof(aBackwards), &oInstruction));
  // The condition is the low four bits of the opcode: 0x75 gives 5.
  EXPECT_EQ(oInstruction.m_uiCondition, 5);
  // 0xFC must be sign-extended to -4: 0x1000 + 2 - 4 = 0xFFE.
  EXPECT_EQ(oInstruction.GetTarget(0x1000), 0x1000u + 2 - 4);

  const uint8_t aLoad[] = {0x48, 0x8B, 0x05, 0xF0, 0xFF, 0xFF, 0xFF};  // mov rax, [rip-16]
  ASSERT_TRUE(DecodeInstruction(aLoad, sizeof(aLoad), &oInstruction));
  // F0 FF FF FF is -16 in little-endian order, giving 0x1000 + 7 - 16 = 0xFF7, the address of the
  // data that is read.
  EXPECT_EQ(oInstruction.GetTarget(0x1000), 0x1000u + 7 - 16);
}
