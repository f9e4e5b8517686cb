// The game state of a running scripted sequence.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class ASSeqState
{
public:
  // True while a scripted sequence runs.
  static Vorlen::TBOOL IsActive() { return ms_bActive; }
  static void SetActive(Vorlen::TBOOL a_bActive) { ms_bActive = a_bActive; }

private:
  static inline Vorlen::TBOOL ms_bActive = TFALSE;
};
