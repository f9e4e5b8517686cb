// The swarm's states: their entry actions and their steps.
#include <cmath>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Helpers/ASpline.h"
#include "Services/ABeeSwarmGame.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"

using namespace Vorlen;

namespace {

// UpdateSting indexes this with GetInt(4), so the bound there must follow the number of names.
const char* const kSwarmStings[] = {"sting1", "sting2", "sting3", "sting4"};

}  // namespace

// SwitchCue uses the two times at its next change of cue and clears them as it does; 0 means a
// hard cut.
void ABeeSwarm::Fades(TFLOAT a_fTime)
{
  m_fFadeOutTime = a_fTime;
  m_fFadeInTime = a_fTime;
}

void ABeeSwarm::Agitated(TINT32& a_riCue)
{
  a_riCue = CUE_AGITATED;
  if (m_bAlert) m_fPitch = ALERT_PITCH;
}

void ABeeSwarm::SetSpeedFactor(TFLOAT a_fFactor)
{
  if (a_fFactor >= 0.0f)
    if (ASteer* pSteer = GetSteer()) pSteer->SetSpeedFactor(a_fFactor);
}

// Entry actions write their cue and animation name into locals, and the switches follow once they
// are done. An entry action may call SetState itself, so m_eState can differ from a_eState on
// return.
void ABeeSwarm::SetState(STATE a_eState)
{
  TINT32 iCue = CUE_CALM;
  TPString8 strName;
  // Set before EnterState, because the entry actions only ever raise the pitch.
  m_fPitch = 1.0f;
  if (a_eState != m_eState)
    if (ASteer* pSteer = GetSteer()) pSteer->Stop();
  m_eState = a_eState;
  EnterState(iCue, strName);
  SwitchCue(iCue);
  SwitchAnimation(strName);
}

void ABeeSwarm::EnterPatrol(TINT32& a_riCue, TPString8& a_rName)
{
  Fades(FADE_TIME);
  if (m_bAlert) Agitated(a_riCue);
  SetSteerType(&TGetClass(AStationarySteer));
  a_rName = TPString8("swarm_lp");
  // Patrol takes up at the stored parameter: where the swarm last was on the path, or the nearest
  // point that EnterReturn found.
  PlaceOnPath(m_fPathParam, 0.0f);
  m_fWobbleTime = 0.0f;
}

void ABeeSwarm::EnterReturn(TINT32& a_riCue, TPString8& a_rName)
{
  Fades(FADE_TIME);
  if (m_bAlert) Agitated(a_riCue);
  ASteer* pSteer = GetSteer();
  if (m_pPath && pSteer)
  {
    m_fPathParam = m_pPath->FindClosestParameter(pSteer->GetPositionRef(), PATH_SEARCH);
    m_pPath->GetPosition(m_fPathParam, m_vReturnPoint);
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) m_vReturnPoint.y = pTerrain->GetGroundHeight(m_vReturnPoint, 0);
  }
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)))
  {
    pSteer->Stop();
    static_cast<AInteriorSteer*>(pSteer)->SeekPoint(m_vReturnPoint);
    SetSpeedFactor(m_bAlert ? 3.0f : 1.0f);
    a_rName = TPString8("swarm_lp");
    return;
  }
  // Seeking back needs an interior steer. A swarm that dispersed while patrolling still has the
  // stationary one and goes straight to patrol. The nested SetState has already switched cue and
  // animation, so the outer call finds nothing to change.
  SetState(STATE_PATROL);
  a_rName = TPString8("swarm_lp");
}

TBOOL ABeeSwarm::SeekPlayer()
{
  ASteer* pSteer = GetSteer();
  if (!pSteer || !pSteer->IsA(&TGetClass(AInteriorSteer))) return TFALSE;
  auto* pInterior = static_cast<AInteriorSteer*>(pSteer);
  GetPlayerPosition(m_vTarget);
  AInteriorNetwork* pNetwork = pInterior->GetNetwork();
  // -1 stands for no network as well as for no area at the target. It is checked before Stop, so a
  // failed call leaves the current movement alone.
  const TINT32 iArea = pNetwork ? pNetwork->FindNearestFloorArea(m_vTarget) : -1;
  if (iArea == -1) return TFALSE;
  pInterior->Stop();
  pInterior->SeekPointInArea(m_vTarget, iArea);
  return TTRUE;
}

void ABeeSwarm::EnterAttack(TINT32& a_riCue, TPString8& a_rName)
{
  a_riCue = CUE_AGITATED;
  if (m_bAlert) m_fPitch = ALERT_PITCH;
  Fades(0.0f);
  SetSteerType(&TGetClass(AInteriorSteer));
  ASteer* pSteer = GetSteer();
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)))
  {
    auto* pInterior = static_cast<AInteriorSteer*>(pSteer);
    // The network has to be in place before SeekPlayer below, which asks the steer for it to find
    // the player's area.
    pInterior->SetNetwork(m_pNetwork);
    pInterior->SetFlags(pInterior->GetFlags() | 0x80);
    pInterior->SetFlags(pInterior->GetFlags() | 0x100);
    pInterior->SetCollisionFlag(TFALSE);
  }
  SetSpeedFactor(3.0f);
  if (SeekPlayer())
  {
    a_rName = TPString8("attack_lp");
    return;
  }
  // The player stands in no area of the network: the chase is off.
  a_rName = TPString8("swarm_lp");
  SetState(STATE_RETURN);
  SetSpeedFactor(1.0f);
  m_fWaitTimer = 0.0f;
}

void ABeeSwarm::EnterState(TINT32& a_riCue, TPString8& a_rName)
{
  switch (m_eState)
  {
    case STATE_IDLE:
      Fades(FADE_TIME);
      if (ASteer* pSteer = GetSteer()) pSteer->Stop();
      a_rName = TPString8("swarm_lp");
      break;
    case STATE_PATROL: EnterPatrol(a_riCue, a_rName); break;
    case STATE_RETURN: EnterReturn(a_riCue, a_rName); break;
    case STATE_POLLINATE:
      Fades(FADE_TIME);
      a_rName = TPString8("pollen_lp");
      break;
    case STATE_ATTACK: EnterAttack(a_riCue, a_rName); break;
    case STATE_WAIT:
      a_rName = TPString8("swarm_lp");
      m_fWaitTimer = 1.0f;
      break;
    case STATE_STING:
      a_riCue = CUE_STING;
      Fades(0.0f);
      a_rName = TPString8("sting_lp");
      // Zero makes the first UpdateSting play a sting at once.
      m_fStingTimer = 0.0f;
      break;
    case STATE_DISPERSE:
    case STATE_DISPERSE_SHORT:
      a_rName = TPString8("disperse");
      m_fDisperseTime = m_eState == STATE_DISPERSE ? DISPERSE_TIME : DISPERSE_SHORT_TIME;
      Fades(FADE_TIME);
      a_riCue = CUE_AGITATED;
      m_fPitch = ALERT_PITCH;
      m_fStateTime = 0.0f;
      break;
    case STATE_ALARM:
      a_rName = TPString8("disperse");
      Agitated(a_riCue);
      Fades(0.0f);
      // Played on top of the loop. Its handle is not kept, so this cue neither follows the swarm
      // nor is stopped when the state changes.
      if (GetSteer()) ASoundService::Get().PlayCueAtPositionEx(CUE_ALARM, GetSteer()->GetPositionRef(), 0.25f, TFALSE, 0.0f, -1);
      m_fStateTime = 0.0f;
      break;
    default: break;
  }
}

void ABeeSwarm::SwitchCue(TINT32 a_iCue)
{
  // A cue already chosen plays on without a restart, which lets an alert swarm's patrol, return
  // and attack share one loop.
  if (a_iCue == m_iLoopCue) return;
  ASoundService& rSound = ASoundService::Get();
  if (m_fFadeOutTime <= 0.0f)
  {
    if (m_iCueHandle != -1) rSound.StopCue(m_iCueHandle);
  }
  else
  {
    rSound.FadeOutCue(m_iCueHandle, m_fFadeOutTime, TTRUE, 3.0f);
    m_fFadeOutTime = 0.0f;
  }
  const TVector4 vAt = GetSteer() ? GetSteer()->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  if (m_fFadeInTime <= 0.0f)
    m_iCueHandle = rSound.PlayCueAtPosition(a_iCue, vAt);
  else
  {
    // Starts at 0 for FadeCue to bring up to 1; a handle of -1 means there is nothing to fade.
    m_iCueHandle = rSound.PlayCueAtPositionEx(a_iCue, vAt, 0.0f, TFALSE, 0.0f, -1);
    if (m_iCueHandle != -1) rSound.FadeCue(m_iCueHandle, m_fFadeInTime, 1.0f, 3.0f);
    m_fFadeInTime = 0.0f;
  }
  m_iLoopCue = a_iCue;
}

void ABeeSwarm::SwitchAnimation(const TPString8& a_rName)
{
  if (a_rName == m_strAnimation) return;
  if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->QueueAnimation(a_rName);
  m_strAnimation = a_rName;
}

void ABeeSwarm::UpdateState(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  const TBOOL bArrived = pSteer && pSteer->HasArrived();
  switch (m_eState)
  {
    case STATE_IDLE:
      if (pSteer) pSteer->Stop();
      break;
    case STATE_PATROL: UpdatePatrol(a_fDeltaTime); break;
    case STATE_RETURN:
      if (bArrived) SetState(STATE_PATROL);
      break;
    case STATE_GOTOPOLLEN:
      if (!bArrived) break;
      SetState(STATE_POLLINATE);
      // The entry action does not set this timer, so each way into pollination has to set it after
      // SetState.
      m_fPollenTimer = POLLEN_TIME;
      break;
    case STATE_DELIVER:
      if (!bArrived) break;
      SetState(STATE_DELIVERED);
      m_iDeliveries++;
      break;
    case STATE_POLLINATE:
      m_fPollenTimer -= a_fDeltaTime;
      if (m_fPollenTimer > 0.0f) break;
      SetState(STATE_PATROL);
      // The swarm is still at its pollen point here. In 2 s of calm patrol it covers 2 * 0.0222 =
      // 0.044 of the path, beyond the 0.01 window in UpdatePatrol, so it does not stop again at
      // once.
      m_fPollenCooldown = POLLEN_COOLDOWN;
      break;
    case STATE_ATTACK: UpdateAttack(a_fDeltaTime); break;
    case STATE_WAIT:
      m_fWaitTimer -= a_fDeltaTime;
      if (m_fWaitTimer <= 0.0f) SetState(STATE_ATTACK);
      break;
    case STATE_STING: UpdateSting(a_fDeltaTime); break;
    case STATE_DISPERSE:
    case STATE_DISPERSE_SHORT: UpdateDisperse(a_fDeltaTime); break;
    case STATE_ALARM: UpdateAlarm(a_fDeltaTime); break;
    default: break;
  }
}

void ABeeSwarm::UpdatePatrol(TFLOAT a_fDeltaTime)
{
  m_fPollenCooldown = TMath::Max(m_fPollenCooldown - a_fDeltaTime, 0.0f);
  if (m_fPollenParam != -1.0f && m_fPollenCooldown == 0.0f && !m_bAlert && TMath::Abs(m_fPathParam - m_fPollenParam) <= 0.01f)
  {
    SetState(STATE_POLLINATE);
    m_fPollenTimer = POLLEN_TIME;
    return;
  }
  // fmod keeps the parameter below 1 on the closed path: 0.995 plus half a second of calm patrol,
  // 0.011, wraps to 0.006.
  m_fPathParam = std::fmod(m_fPathParam + a_fDeltaTime * (m_bAlert ? ALERT_LAP_RATE : LAP_RATE), 1.0f);
  PlaceOnPath(m_fPathParam, a_fDeltaTime);
  m_fWobbleTime += a_fDeltaTime;
  if (m_bAlert)
    if (ASteer* pSteer = GetSteer())
    {
      TVector4 vFacing = pSteer->GetFacingRef();
      // An alert swarm swings its facing up to 45 degrees to each side. PlaceOnPath has just set
      // the facing along the path, so the turns do not add up from update to update.
      vFacing.RotateAroundAxis(TVector4(0.0f, 1.0f, 0.0f, 0.0f), TMath::Sin(m_fWobbleTime) * TMath::HALF_PI * 0.5f);
      pSteer->SetDirection(vFacing);
    }
  if (!CanChasePlayer()) return;
  TVector4 vPlayer(0.0f, 0.0f, 0.0f, 1.0f);
  GetPlayerPosition(vPlayer);
  SetState(ChooseOnDetection(m_bAlert, GetSteer() ? GetSteer()->GetPositionRef() : vPlayer, vPlayer));
}

void ABeeSwarm::UpdateAttack(TFLOAT a_fDeltaTime)
{
  m_fStateTime += a_fDeltaTime;
  if (m_fStateTime >= RETARGET_TIME)
  {
    if (!SeekPlayer())
    {
      SetState(STATE_RETURN);
      SetSpeedFactor(m_bAlert ? 3.0f : 1.0f);
      m_fWaitTimer = 0.0f;
    }
    m_fStateTime = 0.0f;
  }
  // A failed SeekPlayer has already moved the swarm on to another state; without this test the
  // distance check could still start a sting.
  if (m_eState != STATE_ATTACK) return;
  TVector4 vPlayer;
  ASteer* pSteer = GetSteer();
  if (!pSteer || !GetPlayerPosition(vPlayer)) return;
  const TVector4 d = vPlayer - pSteer->GetPositionRef();
  // Unlike in ChooseOnDetection, height counts. Offsets of 1, 1 and 1 give 3 and sting; 2, 1 and 0
  // give 5 and the chase goes on.
  const TFLOAT fDistanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
  // Only the honey game is asked about its player.
  ABeeSwarmGame* pGame = GetGame();
  if (fDistanceSq <= STING_RANGE_SQ && pGame && !pGame->IsLost())
  {
    SetState(STATE_STING);
    pGame->ResetStingInterval();
  }
  else if (fDistanceSq >= GIVE_UP_RANGE_SQ)
    SetState(STATE_RETURN);
}

void ABeeSwarm::UpdateSting(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  TVector4 vPlayer;
  if (pSteer && GetPlayerPosition(vPlayer))
  {
    TVector4 vSwarm = pSteer->GetPositionRef();
    TVector4 vFacing(vPlayer.x - vSwarm.x, 0.0f, vPlayer.z - vSwarm.z, 0.0f);
    if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
    const TFLOAT fBlend = 2.0f * a_fDeltaTime;
    // Closes part of the gap on each update: 0.05 s gives a blend of 0.1, so a gap of 2 shrinks to
    // 1.8.
    vSwarm = TVector4(vSwarm.x + (vPlayer.x - vSwarm.x) * fBlend, vSwarm.y + (vPlayer.y - vSwarm.y) * fBlend,
                      vSwarm.z + (vPlayer.z - vSwarm.z) * fBlend, vSwarm.w + (vPlayer.w - vSwarm.w) * fBlend);
    pSteer->SetPosition(vSwarm);
    pSteer->SetDirection(vFacing);
  }
  m_fStingTimer -= a_fDeltaTime;
  if (m_fStingTimer > 0.0f) return;
  ARandom* pRandom = ARandom::GetSingleton();
  const TINT32 iSting = pRandom ? pRandom->m_oRandom.GetInt(4) : 0;
  if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->QueueAnimation(TPString8(kSwarmStings[iSting]));
  // Spaces the sting animations 2 s apart. This step does not leave the state itself; a SetState
  // call from elsewhere has to end it.
  m_fStingTimer = 2.0f;
}

void ABeeSwarm::UpdateDisperse(TFLOAT a_fDeltaTime)
{
  m_fStateTime += a_fDeltaTime;
  // Time alone does not end the state: it only finishes the loop, and the change of state waits
  // until swarm_lp is playing.
  if (IsPlaying("disperse_lp") && m_fStateTime > m_fDisperseTime)
  {
    if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->FinishAnimation(TPString8("disperse_lp"));
    return;
  }
  if (!IsPlaying("swarm_lp")) return;
  SetState(CanChasePlayer() ? STATE_ATTACK : STATE_RETURN);
  m_strAnimation = TPString8("swarm_lp");
}

void ABeeSwarm::UpdateAlarm(TFLOAT a_fDeltaTime)
{
  m_fStateTime += a_fDeltaTime;
  if (m_fStateTime <= ALARM_TIME) return;
  // Alert comes first, because the entry actions read m_bAlert to choose cue and pitch.
  SetAlert(TTRUE);
  SetState(CanSeePlayer() ? STATE_ATTACK : STATE_PATROL);
  // UpdateAttack counts on the same timer, so a new attack gets its full 0.2 s before it plans
  // again.
  m_fStateTime = 0.0f;
}
