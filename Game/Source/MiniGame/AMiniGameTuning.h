// A mini-game's tuning: a data block (a property block of the game's data)
// read into the game's own struct by a table of fields, each a key, a type
// and the member's offset. Keys the table does not name are left alone; a
// key of the wrong type is refused with a log line and leaves its member.
//
//   struct Tuning { float fSpeed = 1.0f; Vorlen::TINT32 iLives = 3; };
//   static const AMiniGameTuning::Field s_aFields[] = {
//       AMINIGAME_TUNING_FIELD(Tuning, "speed", FLOAT, fSpeed), AMINIGAME_TUNING_FIELD(Tuning, "lives", INT, iLives)};
//   AMiniGameTuning::Apply(pBlock, s_aFields, 2, &oTuning, "AMyGame");
#pragma once

#include <cstddef>

#include "Core/Types.h"

class PBProperties;

class AMiniGameTuning
{
public:
  enum TYPE : Vorlen::TINT32
  {
    FLOAT = 0,  // a Float or an Int key
    INT = 1,    // an Int key
    BOOL = 2,   // a Bool or an Int key (non-zero: true)
  };
  struct Field
  {
    const char* m_szKey;
    TYPE m_eType;
    Vorlen::TUINT32 m_uiOffset;
  };

  // The fields whose keys the block holds, written into the struct; their
  // count. Nothing for a null block.
  static Vorlen::TINT32 Apply(const PBProperties* a_pBlock, const Field* a_pFields, Vorlen::TINT32 a_iNumFields, void* a_pStruct, const char* a_szOwner);
};

#define AMINIGAME_TUNING_FIELD(STRUCT, KEY, TYPE, MEMBER) \
  AMiniGameTuning::Field { KEY, AMiniGameTuning::TYPE, Vorlen::TUINT32(offsetof(STRUCT, MEMBER)) }
