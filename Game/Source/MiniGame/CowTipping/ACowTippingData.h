// The cow-tipping data file: the game's gravity and one program per level.
// Layout (little-endian): "CTIP", version 1, the gravity (float), the level
// count (1 to 12) and per level its first instruction and instruction count,
// then the instruction count and the 8-byte instructions. A program is
// checked whole when it is read: opcodes, jump targets (level-relative),
// target slots, arrow modes, times and the last instruction (a jump, a win
// or a loss: a program never runs off its end). A file that fails a check
// is refused with a log line and leaves nothing read.
#pragma once

#include "Core/Types.h"

class ACowTippingData
{
public:
  static constexpr const char* FILE_NAME = "Data/MinigameData/CowTipping/cowtipping.dat";
  static constexpr Vorlen::TUINT32 VERSION = 1;
  static constexpr Vorlen::TINT32 MAX_LEVELS = 12;
  static constexpr Vorlen::TINT32 MAX_INSTRUCTIONS = 4096;
  static constexpr Vorlen::TINT32 MAX_TARGETS = 8;
  static constexpr Vorlen::TINT32 MAX_LOCATOR = 99;
  static constexpr Vorlen::TFLOAT MAX_SECONDS = 600.0f;

  // The opcodes.
  enum Opcode : Vorlen::TUINT8
  {
    OP_NOP = 0,
    OP_PLACE = 1,          // target, locator number
    OP_LOB = 2,            // target, upward speed
    OP_HIDE = 3,           // target
    OP_WAIT = 4,           // seconds
    OP_WAIT_HIT = 5,       // target, jump on time out, seconds
    OP_JUMP = 6,           // jump
    OP_JUMP_IF_TIPPED = 7, // target, jump
    OP_JUMP_IF_SCORE = 8,  // count (target byte), jump
    OP_ARROW = 9,          // mode (target byte): 2, 4, 7 or 8
    OP_MARK = 10,          // target
    OP_POPUP = 11,         // text id, seconds
    OP_POWER_BAR = 12,     // shown (target byte)
    OP_POWER = 13,         // power
    OP_SCORE = 14,         // points
    OP_TIME_LIMIT = 15,    // seconds
    OP_WIN = 16,
    OP_LOSE = 17,
    NUM_OPCODES = 18,
  };

  struct Instruction
  {
    Vorlen::TUINT8 m_uiOpcode;
    Vorlen::TUINT8 m_uiTarget;
    Vorlen::TINT16 m_iArg;
    Vorlen::TFLOAT m_fValue;
  };
  static_assert(sizeof(Instruction) == 8);

  // The file through the file manager; false (with a log line) when it is
  // missing or refused.
  Vorlen::TBOOL Load(const char* a_szFileName = FILE_NAME);
  // The same over bytes in memory.
  Vorlen::TBOOL Read(const Vorlen::TUINT8* a_pData, Vorlen::TUINT32 a_uiSize);
  // One level's program checked on its own: true when it may run.
  static Vorlen::TBOOL CheckProgram(const Instruction* a_pProgram, Vorlen::TINT32 a_iCount);

  Vorlen::TBOOL IsLoaded() const { return m_bLoaded; }
  Vorlen::TFLOAT GetGravity() const { return m_fGravity; }
  Vorlen::TINT32 GetNumLevels() const { return m_iNumLevels; }
  // A level's program (null and 0 outside the levels).
  const Instruction* GetProgram(Vorlen::TINT32 a_iLevel, Vorlen::TINT32& a_riCount) const;

private:
  void Clear();
  static Vorlen::TBOOL Refuse(const char* a_szWhy);

  Instruction m_aInstructions[MAX_INSTRUCTIONS] = {};
  Vorlen::TINT32 m_aiLevelFirst[MAX_LEVELS] = {};
  Vorlen::TINT32 m_aiLevelCount[MAX_LEVELS] = {};
  Vorlen::TINT32 m_iNumLevels = 0;
  Vorlen::TFLOAT m_fGravity = 9.8f;
  Vorlen::TBOOL m_bLoaded = TFALSE;
};
