// A glowing sprite that turns slowly, breathes in size and fades in or out;
// the message pop-up draws three of them behind its text.
#pragma once

#include "GUI/T2GUIRectangle.h"

namespace Vorlen {
class TRandom;
}

class AGUI2Flare : public Vorlen::T2GUIElement
{
public:
  AGUI2Flare();
  ~AGUI2Flare() override = default;

  // Angles and phases in half-turns; the sprite 1 x 1 and hidden until
  // SetActive, the flare's own transform scaled by a_fScale.
  void Create(const char* a_szSection, Vorlen::TFLOAT a_fStartAngle, Vorlen::TFLOAT a_fAngleSpeed, Vorlen::TFLOAT a_fStartAlphaPhase,
              Vorlen::TFLOAT a_fAlphaSpeed, Vorlen::TFLOAT a_fPulse, Vorlen::TFLOAT a_fScaleSpeed, Vorlen::TFLOAT a_fScale);
  // The section at its pixel size; none (or one not found) hides the sprite.
  void SetTexture(const char* a_szSection);
  // On: fades in at |speed| per second from nothing (at once for 0). Off:
  // fades out from the level reached.
  void SetActive(Vorlen::TBOOL a_bOn, Vorlen::TFLOAT a_fFadeSpeed);
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // Only while the sprite shows.
  void Render() override;

  Vorlen::T2GUIRectangle& GetSprite() { return m_oSprite; }
  Vorlen::TFLOAT GetLevel() const { return m_fLevel; }
  Vorlen::TFLOAT GetFadeSpeed() const { return m_fFadeSpeed; }

private:
  void UpdateFlare(Vorlen::TFLOAT a_fDeltaTime);
  static Vorlen::TRandom& Random();

  Vorlen::T2GUIRectangle m_oSprite;
  Vorlen::TFLOAT m_fAngle;
  Vorlen::TFLOAT m_fAngleSpeed;
  Vorlen::TFLOAT m_fScalePhase;
  Vorlen::TFLOAT m_fAlphaPhase;
  Vorlen::TFLOAT m_fAlphaSpeed;
  Vorlen::TFLOAT m_fLevel;
  Vorlen::TFLOAT m_fScaleSpeed;
  Vorlen::TFLOAT m_fPulse;
  Vorlen::TFLOAT m_fFadeSpeed;
};
