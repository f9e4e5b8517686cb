// The HUD counter of the player's pickups.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"
#include "Math/TVector2.h"

class ASimPlayerPickUpHudElement : public AHudElement
{
  TDECLARE_CLASS(ASimPlayerPickUpHudElement, AHudElement)

public:
  ASimPlayerPickUpHudElement() : AHudElement(0x50008006) {}
  ~ASimPlayerPickUpHudElement() override = default;

  // The number shown.
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  // The count shown as the pickups fly in.
  void SetCount(Vorlen::TINT32 a_iCount) { m_iCount = a_iCount; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  // Where the counter stands on the screen.
  void GetScreenPosition(Vorlen::TVector2& a_rOut) const { a_rOut = m_vScreenPosition; }
  void SetScreenPosition(const Vorlen::TVector2& a_rPosition) { m_vScreenPosition = a_rPosition; }
  // Whether the counter follows changes of the pickups; true after construction.
  void SetFollowing(Vorlen::TBOOL a_bFollowing) { m_bFollowing = a_bFollowing; }
  Vorlen::TBOOL IsFollowing() const { return m_bFollowing; }

private:
  Vorlen::TINT32 m_iValue = 0;
  Vorlen::TINT32 m_iCount = 0;
  Vorlen::TVector2 m_vScreenPosition = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TBOOL m_bFollowing = TTRUE;
};
