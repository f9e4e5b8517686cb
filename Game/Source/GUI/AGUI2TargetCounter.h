// An item's picture beside a number ("%i", or "%i / %i" with a total) on an
// optional backing picture; the number pulses whenever it changes, and it
// can count towards a target one step at a time.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

class AGUI2TargetCounter : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 TEXT_SIZE = 16;
  // Time between two counting steps.
  static constexpr Vorlen::TFLOAT STEP_TIME = 0.0366667f;

  enum FORMAT : Vorlen::TINT32
  {
    FORMAT_VALUE = 0,
    FORMAT_VALUE_OF_TOTAL = 1,
  };

  AGUI2TargetCounter();
  ~AGUI2TargetCounter() override = default;

  // Shows 0 (one pulse) with the icon; true.
  Vorlen::TBOOL Create(const char* a_szIcon);
  // The backing at its section's size, behind the rest.
  void SetBacking(const char* a_szSection);
  // The icon fitted into the icon square by its proportions; a missing
  // section leaves the icon as it was.
  void SetIcon(const char* a_szSection);
  // 0 icon left, text right; 1 the reverse; 2 both centred.
  void SetLayout(Vorlen::TINT32 a_iLayout);
  void SetValue(Vorlen::TINT32 a_iValue, Vorlen::TBOOL a_bForce);
  void SetValueAndTarget(Vorlen::TINT32 a_iValue, Vorlen::TBOOL a_bForce);
  void SetFormat(Vorlen::TINT32 a_iFormat) { m_iFormat = a_iFormat; }
  void SetTotal(Vorlen::TINT32 a_iTotal) { m_iTotal = a_iTotal; }
  void SetTarget(Vorlen::TINT32 a_iTarget) { m_iTarget = a_iTarget; }
  void SetPadding(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY) { m_fPaddingX = a_fX; m_fPaddingY = a_fY; }
  void UpdateText();
  void UpdateSize();

  // Counting and the pulse.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TINT32 GetValue() const { return m_iValue; }
  Vorlen::TBOOL IsPulsing() const { return m_bPulsing; }
  Vorlen::TFLOAT GetPulseScale() const { return m_fPulseScale; }
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  Vorlen::T2GUIRectangle& GetIcon() { return m_oIcon; }
  Vorlen::T2GUIRectangle& GetBacking() { return m_oBacking; }
  AGUI2TextBox& GetTextBox() { return m_oText; }

private:
  void StartPulse() { m_bPulsing = TTRUE; }

  Vorlen::T2GUIRectangle m_oBacking;
  Vorlen::T2GUIRectangle m_oIcon;
  AGUI2TextBox m_oText;
  Vorlen::TFLOAT m_fIconSize;
  Vorlen::TFLOAT m_fPulseScale;
  Vorlen::TFLOAT m_fStepTimer;
  Vorlen::TFLOAT m_fPaddingX;
  Vorlen::TFLOAT m_fPaddingY;
  Vorlen::TWCHAR m_wszText[TEXT_SIZE];
  Vorlen::TINT32 m_iFormat;
  Vorlen::TINT32 m_iLayout;
  Vorlen::TINT32 m_iValue;
  Vorlen::TINT32 m_iTotal;
  Vorlen::TINT32 m_iTarget;
  Vorlen::TBOOL m_bPulsing;
  Vorlen::TBOOL m_bPulseGrowing;
};
