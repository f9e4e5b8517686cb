// The game state that plays a scripted sequence.
// Least version: only what its callers need so far.
// Only the class-wide flag of a sequence state being in the stack exists.
#pragma once

#include "Core/Types.h"

class ASSeqState
{
public:
  ASSeqState() = delete;

  // True while a scripted-sequence state is inserted.
  static Vorlen::TBOOL IsActive() { return ms_bActive; }
  // The state's insertion and removal.
  static void SetActive(Vorlen::TBOOL a_bActive) { ms_bActive = a_bActive; }

private:
  static inline Vorlen::TBOOL ms_bActive = TFALSE;
};
