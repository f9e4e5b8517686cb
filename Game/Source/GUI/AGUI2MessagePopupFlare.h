// A short message with a burst of light: the text grows behind three flares
// at this element's place, holds, then flies to a HUD element (or the screen
// centre) while shrinking and changing colour; the element it flies to is
// hidden until the text arrives. The text is borrowed, not copied.
#pragma once

#include "GUI/AGUI2AnythingPopup.h"
#include "GUI/AGUI2Flare.h"

class AGUI2MessagePopupFlare : public Vorlen::T2GUIElement
{
public:
  enum State : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_STARTING = 1,
    STATE_SHOWING = 2,
    STATE_FLARES_FADING = 3,
  };

  static constexpr Vorlen::TINT32 NUM_FLARES = 3;
  static constexpr Vorlen::TFLOAT FLARE_FADE_IN_SPEED = 1.6666666f;
  static constexpr Vorlen::TFLOAT FLARE_FADE_OUT_SPEED = 4.0f;
  static constexpr Vorlen::TFLOAT FLARE_TIME = 0.54f;

  AGUI2MessagePopupFlare();
  ~AGUI2MessagePopupFlare() override = default;

  // The three flares, hidden children drawn by this element.
  void InitFlares();
  // Starts a message; a new one restarts everything.
  void ShowMessage(const Vorlen::TWCHAR* a_wszText, Vorlen::TFLOAT a_fEndScale, Vorlen::T2GUIElement* a_pTarget, Vorlen::TUINT32 a_uiColour,
                   Vorlen::TUINT32 a_uiEndColour);
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // The text, then the flares over it.
  void Render() override;

  Vorlen::TINT32 GetState() const { return m_eState; }
  AGUI2AnythingPopup& GetPopup() { return m_oPopup; }
  AGUI2Flare& GetFlare(Vorlen::TINT32 a_iFlare) { return m_aFlares[a_iFlare]; }

private:
  // The target's place relative to the screen centre, in GUI units.
  Vorlen::TVector2 TargetPosition() const;

  AGUI2AnythingPopup m_oPopup;
  AGUI2Flare m_aFlares[NUM_FLARES];
  const Vorlen::TWCHAR* m_pwszText;
  Vorlen::TFLOAT m_fFlareTimer;
  Vorlen::TFLOAT m_fEndScale;
  Vorlen::TUINT32 m_uiColour;
  Vorlen::TUINT32 m_uiEndColour;
  Vorlen::TINT32 m_eState;
  Vorlen::T2GUIElement* m_pTarget;
};
