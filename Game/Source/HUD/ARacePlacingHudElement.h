// The player's race position in the top-right corner (HUD mask 2): a large
// number ("1" to "5") and its ordinal suffix on a wooden bar.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class ARacePlacingHudElement : public AHudElement
{
  TDECLARE_CLASS(ARacePlacingHudElement, AHudElement)

public:
  static constexpr Vorlen::TUINT32 TEXT_COLOUR = 0xFFFFC800;
  static constexpr Vorlen::TINT32 STRING_FIRST = 267;

  ARacePlacingHudElement() : AHudElement(0x2) {}
  ~ARacePlacingHudElement() override;

  // The bar at the GUI root's top right, hidden, showing first place; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  void Update(Vorlen::TFLOAT) override {}
  void Reset() override {}

  Vorlen::T2GUIRectangle& GetBar() { return m_oBar; }
  // 0 is first place; the same placing changes nothing.
  void SetPlacing(Vorlen::TUINT32 a_uiPlacing);

  AGUI2TextBox& GetNumber() { return m_oNumber; }
  AGUI2TextBox& GetSuffix() { return m_oSuffix; }

private:
  Vorlen::TUINT32 m_uiPlacing = 0;
  Vorlen::T2GUIRectangle m_oBar;
  AGUI2TextBox m_oNumber;
  AGUI2TextBox m_oSuffix;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
