/*
 * Turns the bytes of a cow-tipping file into per-level programs that can be run without further
 * checks on their operands. Load fetches the whole file into a temporary buffer and passes it to
 * Read, which walks it with a cursor, copies the instructions into the object and has CheckProgram
 * go through each level's slice. Failures leave through Refuse. The loaded flag and level count
 * are set last, and GetProgram hands out nothing until they are.
 */
#include "MiniGame/CowTipping/ACowTippingData.h"

#include <math.h>
#include <string.h>

#include "File/TFile.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Tag, version, gravity and level count at 4 bytes each; Read takes these fields without asking
// Has again.
constexpr TUINT32 kCowTippingHeaderSize = 16;
// The largest file Read can use is 16 + 12 * 8 + 4 + 4096 * 8 = 32884 bytes, well below this
// limit. Bytes after the last instruction are ignored.
constexpr TUINT32 kCowTippingMaxFileSize = 64 * 1024;

// A little-endian reader that refuses to run past its end.
struct CowTippingCursor
{
  const TUINT8* m_pData;
  TUINT32 m_uiSize;
  TUINT32 m_uiAt;

  // Subtracting keeps a huge a_uiBytes from wrapping the sum, as long as m_uiAt stays within
  // m_uiSize. U32 and F32 do not check for themselves, so ask here before reading.
  TBOOL Has(TUINT32 a_uiBytes) const { return a_uiBytes <= m_uiSize - m_uiAt; }
  TUINT32 U32()
  {
    TUINT32 uiValue = 0;
    // memcpy allows a field at any alignment; the bytes are taken in the machine's own order.
    memcpy(&uiValue, m_pData + m_uiAt, 4);
    m_uiAt += 4;
    return uiValue;
  }
  TFLOAT F32()
  {
    TFLOAT fValue = 0.0f;
    memcpy(&fValue, m_pData + m_uiAt, 4);
    m_uiAt += 4;
    return fValue;
  }
};

TBOOL CowTippingTimeIsValid(TFLOAT a_fSeconds)
{
  return isfinite(a_fSeconds) && a_fSeconds >= 0.0f && a_fSeconds <= ACowTippingData::MAX_SECONDS;
}

// The instruction's operands, by its opcode; jumps within 0..count - 1.
TBOOL CowTippingOperandsAreValid(const ACowTippingData::Instruction& a_rInstruction, TINT32 a_iCount)
{
  const TBOOL bTarget = a_rInstruction.m_uiTarget < ACowTippingData::MAX_TARGETS;
  // Relative to the level's first instruction: in a program of 5, targets 0 to 4 pass and 5 fails.
  const TBOOL bJump = a_rInstruction.m_iArg >= 0 && a_rInstruction.m_iArg < a_iCount;
  switch (a_rInstruction.m_uiOpcode)
  {
    case ACowTippingData::OP_NOP:
    case ACowTippingData::OP_WIN:
    case ACowTippingData::OP_LOSE: return TTRUE;
    case ACowTippingData::OP_PLACE: return bTarget && a_rInstruction.m_iArg >= 1 && a_rInstruction.m_iArg <= ACowTippingData::MAX_LOCATOR;
    case ACowTippingData::OP_LOB: return bTarget && isfinite(a_rInstruction.m_fValue) && fabsf(a_rInstruction.m_fValue) <= 100.0f;
    case ACowTippingData::OP_HIDE:
    case ACowTippingData::OP_MARK: return bTarget;
    case ACowTippingData::OP_WAIT:
    case ACowTippingData::OP_TIME_LIMIT: return CowTippingTimeIsValid(a_rInstruction.m_fValue);
    case ACowTippingData::OP_WAIT_HIT: return bTarget && bJump && CowTippingTimeIsValid(a_rInstruction.m_fValue);
    case ACowTippingData::OP_JUMP: return bJump;
    case ACowTippingData::OP_JUMP_IF_TIPPED: return bTarget && bJump;
    // The target byte is a count here, not a slot, so 8 itself is allowed where a slot stops at 7.
    case ACowTippingData::OP_JUMP_IF_SCORE: return a_rInstruction.m_uiTarget <= ACowTippingData::MAX_TARGETS && bJump;
    case ACowTippingData::OP_ARROW:
    {
      const TUINT8 uiMode = a_rInstruction.m_uiTarget;
      return uiMode == 2 || uiMode == 4 || uiMode == 7 || uiMode == 8;
    }
    case ACowTippingData::OP_POPUP: return a_rInstruction.m_iArg >= 0 && CowTippingTimeIsValid(a_rInstruction.m_fValue);
    case ACowTippingData::OP_POWER_BAR: return a_rInstruction.m_uiTarget <= 1;
    case ACowTippingData::OP_POWER: return isfinite(a_rInstruction.m_fValue) && a_rInstruction.m_fValue >= 0.0f && a_rInstruction.m_fValue <= 10.0f;
    case ACowTippingData::OP_SCORE: return a_rInstruction.m_iArg >= -1000 && a_rInstruction.m_iArg <= 1000;
    default: return TFALSE;
  }
}

}  // namespace

// The instructions and level tables keep their old contents; GetProgram hides them while m_bLoaded
// is false.
void ACowTippingData::Clear()
{
  m_iNumLevels = 0;
  m_fGravity = 9.8f;
  m_bLoaded = TFALSE;
}

// The result is false in every case, so a caller can log and fail in one return statement.
TBOOL ACowTippingData::Refuse(const char* a_szWhy)
{
  TUtil::Log(TUtil::LogType_Error, "ACowTippingData: %s\n", a_szWhy);
  return TFALSE;
}

TBOOL ACowTippingData::CheckProgram(const Instruction* a_pProgram, TINT32 a_iCount)
{
  if (!a_pProgram || a_iCount <= 0) return TFALSE;
  for (TINT32 i = 0; i < a_iCount; i++)
    if (!CowTippingOperandsAreValid(a_pProgram[i], a_iCount)) return TFALSE;
  // A conditional jump is not accepted as the last instruction, because the program would go on
  // past its end when the jump is not taken.
  const TUINT8 uiLast = a_pProgram[a_iCount - 1].m_uiOpcode;
  return uiLast == OP_JUMP || uiLast == OP_WIN || uiLast == OP_LOSE;
}

TBOOL ACowTippingData::Read(const TUINT8* a_pData, TUINT32 a_uiSize)
{
  Clear();
  if (!a_pData || a_uiSize < kCowTippingHeaderSize || memcmp(a_pData, "CTIP", 4) != 0) return Refuse("not a cow-tipping file");
  CowTippingCursor oCursor = {a_pData, a_uiSize, 4};
  if (oCursor.U32() != VERSION) return Refuse("unknown version");
  const TFLOAT fGravity = oCursor.F32();
  if (!isfinite(fGravity) || fGravity <= 0.0f || fGravity > 100.0f) return Refuse("bad gravity");
  const TUINT32 uiLevels = oCursor.U32();
  // The count is bounded before it is multiplied, so the size can't overflow. Twelve levels need
  // 12 * 8 + 4 = 100 bytes, the last 4 being the instruction count read after the table.
  if (uiLevels < 1 || uiLevels > TUINT32(MAX_LEVELS) || !oCursor.Has(uiLevels * 8 + 4)) return Refuse("bad level count");
  TUINT32 auiFirst[MAX_LEVELS];
  TUINT32 auiCount[MAX_LEVELS];
  for (TUINT32 i = 0; i < uiLevels; i++)
  {
    auiFirst[i] = oCursor.U32();
    auiCount[i] = oCursor.U32();
  }
  const TUINT32 uiInstructions = oCursor.U32();
  if (uiInstructions > TUINT32(MAX_INSTRUCTIONS) || !oCursor.Has(uiInstructions * sizeof(Instruction))) return Refuse("bad instruction count");
  // Copied as it stands, which relies on Instruction having the file's 8-byte layout: reordering
  // its fields breaks the format.
  memcpy(m_aInstructions, a_pData + oCursor.m_uiAt, uiInstructions * sizeof(Instruction));
  for (TUINT32 i = 0; i < uiLevels; i++)
  {
    // Comparing with the remainder avoids the wrap that first + count could have. Of 10
    // instructions, first 6 with count 4 passes and count 5 fails. Levels may share instructions.
    if (auiCount[i] == 0 || auiFirst[i] > uiInstructions || auiCount[i] > uiInstructions - auiFirst[i]) return Refuse("a level's program lies outside the instructions");
    if (!CheckProgram(m_aInstructions + auiFirst[i], TINT32(auiCount[i]))) return Refuse("a level's program is damaged");
    m_aiLevelFirst[i] = TINT32(auiFirst[i]);
    m_aiLevelCount[i] = TINT32(auiCount[i]);
  }
  m_iNumLevels = TINT32(uiLevels);
  m_fGravity = fGravity;
  m_bLoaded = TTRUE;
  return TTRUE;
}

TBOOL ACowTippingData::Load(const char* a_szFileName)
{
  // Cleared before the file is opened, so a missing file also drops what an earlier load left.
  Clear();
  TFile* pFile = TFile::Create(TString8(a_szFileName), TFILEMODE_READ);
  if (!pFile) return Refuse("the data file is missing");
  const TUINT32 uiSize = pFile->GetSize();
  if (uiSize > kCowTippingMaxFileSize)
  {
    pFile->Destroy();
    return Refuse("the data file is too large");
  }
  // An empty file still gets a one-byte buffer, and Read then refuses it as shorter than the
  // header.
  TUINT8* pBytes = new TUINT8[uiSize ? uiSize : 1];
  const TUINT32 uiRead = pFile->Read(pBytes, uiSize);
  pFile->Destroy();
  const TBOOL bRead = uiRead == uiSize ? Read(pBytes, uiSize) : Refuse("the data file is cut short");
  // Read has copied what it keeps, so the buffer can go whether it succeeded or not.
  delete[] pBytes;
  return bRead;
}

// The pointer leads into this object's own array: it holds while the object lives and until the
// next Load or Read.
const ACowTippingData::Instruction* ACowTippingData::GetProgram(TINT32 a_iLevel, TINT32& a_riCount) const
{
  if (!m_bLoaded || a_iLevel < 0 || a_iLevel >= m_iNumLevels)
  {
    a_riCount = 0;
    return TNULL;
  }
  a_riCount = m_aiLevelCount[a_iLevel];
  return m_aInstructions + m_aiLevelFirst[a_iLevel];
}
