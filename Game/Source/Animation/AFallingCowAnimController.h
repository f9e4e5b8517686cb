// The fall-off-the-bike sequence of a rider thrown off: falling, landing,
// lying, getting up, finished. Made disabled; the bike manager enables it,
// chooses the variant (backwards or not) and watches for STATE_FINISHED.
#pragma once

#include "Animation/AAnimController.h"

class AFallingCowAnimController : public AAnimController
{
  TDECLARE_CLASS(AFallingCowAnimController, AAnimController)

public:
  enum State : Vorlen::TINT32
  {
    STATE_FALLING = 1,
    STATE_LANDING = 2,
    STATE_LYING = 3,
    STATE_GETTING_UP = 4,
    STATE_GETTING_UP_END = 5,
    STATE_FINISHED = 6,
  };

  AFallingCowAnimController() : m_iState(0), m_iFallVariant(0), m_bImmediateUpdate(0) {}

  // Disabled, falling.
  Vorlen::TBOOL OnCreate() override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // 0 forwards, 1 backwards.
  void SetFallVariant(Vorlen::TINT32 a_iVariant) { m_iFallVariant = a_iVariant; }
  Vorlen::TINT32 GetState() const { return m_iState; }
  // The bike ride's switch: 1 idle (disabled), 0 a new fall begins.
  void SetFlag(Vorlen::TBOOL a_bIdle)
  {
    m_bDisabled = a_bIdle ? 1 : 0;
    if (!a_bIdle) m_iState = STATE_FALLING;
  }

private:
  Vorlen::TINT32 m_iState;
  Vorlen::TINT32 m_iFallVariant;
  // Set while the object is updated from inside this controller.
  Vorlen::TUINT8 m_bImmediateUpdate;
};
