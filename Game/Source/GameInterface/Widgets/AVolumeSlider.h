// A volume control of the audio options: five bars between a left and a
// right arrow. Entering an arrow with the mouse focuses its row; a click on
// it acts as the arrow key.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "GameInterface/Widgets/AOptionArrows.h"

class AVolumeSlider : public AGUI2MenuGridItem
{
public:
  static constexpr Vorlen::TINT32 NUM_BARS = 5;

  AVolumeSlider() = default;
  ~AVolumeSlider() override = default;

  // The arrows and the bars from the three sections (asserted to exist).
  void Create(const char* a_szLeftArrow, const char* a_szRightArrow, const char* a_szBar);
  Vorlen::TINT32 GetNumBars() const { return NUM_BARS; }
  Vorlen::T2GUIRectangle& GetBar(Vorlen::TINT32 a_iIndex) { return m_aBars[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) { return m_aArrows[a_iIndex]; }
  void SetArrowFocusCallback(AOptionArrows::t_FocusCallback a_fnCallback, void* a_pUserData)
  {
    m_fnArrowFocusCallback = a_fnCallback;
    m_pCallbackUserData = a_pUserData;
  }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The arrows, the bars and the slider leave their parents.
  void Unlink();

private:
  Vorlen::T2GUIRectangle m_aArrows[2];
  Vorlen::T2GUIRectangle m_aBars[NUM_BARS];
  AOptionArrows::t_FocusCallback m_fnArrowFocusCallback = TNULL;
  void* m_pCallbackUserData = TNULL;
  Vorlen::TBOOL m_bMouseMoved = TFALSE;
  Vorlen::TINT32 m_iHoveredArrow = -1;
};
