// A speed as a large amber number in the bottom-right corner with the
// localised unit word beside it; the owner passes the speed in that unit.
#pragma once

#include "GUI/AGUI2TextBox.h"

class AGUI2Speedometer
{
public:
  static constexpr Vorlen::TUINT32 COLOUR_AMBER = 0xFFFFC800;
  static constexpr Vorlen::TINT32 UNIT_TEXT = 69;
  static constexpr Vorlen::TINT32 SPEED_SIZE = 9;

  AGUI2Speedometer();
  // Removes both texts.
  ~AGUI2Speedometer();
  AGUI2Speedometer(const AGUI2Speedometer&) = delete;
  AGUI2Speedometer& operator=(const AGUI2Speedometer&) = delete;

  void Create(Vorlen::T2GUIElement* a_pParent);
  // Truncated towards zero.
  void SetSpeed(Vorlen::TFLOAT a_fSpeed);
  // While active, the number's width follows its text.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void SetVisible(Vorlen::TBOOL a_bVisible);

  const Vorlen::TWCHAR* GetSpeedText() const { return m_wszSpeed; }
  AGUI2TextBox& GetSpeedBox() { return m_oSpeedText; }
  AGUI2TextBox& GetUnitBox() { return m_oUnitText; }

private:
  Vorlen::TWCHAR m_wszSpeed[SPEED_SIZE];
  Vorlen::TBOOL m_bActive;
  AGUI2TextBox m_oSpeedText;
  AGUI2TextBox m_oUnitText;
};
