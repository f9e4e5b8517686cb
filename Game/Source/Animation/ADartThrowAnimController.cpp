/*
 * Plays the dart thrower's raise and throw animations on demand, and on each update places the
 * object at its steer before it queues the idle.
 */
#include "Animation/ADartThrowAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/ACharacterAnimController.h"

using namespace Vorlen;

TDEFINE_CLASS(ADartThrowAnimController, AAnimController, 0, 1)

void ADartThrowAnimController::OnUpdate(TFLOAT)
{
  ACharacterAnimController::PlaceAtSteer(this);
  if (m_bReturnToIdle && !m_pAnimatableObject->IsAnimationPlaying(TPString8("darts_throw"), 0.0f))
    m_pAnimatableObject->QueueAnimation(TPString8("darts_idle"));
}

void ADartThrowAnimController::Throw()
{
  // Cleared so that no idle is queued until SetReturnToIdle asks again.
  m_bReturnToIdle = 0;
  GetAnimationInterface().StopAllAnimations();
  PlayIfInSet(TPString8("darts_throw"));
}

void ADartThrowAnimController::Raise()
{
  m_bReturnToIdle = 0;
  GetAnimationInterface().StopAllAnimations();
  PlayIfInSet(TPString8("darts_raise"));
}
