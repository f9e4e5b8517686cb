// The interaction prompt: up to two lines of text centred above the bottom
// edge of the screen, line 1 above line 0. The HUD keeps one for the
// player's control component; mini-games make their own.
#pragma once

#include "Core/Types.h"
#include "GUI/AGUI2TextBox.h"
#include "HUD/AHudElement.h"

class AInputMap;

class AInteractionHudElement : public AHudElement
{
  TDECLARE_CLASS(AInteractionHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_LINES = 2;
  static constexpr Vorlen::TINT32 LINE_LENGTH = 256;
  static constexpr Vorlen::TUINT32 SHADOW_COLOUR = 0xA0000000;
  // The lines' width, of the screen's.
  static constexpr Vorlen::TFLOAT WIDTH_FRACTION = 0.7f;

  AInteractionHudElement() : AHudElement(0x80) {}
  ~AInteractionHudElement() override;

  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // Each line shows while it is in use.
  void Show() override;
  void Hide() override;

  // A text (its input tags expanded) on the line in the colour; a width
  // that is not negative becomes the box's. Null hides the line. The mode,
  // input map and command are not used.
  void SetLine(const Vorlen::TWCHAR* a_wszText, Vorlen::TINT32 a_iMode, AInputMap* a_pInputMap, Vorlen::TINT32 a_iCommand, Vorlen::TINT32 a_iLine,
               Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fWidth);
  // Both lines 0.7 of the screen wide.
  void FitToScreen();
  // The text shown on the line; null while it is not in use.
  const Vorlen::TWCHAR* GetLine(Vorlen::TINT32 a_iLine) const;
  AGUI2TextBox& GetLineBox(Vorlen::TINT32 a_iLine) { return m_aLines[a_iLine]; }
  // Where the lines hang; the screen's top-level element unless set before
  // Initialise.
  void SetParent(Vorlen::T2GUIElement* a_pParent) { m_pParent = a_pParent; }

private:
  AGUI2TextBox m_aLines[NUM_LINES];
  Vorlen::T2GUIFont* m_pFont = TNULL;
  Vorlen::T2GUIElement* m_pParent = TNULL;
  Vorlen::TBOOL m_abInUse[NUM_LINES] = {};
  Vorlen::TWCHAR m_awszText[NUM_LINES][LINE_LENGTH] = {};
};
