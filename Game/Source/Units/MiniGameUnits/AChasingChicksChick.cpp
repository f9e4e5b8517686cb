/*
 * Runs a chick through its round: it wanders on the interior network, flees from a near player, is
 * carried and thrown, and then scores in the pen or lands and rejoins the network. SetState does
 * the work of entering a state and Update runs the current state's handler each frame. Landing and
 * respawning are passed through within one SetState call, and scoring too unless the human's throw
 * camera is following. The steer type changes with the phase, and several tests rely on it.
 * m_iPlayerSlot names the chaser while fleeing and the thrower to be credited in flight.
 */
#include "Units/MiniGameUnits/AChasingChicksChick.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Render/AShadowManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/AChasingChicksChickRules.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using ChickRules = AChasingChicksChickRules;

TDEFINE_CLASS(AChasingChicksChick, AAnimatedUnit, 0, 1)

namespace {

// Up is negative y here, which is also why JumpFromArea subtracts from y and launches with a
// negative y speed.
const TVector4 kChickUp(0.0f, -1.0f, 0.0f, 1.0f);

TFLOAT ChickRandom()
{
  return AYardUnitSteps::Random();
}

}  // namespace

TBOOL AChasingChicksChick::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->AddShadow(this, 0.5f, -1, -0.1f, 32, 0);
  // The throw trail is attached to this bone later, in StartTrail.
  if (AModelInstance* pModel = GetModelInstance()) m_iTailBone = pModel->FindBoneID(TPString8("CB_Chick_Tail"));
  AEffectService& rEffects = AEffectService::Get();
  m_iThrowEffect = rEffects.FindEffectType("chickthrow");
  m_iPickupEffect = rEffects.FindEffectType("chickpickup");
  m_iPocketEffect = rEffects.FindEffectType("chickpocket");
  return TTRUE;
}

void AChasingChicksChick::OnDespawn()
{
  m_pGameData = TNULL;
  // The trail hangs on the model's tail bone, so it is let go before the base class despawns the
  // unit.
  RemoveTrail();
  AAnimatedUnit::OnDespawn();
}

// Returns TTRUE on every path, even when the chick ends up in another state than the one asked
// for. Entries that set m_eState themselves return early; the others reach the common end, which
// puts the chick back on the map. STATE_LANDED and STATE_RESPAWN are never stored: both become
// STATE_WANDER.
TBOOL AChasingChicksChick::SetState(TINT32 a_iState)
{
  switch (a_iState)
  {
  case STATE_WANDER: EnterWander(); break;
  case STATE_FLEE:
    if (ASteer* pSteer = GetSteer()) pSteer->Stop();
    PlayCue(CUE_ALERT);
    break;
  case STATE_CARRIED: EnterCarried(); return TTRUE;
  case STATE_THROWN: EnterThrown(); break;
  case STATE_AIRBORNE:
    // A jumping chick belongs to no player, so the slot of its last chaser or thrower is dropped.
    m_iPlayerSlot = -1;
    PlayLoop("fly_lp");
    break;
  case STATE_LANDED:
    // TFALSE means that it landed on a jump area and is in the air again; going on would overwrite
    // STATE_AIRBORNE with STATE_WANDER.
    if (!EnterLanded()) return TTRUE;
    a_iState = STATE_WANDER;
    break;
  case STATE_SCORED:
    // TFALSE means that the chick waits in STATE_SCORED for the camera, and UpdateScored brings on
    // the respawn later.
    if (!EnterScored()) return TTRUE;
    EnterRespawn();
    a_iState = STATE_WANDER;
    break;
  case STATE_RESPAWN:
    EnterRespawn();
    a_iState = STATE_WANDER;
    break;
  default: break;
  }
  m_bOnMap = TTRUE;
  m_eState = a_iState;
  return TTRUE;
}

// Only a direct request for STATE_WANDER comes here. Landing and respawning merely store the
// state, so they play no alert cue.
void AChasingChicksChick::EnterWander()
{
  ASteer* pSteer = GetSteer();
  if (pSteer)
  {
    pSteer->Stop();
    pSteer->Command_WanderPathfindingSpecific();
  }
  PlayCue(CUE_ALERT);
}

void AChasingChicksChick::EnterCarried()
{
  SetSteerType(&TGetClass(AStationarySteer));
  PlayLoop("held_lp");
  PlayEffectUp(m_iPickupEffect);
  m_bOnMap = TFALSE;
  // Set here because the common end of SetState would turn m_bOnMap on again.
  m_eState = STATE_CARRIED;
}

void AChasingChicksChick::EnterThrown()
{
  PlayLoop("fly_lp");
  PlayCue(CUE_THROW);
  // The handle is kept so that UpdateThrown can move the squawk along with the chick and tell when
  // it has ended.
  m_iFlightCue = ASoundService::Get().PlayCueAtUnit(CUE_SQUAWK, this);
  StartTrail();
}

// Returns TFALSE when the chick jumps on instead of staying down.
TBOOL AChasingChicksChick::EnterLanded()
{
  if (m_iPlayerSlot == 0 && IsHumanThrowCamera())
  {
    m_pGameData->ResetThrowCamera();
    // Modes 1 to 3 hold chicks still in Update, so mode 0 lets them move again after the human's
    // throw.
    m_pGameData->iMode = 0;
  }
  ASteer* pSteer = GetSteer();
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (pSteer) pSteer->GetPosition(vPosition);
  PlayLoop("idle_lp");
  const TINT32 iArea = AYardUnitSteps::LandingArea(m_pNetwork, vPosition, TTRUE);
  if (JumpFromArea(iArea))
  {
    m_bOnMap = TTRUE;
    m_eState = STATE_AIRBORNE;
    return TFALSE;
  }
  AYardUnitSteps::RejoinNetwork(this, m_pNetwork, iArea, vPosition);
  // Reached only when the chick stays down; one that jumps on keeps its trail.
  StopTrail();
  return TTRUE;
}

// Credits the throw. TFALSE means that the human's throw camera is on this chick, which then waits
// PEN_PAUSE before it respawns.
TBOOL AChasingChicksChick::EnterScored()
{
  SetSteerType(&TGetClass(AStationarySteer));
  // m_iPlayerSlot must still be the thrower's here, the slot that PickUp stored.
  if (m_pGameData) ChickRules::ScoreChick(*m_pGameData, m_iPlayerSlot, m_iValue);
  m_iFlightCue = -1;
  StopTrail();
  PlayEffectUp(m_iPocketEffect);
  PlayCue(CUE_POCKET);
  if (m_iPlayerSlot != 0 || !IsHumanThrowCamera()) return TTRUE;
  SetVisible(TFALSE);
  if (ASteer* pSteer = GetSteer())
  {
    // The camera follows this unit, so the hidden chick is placed at the pen centre, facing the
    // pen's direction, for the length of the pause.
    pSteer->SetPosition(m_pGameData->vPenCentre);
    pSteer->SetDirection(m_pGameData->vPenDirection);
  }
  m_fTimer = PEN_PAUSE;
  m_eState = STATE_SCORED;
  return TFALSE;
}

void AChasingChicksChick::EnterRespawn()
{
  StopTrail();
  // Undoes the hiding in EnterScored; for a chick that was never hidden it changes nothing.
  SetVisible(TTRUE);
  // Carrying and scoring left a stationary steer, which cannot walk the network.
  SetSteerType(&TGetClass(AInteriorSteer));
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) return;
  AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(GetSteer());
  if (m_pGameData && m_pGameData->pRespawnPoints && m_pGameData->iRespawnPointCount > 0)
  {
    const TINT32 iCount = m_pGameData->iRespawnPointCount;
    // The remainder keeps the index in range even for a draw of 1: with 6 points, 0.5 gives 3 and
    // 1 gives 6, which wraps to 0.
    const TINT32 iStart = TINT32(ChickRandom() * TFLOAT(iCount)) % iCount;
    // Without a human unit the choice is made as if he stood at the origin facing +z.
    TVector4 vPlayer(0.0f, 0.0f, 0.0f, 1.0f), vFacing(0.0f, 0.0f, 1.0f, 1.0f);
    if (AUnit* pHuman = m_pGameData->aPlayers[0].pUnit)
      if (ASteer* pHumanSteer = pHuman->GetSteer())
      {
        pHumanSteer->GetPosition(vPlayer);
        pHumanSteer->GetFacing(vFacing);
      }
    const TINT32 iPoint = ChickRules::ChooseRespawnPoint(m_pGameData->pRespawnPoints, iCount, iStart, vPlayer, vFacing);
    pSteer->SetPosition(m_pGameData->pRespawnPoints[iPoint]);
  }
  // The network is set before the wander command, which needs one to find a path.
  if (m_pNetwork) pSteer->SetNetwork(m_pNetwork);
  pSteer->Command_WanderPathfindingSpecific();
}

TBOOL AChasingChicksChick::PickUp(TINT32 a_iSlot)
{
  if (!SetState(STATE_CARRIED)) return TFALSE;
  m_iPlayerSlot = a_iSlot;
  PlayCue(CUE_SQUAWK);
  return TTRUE;
}

// Launches the chick from an area that holds a "jump_start" goal, the way the goal faces. TFALSE
// means that there is no such goal or no steer, and the state is unchanged.
TBOOL AChasingChicksChick::JumpFromArea(TINT32 a_iArea)
{
  if (!m_pNetwork || a_iArea < 0) return TFALSE;
  AInteriorGoal* pGoal = m_pNetwork->GetGoalInArea(TPString8("jump_start"), a_iArea);
  if (!pGoal) return TFALSE;
  const TVector4 vGoal = pGoal->GetFacing();
  // A chick landing from an earlier jump may still have this steer, which is then used again.
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AThrowItemSteer))) SetSteerType(&TGetClass(AThrowItemSteer));
  ASteer* pSteer = GetSteer();
  if (!pSteer) return TFALSE;
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  vPosition.y -= 0.2f;
  pSteer->SetPosition(vPosition);
  // 4 units along the goal's facing and 5 upward: a goal facing +z gives (0, -5, 4).
  pSteer->SetVelocity(TVector4(vGoal.x * 4.0f, -5.0f, vGoal.z * 4.0f, 1.0f));
  pSteer->SetDirection(vGoal);
  SetState(STATE_AIRBORNE);
  return TTRUE;
}

void AChasingChicksChick::StartTrail()
{
  // This makes repeated calls harmless, and UpdateThrown calls on every frame in flight.
  if (m_pTrail) return;
  AEffectService& rEffects = AEffectService::Get();
  m_pTrail = rEffects.CreateEffect(m_iThrowEffect, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f));
  if (m_pTrail && GetModelInstance()) rEffects.AttachEffect(m_pTrail, GetModelInstance(), m_iTailBone, 1, 0);
  AYardUnitSteps::HoldEffect(m_pTrail);
}

void AChasingChicksChick::StopTrail()
{
  if (!m_pTrail) return;
  // The stopped trail still follows the tail bone while its particles die
  // out: it is held until it ends, so that the chick's removal ends it too.
  AYardUnitSteps::LetEffectGo(m_pFadingTrail, TTRUE);
  AEffectService::Get().StopEffect(m_pTrail);
  // The member holds a single effect, so the earlier fading trail had to be let go above, before
  // this overwrites it.
  m_pFadingTrail = m_pTrail;
  m_pTrail = TNULL;
  AYardUnitSteps::HoldEffect(m_pFadingTrail);
}

void AChasingChicksChick::RemoveTrail()
{
  AYardUnitSteps::LetEffectGo(m_pTrail, TTRUE);
  AYardUnitSteps::LetEffectGo(m_pFadingTrail, TTRUE);
}

void AChasingChicksChick::Update(TFLOAT a_fDeltaTime)
{
  // Frozen phases hold the chicks on the network; a flying or scored one
  // goes on (the human's throw itself freezes the players).
  if (m_pGameData && m_pGameData->iMode >= 1 && m_pGameData->iMode <= 3 && GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)))
  {
    // Returning here also stops both timers, so a frozen chick neither thinks nor runs out of
    // time.
    GetSteer()->Stop();
    return;
  }
  m_fTimer -= a_fDeltaTime;
  m_fThinkTimer -= a_fDeltaTime;
  switch (m_eState)
  {
  case STATE_WANDER: UpdateWander(); break;
  case STATE_FLEE: UpdateFlee(a_fDeltaTime); break;
  case STATE_THROWN: UpdateThrown(a_fDeltaTime); break;
  case STATE_AIRBORNE:
    // The jump ends only when the throw steer has come to rest; the landing then decides between
    // another jump and the network.
    if (GetSteer() && GetSteer()->IsA(&TGetClass(AThrowItemSteer)) && static_cast<AThrowItemSteer*>(GetSteer())->IsAtRest()) SetState(STATE_LANDED);
    break;
  case STATE_SCORED: UpdateScored(); break;
  default: break;
  }
  UpdateAnimation();
  UpdateMapIcon();
}

void AChasingChicksChick::UpdateWander()
{
  if (m_fThinkTimer < 0.0f)
  {
    m_fThinkTimer = THINK_INTERVAL;
    // The jump has already set STATE_AIRBORNE, so the rest of the wandering must not run.
    if (TryJump()) return;
    const TINT32 iSlot = FindAlertingPlayer();
    if (iSlot >= 0)
    {
      m_iPlayerSlot = iSlot;
      m_fFleeTime = 0.0f;
      SetState(STATE_FLEE);
      return;
    }
  }
  if (GetSteer() && GetSteer()->HasArrived()) GetSteer()->Command_WanderPathfindingSpecific();
}

void AChasingChicksChick::UpdateFlee(TFLOAT a_fDeltaTime)
{
  if (m_fThinkTimer >= 0.0f) return;
  m_fThinkTimer = THINK_INTERVAL;
  if (TryJump()) return;
  AUnit* pChaser = (m_pGameData && m_iPlayerSlot >= 0 && m_iPlayerSlot < AChasingChicksGame::MAX_PLAYERS) ? m_pGameData->aPlayers[m_iPlayerSlot].pUnit : TNULL;
  if (m_iPlayerSlot < 0)
  {
    SetState(STATE_WANDER);
    return;
  }
  ASteer* pSteer = GetSteer();
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)) && pChaser && pChaser->GetSteer())
  {
    TVector4 vChick, vChaser;
    pSteer->GetPosition(vChick);
    pChaser->GetSteer()->GetPosition(vChaser);
    // The flight is steered by velocity, worked out anew from both positions at each think step,
    // not by a path.
    static_cast<AInteriorSteer*>(pSteer)->SetDesiredVelocity(ChickRules::FleeVelocity(vChick, vChaser));
  }
  const TINT32 iSlot = FindAlertingPlayer();
  if (iSlot >= 0)
  {
    // The nearest player in range becomes the chaser, even if it is not the one the chick first
    // fled from, and the flee time starts over.
    m_iPlayerSlot = iSlot;
    m_fFleeTime = 0.0f;
    return;
  }
  m_fFleeTime += a_fDeltaTime;
  if (m_fFleeTime > FLEE_GIVE_UP) SetState(STATE_WANDER);
}

void AChasingChicksChick::UpdateThrown(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  if (!m_pGameData || !pSteer) return;
  TVector4 vChick;
  pSteer->GetPosition(vChick);
  const TVector4& rPen = m_pGameData->vPenCentre;
  if (ChickRules::IsInPen(rPen, vChick))
  {
    SetState(STATE_SCORED);
    PleasePenCharacter();
    return;
  }
  TVector4 vVelocity;
  pSteer->GetVelocity(vVelocity);
  // The velocity is written back only when the pull changed it. The camera below reads the same
  // variable, so it follows the pulled flight.
  if (ChickRules::PullTowardPen(rPen, vChick, AYardUnitSteps::IsLineClear(rPen, vChick), a_fDeltaTime, vVelocity)) pSteer->SetVelocity(vVelocity);

  ASoundService& rSound = ASoundService::Get();
  if (m_iFlightCue != -1)
  {
    // The handle is the squawk's only while it plays it.
    if (rSound.IsCueUsed(m_iFlightCue) && rSound.GetCueSoundId(m_iFlightCue) == CUE_SQUAWK)
      rSound.SetCuePositionToUnit(m_iFlightCue, this);
    else
    {
      m_iFlightCue = -1;
      // The pause before the next squawk is 0.5 to 1 second; a draw of 0.5 gives 0.75.
      m_fTimer = (ChickRandom() + 1.0f) * 0.5f;
    }
  }
  if (m_iFlightCue == -1 && m_fTimer < 0.0f) m_iFlightCue = rSound.PlayCueAtUnit(CUE_SQUAWK, this);
  StartTrail();
  if (m_iPlayerSlot != 0 || !IsHumanThrowCamera()) return;
  const ChickRules::CameraFollow oFollow = ChickRules::ThrowCameraFollow(vVelocity);
  if (oFollow.bAngle) m_pGameData->SetThrowCameraAngle(oFollow.fAngle);
  if (oFollow.bDistance) m_pGameData->SetThrowCameraDistance(oFollow.fDistance);
}

// Runs only during the pause that EnterScored begins for the human's throw camera.
void AChasingChicksChick::UpdateScored()
{
  if (m_fTimer >= 0.0f) return;
  if (m_iPlayerSlot == 0 && IsHumanThrowCamera())
  {
    m_pGameData->ResetThrowCamera();
    // A mode of 2 or 3 is kept, so the end of the pause does not cancel it.
    if (m_pGameData->iMode != 2 && m_pGameData->iMode != 3) m_pGameData->iMode = 0;
  }
  SetState(STATE_RESPAWN);
}

void AChasingChicksChick::UpdateAnimation()
{
  ASteer* pSteer = GetSteer();
  const ChickRules::Loop oLoop = ChickRules::LoopForState(m_eState, pSteer ? pSteer->GetSpeedClass() : 0);
  if (!oLoop.szName) return;
  if (oLoop.ePace == ChickRules::PACE_OWN)
  {
    PlayLoop(oLoop.szName);
    return;
  }
  // Walking and running play at the steer's pace.
  AAnimatableObject* pObject = GetAnimatableObject();
  const TPString8 oName(oLoop.szName);
  if (!pObject || !pSteer || !pObject->HasNamedAnimation(oName)) return;
  AVorlenAnimationInterface& rAnimations = pObject->GetAnimationInterface();
  AVorlenAnimationRef* pEntry = rAnimations.FindRunningAnimation(oName);
  // Started only when it is neither running nor already playing. If it plays without a running
  // entry there is nothing to set a speed on, and the method returns below.
  if (!pEntry && !pObject->IsAnimationPlaying(oName, 0.0f)) pEntry = rAnimations.PlayAnimation(oName, -1.0f, TFALSE);
  if (!pEntry) return;
  const ASteerTraits* pTraits = GetSteerTraits();
  rAnimations.SetAnimationSpeed(pEntry, ChickRules::LoopRate(oLoop.ePace, pSteer->GetSpeed(), pTraits ? pTraits->m_fAnimatedWalkSpeed : 0.0f,
                                                             pTraits ? pTraits->m_fAnimatedRunSpeed : 0.0f));
}

void AChasingChicksChick::UpdateMapIcon()
{
  if (!m_pGameData || !GetSteer()) return;
  TVector4 vPosition, vFacing;
  GetSteer()->GetPosition(vPosition);
  GetSteer()->GetFacing(vFacing);
  // A negative handle means that no icon exists yet, so it is added on first use and only moved
  // afterwards.
  if (m_iMapIcon < 0) m_iMapIcon = m_pGameData->AddMapIcon(vPosition, vFacing, MAP_COLOUR);
  m_pGameData->MoveMapIcon(m_iMapIcon, vPosition, vFacing, ChickRules::IsShownOnMap(m_bOnMap, m_pGameData->aPlayers[0].iState));
}

TBOOL AChasingChicksChick::IsHumanThrowCamera() const
{
  return m_pGameData && m_pGameData->IsThrowCameraFollowing(this);
}

TBOOL AChasingChicksChick::TryJump()
{
  const TINT32 iArea = GetSteerArea();
  return iArea >= 0 && m_pNetwork && m_pNetwork->GetGoalInArea(TPString8("jump_start"), iArea) && JumpFromArea(iArea);
}

TINT32 AChasingChicksChick::FindAlertingPlayer() const
{
  if (!m_pGameData || !GetSteer()) return -1;
  TVector4 vPosition;
  GetSteer()->GetPosition(vPosition);
  TFLOAT fRadius = ChickRules::ALERT_VALUE;
  TINT32 iSlot = -1;
  // iSlot stays -1 unless a player is found within the alert radius, and the callers test for
  // that.
  m_pGameData->FindNearestPlayerUnit(vPosition, fRadius, iSlot);
  return iSlot;
}

TINT32 AChasingChicksChick::GetSteerArea() const
{
  // Off the interior steer there is no path state to read. The computer player then gets -1, or
  // looks up the floor area itself for an airborne chick.
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) return -1;
  return static_cast<AInteriorSteer*>(GetSteer())->GetPathState().m_iArea;
}

void AChasingChicksChick::PlayCue(TINT32 a_iCue)
{
  AYardUnitSteps::PlayCue(this, a_iCue);
}

void AChasingChicksChick::PlayEffectUp(TINT32 a_iType)
{
  if (!GetSteer()) return;
  TVector4 vPosition;
  GetSteer()->GetPosition(vPosition);
  AEffectService::Get().CreateEffect(a_iType, vPosition, kChickUp);
}

void AChasingChicksChick::PlayLoop(const char* a_szName)
{
  AYardUnitSteps::QueueLoop(this, a_szName);
}

void AChasingChicksChick::PleasePenCharacter()
{
  AUnit* pPen = m_pGameData ? m_pGameData->pPenCharacter : TNULL;
  if (!pPen) return;
  // The pen character is held as a plain unit, so its type is tested before the cast; one that is
  // not animated still gets the cue below.
  if (pPen->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pPen)->GetAnimatableObject()) pObject->QueueAnimation(TPString8("distress_pleased"));
  if (ASteer* pSteer = pPen->GetSteer())
  {
    TVector4 vPosition;
    pSteer->GetPosition(vPosition);
    ASoundService::Get().PlayCueAtPositionEx(CUE_PEN_PLEASED, vPosition, 1.0f, TFALSE, 0.0f, -1);
  }
}
