// One command record of a scripted-sequence track, read in place from the
// sequence's file image: a 12-byte header (opcode, flag mode, flag number)
// and the opcode's operand words from word 3 on. Records lie back to back;
// the next one starts at this one plus its opcode's size, so the end record
// (size 0) keeps its track on it. Operands are read word by word: a record
// holds only as many as its opcode's size.
#pragma once

#include <cstring>

#include "Core/TPtr32.h"
#include "Core/Types.h"

enum ASSeqCommandType : Vorlen::TINT32
{
  SSEQCMD_POSITION = 0,
  SSEQCMD_ACTOR1 = 1,
  SSEQCMD_ACTOR2 = 2,
  SSEQCMD_WAIT = 3,
  SSEQCMD_ANIMATION = 4,
  SSEQCMD_SOUND = 5,
  SSEQCMD_NOP = 6,
  SSEQCMD_FADE = 7,
  SSEQCMD_ACTORBIT = 8,
  SSEQCMD_SETFLAG = 9,
  SSEQCMD_LABEL = 10,
  SSEQCMD_JUMPTOLABEL = 11,
  SSEQCMD_NAMED = 12,
  SSEQCMD_END = 13,
  SSEQCMD_NUMOF = 14,
};

struct ASSeqCommand
{
  // Flag-mode bits: set the flag when first updated, when completed.
  static constexpr Vorlen::TUINT32 FLAGMODE_ON_FIRST_UPDATE = 2;
  static constexpr Vorlen::TUINT32 FLAGMODE_ON_COMPLETE = 4;
  static constexpr Vorlen::TINT32 HEADER_SIZE = 12;

  // Bytes of a record of the opcode (0 for the end record and unknown ones).
  static Vorlen::TINT32 GetSize(Vorlen::TINT32 a_eType)
  {
    static constexpr Vorlen::TINT32 s_aSizes[SSEQCMD_NUMOF] = {28, 20, 28, 20, 28, 24, 24, 20, 16, 16, 12, 12, 28, 0};
    return a_eType >= 0 && a_eType < SSEQCMD_NUMOF ? s_aSizes[a_eType] : 0;
  }

  Vorlen::TINT32 GetType() const { return m_eType; }
  Vorlen::TUINT32 GetFlagMode() const { return m_uiFlagMode; }
  Vorlen::TINT32 GetFlag() const { return m_iFlag; }
  const ASSeqCommand* GetNext() const
  {
    return reinterpret_cast<const ASSeqCommand*>(reinterpret_cast<const Vorlen::TUINT8*>(this) + GetSize(m_eType));
  }

  // Operand word a_iWord (3 to 6) as an integer, a float or a string.
  Vorlen::TINT32 GetInt(Vorlen::TINT32 a_iWord) const { return Word<Vorlen::TINT32>(a_iWord); }
  Vorlen::TFLOAT GetFloat(Vorlen::TINT32 a_iWord) const { return Word<Vorlen::TFLOAT>(a_iWord); }
  const char* GetString(Vorlen::TINT32 a_iWord) const { return Word<Vorlen::TPtr32<const char>>(a_iWord).Get(); }

  Vorlen::TINT32 m_eType;
  Vorlen::TUINT32 m_uiFlagMode;
  Vorlen::TINT32 m_iFlag;

private:
  template <typename T>
  T Word(Vorlen::TINT32 a_iWord) const
  {
    T oValue;
    memcpy(&oValue, reinterpret_cast<const Vorlen::TUINT8*>(this) + a_iWord * 4, sizeof(T));
    return oValue;
  }
};

static_assert(sizeof(ASSeqCommand) == ASSeqCommand::HEADER_SIZE);
