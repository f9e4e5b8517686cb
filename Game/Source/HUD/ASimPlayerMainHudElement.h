// The player's main HUD element in the free-roaming game: its indicator of a
// new phone message.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"

class ASimPlayerMainHudElement : public AHudElement
{
  TDECLARE_CLASS(ASimPlayerMainHudElement, AHudElement)

public:
  ASimPlayerMainHudElement() : AHudElement(0x40000004) {}
  ~ASimPlayerMainHudElement() override = default;

  // A new message arrived; the times it was shown.
  void ShowNewMessageIndicator() { m_iNumIndications++; }
  Vorlen::TINT32 GetNumNewMessageIndications() const { return m_iNumIndications; }

private:
  Vorlen::TINT32 m_iNumIndications = 0;
};
