// The pickup counter of the HUD: how many coins the player has collected.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"

class ASimPlayerPickUpHudElement : public AHudElement
{
  TDECLARE_CLASS(ASimPlayerPickUpHudElement, AHudElement)

public:
  ASimPlayerPickUpHudElement() = default;
  ~ASimPlayerPickUpHudElement() override = default;

  void SetCount(Vorlen::TINT32 a_iCount) { m_iCount = a_iCount; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }

private:
  Vorlen::TINT32 m_iCount = 0;
};
