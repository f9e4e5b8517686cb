// A rectangle as large as the GUI that fades itself from one colour to
// another and leaves the GUI when its time is over. A duration of 0 or less
// shows the end colour at once.
#pragma once

#include "GUI/T2GUIRectangle.h"

class AGUI2FadeRectangle : public Vorlen::T2GUIRectangle
{
public:
  // Inactive, sized to the GUI.
  AGUI2FadeRectangle();
  ~AGUI2FadeRectangle() override;

  // Starts in the from colour and becomes the last child of the GUI root.
  void StartFade(Vorlen::TUINT32 a_uiFromARGB, Vorlen::TUINT32 a_uiToARGB, Vorlen::TFLOAT a_fDuration);
  // The colour for the elapsed time, then the time moves on; once past the
  // duration the rectangle is inactive and detached. Children are not ticked.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TBOOL IsActive() const { return m_bActive; }
  Vorlen::TFLOAT GetElapsed() const { return m_fElapsed; }

private:
  Vorlen::TBOOL m_bActive;
  Vorlen::TFLOAT m_fDuration;
  Vorlen::TFLOAT m_fElapsed;
  // Alpha, red, green, blue.
  Vorlen::TINT32 m_aiStart[4];
  Vorlen::TINT32 m_aiEnd[4];
};
