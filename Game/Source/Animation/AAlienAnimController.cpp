/*
 * Chooses the animation of a strafing, dodging character from the state of its steer. An update
 * hands over to the base controller when there is no alien steer or the character stands;
 * otherwise it sorts the strafe direction into one of eight sectors around the facing and turns
 * that into a run, walk, idle or roll. In milk mode the choice is then played at a matching speed.
 * A roll lasts over several updates through m_bRolling and m_pRollAnimation, and EndRoll closes it
 * both here and in the steer. Last, the model instance is placed at the steer's position.
 */
#include "Animation/AAlienAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AAlienAnimController, ACharacterAnimController, 0, 1)

const char* const AAlienAnimController::ms_apszDirectionAnimations[NUM_DIRECTIONS] = {
    "milk_run_n", "milk_run_ne", "milk_run_e", "milk_run_se", "milk_run_s", "milk_run_sw", "milk_run_w", "milk_run_nw",
};

namespace {

constexpr TFLOAT kAlienAnimControllerHalfPi = 1.5707964f;
constexpr TFLOAT kAlienAnimControllerTwoPi = 6.2831855f;
const char* const kRollRight = "milk_combatroll_r";
const char* const kRollLeft = "milk_combatroll_l";

// The vector turned about Y by the angle.
TVector4 AlienAnimControllerTurnedAboutY(const TVector4& a_rVector, TFLOAT a_fAngle)
{
  TMatrix44 oTurn = TMatrix44::IDENTITY;
  oTurn.RotateY(a_fAngle);
  TVector4 vOut;
  TMatrix44::RotateVector(vOut, oTurn, a_rVector);
  vOut.w = a_rVector.w;
  return vOut;
}

}  // namespace

TINT32 AAlienAnimController::GetDirectionSector(const TVector4& a_rFacing, const TVector4& a_rDirection)
{
  TFLOAT fAngle = a_rFacing.GetAngleBetweenVector(a_rDirection);
  TVector4 vCross;
  vCross.CrossProduct(a_rFacing, a_rDirection);
  // The angle between two vectors has no side, so a negative cross Y takes it the long way round:
  // a quarter turn on that side becomes three quarters and gives sector 6 instead of 2.
  if (vCross.y < 0.0f) fAngle = kAlienAnimControllerTwoPi - fAngle;
  // 2.5464790 is 8 / pi, so this rounds to the nearest eighth of a turn. For pi / 2 it computes (4
  // + 1) * 0.5 = 2.5, sector 2; an angle of 6.0 gives 8.14, and that 8 wraps to sector 0 below.
  const TINT32 iSector = TINT32(TMath::Floor((fAngle * 2.5464790f + 1.0f) * 0.5f));
  return iSector >= NUM_DIRECTIONS ? 0 : iSector;
}

AAlienSteer* AAlienAnimController::GetAlienSteer() const
{
  ASteer* pSteer = GetSteer();
  // The unit may have another kind of steer, so the class is checked before the cast; callers must
  // expect null.
  return pSteer && pSteer->IsA(&TGetClass(AAlienSteer)) ? static_cast<AAlienSteer*>(pSteer) : TNULL;
}

void AAlienAnimController::RequestIdle()
{
  const TPString8 strIdle("idle_lp");
  if (!m_pAnimatableObject->IsAnimationPlaying(strIdle, 0.0f)) m_pAnimatableObject->QueueAnimation(strIdle);
}

void AAlienAnimController::EndRoll(AAlienSteer* a_pSteer)
{
  m_bRolling = 0;
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  // Rolling runs the animation at 0.97, so normal speed is put back here.
  if (AVorlenAnimationRef* pFirst = rInterface.GetBaseAnimations().Head()) rInterface.SetAnimationSpeed(pFirst, 1.0f);
  if (a_pSteer) a_pSteer->EndDodge();
}

void AAlienAnimController::SetMilkMode(TBOOL a_bMilkMode)
{
  // Acts only on the change from on to off; a repeated call with false asks for nothing more.
  if (m_bMilkMode && !a_bMilkMode)
  {
    RequestIdle();
    if (m_bRolling) EndRoll(GetAlienSteer());
  }
  m_bMilkMode = a_bMilkMode ? 1 : 0;
}

void AAlienAnimController::OnUpdate(TFLOAT a_fDeltaTime)
{
  AAlienSteer* pSteer = GetAlienSteer();
  if (!pSteer)
  {
    ACharacterAnimController::OnUpdate(a_fDeltaTime);
    return;
  }
  ASteerKinematics* pKinematics = pSteer->GetKinematics();
  const TFLOAT fSpeed = pKinematics ? pKinematics->GetSpeed() : 0.0f;

  const TBOOL bActive = pSteer->IsAimActive();
  if (bActive != (m_bWasActive != 0))
  {
    // Aiming has just ended, so the run or walk it had started gives way to idle.
    if (m_bWasActive && m_bMilkMode) RequestIdle();
    m_bWasActive = bActive ? 1 : 0;
  }

  // Standing.
  if (!bActive || (fSpeed < 0.01f && !pSteer->IsTurning() && !pSteer->IsDodging()))
  {
    // A run or roll left over from moving is replaced by idle. "squirt" is left to play on, since
    // it is meant to be seen while standing.
    if (fSpeed < 0.01f && m_bMilkMode && !m_pAnimatableObject->IsAnimationPlaying(TPString8("idle_lp"), 0.0f) &&
        !m_pAnimatableObject->IsAnimationPlaying(TPString8("squirt"), 0.0f))
    {
      TBOOL bMoving = m_pAnimatableObject->IsAnimationPlaying(TPString8(kRollRight), 0.0f) ||
                      m_pAnimatableObject->IsAnimationPlaying(TPString8(kRollLeft), 0.0f);
      for (TINT32 i = 0; i < NUM_DIRECTIONS && !bMoving; i++)
        bMoving = m_pAnimatableObject->IsAnimationPlaying(TPString8(ms_apszDirectionAnimations[i]), 0.0f);
      if (bMoving) RequestIdle();
    }
    ACharacterAnimController::OnUpdate(a_fDeltaTime);
    return;
  }

  // Moving: the direction relative to the facing.
  TVector4 vFacing = pKinematics ? pKinematics->GetFacing() : TVector4::VEC_POSZ;
  const TVector4& rDirection = pSteer->GetStrafeDirection();
  const TINT32 iSector = GetDirectionSector(vFacing, rDirection);
  const TBOOL bRollRequest = pSteer->IsDodging();

  TPString8 strAnimation;
  if (!bRollRequest)
  {
    // Turning on the spot walks until the turn is nearly done.
    const TBOOL bTurning = pSteer->IsTurning();
    // While turning, an aim angle of 0.5 walks, 0.02 at speed 0 idles, and 0.02 at speed 1 falls
    // through to the run of the sector.
    if (bTurning && fSpeed < 0.01f && pSteer->GetAimAngle() <= 0.03f)
      strAnimation = "idle_lp";
    else if (bTurning && pSteer->GetAimAngle() > 0.03f)
      strAnimation = "walk_lp";
    else
      strAnimation = ms_apszDirectionAnimations[iSector];
  }
  else if (!m_bRolling)
  {
    // Only the two sideways sectors have a roll. The facing is set a quarter turn from the strafe
    // direction so that the model rolls squarely sideways, and the name is kept for the updates
    // that follow.
    if (iSector == 2)
    {
      vFacing = AlienAnimControllerTurnedAboutY(rDirection, -kAlienAnimControllerHalfPi);
      m_pRollAnimation = kRollRight;
    }
    else if (iSector == 6)
    {
      vFacing = AlienAnimControllerTurnedAboutY(rDirection, kAlienAnimControllerHalfPi);
      m_pRollAnimation = kRollLeft;
    }
    else
    {
      // A dodge in another sector starts no roll; the base controller takes this update and the
      // placement at the end is skipped.
      ACharacterAnimController::OnUpdate(a_fDeltaTime);
      return;
    }
  }
  else if (!m_bMilkMode && !m_pAnimatableObject->IsAnimationQueued(TPString8(kRollRight)) &&
           !m_pAnimatableObject->IsAnimationPlaying(TPString8(kRollRight), 0.0f) &&
           !m_pAnimatableObject->IsAnimationQueued(TPString8(kRollLeft)) && !m_pAnimatableObject->IsAnimationPlaying(TPString8(kRollLeft), 0.0f))
  {
    EndRoll(pSteer);
  }

  if (m_bMilkMode)
  {
    AVorlenAnimationInterface& rInterface = GetAnimationInterface();
    if (bRollRequest)
    {
      if (m_pAnimatableObject->IsAnimationPlaying(TPString8("idle_lp"), 0.0f) || m_bRolling)
      {
        if (AVorlenAnimationRef* pRoll = rInterface.FindRunningAnimation(m_pRollAnimation)) rInterface.SetAnimationSpeed(pRoll, 0.97f);
        // The queue test keeps a roll going between its request and its start; once it neither
        // waits nor plays, it is over.
        if (!m_pAnimatableObject->IsAnimationQueued(m_pRollAnimation) && !m_pAnimatableObject->IsAnimationPlaying(m_pRollAnimation, 0.0f))
          EndRoll(pSteer);
      }
      else
      {
        // The flag stops later updates of the same dodge from queuing the roll again.
        m_bRolling = 1;
        m_pAnimatableObject->QueueAnimation(m_pRollAnimation);
      }
    }
    else
    {
      TFLOAT fSignedSpeed = 0.0f;
      TFLOAT fFactor = 0.0f;
      GetSpeedAndFactor(m_pUnit, pSteer, pSteer->UpdateSpeedClass(), fSignedSpeed, fFactor);
      // Played only when not already running, so the run is not restarted on each update.
      if (!rInterface.IsAnimationPlaying(strAnimation, TFALSE)) PlayIfInSet(strAnimation);
      if (AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strAnimation))
      {
        const TFLOAT fCap = GetMaxRunAnimSpeed(m_pUnit);
        // A cap of 0 or less means no cap. A factor of 1.8 under a cap of 1.5 becomes 1.5.
        if (fCap > 0.0f && fFactor > fCap) fFactor = fCap;
        if (!pSteer->IsTurning()) rInterface.SetAnimationSpeed(pEntry, fFactor);
      }
    }
  }

  if (AModelInstance* pInstance = m_pAnimatableObject->GetModelInstance().Get())
  {
    TVector4 vPosition;
    pSteer->GetPosition(vPosition);
    pInstance->SetPositionAndDirection(vPosition, vFacing);
  }
}
