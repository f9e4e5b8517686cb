/*
 * Steps a unit through yuk, run, fade and back to a hidden idle. Update runs one step per frame
 * and then places the model at the unit's steer, so the model shows that frame's state. The yuk,
 * run and fade steps each move on through SetState, which calls the OnStateChanged hook.
 * SetNetwork, SetTarget and the start position feed the choice of escape point, and a missing
 * steer, network or animatable object shortens the flight instead of stopping it.
 */
#include "Units/MiniGameUnits/APrecisionFlight.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

void APrecisionFlight::SetNetwork(AInteriorNetwork* a_pNetwork)
{
  m_pNetwork = a_pNetwork;
  m_oEscapePoints.Collect(a_pNetwork);
}

void APrecisionFlight::SetTarget(AUnit* a_pTarget)
{
  m_pTarget = a_pTarget;
  ASteer* pSteer = m_pUnit->GetSteer();
  // The cast needs the type check; a steer of any other type leaves m_pSteer null, and the run
  // then turns into the fade.
  m_pSteer = pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)) ? static_cast<AInteriorSteer*>(pSteer) : TNULL;
}

void APrecisionFlight::SetState(STATE a_eState)
{
  if (a_eState == m_eState) return;
  m_bStateEntered = TTRUE;
  m_eState = a_eState;
  // Called last, so an override already sees the new state.
  OnStateChanged();
}

void APrecisionFlight::StopAnimationsOf(AAnimatedUnit* a_pUnit)
{
  if (AAnimatableObject* pObject = a_pUnit->GetAnimatableObject()) pObject->GetAnimationInterface().StopAllAnimations();
}

void APrecisionFlight::QueueAnimationOf(AAnimatedUnit* a_pUnit, const char* a_szName)
{
  if (AAnimatableObject* pObject = a_pUnit->GetAnimatableObject()) pObject->QueueAnimation(TPString8(a_szName));
}

TBOOL APrecisionFlight::IsAnimationPlayingOn(const AAnimatedUnit* a_pUnit, const char* a_szName)
{
  AAnimatableObject* pObject = a_pUnit->GetAnimatableObject();
  // False with no animatable object, so waiting for an animation to finish ends at once.
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

void APrecisionFlight::StopAnimations()
{
  StopAnimationsOf(m_pUnit);
}

void APrecisionFlight::QueueAnimation(const char* a_szName)
{
  QueueAnimationOf(m_pUnit, a_szName);
}

TBOOL APrecisionFlight::IsAnimationPlaying(const char* a_szName) const
{
  return IsAnimationPlayingOn(m_pUnit, a_szName);
}

void APrecisionFlight::StopSteer()
{
  if (m_pSteer) m_pSteer->Stop();
}

void APrecisionFlight::SetRunningSpeed(TFLOAT a_fFactor)
{
  if (auto* pMovement = m_pUnit->GetComponent<ACharacterMovementComponent>()) pMovement->SetRunningSpeed(1, a_fFactor);
}

void APrecisionFlight::StartYuk()
{
  StopSteer();
  StopAnimations();
  QueueAnimation("yuk");
}

void APrecisionFlight::Reset()
{
  // The state is written directly, so OnStateChanged does not run; an owner that relies on it must
  // do that work itself after a reset.
  m_eState = STATE_IDLE;
  m_bStateEntered = TTRUE;
  m_bSquirted = TFALSE;
  m_fOpacity = 1.0f;
  StopAnimations();
  if (AAnimatableObject* pObject = m_pUnit->GetAnimatableObject()) pObject->SetOpacity(1.0f, TTRUE);
  m_pUnit->SetVisible(TTRUE);
  StopSteer();
  m_pUnit->SetPosition(m_vStartPosition);
  const TINT32 iArea = m_pNetwork ? m_pNetwork->FindNearestFloorArea(m_vStartPosition) : -1;
  if (iArea >= 0 && m_pSteer)
  {
    m_pSteer->WarpToArea(iArea);
    // The warp is given an area, not a point, so the exact start position is set again after it.
    m_pUnit->SetPosition(m_vStartPosition);
  }
}

TVector4 APrecisionFlight::ChooseEscape() const
{
  // The player's place is read from its steer; without one there is no distance to compare and the
  // start position stands.
  if (!m_pTarget || !m_pTarget->GetSteer()) return m_vStartPosition;
  return m_oEscapePoints.ChooseFarthest(m_vStartPosition, m_pTarget->GetSteer()->GetPositionRef());
}

void APrecisionFlight::Update(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
    case STATE_IDLE: UpdateIdle(); break;
    case STATE_YUK: UpdateYuk(); break;
    case STATE_RUN_AWAY: UpdateRunAway(); break;
    case STATE_FADE_OUT: UpdateFadeOut(a_fDeltaTime); break;
    default: break;
  }
  ASteer* pSteer = m_pUnit->GetSteer();
  AModelInstance* pModel = m_pUnit->GetModelInstance();
  if (pSteer && pModel) pModel->SetPositionAndDirection(pSteer->GetPositionRef(), pSteer->GetFacingRef());
}

void APrecisionFlight::EnterYuk()
{
  StopSteer();
  SetRunningSpeed(0.0f);
  StopAnimations();
  QueueAnimation("yuk");
}

void APrecisionFlight::UpdateYuk()
{
  if (m_bStateEntered)
  {
    m_bStateEntered = TFALSE;
    EnterYuk();
  }
  if (!IsAnimationPlaying("yuk")) SetState(STATE_RUN_AWAY);
}

void APrecisionFlight::SeekEscape()
{
  if (!m_pSteer || !m_pNetwork) return;
  const TVector4 vEscape = ChooseEscape();
  const TINT32 iArea = m_pNetwork->FindNearestFloorArea(vEscape);
  // A negative area means no floor was found; no new path is then requested.
  if (iArea >= 0) m_pSteer->SeekPointInArea(vEscape, iArea);
}

void APrecisionFlight::UpdateRunAway()
{
  if (m_bStateEntered)
  {
    m_bStateEntered = TFALSE;
    StopSteer();
    SetRunningSpeed(RUN_SPEED_FACTOR);
    if (m_pSteer) m_pSteer->SetSteerMode(RUN_STEER_MODE);
    StopAnimations();
    QueueAnimation("run_lp");
    SeekEscape();
    // Arrival is first tested on the next frame, once the seek above has been issued.
    return;
  }
  // Without its own steer it has nowhere to run: it fades where it stands.
  if (!m_pSteer || m_pSteer->HasArrived())
  {
    StopAnimations();
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    // Leaves the unit hash before the fade, so lookups through the hash no longer find a unit that
    // is still partly visible.
    if (pUnits && pUnits->GetUnitHash()) pUnits->GetUnitHash()->RemoveUnit(m_pUnit);
    SetState(STATE_FADE_OUT);
    return;
  }
  SeekEscape();
}

void APrecisionFlight::UpdateFadeOut(TFLOAT a_fDeltaTime)
{
  m_bStateEntered = TFALSE;
  if (m_fOpacity > 0.0f)
  {
    // Applied before the decrease: with frames of 1 s the steps show 1.0, 0.6 and 0.2, and the
    // fourth, finding -0.2, hides the unit.
    if (AAnimatableObject* pObject = m_pUnit->GetAnimatableObject()) pObject->SetOpacity(m_fOpacity, TTRUE);
    m_fOpacity -= FADE_RATE * a_fDeltaTime;
    return;
  }
  m_fOpacity = 0.0f;
  // Both changes happen in one step, so OnStateChanged runs twice and the state after the update
  // is idle. The squirted flag stays set until Reset.
  SetState(STATE_GONE);
  m_pUnit->SetVisible(TFALSE);
  SetState(STATE_IDLE);
}
