// The name of the day, shown 130 units above the screen's centre when a new
// day begins: fully visible for 4 s, then faded out over 2 s.
#pragma once

#include "GUI/AGUI2TextBox.h"

class AGUI2DayOfWeek : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TFLOAT SHOW_TIME = 6.0f;
  static constexpr Vorlen::TFLOAT FADE_TIME = 2.0f;

  AGUI2DayOfWeek();
  ~AGUI2DayOfWeek() override;

  // The hidden text, the element last under the GUI root.
  void Create();
  // Day 0 to 5: strings 1169 to 1174; day 6: string 1168.
  void Show(Vorlen::TINT32 a_iDay);
  // Takes the text out of the element.
  void Remove();
  AGUI2TextBox& GetText() { return m_oText; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }

  // Hides or fades the text; children are not ticked.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  AGUI2TextBox m_oText;
  Vorlen::TFLOAT m_fTimer;
  Vorlen::TFLOAT m_fFadeTime;
};
