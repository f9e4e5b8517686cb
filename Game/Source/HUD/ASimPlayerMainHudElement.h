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
  // The ridden bike's energy, 0 to 1.
  void SetBikeEnergy(Vorlen::TFLOAT a_fEnergy) { m_fBikeEnergy = a_fEnergy; }
  Vorlen::TFLOAT GetBikeEnergy() const { return m_fBikeEnergy; }

private:
  Vorlen::TINT32 m_iNumIndications = 0;
  Vorlen::TFLOAT m_fBikeEnergy = 0.0f;
};
