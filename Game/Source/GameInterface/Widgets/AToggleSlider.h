// The on/off control of the control options: a value text between a left
// and a right arrow, with the volume slider's mouse handling.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Widgets/AOptionArrows.h"

class AToggleSlider : public AGUI2MenuGridItem
{
public:
  static constexpr Vorlen::TUINT32 TEXT_COLOUR = 0xFFFFC800;

  AToggleSlider() = default;
  ~AToggleSlider() override;

  // The arrows from the sections, the text in "Rekord26" between them.
  void Create(const char* a_szLeftArrow, const char* a_szRightArrow, const Vorlen::TWCHAR* a_wszText);
  void SetText(const Vorlen::TWCHAR* a_wszText) { m_oText.SetText(a_wszText); }
  AGUI2TextBox& GetTextBox() { return m_oText; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) { return m_aArrows[a_iIndex]; }
  void SetArrowFocusCallback(AOptionArrows::t_FocusCallback a_fnCallback, void* a_pUserData)
  {
    m_fnArrowFocusCallback = a_fnCallback;
    m_pCallbackUserData = a_pUserData;
  }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The arrows, the text and the toggle leave their parents.
  void Unlink();

private:
  Vorlen::T2GUIRectangle m_aArrows[2];
  AGUI2TextBox m_oText;
  AOptionArrows::t_FocusCallback m_fnArrowFocusCallback = TNULL;
  void* m_pCallbackUserData = TNULL;
  Vorlen::TBOOL m_bMouseMoved = TFALSE;
  Vorlen::TINT32 m_iHoveredArrow = -1;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
