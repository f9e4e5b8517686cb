/*
 * Input commands add into one stick vector, and the next update turns that vector into a desired
 * velocity and a lean for the unit's steer, then clears it. ProcessCommand offers each command to
 * the active launcher and the camera before using it itself. Update makes sure the unit has a
 * player steer first, since jumping depends on that type. The sprint flag links the two halves:
 * commands set it, while running out of stamina in the update can end it. World Y points down in
 * this code, which matters for the slope test that guards the jump.
 */
#include "Units/Player/ASimplePlayerControlComponent.h"

#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/ACameraService.h"
#include "Services/ADebugDrawService.h"
#include "Terrain/ATerrainInterface.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimplePlayerControlComponent, AControlComponent, 0, 1)

namespace {

// A quarter turn about the vertical axis.
constexpr TFLOAT kSimplePlayerControlComponentQuarterTurn = 1.5707964f;
// 1.5625 degrees.
constexpr TFLOAT kLeanUnit = 0.02727077f;

AUnitPlayer* AsPlayer(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(a_pUnit) : TNULL;
}

APlayerSteer* AsPlayerSteer(ASteer* a_pSteer)
{
  return a_pSteer && a_pSteer->IsA(&TGetClass(APlayerSteer)) ? static_cast<APlayerSteer*>(a_pSteer) : TNULL;
}

}  // namespace

ASimplePlayerControlComponent::ASimplePlayerControlComponent()
    : m_vStick(0.0f, 0.0f),
      m_fIdleTime(0.0f),
      m_bSprinting(TFALSE),
      m_bLauncherInput(TTRUE),
      m_bRestoredLauncherInput(TTRUE),
      m_bSwitchEnabled(TTRUE),
      m_bSprintEnabled(TTRUE),
      m_bJumpEnabled(TTRUE),
      m_bMovementEnabled(TTRUE),
      m_bCameraInput(TTRUE),
      m_bMoving(TFALSE)
{
}

void ASimplePlayerControlComponent::GetForwardDirection(TVector4& a_rOut)
{
  a_rOut = ACameraService::Get().GetCameraFlatDirection();
}

void ASimplePlayerControlComponent::SetMovementEnabled(TBOOL a_bOn)
{
  m_bMovementEnabled = a_bOn;
  if (a_bOn) return;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  // Update no longer calls ApplyStickInput once movement is off, so without this the steer would
  // keep the last velocity it was given.
  if (pSteer && pSteer->IsA(&TGetClass(ACommonSteer))) static_cast<ACommonSteer*>(pSteer)->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

void ASimplePlayerControlComponent::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetUnit();
  if (!pUnit) return;
  if (!AsPlayerSteer(pUnit->GetSteer())) pUnit->SetSteerType(&TGetClass(APlayerSteer));
  ADebugDrawService& rDebug = ADebugDrawService::Get();
  if (rDebug.IsStatsActive()) rDebug.PrintStat(1, 0xFFFFFFFF, "Stick Input (%f , %f)", m_vStick.x, m_vStick.y);
  // The code-driven direction overwrites whatever the commands gathered, so it must come before
  // the stick is applied.
  if (IsCodeDriven()) TakeCodeMoveInput();
  if (m_bMovementEnabled) ApplyStickInput(a_fDeltaTime, 0.0f);
  // Grows on every update; ProcessCommand sets it back to zero when a command reaches the
  // component's own handling.
  m_fIdleTime += a_fDeltaTime;
}

TVector4 ASimplePlayerControlComponent::GetRightDirection(const TVector4& a_rForward)
{
  TVector3 vRight(a_rForward.x, a_rForward.y, a_rForward.z);
  vRight.RotateY(kSimplePlayerControlComponentQuarterTurn);
  return TVector4(vRight.x, vRight.y, vRight.z, 1.0f);
}

void ASimplePlayerControlComponent::TakeCodeMoveInput()
{
  TVector4 vForward;
  GetForwardDirection(vForward);
  const TVector4 vRight = GetRightDirection(vForward);
  const TFLOAT fX = GetAIMoveInputX(), fZ = GetAIMoveInputZ();
  // Two dot products express the world direction in the camera's right and forward axes.
  // ApplyStickInput multiplies by the same axes, so for a flat unit-length forward the original
  // direction comes back. With forward (0, 0, 1) and input (0, 1), the stick becomes (0, 1).
  m_vStick = TVector2(fX * vRight.x + fZ * vRight.z, fX * vForward.x + fZ * vForward.z);
}

void ASimplePlayerControlComponent::ApplyStickInput(TFLOAT a_fDeltaTime, TFLOAT a_fStopSpeed)
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(ACommonSteer)))
  {
    m_vStick = TVector2(0.0f, 0.0f);
    return;
  }
  ACommonSteer* pCommon = static_cast<ACommonSteer*>(pSteer);

  TVector4 vForward;
  GetForwardDirection(vForward);
  const TVector4 vRight = GetRightDirection(vForward);

  const TFLOAT m2 = m_vStick.MagnitudeSq();
  // The squared length is compared, so the dead zone ends at a stick length of about 0.22.
  if (m2 >= 0.05f)
  {
    TFLOAT m = TMath::Sqrt(m2);
    m_bMoving = TTRUE;
    if (m > 1.0f)
    {
      // Forward and right held together give (1, 1), length 1.41, which becomes (0.71, 0.71), so
      // diagonals are no faster than straight movement.
      m_vStick = TVector2(m_vStick.x / m, m_vStick.y / m);
      m = 1.0f;
    }
    TVector4 vVelocity(vForward.x * m_vStick.y + vRight.x * m_vStick.x, vForward.y * m_vStick.y + vRight.y * m_vStick.x,
                       vForward.z * m_vStick.y + vRight.z * m_vStick.x, 1.0f);
    if (m < 0.8f)
    {
      TVector4 vDirection = vVelocity;
      vDirection.Normalise();
      TVector4 vFacing;
      pSteer->GetFacing(vFacing);
      // On a gentle push the unit turns on the spot first. A dot product of 0.97 is about 14
      // degrees; beyond that, while TurnToDirection accepts the turn, the stick is dropped and no
      // velocity is set this frame.
      if (TVector4::DotProduct3(vFacing, vDirection) < 0.97f && pCommon->TurnToDirection(vDirection))
      {
        m_vStick = TVector2(0.0f, 0.0f);
        return;
      }
    }

    ASteerTraits* pTraits = pUnit->GetSteerTraits();
    const TFLOAT fWalk = pTraits ? pTraits->m_fLogicalWalkSpeed : 0.0f;
    const TFLOAT fRun = pTraits ? pTraits->m_fLogicalRunSpeed : 0.0f;
    const TFLOAT fSprint = pTraits ? pTraits->m_fLogicalSprintSpeed : 0.0f;
    TFLOAT f, g;
    if (m_bSprinting)
    {
      f = fSprint;
      g = 12.0f;
    }
    else
    {
      g = 8.0f;
      // vVelocity still has length m here, so the final speed is m * f. With walk 2 and run 10, m
      // = 1 gives 10; m = 0.7 gives f = 4 and speed 2.8; m = 0.4 would give only 1.6, so f = 2 /
      // 0.4 = 5 and the speed is held at the walk speed of 2.
      if (m >= 0.9f)
        f = fRun;
      else
        f = m * fRun * 0.4f >= fWalk ? 0.4f * fRun : fWalk / m;
    }
    vVelocity = vVelocity * f;
    vVelocity.w = 1.0f;

    // Needs both forward or backward and sideways input, so a pure sidestep does not lean. The
    // diagonal (0.71, 0.71) gives 0.5, which is 0.5 * 8 * 1.5625 = 6.25 degrees, or 9.375 when
    // sprinting with g = 12.
    TFLOAT fLean = TMath::Abs(m_vStick.y) * m_vStick.x;
    TMath::Clip(fLean, -0.64f, 0.64f);
    fLean = fLean * g * kLeanUnit;
    pSteer->SetModelTilt(0.0f, fLean, TFALSE);
    pCommon->SetDesiredVelocity(vVelocity);

    // Stamina drains only while the unit really moves, so holding sprint against a standstill
    // costs nothing. The drain is per second, scaled by the frame time.
    if (m_bSprinting && pSteer->GetSpeed() > 0.01f)
    {
      APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
      APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
      if (pProfile)
      {
        pProfile->AddStamina(-(pProfile->GetStaminaWasteSpeed() * a_fDeltaTime));
        if (pProfile->GetStamina() <= 0.0f) m_bSprinting = TFALSE;
      }
    }
  }
  else if (m_bMoving)
  {
    // Runs once after the stick is let go, as m_bMoving is cleared below. The facing is given as
    // the direction before the speed is set, so the steer keeps its heading while slowing to
    // a_fStopSpeed.
    TVector4 vFacing;
    pSteer->GetFacing(vFacing);
    pCommon->SetDesiredVelocity(vFacing);
    pSteer->SetDesiredSpeed(a_fStopSpeed);
    pSteer->SetModelTilt(0.0f, 0.0f, TFALSE);
    m_bMoving = TFALSE;
  }
  // Commands add to the stick, so it must start from zero for the next frame or old input would
  // pile up.
  m_vStick = TVector2(0.0f, 0.0f);
}

TBOOL ASimplePlayerControlComponent::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  AUnit* pUnit = GetUnit();
  if (!pUnit) return TFALSE;
  AUnitPlayer* pPlayer = AsPlayer(pUnit);
  AProjectileLauncher* pLauncher = pPlayer ? pPlayer->GetActiveLauncher() : TNULL;
  // Commands taken by the launcher or the camera return before the idle time is touched, so they
  // do not count as activity here.
  if (pLauncher && pLauncher->ProcessCommand(a_eCommand, a_pEvent, m_bLauncherInput, TFALSE)) return TTRUE;
  if (m_bCameraInput)
  {
    if (ACameraService::Get().ProcessCameraCommand(a_eCommand, a_pEvent)) return TTRUE;
  }

  const TFLOAT fOldIdle = m_fIdleTime;
  m_fIdleTime = 0.0f;
  ASteer* pSteer = pUnit->GetSteer();
  // While the steer cannot be interrupted the component refuses every command and also ends a
  // sprint, though the idle time has already been reset.
  if (pSteer && !pSteer->CanBeInterrupted())
  {
    m_bSprinting = TFALSE;
    return TFALSE;
  }

  // A call without an event counts as a press.
  const TInputInterface::EVENT_TYPE eType = a_pEvent ? a_pEvent->GetEventType() : TInputInterface::EVENT_TYPE_DOWN;
  const TBOOL bPress = eType == TInputInterface::EVENT_TYPE_DOWN;
  const TBOOL bRelease = eType == TInputInterface::EVENT_TYPE_UP;
  switch (a_eCommand)
  {
    case AInputCommand_Move:
    {
      const TFLOAT fX = a_pEvent ? a_pEvent->GetMagnitudeFloat(0) : 0.0f;
      const TFLOAT fY = a_pEvent ? a_pEvent->GetMagnitudeFloat(1) : 0.0f;
      m_vStick.x += fX;
      // The event's second axis runs opposite to the stick's y, where positive means forward.
      m_vStick.y -= fY;
      // Noise near the centre of both axes is not activity, so the idle time saved above is put
      // back.
      if (TMath::Abs(fX) < 0.05f && TMath::Abs(fY) < 0.05f) m_fIdleTime = fOldIdle;
      return TTRUE;
    }
    case AInputCommand_Left:
      // The stick is cleared after each use, so a held key has to repeat to keep adding its 1.
      // Left and right held together cancel out.
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
      m_vStick.x -= 1.0f;
      return TTRUE;
    case AInputCommand_Right:
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
      m_vStick.x += 1.0f;
      return TTRUE;
    case AInputCommand_Forward:
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
      m_vStick.y += 1.0f;
      return TTRUE;
    case AInputCommand_Backward:
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
      m_vStick.y -= 1.0f;
      return TTRUE;
    case AInputCommand_SuperSpeed:
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
      if (bPress)
      {
        // With sprinting disallowed the press is still reported as handled but leaves the flag
        // off.
        m_bSprinting = m_bSprintEnabled;
        return TTRUE;
      }
      if (bRelease)
      {
        m_bSprinting = TFALSE;
        return TTRUE;
      }
      return TFALSE;
    case AInputCommand_Jump:
    {
      APlayerSteer* pPlayerSteer = AsPlayerSteer(pSteer);
      if (bPress)
      {
        // A refused jump still returns true below, so the command counts as handled either way.
        if (m_bMovementEnabled && m_bJumpEnabled && pPlayerSteer && !IsOnSteepSlope()) pPlayerSteer->SetMoveState(APlayerSteer::STATE_JUMPING);
      }
      else if (bRelease)
      {
        // Letting go ends the jump early, but only if the steer is still in that state.
        if (m_bMovementEnabled && m_bJumpEnabled && pPlayerSteer && pPlayerSteer->GetState() == APlayerSteer::STATE_JUMPING)
          pPlayerSteer->EndMoveState(APlayerSteer::STATE_JUMPING);
      }
      return TTRUE;
    }
    case AInputCommand_Switch:
      if (!pLauncher) return TFALSE;
      if (bPress)
      {
        if (!m_bSwitchEnabled) return TFALSE;
        pPlayer->SelectDefaultLauncher(TTRUE);
        return TTRUE;
      }
      // Release goes back only while the secondary launcher is active, so a release without a
      // matching switch falls through as unhandled.
      if (bRelease && pPlayer->GetActiveLauncher() == pPlayer->GetSecondaryLauncher())
      {
        pPlayer->SelectDefaultLauncher(TFALSE);
        return TTRUE;
      }
      return TFALSE;
    default:
      return TFALSE;
  }
}

void ASimplePlayerControlComponent::OnDisabled()
{
  m_vStick = TVector2(0.0f, 0.0f);
  AUnit* pUnit = GetUnit();
  if (ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL) pSteer->SetSpeed(0.0f);
  m_fIdleTime = 0.0f;
  m_bSprinting = TFALSE;
  AUnitPlayer* pPlayer = AsPlayer(pUnit);
  // Undoes a held switch in the same way as its release would.
  if (pPlayer && pPlayer->GetActiveLauncher() == pPlayer->GetSecondaryLauncher()) pPlayer->SelectDefaultLauncher(TFALSE);
}

TBOOL ASimplePlayerControlComponent::IsOnSteepSlope()
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // With no steer or no terrain to test, the ground does not count as steep and the jump is
  // allowed.
  if (!pSteer || !pTerrain) return TFALSE;
  const TFLOAT r = pSteer->GetRadius();
  const TVector4 vDown = TVector4::VEC_POSY;
  const TVector4 vUp = TVector4::VEC_NEGY;
  const TVector4& rPosition = pSteer->GetPositionRef();
  // Subtracting from y raises the start. With r = 0.5 it lies 0.7 above the unit's position, and
  // the 0.9 long ray ends 0.2 below it.
  TVector4 vStart(rPosition.x, rPosition.y - (r + 0.2f), rPosition.z, 1.0f);
  const TFLOAT fProbe = r + 0.4f;

  ACollisionModelRayHitList oHits;
  TFLOAT fDistance = fProbe;
  if (pTerrain->CollideRay(vStart, vDown, fDistance, &oHits, 0, TFALSE) && oHits.m_iNumHits > 0)
  {
    TVector4 vNormal;
    oHits.m_aHits[0].GetNormal(vNormal);
    // A dot product of 0.5 is a 60 degree slope. Flatter ground straight below settles the
    // question without the costlier sweeps.
    if (TVector4::DotProduct3(vNormal, vUp) > 0.5f) return TFALSE;
  }

  TFLOAT fTerrainDistance = fProbe, fGap = -1.0f, fPlane = 0.0f;
  TVector4 vTerrainNormal = vUp;
  const TBOOL bTerrainHit = pTerrain->CollideSweptSphere(vStart, r, vDown, fTerrainDistance, vTerrainNormal, 0.01f, fGap, fPlane, 0);
  TFLOAT fObjectDistance = fProbe;
  TVector4 vObjectNormal = vUp;
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  ACollisionObject* pObject = pCollision ? pCollision->SweepSphere(vStart, vDown, r, fObjectDistance, vObjectNormal, 0x800, 0.01f, TNULL) : TNULL;

  TVector4 vNormal;
  TFLOAT fContact;
  // An object's surface is used only if it has flag 0x400 and is nearer than the terrain or the
  // terrain was missed. Terrain is used only when the sweep met no object at all; other cases
  // count as not steep.
  if (pObject && (!bTerrainHit || fObjectDistance < fTerrainDistance) && (pObject->GetFlags() & 0x400))
  {
    vNormal = vObjectNormal;
    fContact = fObjectDistance;
  }
  else if (!bTerrainHit || pObject)
    return TFALSE;
  else
  {
    vNormal = vTerrainNormal;
    fContact = fTerrainDistance;
  }
  if (TVector4::DotProduct3(vNormal, vUp) >= 0.5f) return TFALSE;

  // Moves the sphere's centre down to where it touched, so the sideways sweep starts from the
  // contact.
  vStart.y += fContact;
  TVector4 vSide(vNormal.x, 0.0f, vNormal.z, 1.0f);
  vSide.Normalise();
  TFLOAT fSide = fProbe, fSideGap = -1.0f, fSidePlane = 0.0f;
  TVector4 vSideNormal;
  // The sweep follows the horizontal part of the normal, away from the slope. The ground counts as
  // steep only if that way is clear; a unit with terrain on the other side as well, as in a narrow
  // gap, may still jump.
  return !pTerrain->CollideSweptSphere(vStart, r, vSide, fSide, vSideNormal, 0.01f, fSideGap, fSidePlane, 0);
}
