// The sky dome with its star field.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class ASkyDome
{
public:
  ASkyDome() : m_bStarsLoaded(TFALSE), m_bDirty(TTRUE) {}

  void LoadStars() { m_bStarsLoaded = TTRUE; }
  Vorlen::TBOOL AreStarsLoaded() const { return m_bStarsLoaded; }
  // Rebuilt before it is drawn next (after the device was found again).
  void MarkDirty() { m_bDirty = TTRUE; }
  Vorlen::TBOOL IsDirty() const { return m_bDirty; }

private:
  Vorlen::TBOOL m_bStarsLoaded;
  Vorlen::TBOOL m_bDirty;
};
