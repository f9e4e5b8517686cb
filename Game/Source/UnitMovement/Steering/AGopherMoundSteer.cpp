/*
 * Drives a mound that slides over the ground, either hidden below it or running about above it.
 * Callers pile up movement with AddMove; OnUpdate turns the sum into one step while the unit is
 * visible and then clears it. Move resolves collisions first, measures the speed really reached,
 * and picks sound and animation from that speed, the state and the animations now playing. The
 * kind of ground at the new position then starts a surfacing or diving state, which ends with its
 * animation. SetPosition skips those in-between states.
 */
#include "UnitMovement/Steering/AGopherMoundSteer.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/ANamedAnimationSet.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Math/TMath.h"
#include "Render/AShadowManager.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteerTerrain.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AGopherMoundSteer, ASteer, 0, 1)

namespace {

const TVector4 kGopherMoundSteerZero(0.0f, 0.0f, 0.0f, 0.0f);
constexpr TFLOAT kSurfaceProbe = 2.5f;

TBOOL Plays(AAnimatableObject* a_pObject, const char* a_szName)
{
  return a_pObject && a_pObject->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

void Queue(AAnimatableObject* a_pObject, const char* a_szName)
{
  if (a_pObject) a_pObject->QueueAnimation(TPString8(a_szName));
}

void SwitchSet(AAnimatableObject* a_pObject, const char* a_szSet)
{
  if (a_pObject) a_pObject->SwitchToNamedAnimationSet(TPString8(a_szSet));
}

}  // namespace

// Starts held underground, so the mound doesn't come up to look around until
// SetHoldUnderground(TFALSE). A move cue of -1 means that no cue has been started yet.
AGopherMoundSteer::AGopherMoundSteer()
    : m_vPosition(kGopherMoundSteerZero),
      m_vVelocity(kGopherMoundSteerZero),
      m_vMove(kGopherMoundSteerZero),
      m_vFacing(TVector4::VEC_POSX),
      m_vAvoidCentre(kGopherMoundSteerZero),
      m_fSpeed(0.0f),
      m_fAvoidRadius(0.0f),
      m_fIdleTime(0.0f),
      m_iMoveCue(-1),
      m_eState(STATE_UNDERGROUND),
      m_bHoldUnderground(TTRUE)
{
}

// Null when there is no unit or it is not an AAnimatedUnit. Plays, Queue and SwitchSet accept that
// null, so the state logic runs on without animations.
AAnimatableObject* AGopherMoundSteer::GetAnimatableObject()
{
  AUnit* pUnit = GetUnit();
  return (pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit))) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
}

TBOOL AGopherMoundSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetFacing(m_vFacing);
  a_pPrevious->GetVelocityPoint(m_vVelocity);
  m_vVelocity.w = 1.0f;
  TVector4 vPosition;
  a_pPrevious->GetPosition(vPosition);
  SetPosition(vPosition);
  return TTRUE;
}

TBOOL AGopherMoundSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vFacing = a_rDirection;
  m_vVelocity = kGopherMoundSteerZero;
  SetPosition(a_rPosition);
  return TTRUE;
}

// Requests add up until the next OnUpdate. w is left out because the sum is a displacement rate,
// not a point.
void AGopherMoundSteer::AddMove(const TVector4& a_rMove)
{
  m_vMove.x += a_rMove.x;
  m_vMove.y += a_rMove.y;
  m_vMove.z += a_rMove.z;
}

// The radius does double duty: with AVOID_MARGIN it sets how near the mound may come to the
// centre, and it is also the sphere radius swept against walls in MoveWithCollision.
void AGopherMoundSteer::SetAvoidCircle(const TVector4& a_rCentre, TFLOAT a_fRadius)
{
  m_vAvoidCentre = a_rCentre;
  m_fAvoidRadius = a_fRadius;
}

void AGopherMoundSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void AGopherMoundSteer::GetVelocityPoint(TVector4& a_rOut)
{
  a_rOut.Set(m_vVelocity.x, m_vVelocity.y, m_vVelocity.z, 1.0f);
}

TVector4& AGopherMoundSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vVelocity;
  return a_rOut;
}

// The cue number is kept after the stop, so Move has to ask the sound service whether the cue is
// still in use instead of relying on -1.
void AGopherMoundSteer::StopMoveSound()
{
  ASoundService::Get().StopCue(m_iMoveCue);
}

// A teleport: all animations are dropped, the point is put on the ground, and the state follows
// directly from the surface there without a surfacing or diving phase. Without terrain the mound
// counts as underground.
TBOOL AGopherMoundSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  AAnimatableObject* pObject = GetAnimatableObject();
  if (pObject) pObject->KillAllAnimations();
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    pTerrain->SetToGroundHeightTop(m_vPosition, GROUND_MASK);
    if (GetSurfaceType(m_vPosition) == GROUND_SURFACE)
    {
      m_eState = STATE_ABOVE_GROUND;
      SwitchSet(pObject, "above");
    }
    else
    {
      m_eState = STATE_UNDERGROUND;
      SwitchSet(pObject, "default");
    }
  }
  else
  {
    m_eState = STATE_UNDERGROUND;
    SwitchSet(pObject, "default");
  }
  Queue(pObject, "idle");
  StopMoveSound();
  return TTRUE;
}

TBOOL AGopherMoundSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

TBOOL AGopherMoundSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetUnit();
  if (pUnit && pUnit->IsMarkedForDeletion()) return TTRUE;
  if (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pUnit)->IsVisible()) Move(a_fDeltaTime);
  // Cleared even when the unit is hidden, so requests made meanwhile don't add up to a jump once
  // it is shown again.
  m_vMove = kGopherMoundSteerZero;
  return TTRUE;
}

// Probes along positive y first and then along negative y, taking the first hit. The start is
// shifted by 0.1 towards negative y so that ground exactly at the point lies ahead of the first
// ray and not at its origin.
TINT32 AGopherMoundSteer::GetSurfaceType(const TVector4& a_rPoint)
{
  if (!ATerrainInterface::GetSingleton()) return -1;
  TVector4 vFrom = a_rPoint + TVector4(0.0f, -0.1f, 0.0f, 0.0f);
  vFrom.w = 1.0f;
  TFLOAT fDistance = 0.0f;
  TINT32 iType = -1;
  if (ASteerTerrain::CastRay(vFrom, TVector4(0.0f, 1.0f, 0.0f, 1.0f), kSurfaceProbe, GROUND_MASK, fDistance, iType) && fDistance < 50.0f) return iType;
  if (ASteerTerrain::CastRay(vFrom, TVector4(0.0f, -1.0f, 0.0f, 1.0f), kSurfaceProbe, GROUND_MASK, fDistance, iType) && fDistance < 50.0f)
    return iType;
  return -1;
}

void AGopherMoundSteer::Move(TFLOAT a_fDeltaTime)
{
  // Only three quarters of the request is travelled: a request of 4 over 0.1 s moves the target by
  // 0.3.
  TVector4 vTarget = m_vPosition + m_vMove * (a_fDeltaTime * 0.75f);
  vTarget.w = m_vPosition.w;
  TVector4 vRequest = m_vMove;
  const TFLOAT fRequest = vRequest.NormaliseMag();
  // Tiny requests keep the old facing, as their direction would be meaningless.
  if (fRequest > 0.01f) m_vFacing.Set(vRequest.x, vRequest.y, vRequest.z, m_vFacing.w);

  if (ATerrainInterface::GetSingleton()) MoveWithCollision(m_vPosition, vTarget);
  // Measured from the position after collision, so a mound pushing against a wall counts as
  // standing still although its request is not zero.
  m_fSpeed = a_fDeltaTime > 0.0f ? TVector4::DistanceXZ(m_vPosition, vTarget) / a_fDeltaTime : 0.0f;
  m_vPosition = vTarget;

  AAnimatableObject* pObject = GetAnimatableObject();
  // The in-between states end when neither their own animation nor a strike is playing. Without an
  // animatable object they end on the next Move.
  if (m_eState == STATE_SURFACING && !Plays(pObject, "aboveground_surface") && !Plays(pObject, "strike"))
    m_eState = STATE_ABOVE_GROUND;
  else if (m_eState == STATE_DIVING && !Plays(pObject, "aboveground_dive") && !Plays(pObject, "strike"))
    m_eState = STATE_UNDERGROUND;

  if (m_eState == STATE_ABOVE_GROUND)
  {
    UpdateRunAnimation(fRequest);
    m_fIdleTime = 0.0f;
  }
  else if (m_fSpeed <= 0.0f)
  {
    StopMoveSound();
    if (Plays(pObject, "idle") && !m_bHoldUnderground)
    {
      // Only a mound that idles without being held gathers this time; after more than one second
      // it comes up for a look. Being held or moving sends it down again.
      m_fIdleTime += a_fDeltaTime;
      if (m_fIdleTime > 1.0f) Queue(pObject, "inground_surface");
    }
    else
      m_fIdleTime = 0.0f;
    if (m_bHoldUnderground && (Plays(pObject, "inground_surface") || Plays(pObject, "inground_idle"))) Queue(pObject, "inground_dive");
  }
  else
  {
    ASoundService& rSound = ASoundService::Get();
    const TBOOL bPlaying = m_iMoveCue != -1 && rSound.IsCueUsed(m_iMoveCue);
    // A running cue is left alone, so the sound is not restarted every frame of the journey.
    if (!bPlaying && (m_eState == STATE_UNDERGROUND || m_eState == STATE_DIVING)) m_iMoveCue = rSound.PlayCueAtPosition(CUE_MOVE, m_vPosition);
    if (Plays(pObject, "inground_surface") || Plays(pObject, "inground_idle")) Queue(pObject, "inground_dive");
    m_fIdleTime = 0.0f;
  }

  // Any other surface type leaves the state as it is, so between the two kinds of ground the mound
  // stays above or below as it was.
  const TINT32 iGround = GetSurfaceType(m_vPosition);
  if (iGround == GROUND_SURFACE && m_eState == STATE_UNDERGROUND)
  {
    m_eState = STATE_SURFACING;
    SwitchSet(pObject, "above");
    StopMoveSound();
    Queue(pObject, "aboveground_surface");
  }
  else if (iGround == GROUND_DIVE && m_eState == STATE_ABOVE_GROUND)
  {
    m_eState = STATE_DIVING;
    SwitchSet(pObject, "default");
    Queue(pObject, "aboveground_dive");
  }

  if (AShadowManager* pShadows = AShadowManager::GetSingleton())
  {
    TBOOL bVisible = TTRUE;
    if (pObject)
    {
      AVorlenAnimationInterface& rInterface = pObject->GetAnimationInterface();
      const char* szFirst = "";
      if (rInterface.GetBaseAnimations().Begin() != rInterface.GetBaseAnimations().End())
        szFirst = rInterface.GetBaseAnimations().Begin()->GetNamedAnimation()->GetName().GetString();
      // During these animations the shadow stays whatever the set is. The dive needs this because
      // the set is switched to "default" before the dive is queued, which would otherwise hide the
      // shadow at once.
      const char* const aszKeep[5] = {"aboveground_dive", "victory", "victory_end", "lose", "lose_end"};
      TBOOL bKeep = TFALSE;
      for (const char* szName : aszKeep) bKeep = bKeep || std::strcmp(szFirst, szName) == 0;
      if (!bKeep)
      {
        ANamedAnimationSet* pSet = rInterface.GetCurrentAnimationSet();
        bVisible = pSet && std::strcmp(pSet->GetName().GetString(), "above") == 0;
      }
    }
    pShadows->SetShadowVisible(GetUnit(), bVisible);
  }
}

void AGopherMoundSteer::MoveWithCollision(const TVector4& a_rStart, TVector4& a_rTarget)
{
  TVector4 vMove = a_rTarget - a_rStart;
  // Steps shorter than 0.001 in the ground plane are taken as they are, without sliding, push-out
  // or a new ground height.
  if (vMove.MagnitudeSqXZ() < 1e-6f) return;
  const TFLOAT fReach = m_fAvoidRadius + AVOID_MARGIN;
  // Decided on the requested target, before sliding can change it.
  const TBOOL bPushOut = TVector4::DistanceSqXZ(a_rTarget, m_vAvoidCentre) < fReach * fReach;
  const TVector4 vRequested = a_rTarget;

  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TVector4 vStart = a_rStart;
  for (TINT32 i = 0; i < MAX_SLIDES && pTerrain; i++)
  {
    TFLOAT fLength = vMove.Magnitude();
    if (!(fLength > 0.0f)) break;
    TVector4 vDirection = vMove * (1.0f / fLength);
    vDirection.w = 1.0f;
    TVector4 vNormal(0.0f, -1.0f, 0.0f, 0.0f);
    TFLOAT fStepGap = 0.0f, fPlaneDistance = 0.0f;
    TFLOAT fDistance = fLength;
    if (!pTerrain->CollideSweptSphere(vStart, m_fAvoidRadius, vDirection, fDistance, vNormal, 0.0f, fStepGap, fPlaneDistance, SLIDE_MASK)) break;
    fDistance = TMath::Max(TMath::Min(fDistance, fLength), 0.0f);
    vStart += vDirection * fDistance;
    vMove = vDirection * (fLength - fDistance);
    // Takes out the part going into the wall and keeps the part along it. With (0.45, 0, 0.6) left
    // and a normal of (-1, 0, 0), the dot product is -0.45 and (0, 0, 0.6) remains for the next
    // sweep.
    vMove -= vNormal * TVector4::DotProduct3(vMove, vNormal);
  }
  a_rTarget = vStart + vMove;
  a_rTarget.w = a_rStart.w;
  if (bPushOut)
  {
    // The circle overrides the slide result in x and z. With a radius of 1 the reach is 1.3, so a
    // request ending 0.5 from the centre is put at 1.3 in the same direction. The ground height is
    // taken afterwards because the point has moved.
    TVector4 vOut(vRequested.x - m_vAvoidCentre.x, 0.0f, vRequested.z - m_vAvoidCentre.z, 1.0f);
    vOut.Normalise();
    a_rTarget.x = m_vAvoidCentre.x + vOut.x * fReach;
    a_rTarget.z = m_vAvoidCentre.z + vOut.z * fReach;
  }
  if (pTerrain) pTerrain->SetToGroundHeightTop(a_rTarget, GROUND_MASK);
}

void AGopherMoundSteer::UpdateRunAnimation(TFLOAT a_fLength)
{
  AAnimatableObject* pObject = GetAnimatableObject();
  // Only idle and run are replaced, so surfacing, strikes and other animations play to their end.
  if (!pObject || (!Plays(pObject, "idle") && !Plays(pObject, "run"))) return;
  if (m_fSpeed < 0.01f)
  {
    Queue(pObject, "idle");
    return;
  }
  if (!Plays(pObject, "run")) pObject->TryPlayAnimation(TPString8("run"));
  // The playback rate follows the request, not the speed reached: a request of 4 gives rate 1, and
  // 6 gives 1.5.
  pObject->SetAnimationSpeed(TPString8("run"), a_fLength * 0.25f);
}
