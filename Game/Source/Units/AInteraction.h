// One interaction as the designers wrote it.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AInteraction
{
public:
  enum Flag : Vorlen::TUINT32
  {
    // A unit playing it may be given another interaction.
    INTERACTION_INTERRUPTIBLE = 0x1,
    // Ending it stops the participants' animations ("stopanimations", on
    // when the key is missing).
    INTERACTION_STOPS_ANIMATIONS = 0x4,
  };

  AInteraction() : m_uiFlags(0x400 | INTERACTION_STOPS_ANIMATIONS) {}
  virtual ~AInteraction() = default;

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  Vorlen::TBOOL IsInterruptible() const { return (m_uiFlags & INTERACTION_INTERRUPTIBLE) != 0; }
  Vorlen::TBOOL StopsAnimations() const { return (m_uiFlags & INTERACTION_STOPS_ANIMATIONS) != 0; }
  // The locale text that names it to the player; -1 for none.
  Vorlen::TINT32 GetTextId() const { return m_iTextId; }
  void SetTextId(Vorlen::TINT32 a_iTextId) { m_iTextId = a_iTextId; }

private:
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TINT32 m_iTextId = -1;
};
