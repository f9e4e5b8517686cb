// Presents a picture from a texture section with the pop-ups' springy
// opening, an optional pulse, and an optional tint that cycles between
// white and a colour.
#pragma once

#include "GUI/T2GUIRectangle.h"

class AGUI2ImagePopup : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TUINT32 DEFAULT_CYCLE_COLOUR = 0xFFFF0000;
  // Colour cycles per second per unit of pulse speed.
  static constexpr Vorlen::TFLOAT CYCLE_RATE = 0.3f;

  AGUI2ImagePopup();
  ~AGUI2ImagePopup() override = default;

  // The picture at the section's pixel size, centred; closed and hidden;
  // the pop-up's own transform scaled by a_fScale.
  void SetImage(Vorlen::T2GUITextureSection* a_pSection, Vorlen::TFLOAT a_fScale);
  // Bit n of the options: 1 pulse (which also restarts its phase), 2 the
  // colour cycle.
  void SetOption(Vorlen::TINT32 a_iOption, Vorlen::TBOOL a_bOn);
  // The target; an opening from not fully targeted restarts the cycle.
  virtual void SetOpen(Vorlen::TBOOL a_bOpen);
  virtual void SetShown(Vorlen::TBOOL a_bShown);
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // No effect: the picture's tint comes from the colour cycle only.
  void SetColour(Vorlen::TUINT32 a_uiColour) override;

  Vorlen::T2GUIRectangle& GetImage() { return m_oImage; }
  Vorlen::TFLOAT GetOpen() const { return m_fOpen; }

  Vorlen::TFLOAT m_fPulseSpeed;
  Vorlen::TUINT32 m_uiCycleColour;

private:
  void UpdateColourCycle(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::T2GUIRectangle m_oImage;
  Vorlen::TFLOAT m_fTargetOpen;
  Vorlen::TFLOAT m_fOpen;
  Vorlen::TFLOAT m_fPulsePhase;
  Vorlen::TFLOAT m_fCyclePhase;
  Vorlen::TUINT32 m_uiOptions;
};
