// The time left of a timed task as a HUD element: the circular timer
// widget, at the top left. In free roaming it takes the clock's place.
#pragma once

#include "GUI/AGUI2Timer.h"
#include "HUD/AHudElement.h"

class ATimeLeftHudElement : public AHudElement
{
  TDECLARE_CLASS(ATimeLeftHudElement, AHudElement)

public:
  ATimeLeftHudElement() : AHudElement(0x80008006) {}
  ~ATimeLeftHudElement() override;

  // The timer's size, rounded.
  void GetDimensions(Vorlen::TINT32& a_riWidth, Vorlen::TINT32& a_riHeight) override;
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;

  // The timer reset, then its total.
  void SetTotalTime(Vorlen::TFLOAT a_fSeconds);
  void SetTimeLeft(Vorlen::TFLOAT a_fSeconds) { m_oTimer.SetTimeLeft(a_fSeconds); }
  // The timer's transform becomes that scale.
  void SetScale(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY) { m_oTimer.GetTransform().SetScale(a_fX, a_fY); }
  AGUI2Timer& GetTimer() { return m_oTimer; }

private:
  AGUI2Timer m_oTimer;
};
