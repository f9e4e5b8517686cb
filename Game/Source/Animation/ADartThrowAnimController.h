// The dart thrower's controller: the dart mini-game raises and throws; once
// the throw has played the thrower goes back to "darts_idle" when asked.
#pragma once

#include "Animation/AAnimController.h"

class ADartThrowAnimController : public AAnimController
{
  TDECLARE_CLASS(ADartThrowAnimController, AAnimController)

public:
  ADartThrowAnimController() : m_bReturnToIdle(0), m_fAimX(0.0f), m_fAimY(0.0f) {}

  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Each stops every animation and plays its own.
  void Throw();
  void Raise();
  // Kept for the game; the controller does not read them.
  void SetAimValues(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY)
  {
    m_fAimX = a_fX;
    m_fAimY = a_fY;
  }
  void SetReturnToIdle(Vorlen::TBOOL a_bReturn) { m_bReturnToIdle = a_bReturn ? 1 : 0; }
  Vorlen::TFLOAT GetAimX() const { return m_fAimX; }
  Vorlen::TFLOAT GetAimY() const { return m_fAimY; }

private:
  Vorlen::TUINT8 m_bReturnToIdle;
  Vorlen::TFLOAT m_fAimX;
  Vorlen::TFLOAT m_fAimY;
};
