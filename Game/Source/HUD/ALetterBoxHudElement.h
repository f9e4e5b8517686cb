// Two black bars that turn the screen into a 16:9 picture while a scripted
// sequence plays (HUD mask 8). On a screen wider than 16:9 the bars have
// height 0.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class ALetterBoxHudElement : public AHudElement
{
  TDECLARE_CLASS(ALetterBoxHudElement, AHudElement)

public:
  static constexpr Vorlen::TUINT32 BAR_COLOUR = 0xFF000000;

  ALetterBoxHudElement() : AHudElement(0x8) {}
  ~ALetterBoxHudElement() override;

  // Both bars sized to the GUI, hidden; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;

  Vorlen::T2GUIRectangle& GetTopBar() { return m_oTopBar; }
  Vorlen::T2GUIRectangle& GetBottomBar() { return m_oBottomBar; }

private:
  Vorlen::T2GUIRectangle m_oTopBar;
  Vorlen::T2GUIRectangle m_oBottomBar;
};
