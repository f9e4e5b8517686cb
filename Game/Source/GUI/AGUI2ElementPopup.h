// Presents another GUI element with a springy pop when it opens, an
// optional gentle pulse while open and a shrink when it closes. Owners open
// it with SetShown and close it with SetOpen.
#pragma once

#include "GUI/T2GUIElement.h"

class AGUI2ElementPopup : public Vorlen::T2GUIElement
{
public:
  // The scale of a closed pop-up's element.
  static constexpr Vorlen::TFLOAT CLOSED_SCALE = 0.001f;

  AGUI2ElementPopup();
  ~AGUI2ElementPopup() override = default;

  // The element becomes the centred child, its size the pop-up's; closed,
  // hidden, pulsing.
  void SetElement(Vorlen::T2GUIElement* a_pElement);
  // Bit n of the options (1: pulse, which also restarts its phase).
  void SetOption(Vorlen::TINT32 a_iOption, Vorlen::TBOOL a_bOn);
  // The target; the tick animates toward it.
  virtual void SetOpen(Vorlen::TBOOL a_bOpen);
  // Fully open and shown, or closed and hidden, at once.
  virtual void SetShown(Vorlen::TBOOL a_bShown);
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TFLOAT GetOpen() const { return m_fOpen; }
  Vorlen::TFLOAT GetTargetOpen() const { return m_fTargetOpen; }
  Vorlen::TUINT32 GetOptions() const { return m_uiOptions; }

  Vorlen::TFLOAT m_fPulseSpeed;

private:
  Vorlen::T2GUIElement* m_pElement;
  Vorlen::TFLOAT m_fTargetOpen;
  Vorlen::TFLOAT m_fOpen;
  Vorlen::TFLOAT m_fPulsePhase;
  Vorlen::TUINT32 m_uiOptions;
  Vorlen::TBOOL m_bWasVisible;
};
