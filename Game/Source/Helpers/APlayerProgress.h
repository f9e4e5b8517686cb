// The save buffer of the player's progress: the unlocked flags and the
// mini-games available.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class APlayerProgress : public Vorlen::TSingleton<APlayerProgress>
{
public:
  APlayerProgress(Vorlen::TINT32 a_iValue1, Vorlen::TINT32 a_iValue2, Vorlen::TINT32 a_iValue3, Vorlen::TINT32 a_iValue4)
      : m_uiUnlockedFlags(0)
  {
  }
  ~APlayerProgress() = default;
  APlayerProgress(const APlayerProgress&) = delete;
  APlayerProgress& operator=(const APlayerProgress&) = delete;

  void UnlockFlags(Vorlen::TUINT32 a_uiFlags) { m_uiUnlockedFlags |= a_uiFlags; }
  Vorlen::TBOOL IsMiniGameAvailable(Vorlen::TINT32 a_iMiniGame) const
  {
    return a_iMiniGame >= 0 && a_iMiniGame < 32 && (m_uiUnlockedFlags & (1u << a_iMiniGame)) != 0;
  }

private:
  Vorlen::TUINT32 m_uiUnlockedFlags;
};
