/*
 * Runs a thief's raid as a state machine: in through a gate, to a planted vegetable, out again
 * with it, with side branches for fright, knock-out, being thrown and shooting from a perch.
 * UpdateMovement calls Update, which moves the icon and the tomato, checks for fright, steps the
 * current state and then picks the walking loop. SetState returns false when a state cannot be
 * entered, and the callers here fall back to another, often STATE_FLEE. The states share one
 * timer, and the patch record supplies gates, networks, speeds and the player.
 */
#include "Units/MiniGameUnits/AVeggiePatchThief.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/AHitResult.h"
#include "Physics/APhysics.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/MiniGameUnits/AVeggiePatchRules.h"
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;

TDEFINE_CLASS(AVeggiePatchThief, AAnimatedUnit, 0, 1)

namespace {

constexpr TUINT32 kTomatoTerrainMask = 0x80000;

}  // namespace

TBOOL AVeggiePatchThief::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  CreateSlingshot();
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
    if (AUnitType* pType = pUnits->FindUnitType("tomato"))
    {
      // Spawned once with the thief and kept hidden; OnDespawn destroys it.
      m_pTomato = pUnits->SpawnUnit(pType, AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
      if (m_pTomato && m_pTomato->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(m_pTomato)->SetVisible(TFALSE);
    }
  if (AModelInstance* pModel = GetModelInstance()) m_iHeadBone = pModel->FindBoneID(TPString8("c_head"));
  AEffectService& rEffects = AEffectService::Get();
  m_iStarsEffectType = rEffects.FindEffectType("KO_stars");
  m_iSplashEffectType = rEffects.FindEffectType("tomatosplash");
  return TTRUE;
}

void AVeggiePatchThief::OnDespawn()
{
  DestroySlingshot();
  if (m_pTomato)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(m_pTomato);
  // Cleared even when there is no unit manager, so no pointer to the tomato outlives the despawn.
  // The thief's own extras go before the base class despawns.
  m_pTomato = TNULL;
  RemoveStars(TTRUE);
  AAnimatedUnit::OnDespawn();
}

// IsOnNetwork, PlanTo and the scared run work only with this kind of steer and do nothing, or
// return false, with another.
TClass* AVeggiePatchThief::GetSteerClass()
{
  return &TGetClass(AInteriorSteer);
}

AUnit* AVeggiePatchThief::GetPlayerUnit() const
{
  return m_pPatch ? m_pPatch->pPlayerUnit : TNULL;
}

TBOOL AVeggiePatchThief::IsCarryingVeggie() const
{
  // m_pVeggie is also set while the thief is merely walking toward a vegetable, so the pointer
  // alone proves nothing; the vegetable must hang at the hand locator.
  return m_pVeggie && const_cast<AVeggiePatchThief*>(this)->GetAttachedUnit(TPString8("cb_rlocator"), -1) == m_pVeggie;
}

// Halts the thief, then enters a travelling state again instead of leaving it idle in the old one.
// Where that state is refused it flees. States not listed are only halted.
void AVeggiePatchThief::StopSteering()
{
  Stop();
  switch (m_eState)
  {
  case STATE_SEEK_VEGGIE:
  case STATE_APPROACH_GATE:
    if (!SetState(STATE_APPROACH_GATE)) SetState(STATE_FLEE);
    break;
  case STATE_CARRY_OFF: SetState(STATE_CARRY_OFF); break;
  case STATE_FLEE: SetState(STATE_FLEE); break;
  case STATE_GET_ON:
    if (!SetState(STATE_GET_ON)) SetState(STATE_FLEE);
    break;
  default: break;
  }
}

TINT32 AVeggiePatchThief::GetMapIcon()
{
  // Created on first use, and tried again on later calls while the patch or the steer is missing
  // or no icon was given.
  if (m_iMapIcon < 0 && m_pPatch && GetSteer()) m_iMapIcon = m_pPatch->AddMapIcon(GetSteer()->GetPositionRef(), GetSteer()->GetFacingRef());
  return m_iMapIcon;
}

void AVeggiePatchThief::ShowIcon(TBOOL a_bShown)
{
  if (!m_pPatch) return;
  // Hiding uses the stored index, so it does not create an icon just to hide it. Showing resets
  // the look, which the loot pulse may have left half faded.
  const TINT32 iIcon = a_bShown ? GetMapIcon() : m_iMapIcon;
  if (iIcon < 0) return;
  if (a_bShown) m_pPatch->SetMapIconLook(iIcon, 1.0f, 1.0f);
  m_pPatch->SetMapIconVisible(iIcon, a_bShown);
}

void AVeggiePatchThief::UpdateMapIcon()
{
  const TINT32 iIcon = GetMapIcon();
  if (iIcon < 0 || !GetSteer()) return;
  m_pPatch->MoveMapIcon(iIcon, GetSteer()->GetPositionRef(), GetSteer()->GetFacingRef());
  if (!IsCarryingVeggie()) return;
  TFLOAT fAlpha = 1.0f, fScale = 1.0f;
  AVeggiePatchRules::IconPulse(m_pPatch->fBlinkPhase, fAlpha, fScale);
  m_pPatch->SetMapIconLook(iIcon, fAlpha, fScale);
}

// Update runs first and the state is read afterwards, so a thief that turns inactive in this tick
// already skips its steering.
TBOOL AVeggiePatchThief::UpdateMovement(TFLOAT a_fDeltaTime)
{
  Update(a_fDeltaTime);
  // Held in the player's hand it does nothing more, its steer neither; a
  // parked one stays where it was parked.
  if (m_pPatch && m_pPatch->iHoldState == 2 && m_pPatch->pHeldUnit == this) return TFALSE;
  if (m_eState == STATE_INACTIVE) return TFALSE;
  return AAnimatedUnit::UpdateMovement(a_fDeltaTime);
}

void AVeggiePatchThief::Update(TFLOAT a_fDeltaTime)
{
  UpdateMapIcon();
  if (m_pPatch && m_pPatch->iHoldState == 2 && m_pPatch->pHeldUnit == this) return;
  // Stepped outside the state switch, so a tomato in flight keeps going when its shooter is
  // knocked out or inactive.
  if (!m_bTomatoIdle) UpdateTomato(a_fDeltaTime);
  switch (m_eState)
  {
  case STATE_SEEK_VEGGIE:
  case STATE_CARRY_OFF:
  case STATE_CARRY_WAIT:
  case STATE_APPROACH_GATE:
  case STATE_WAIT_AT_GATE:
    // Only these travelling states can be broken off by fright. It comes before RunState, so the
    // scared run already begins in this tick.
    if (AUnit* pPlayer = GetPlayerUnit())
      if (AVeggiePatchRules::IsScared(AYardUnitSteps::PositionOf(this), AYardUnitSteps::PositionOf(pPlayer))) SetState(STATE_SCARED);
    break;
  default: break;
  }
  RunState(a_fDeltaTime);
  UpdateLocomotion();
}

void AVeggiePatchThief::RunState(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
  case STATE_ENTER:
    m_fTimer -= a_fDeltaTime;
    // While the phase bars entry the timer stays at or below zero, so the thief tries as soon as
    // the phase allows. A refused SetState, as opposed to a barred phase, costs another full wait.
    if (m_fTimer <= 0.0f && m_pPatch && m_pPatch->iPhase != 1 && m_pPatch->iPhase != 2 && !SetState(STATE_APPROACH_GATE)) m_fTimer = ENTER_WAIT_TIME;
    break;
  case STATE_SEEK_VEGGIE:
    // The vegetable may have left its plot while the thief walked. It is then forgotten and a new
    // one sought; if that is refused, the thief flees.
    if (!m_pVeggie || m_pVeggie->GetVeggieState() != AVeggiePatchVeggie::STATE_PLANTED)
    {
      m_pVeggie = TNULL;
      Stop();
      if (!SetState(STATE_SEEK_VEGGIE)) SetState(STATE_FLEE);
    }
    else if (IsPathComplete())
      SetState(STATE_PICKUP);
    break;
  case STATE_CARRY_OFF: UpdateCarryOff(); break;
  case STATE_CARRY_WAIT:
    SetTopSpeed(CarriedFactor() * (m_pPatch ? m_pPatch->oThiefParams.fCarrySpeed : 0.0f));
    m_fTimer -= a_fDeltaTime;
    if (m_fTimer < 0.0f) SetState(STATE_CARRY_OFF);
    break;
  case STATE_KNOCKED_OUT: UpdateKnockedOut(a_fDeltaTime); break;
  case STATE_SCARED: UpdateScared(a_fDeltaTime); break;
  case STATE_FLEE:
    if (m_pPatch && IsOnNetwork(m_pPatch->pInside))
    {
      // A gate that closes on the way makes the thief enter the state again, to plan its escape
      // anew. Once outside, the end of the path parks it.
      if (m_pGate && m_pGate->iClosedCount != 0)
        SetState(STATE_FLEE);
      else if (IsPathComplete())
        SetState(STATE_PASS_OUT_FLEEING);
    }
    else if (m_pPatch && IsOnNetwork(m_pPatch->pOutside) && IsPathComplete())
      SetState(STATE_INACTIVE);
    break;
  case STATE_FLEE_WAIT:
    m_fTimer -= a_fDeltaTime;
    if (m_fTimer < 0.0f) SetState(STATE_FLEE);
    break;
  case STATE_APPROACH_GATE:
  case STATE_WAIT_AT_GATE:
  case STATE_CLIMB_GATE: UpdateGateStates(a_fDeltaTime); break;
  case STATE_GET_ON:
  case STATE_SLINGSHOT_DRAW:
  case STATE_SLINGSHOT_FIRE:
  case STATE_GET_OFF: UpdatePerch(a_fDeltaTime); break;
  case STATE_THROWN: UpdateThrown(a_fDeltaTime); break;
  default: break;
  }
}

// Getting on leads to drawing, drawing to firing, and firing back to drawing, so the thief keeps
// shooting until something else changes its state. The default branch is STATE_GET_OFF.
void AVeggiePatchThief::UpdatePerch(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
  case STATE_GET_ON:
    if (!IsPlaying("geton")) SetState(STATE_SLINGSHOT_DRAW);
    break;
  case STATE_SLINGSHOT_DRAW:
    m_fTimer -= a_fDeltaTime;
    if (m_pTarget && GetSteer())
    {
      TVector4 vTo = AYardUnitSteps::PositionOf(m_pTarget) - AYardUnitSteps::PositionOf(this);
      // Height is left out so the thief turns without tilting. A target straight above or below
      // has length 0 and gets +Z, avoiding a division by zero.
      const TFLOAT fLength = TMath::Sqrt(vTo.x * vTo.x + vTo.z * vTo.z);
      GetSteer()->FaceDirection(fLength > 0.0f ? TVector4(vTo.x / fLength, 0.0f, vTo.z / fLength, 1.0f) : TVector4(0.0f, 0.0f, 1.0f, 1.0f));
    }
    if (m_fTimer <= 0.0f) SetState(STATE_SLINGSHOT_FIRE);
    break;
  case STATE_SLINGSHOT_FIRE:
    if (!IsPlaying("slingshot_fire"))
    {
      HideSlingshot();
      SetState(STATE_SLINGSHOT_DRAW);
    }
    break;
  default:
    if (!IsPlaying("getoff")) SetState(STATE_INACTIVE);
    break;
  }
}

void AVeggiePatchThief::UpdateCarryOff()
{
  // Set again in each tick, so a change of load or tuning takes effect at once: a factor of 0.5
  // with a carry speed of 2 gives 1. The trip then has two legs, inside to the gate and outside to
  // the end of the path.
  SetTopSpeed(CarriedFactor() * (m_pPatch ? m_pPatch->oThiefParams.fCarrySpeed : 0.0f));
  if (m_pPatch && IsOnNetwork(m_pPatch->pInside))
  {
    if (m_pGate && m_pGate->iClosedCount != 0)
      SetState(STATE_CARRY_OFF);
    else if (IsPathComplete())
      SetState(STATE_PASS_OUT_CARRYING);
  }
  else if (m_pPatch && IsOnNetwork(m_pPatch->pOutside) && IsPathComplete())
    SetState(STATE_INACTIVE);
}

void AVeggiePatchThief::UpdateKnockedOut(TFLOAT a_fDeltaTime)
{
  // The timer below does not start until the falling animations have ended, so the knock-out time
  // is counted from lying down.
  if (IsPlaying("yuk_start") || IsPlaying("falloff")) return;
  // Without an interior steer there is no scared run to go on to, so the thief is parked at once.
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer)))
  {
    RemoveStars(TFALSE);
    SetState(STATE_INACTIVE);
    return;
  }
  if (m_fTimer >= 0.0f)
  {
    m_fTimer -= a_fDeltaTime;
    return;
  }
  RemoveStars(TFALSE);
  // Without an animated object nothing plays: up and scared at once.
  if (IsPlaying("scared") || !GetAnimatableObject())
    SetState(STATE_SCARED);
  else if (!IsPlaying("yuk_end"))
    Queue("yuk_end");
}

// Steers the thief away from the player until the timer runs out, then finds it a new errand by
// the network it stands on.
void AVeggiePatchThief::UpdateScared(TFLOAT a_fDeltaTime)
{
  m_fTimer -= a_fDeltaTime;
  AUnit* pPlayer = GetPlayerUnit();
  if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && pPlayer)
  {
    TVector4 vDirection = GetSteer()->GetFacingRef();
    TVector4 vAway = AYardUnitSteps::PositionOf(this) - AYardUnitSteps::PositionOf(pPlayer);
    vAway.y = 0.0f;
    const TFLOAT fAwaySq = vAway.x * vAway.x + vAway.z * vAway.z;
    // From 5 units on the thief veers at random. The turn starts at -pi and spans 1.25 pi, so a
    // Random() of 0.8 gives no turn and higher values turn it the other way.
    if (fAwaySq >= 25.0f)
    {
      const TFLOAT fTurn = -TMath::PI + AYardUnitSteps::Random() * (TMath::PI * 1.25f);
      vDirection = TVector4(vDirection.x * TMath::Cos(fTurn) - vDirection.z * TMath::Sin(fTurn), 0.0f,
                            vDirection.x * TMath::Sin(fTurn) + vDirection.z * TMath::Cos(fTurn), 1.0f);
    }
    else if (fAwaySq > 0.0f)
    {
      const TFLOAT fAway = TMath::Sqrt(fAwaySq);
      // Adding the unit vector away from the player to the facing bends the run gradually: facing
      // +X with the player at -Z gives about (0.707, 0.707) once normalised. The length test
      // guards the case where the two cancel out.
      vDirection = TVector4(vDirection.x + vAway.x / fAway, 0.0f, vDirection.z + vAway.z / fAway, 1.0f);
      const TFLOAT fLength = TMath::Sqrt(vDirection.x * vDirection.x + vDirection.z * vDirection.z);
      if (fLength > 0.0f) vDirection = TVector4(vDirection.x / fLength, 0.0f, vDirection.z / fLength, 1.0f);
    }
    const TFLOAT fFlee = m_pPatch ? m_pPatch->oThiefParams.fFleeSpeed : 0.0f;
    const TFLOAT fSpeed = IsCarryingVeggie() ? CarriedFactor() * fFlee : fFlee;
    static_cast<AInteriorSteer*>(GetSteer())->SetDesiredVelocity(TVector4(vDirection.x * fSpeed, 0.0f, vDirection.z * fSpeed, 1.0f));
    Queue("scared");
    const TFLOAT fScaredReference = m_pPatch ? m_pPatch->afThiefAnimSpeeds[3] : 0.0f;
    if (fScaredReference > 0.0f) SetLoopRate("scared", fSpeed / fScaredReference);
  }
  // On neither network no errand fits, so the thief stays scared and looks again in the next tick.
  if (m_fTimer >= 0.0f || !m_pPatch) return;
  TINT32 iErrand = -1;
  if (IsOnNetwork(m_pPatch->pInside)) iErrand = STATE_SEEK_VEGGIE;
  else if (IsOnNetwork(m_pPatch->pOutside)) iErrand = STATE_APPROACH_GATE;
  if (iErrand < 0) return;
  // Loot in hand comes first, so a frightened carrier goes on carrying instead of seeking another
  // vegetable.
  if (IsCarryingVeggie())
    SetState(STATE_CARRY_OFF);
  else if (!SetState(iErrand))
    SetState(STATE_FLEE);
}

void AVeggiePatchThief::UpdateGateStates(TFLOAT a_fDeltaTime)
{
  AVeggiePatchGate* pGate = m_pGate;
  if (!pGate) return;
  const TBOOL bOpen = pGate->eState == AVeggiePatchGate::GATE_OPEN;
  if (m_eState == STATE_APPROACH_GATE)
  {
    if (!IsPathComplete()) return;
    // A gate that is shut or not fully open puts the thief exactly on the wait point, where the
    // waiting state takes over.
    if (pGate->iClosedCount != 0 || !bOpen)
    {
      if (GetSteer()) GetSteer()->SetPosition(pGate->vWaitPoint);
      SetState(STATE_WAIT_AT_GATE);
    }
    else if (SetState(STATE_PASS_IN))
      m_pGate = TNULL;
    return;
  }
  m_fTimer -= a_fDeltaTime;
  if (m_fTimer >= 0.0f) return;
  if (pGate->iClosedCount != 0)
  {
    if (m_eState == STATE_WAIT_AT_GATE)
    {
      // The count belongs to the gate, so several waiting thieves wear it down together. With a
      // count of 3 and a wait time of 2, one thief takes three expiries to reach 0, then waits 2
      // seconds more before it may climb or pass.
      pGate->iClosedCount--;
      m_fTimer = m_pPatch ? m_pPatch->oThiefParams.fGateWaitTime : 0.0f;
    }
    else
      SetState(STATE_WAIT_AT_GATE);
  }
  else if (bOpen)
  {
    if (SetState(STATE_PASS_IN)) m_pGate = TNULL;
  }
  else if (m_eState == STATE_WAIT_AT_GATE && pGate->eState == AVeggiePatchGate::GATE_CLOSED)
    SetState(STATE_CLIMB_GATE);
}

void AVeggiePatchThief::UpdateThrown(TFLOAT a_fDeltaTime)
{
  if (!GetSteer()) return;
  TVector4 vPosition = AYardUnitSteps::PositionOf(this);
  vPosition.x += m_vThrowVelocity.x * a_fDeltaTime;
  vPosition.y += m_vThrowVelocity.y * a_fDeltaTime;
  vPosition.z += m_vThrowVelocity.z * a_fDeltaTime;
  // Positive y points down, so gravity adds to it. It is applied after the move, so this step
  // still used the old velocity.
  m_vThrowVelocity.y += 9.8f * a_fDeltaTime;
  GetSteer()->SetPosition(vPosition);
  AUnit* pPlayer = GetPlayerUnit();
  const TFLOAT fFar = ACameraService::Get().GetFarPlane();
  // Parked once it is farther from the player than the camera's far plane; both sides are squared
  // to avoid a root.
  if (pPlayer && TVector4::DistanceSq(AYardUnitSteps::PositionOf(pPlayer), vPosition) > fFar * fFar) SetState(STATE_INACTIVE);
}

// Tests the stretch the tomato covers in this step before moving it. Ground already touched comes
// first, then a unit nearer than the ground, then the ground within the step; if nothing is hit,
// the tomato moves on.
void AVeggiePatchThief::UpdateTomato(TFLOAT a_fDeltaTime)
{
  if (!m_pTomato || !m_pTomato->GetSteer())
  {
    // Marking it idle stops Update from calling here again while there is nothing to fly.
    m_bTomatoIdle = TTRUE;
    return;
  }
  const TVector4 vFrom = AYardUnitSteps::PositionOf(m_pTomato);
  const TFLOAT fSpeed = m_vTomatoVelocity.Magnitude();
  const TFLOAT fStep = fSpeed * a_fDeltaTime;
  if (fSpeed > 0.0f)
  {
    const TVector4 vDirection = m_vTomatoVelocity * (1.0f / fSpeed);
    // The largest float stands for no ground, so the nearer-than-ground test below lets a unit hit
    // through.
    TFLOAT fTerrain = 3.4028235e38f;
    TVector4 vNormal(0.0f, -1.0f, 0.0f, 0.0f);
    TBOOL bTerrain = TFALSE;
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    {
      ACollisionModelRayHitList oHits;
      // Goes in as the length of the step and is read back as the distance to the ground.
      TFLOAT fHit = fStep;
      if (pTerrain->CollideRay(vFrom, vDirection, fHit, &oHits, kTomatoTerrainMask, TFALSE) && oHits.m_iNumHits > 0)
      {
        bTerrain = TTRUE;
        fTerrain = fHit;
        oHits.m_aHits[0].GetNormal(vNormal);
      }
    }
    if (bTerrain && fTerrain <= 0.0f)
    {
      SplashTomato(vFrom, vNormal);
      return;
    }
    // A unit on the way before the ground: splashed facing the camera.
    AUnit* apSkip[2] = {this, m_pTomato};
    TRef<AUnitProxy> oHitUnit;
    AHitResult oResult;
    // The thief and its own tomato are skipped, otherwise the shot could end on its shooter. The
    // distance is also checked against the step, so nothing is hit before the tomato gets there.
    if (ACollisionManager::FindUnitHitByRay(APhysics::ARay(vFrom, vDirection, fStep), TOMATO_UNIT_REACH, oHitUnit, oResult, 2, apSkip) &&
        oResult.m_fDistance < fTerrain && oResult.m_fDistance <= fStep)
    {
      AUnit* pHit = oHitUnit.Get() ? oHitUnit.Get()->GetUnit() : TNULL;
      TVector4 vPoint = vFrom + vDirection * oResult.m_fDistance;
      vPoint.w = 1.0f;
      // The reverse of the flight is the fallback for when there is no camera matrix or the camera
      // sits exactly at the hit point.
      TVector4 vFacing = vDirection * -1.0f;
      if (const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix())
      {
        TVector4 vToCamera = pCamera->AsBasisVector4(3) - vPoint;
        if (vToCamera.NormaliseMag() > 0.0f) vFacing = vToCamera;
      }
      vFacing.w = 0.0f;
      SplashTomato(vPoint, vFacing);
      if (pHit && m_pPatch) m_pPatch->OnTomatoHit(pHit);
      return;
    }
    if (bTerrain && fStep >= fTerrain)
    {
      SplashTomato(vFrom, vNormal);
      return;
    }
  }
  m_pTomato->GetSteer()->SetPosition(vFrom + m_vTomatoVelocity * a_fDeltaTime);
  // Gravity comes after the move: with dt 0.1 and a y velocity of -5 the tomato rises 0.5, and
  // then has -4.02.
  m_vTomatoVelocity.y += 9.8f * a_fDeltaTime;
}

// Shared ending of the ground and unit hits: effect and sound at the point, then the tomato is
// released.
void AVeggiePatchThief::SplashTomato(const TVector4& a_rPoint, const TVector4& a_rNormal)
{
  AEffectService::Get().CreateEffect(m_iSplashEffectType, a_rPoint, a_rNormal);
  ASoundService::Get().PlayCueAtPosition(CUE_SPLASH, a_rPoint);
  ReleaseTomato();
}

// Picks the loop from the steer's actual speed. The states that return here are left out so that
// this loop does not replace their own animation.
void AVeggiePatchThief::UpdateLocomotion()
{
  switch (m_eState)
  {
  case STATE_PICKUP:
  case STATE_INACTIVE:
  case STATE_KNOCKED_OUT:
  case STATE_SCARED:
  case STATE_CLIMB_GATE:
  case STATE_SLINGSHOT_DRAW:
  case STATE_THROWN: return;
  default: break;
  }
  const TFLOAT fSpeed = GetSteer() ? GetSteer()->GetSpeed() : 0.0f;
  // The thresholds up and down differ, so a speed hovering near a limit does not flicker between
  // loops: at 3.5 a walker keeps walking and a runner keeps running. The band moves one step per
  // call, so a sudden start passes through the walk.
  if (m_iSpeedBand == 0 && fSpeed >= 0.2f)
    m_iSpeedBand = 1;
  else if (m_iSpeedBand == 1 && fSpeed < 0.1f)
    m_iSpeedBand = 0;
  else if (m_iSpeedBand == 1 && fSpeed >= 4.0f)
    m_iSpeedBand = 2;
  else if (m_iSpeedBand == 2 && fSpeed < 3.0f)
    m_iSpeedBand = 1;
  const TBOOL bCarry = m_eState == STATE_CARRY_OFF || m_eState == STATE_CARRY_WAIT;
  if (m_iSpeedBand == 0)
  {
    Queue(bCarry ? "itemidle_lp" : "idle_lp");
    return;
  }
  const char* szLoop = bCarry ? "itemrun_lp" : (m_iSpeedBand == 1 ? "walk_lp" : "run_lp");
  Queue(szLoop);
  const TFLOAT* pfReferences = m_pPatch ? m_pPatch->afThiefAnimSpeeds : TNULL;
  // The rate follows the top speed that was set, not the current speed, so the loop does not slow
  // down while the thief accelerates.
  SetLoopRate(szLoop, AVeggiePatchRules::LoopRate(m_iSpeedBand, bCarry, m_fTopSpeed, pfReferences));
}

void AVeggiePatchThief::SetLoopRate(const char* a_szName, TFLOAT a_fRate)
{
  if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->SetAnimationSpeed(TPString8(a_szName), a_fRate);
}

// Small steps

AVeggiePatchGate* AVeggiePatchThief::ChooseGate(TBOOL a_bLeaving, TVector4& a_rPoint)
{
  if (!m_pPatch || !m_pPatch->pGates || m_pPatch->iGateCount <= 0) return TNULL;
  const TINT32 iCount = m_pPatch->iGateCount;
  TVector4 aPoints[16];
  TINT32 aiClosed[16];
  // The arrays hold 16 gates, and those past the sixteenth are not considered.
  const TINT32 iUsed = iCount < 16 ? iCount : 16;
  for (TINT32 i = 0; i < iUsed; i++)
  {
    // A leaving thief heads for the inner side of the gate and an entering one for the outer, so
    // the distances are measured to the side it will reach.
    aPoints[i] = a_bLeaving ? m_pPatch->pGates[i].vInsidePoint : m_pPatch->pGates[i].vOutsidePoint;
    aiClosed[i] = m_pPatch->pGates[i].iClosedCount;
  }
  const TINT32 iRandom = TINT32(AYardUnitSteps::Random() * TFLOAT(iUsed));
  const TINT32 iGate = AVeggiePatchRules::ChooseGate(aPoints, aiClosed, iUsed, AYardUnitSteps::PositionOf(this), a_bLeaving, iRandom);
  if (iGate < 0) return TNULL;
  a_rPoint = aPoints[iGate];
  // Points into the patch's own array, so the thief sees later changes to the gate's state and
  // closed count.
  return &m_pPatch->pGates[iGate];
}

TBOOL AVeggiePatchThief::IsOnNetwork(const AInteriorNetwork* a_pNetwork) const
{
  // A null network counts as no match, so a patch whose networks are unset does not match a steer
  // that has none.
  return a_pNetwork && GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && static_cast<AInteriorSteer*>(GetSteer())->GetNetwork() == a_pNetwork;
}

// Returns false when there is no interior steer or the steer finds no way to the point.
TBOOL AVeggiePatchThief::PlanTo(const TVector4& a_rPoint)
{
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) return TFALSE;
  AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(GetSteer());
  // A new errand replaces the path being walked.
  pSteer->Command_CancelCurrentCommand();
  return pSteer->SeekPoint(a_rPoint);
}

TBOOL AVeggiePatchThief::IsPathComplete() const
{
  return GetSteer() && GetSteer()->HasArrived();
}

void AVeggiePatchThief::SetTopSpeed(TFLOAT a_fSpeed)
{
  // Stored even without a steer, since UpdateLocomotion works out the loop rate from it.
  m_fTopSpeed = a_fSpeed;
  if (GetSteer()) GetSteer()->SetDesiredSpeed(a_fSpeed);
}

TFLOAT AVeggiePatchThief::CarriedFactor() const
{
  // With no vegetable the kind is 0, whose factor is 1, so an empty-handed thief is not slowed.
  return AVeggiePatchRules::CarriedSpeedFactor(m_pVeggie ? m_pVeggie->GetKind() : 0);
}

void AVeggiePatchThief::Stop()
{
  if (GetSteer()) GetSteer()->Stop();
}

void AVeggiePatchThief::Relocate()
{
  if (GetSteer()) GetSteer()->Relocate();
}

TBOOL AVeggiePatchThief::IsPlaying(const char* a_szName) const
{
  // Without an animatable object this is false, so states that wait for an animation to end move
  // on at once.
  return GetAnimatableObject() && GetAnimatableObject()->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

void AVeggiePatchThief::Queue(const char* a_szName)
{
  AYardUnitSteps::QueueLoop(this, a_szName);
}

void AVeggiePatchThief::RemoveStars(TBOOL a_bAtOnce)
{
  AYardUnitSteps::LetEffectGo(m_pStarsEffect, a_bAtOnce);
}
