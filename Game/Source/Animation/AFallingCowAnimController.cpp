#include "Animation/AFallingCowAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AFallingCowAnimController, AAnimController, 0, 1)

namespace {

// The loop, land and get-up animations, forwards and backwards.
const char* const s_aapszNames[2][3] = {{"bk_crashoffbike_loop", "bk_crashoffbike_land", "bk_crashoffbike_getup"},
                                        {"bk_crashoffbike_back_loop", "bk_crashoffbike_back_land", "bk_crashoffbike_back_getup"}};

// Whether the bike race's state is on the game-state stack.
TBOOL IsBikeRaceRunning()
{
  return AGameMode::IsOnStack(AGameMode::MODE_BIKE_RACE);
}

// Whether the animation ends within the time: it blends out to nothing
// within it, or, played once, it reaches the end of its sequence. Entries
// end as soon as they blend out, so only the second can be seen of an
// animation that plays to its end.
TBOOL EndsWithin(const AVorlenAnimationInterface& a_rInterface, const AVorlenAnimationRef* a_pEntry, TFLOAT a_fDeltaTime)
{
  if (a_rInterface.WillAnimationEnd(a_pEntry, a_fDeltaTime)) return TTRUE;
  return !a_rInterface.IsAnimationLooping(a_pEntry) && a_rInterface.WillCycleEnd(a_pEntry, a_fDeltaTime);
}

}  // namespace

TBOOL AFallingCowAnimController::OnCreate()
{
  m_bDisabled = 1;
  m_iState = STATE_FALLING;
  return TTRUE;
}

void AFallingCowAnimController::OnUpdate(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = m_pUnit ? m_pUnit->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(AFallingCowSteer))) return;
  AFallingCowSteer* pFallSteer = static_cast<AFallingCowSteer*>(pSteer);
  AModelInstance* pInstance = m_pAnimatableObject->GetModelInstance().Get();
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();

  if (pInstance)
  {
    TVector4 vPosition;
    pFallSteer->GetPosition(vPosition);
    TVector4 vDirection;
    pFallSteer->GetFacing(vDirection);
    pInstance->SetPositionAndDirection(vPosition, vDirection);
  }
  if (!pInstance || !pInstance->IsVisible())
  {
    if (AVorlenAnimationRef* pFirst = rInterface.GetBaseAnimations().Head()) rInterface.FinishAnimation(pFirst);
    return;
  }

  // Launched again.
  if (!pFallSteer->HasHitGround() && pFallSteer->GetAirTime() < 0.1f) m_iState = STATE_FALLING;

  const char* const* ppszNames = s_aapszNames[m_iFallVariant == 1 ? 1 : 0];
  const TPString8 strLoop(ppszNames[0]);
  const TPString8 strLand(ppszNames[1]);
  const TPString8 strGetUp(ppszNames[2]);
  switch (m_iState)
  {
  case STATE_LANDING:
    if (!m_pAnimatableObject->IsAnimationPlaying(strLand, 0.0f))
    {
      PlayIfInSet(strLand);
      m_iState = STATE_LYING;
    }
    break;
  case STATE_LYING:
    // The race keeps the rider lying; otherwise the landing plays out.
    if (pFallSteer->IsAtRest() && !IsBikeRaceRunning() && !m_pAnimatableObject->WillAnimationContinue(strLand, a_fDeltaTime))
      m_iState = STATE_GETTING_UP;
    break;
  case STATE_GETTING_UP:
    if (!m_pAnimatableObject->IsAnimationPlaying(strGetUp, 0.0f))
    {
      PlayIfInSet(strGetUp);
      m_iState = STATE_GETTING_UP_END;
    }
    break;
  case STATE_GETTING_UP_END:
  {
    // A get-up that no longer runs does not count.
    const AVorlenAnimationRef* pGetUp = rInterface.FindRunningAnimation(strGetUp);
    if (pGetUp && EndsWithin(rInterface, pGetUp, a_fDeltaTime)) m_iState = STATE_FINISHED;
    break;
  }
  case STATE_FINISHED: break;
  default:
    if (!m_pAnimatableObject->IsAnimationPlaying(strLoop, 0.0f))
    {
      PlayIfInSet(strLoop);
      // At once; the nested update must not start this again.
      if (!m_bImmediateUpdate)
      {
        m_bImmediateUpdate = 1;
        m_pAnimatableObject->Update(0.0f);
        m_bImmediateUpdate = 0;
      }
    }
    if (pFallSteer->HasHitGround()) m_iState = STATE_LANDING;
    break;
  }
}
