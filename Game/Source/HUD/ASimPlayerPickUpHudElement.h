// The HUD counter of the player's pickups.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"

class ASimPlayerPickUpHudElement : public AHudElement
{
  TDECLARE_CLASS(ASimPlayerPickUpHudElement, AHudElement)

public:
  ASimPlayerPickUpHudElement() = default;
  ~ASimPlayerPickUpHudElement() override = default;

  // The number shown.
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }

private:
  Vorlen::TINT32 m_iValue = 0;
};
