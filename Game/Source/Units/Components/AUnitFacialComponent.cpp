/*
 * Drives a character's blinking and head turning by queueing and weighting named animations on its
 * animatable object. Commands that start a look go through SetLookActive, which clears the
 * previous mode, and then set one mode flag with its target and duration. Update lets that mode
 * choose the wanted weights, from -1 to 1, and AnimateLookAxis eases the current weights towards
 * them. Ending a look is gradual: the looking flag stays set beside the returning flag until both
 * weights are back at 0.
 */
#include "Units/Components/AUnitFacialComponent.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/ANamedAnimationSet.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Components/AUnitFacialComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AUnitFacialComponent::ms_oFunctionTable(&TGetClass(AUnitFacialComponent), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(AUnitFacialComponent)
TDEFINE_CLASS_RECORD(AUnitFacialComponent, AUnitComponent, 1, 0)

void AUnitFacialComponent::InitialiseClass()
{
  // No instance resolver is passed here; the base class's table, named as the parent in this
  // table's constructor, has one.
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetLookRandom", &AUnitFacialComponent::SetLookRandom));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetLookTargetRandom", &AUnitFacialComponent::SetLookTargetRandom));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("StopLook", &AUnitFacialComponent::StopLook));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetBlink", &AUnitFacialComponent::SetBlink));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetLookTargetByName", &AUnitFacialComponent::SetLookTargetByName));
}

void AUnitFacialComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

namespace {

// An unknown text yields the first entry, "blink", so a new animation name has to be added to the
// array before it is used.
const TPString8& Name(const char* a_szName)
{
  // The few names used here, pooled once.
  static const TPString8 s_aNames[] = {TPString8("blink"), TPString8("lookl"), TPString8("lookr"), TPString8("looku"), TPString8("lookd")};
  for (const TPString8& rName : s_aNames)
    if (rName == TPString8(a_szName)) return rName;
  return s_aNames[0];
}

// Without the ARandom singleton the result is the lower bound.
TFLOAT RandomFloat(TFLOAT a_fMin, TFLOAT a_fMax)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloatMinMax(a_fMin, a_fMax) : a_fMin;
}

TINT32 RandomInt(TUINT32 a_uiUpper)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetInt(a_uiUpper) : 0;
}

// Update moves an axis only when the set has both bits of its pair, as a weight that changes sign
// needs the opposite animation.
constexpr TUINT32 kHorizontalPair = ANamedAnimationSet::SETFLAG_LOOKL | ANamedAnimationSet::SETFLAG_LOOKR;
constexpr TUINT32 kVerticalPair = ANamedAnimationSet::SETFLAG_LOOKU | ANamedAnimationSet::SETFLAG_LOOKD;

}  // namespace

AUnitFacialComponent::AUnitFacialComponent()
    : m_uiFlags(0),
      m_fBlinkTimer(0.0f),
      m_fYawTarget(0.0f),
      m_fYaw(0.0f),
      m_fPitchTarget(0.0f),
      m_fPitch(0.0f),
      m_fLookSpeed(0.0f),
      m_fLookTimer(0.0f),
      m_fLookDuration(0.0f),
      m_fHeadHeight(0.0f),
      m_vLookVector(0.0f, 0.0f, 0.0f, 1.0f),
      m_pData(TNULL)
{
}

AUnitFacialComponent::~AUnitFacialComponent()
{
  m_pLookTarget = TNULL;
}

AUnitComponentManager* AUnitFacialComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

TBOOL AUnitFacialComponent::Initialise(AUnit* a_pUnit, AUnitFacialComponentData* a_pData)
{
  SetUnit(a_pUnit);
  m_uiFlags = 0;
  m_pData = a_pData;
  m_fBlinkTimer = m_fYawTarget = m_fYaw = m_fPitchTarget = m_fPitch = m_fLookTimer = m_fLookDuration = 0.0f;
  m_fLookSpeed = a_pData ? a_pData->m_fLookSpeed : 5.0f;
  m_pLookTarget = TNULL;
  m_vLookVector = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  // Measured once and then used by LookAtPosition as the own eye level, so the unit should have
  // its model by now; without one the height is 0.
  m_fHeadHeight = GetHeadHeight(a_pUnit);
  m_uiFlags |= FLAG_BLINK;
  // At 0 the first update with time passing and a blink animation in the set blinks at once.
  m_fBlinkTimer = 0.0f;
  return TTRUE;
}

AAnimatableObject* AUnitFacialComponent::GetAnimatableObject() const
{
  AUnit* pUnit = GetUnit();
  return pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
}

// Looking

TBOOL AUnitFacialComponent::SetLookActive(TBOOL a_bOn)
{
  const TBOOL bWasOn = (m_uiFlags & FLAG_LOOKING) != 0;
  // Drops the mode and timed flags. Callers must therefore set their mode, target and duration
  // after this call, or they would be wiped.
  m_uiFlags &= (FLAG_BLINK | FLAG_LOOKING | FLAG_RETURNING);
  m_pLookTarget = TNULL;
  m_vLookVector = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  m_fLookDuration = 0.0f;
  m_fLookTimer = 0.0f;
  m_fLookSpeed = m_pData ? m_pData->m_fLookSpeed : 5.0f;
  if (bWasOn == a_bOn)
  {
    // A new look during the return cancels it, and the head moves on from its current weights.
    if (a_bOn) m_uiFlags &= ~FLAG_RETURNING;
  }
  else if (a_bOn)
    m_uiFlags |= FLAG_LOOKING;
  else
  {
    // The looking flag stays set so that Update keeps easing the weights to 0 and clears it at the
    // end. With the mode flags gone, no mode overwrites these zeros.
    m_fYawTarget = 0.0f;
    m_fPitchTarget = 0.0f;
    m_uiFlags |= FLAG_RETURNING;
  }
  return TTRUE;
}

void AUnitFacialComponent::SetLookRandom(TFLOAT a_fDuration)
{
  SetLookActive(TTRUE);
  m_uiFlags |= FLAG_LOOK_RANDOM;
  // A negative duration leaves the look untimed. A duration of 0 is timed and ends at the first
  // update that reaches the countdown.
  if (a_fDuration >= 0.0f)
  {
    m_uiFlags |= FLAG_TIMED;
    m_fLookDuration = a_fDuration;
  }
}

void AUnitFacialComponent::SetLookTargetRandom(TFLOAT a_fDuration)
{
  SetLookActive(TTRUE);
  m_uiFlags |= FLAG_LOOK_RANDOM_UNIT;
  if (a_fDuration >= 0.0f)
  {
    m_uiFlags |= FLAG_TIMED;
    m_fLookDuration = a_fDuration;
  }
}

void AUnitFacialComponent::StopLook()
{
  if (IsLooking()) SetLookActive(TFALSE);
}

void AUnitFacialComponent::SetBlink(TBOOL a_bOn)
{
  if (a_bOn)
    m_uiFlags |= FLAG_BLINK;
  else
    m_uiFlags &= ~FLAG_BLINK;
  m_fBlinkTimer = 0.0f;
}

// An unknown name leaves the current look as it is; a unit that is found is looked at without a
// time limit.
void AUnitFacialComponent::SetLookTargetByName(TPString8 a_strName)
{
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnit* pTarget = pNames ? pNames->FindUnit(a_strName) : TNULL;
  if (pTarget) LookAtUnitHead(pTarget, -1.0f);
}

void AUnitFacialComponent::LookAtPoint(TVector4 a_vPoint, TFLOAT a_fDuration)
{
  SetLookActive(TTRUE);
  m_uiFlags |= FLAG_LOOK_POINT;
  m_fLookDuration = a_fDuration;
  m_vLookVector = a_vPoint;
  if (a_fDuration >= 0.0f) m_uiFlags |= FLAG_TIMED;
}

void AUnitFacialComponent::LookAtUnit(AUnit* a_pTarget, TVector4 a_vDisplacement, TFLOAT a_fDuration)
{
  if (!a_pTarget) return;
  SetLookActive(TTRUE);
  m_uiFlags |= FLAG_LOOK_UNIT;
  m_fLookDuration = a_fDuration;
  // Holding the proxy rather than the unit lets Update notice that the target has gone.
  a_pTarget->GetProxyRef(m_pLookTarget);
  m_vLookVector = a_vDisplacement;
  if (a_fDuration >= 0.0f) m_uiFlags |= FLAG_TIMED;
}

void AUnitFacialComponent::LookAtUnitHead(AUnit* a_pTarget, TFLOAT a_fDuration)
{
  if (!a_pTarget) return;
  LookAtUnit(a_pTarget, TVector4(0.0f, GetHeadHeight(a_pTarget), 0.0f, 1.0f), a_fDuration);
}

// The head

TBOOL AUnitFacialComponent::GetHeadPosition(AUnit* a_pUnit, TVector4& a_rOut)
{
  // Filled first so that each early return leaves a defined result; GetHeadHeight ignores the
  // return value and then reads 0.
  a_rOut = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AModelInstance* pInstance = static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance();
  if (!pInstance) return TFALSE;
  AUnitType* pType = a_pUnit->GetUnitType();
  // The bone name comes from the type, not from a component, so this also works for look targets
  // that have no facial component.
  AUnitFacialComponentData* pData =
      pType ? static_cast<AUnitFacialComponentData*>(pType->GetStaticData(&TGetClass(AUnitFacialComponentData))) : TNULL;
  const TINT32 iBone = pInstance->GetBoneID(pData ? pData->m_strBoneName : TPString8("c_head"));
  if (iBone == -1) return TFALSE;
  TMatrix44 oBone;
  pInstance->GetBoneLocalMatrix(iBone, oBone);
  // Model space to the unit's axes: z up becomes y down.
  TMatrix44 oAxes;
  oAxes.Identity();
  oAxes.AsBasisVector4(1) = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  oAxes.AsBasisVector4(2) = TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  oBone.PreMultiply(oAxes);
  a_rOut = oBone.GetTranslation();
  return TTRUE;
}

TFLOAT AUnitFacialComponent::GetHeadHeight(AUnit* a_pUnit)
{
  TVector4 vHead;
  GetHeadPosition(a_pUnit, vHead);
  return vHead.y;
}

// The frame

void AUnitFacialComponent::Update(TFLOAT a_fDeltaTime)
{
  AAnimatableObject* pObject = GetAnimatableObject();
  if (!pObject) return;
  ANamedAnimationSet* pSet = pObject->GetAnimationInterface().GetCurrentAnimationSet();
  const TUINT32 uiSetFlags = pSet ? pSet->GetSetFlags() : 0;

  // The timer stands still while blinking is off or the current animation set has no blink.
  if ((m_uiFlags & FLAG_BLINK) && (uiSetFlags & ANamedAnimationSet::SETFLAG_BLINK))
  {
    m_fBlinkTimer -= a_fDeltaTime;
    if (m_fBlinkTimer < 0.0f)
    {
      m_fBlinkTimer = RandomFloat(1.0f, 3.0f);
      pObject->QueueAnimation(Name("blink"));
    }
  }

  const TBOOL bHorizontal = (uiSetFlags & kHorizontalPair) == kHorizontalPair;
  const TBOOL bVertical = (uiSetFlags & kVerticalPair) == kVerticalPair;
  // Leaves before the duration is counted, so a timed look pauses while the current set has
  // neither complete pair.
  if (!(m_uiFlags & FLAG_LOOKING) || (!bHorizontal && !bVertical)) return;

  AUnit* pUnit = GetUnit();
  if (m_uiFlags & FLAG_LOOK_RANDOM)
  {
    m_fLookTimer -= a_fDeltaTime;
    if (m_fLookTimer < 0.0f)
    {
      // Every 3 to 6 seconds a new yaw of at most half a side's limit is drawn, with the pitch
      // level.
      m_fLookTimer = RandomFloat(3.0f, 6.0f);
      m_fYawTarget = RandomFloat(-0.5f, 0.5f);
      m_fPitchTarget = 0.0f;
    }
  }
  else if (m_uiFlags & FLAG_LOOK_POINT)
    LookAtPosition(m_vLookVector);
  else if (m_uiFlags & FLAG_LOOK_UNIT)
  {
    AUnit* pTarget = GetLookTarget();
    if (!pTarget || !pTarget->GetSteer())
    {
      // The target is gone or has no steer: the look ends, and the head starts back with the next
      // update.
      SetLookActive(TFALSE);
      return;
    }
    const TVector4& rPosition = pTarget->GetSteer()->GetPositionRef();
    LookAtPosition(TVector4(rPosition.x + m_vLookVector.x, rPosition.y + m_vLookVector.y, rPosition.z + m_vLookVector.z, 1.0f));
  }
  else if (m_uiFlags & FLAG_LOOK_RANDOM_UNIT)
  {
    m_fLookTimer -= a_fDeltaTime;
    AUnit* pCurrent = GetLookTarget();
    AUnit* pCandidate = FindRandomLookTarget(4.0f, 0.3f);
    // The best candidate has changed or there is none left, so the choice below is made now
    // instead of when the timer runs out.
    if (pCurrent && pCurrent != pCandidate) m_fLookTimer = -1.0f;
    if (m_fLookTimer < 0.0f)
    {
      m_pLookTarget = TNULL;
      // A candidate that is already the target is not taken again. With a single unit in view the
      // head watches it for 2 to 3 seconds, glances aside for as long, and then returns to it.
      if (pCandidate && pCandidate != pCurrent) pCandidate->GetProxyRef(m_pLookTarget);
      if (!GetLookTarget())
      {
        m_fYawTarget = RandomFloat(0.1f, 0.5f);
        if (RandomInt(100) < 50) m_fYawTarget = -m_fYawTarget;
        m_fPitchTarget = 0.0f;
      }
      m_fLookTimer = RandomFloat(2.0f, 3.0f);
      m_fLookSpeed = RandomFloat(3.0f, 4.0f);
    }
    AUnit* pTarget = GetLookTarget();
    if (pTarget && pTarget->GetSteer())
    {
      // Aimed anew each frame, since both units may move; without a target the sideways glance
      // chosen above stands.
      TVector4 vHead = pTarget->GetSteer()->GetPositionRef();
      vHead.y -= GetHeadHeight(pTarget);
      LookAtPosition(vHead);
    }
  }
  (void)pUnit;

  // An axis without both animations counts as settled, so it cannot keep the return from ending.
  const TBOOL bYawSettled = bHorizontal ? AnimateLookAxis(pObject, m_fYaw, m_fYawTarget, "lookl", "lookr", a_fDeltaTime) : TTRUE;
  const TBOOL bPitchSettled = bVertical ? AnimateLookAxis(pObject, m_fPitch, m_fPitchTarget, "lookd", "looku", a_fDeltaTime) : TTRUE;

  if (m_uiFlags & FLAG_RETURNING)
  {
    if (bYawSettled && bPitchSettled)
    {
      // Both weights were already 0 before this frame's step, so the animations can be stopped
      // without a visible jump.
      m_uiFlags &= ~(FLAG_RETURNING | FLAG_LOOKING);
      StopLookAnimations(pObject);
    }
  }
  else if (m_uiFlags & FLAG_TIMED)
  {
    m_fLookDuration -= a_fDeltaTime;
    if (m_fLookDuration <= 0.0f && IsLooking()) SetLookActive(TFALSE);
  }
}

void AUnitFacialComponent::StopLookAnimations(AAnimatableObject* a_pObject)
{
  AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
  rInterface.StopAnimation(Name("lookl"));
  rInterface.StopAnimation(Name("lookr"));
  rInterface.StopAnimation(Name("looku"));
  rInterface.StopAnimation(Name("lookd"));
}

TBOOL AUnitFacialComponent::AnimateLookAxis(AAnimatableObject* a_pObject, TFLOAT& a_rfCurrent, TFLOAT a_fTarget, const char* a_szNegative,
                                            const char* a_szPositive, TFLOAT a_fDeltaTime)
{
  // The step is a share of the remaining distance, but at least 0.1 per second so that the end is
  // reached. At speed 5 and a frame of 0.02 s, k is 0.1: going from 0 to 0.5 the first step is
  // 0.05, and the minimum is 0.002.
  const TFLOAT k = m_fLookSpeed * a_fDeltaTime;
  const TFLOAT fMinStep = 0.1f * a_fDeltaTime;
  // Tested before the move, so the frame that arrives still returns false. The exact comparison
  // works because the steps below are clipped to the target itself, which also stops an overshoot
  // when k exceeds 1 in a long frame.
  const TBOOL bSettled = a_rfCurrent == a_fTarget;
  if (a_rfCurrent > a_fTarget)
  {
    const TFLOAT fStep = TMath::Max(fMinStep, (a_rfCurrent - a_fTarget) * k);
    a_rfCurrent = TMath::Max(a_fTarget, a_rfCurrent - fStep);
  }
  else if (a_rfCurrent < a_fTarget)
  {
    const TFLOAT fStep = TMath::Max(fMinStep, (a_fTarget - a_rfCurrent) * k);
    a_rfCurrent = TMath::Min(a_fTarget, a_rfCurrent + fStep);
  }
  const TPString8& rNegative = Name(a_szNegative);
  const TPString8& rPositive = Name(a_szPositive);
  AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
  // The sign picks the animation and the size is its weight: -0.5 plays the negative one at 0.5
  // and stops the other. At exactly 0 the negative one is queued with weight 0.
  if (a_rfCurrent > 0.0f)
  {
    a_pObject->QueueAnimation(rPositive);
    a_pObject->SetAnimationWeight(rPositive, a_rfCurrent);
    rInterface.StopAnimation(rNegative);
  }
  else
  {
    a_pObject->QueueAnimation(rNegative);
    a_pObject->SetAnimationWeight(rNegative, -a_rfCurrent);
    rInterface.StopAnimation(rPositive);
  }
  return bSettled;
}

// Turns a point into shares of the head-turn limits, seen from the own head and the steer's
// facing. Without a steer or type data the earlier wanted weights stay.
void AUnitFacialComponent::LookAtPosition(const TVector4& a_rPoint)
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer || !m_pData) return;
  TVector4 e = pSteer->GetPositionRef();
  e.y -= m_fHeadHeight;
  TVector4 f;
  pSteer->GetFacing(f);

  TVector4 d(a_rPoint.x - e.x, a_rPoint.y - e.y, a_rPoint.z - e.z, 1.0f);
  // Yaw is an angle in the horizontal plane, so both directions lose their y before they are
  // normalised.
  TVector4 a(d.x, 0.0f, d.z, 1.0f);
  TVector4 b(f.x, 0.0f, f.z, 1.0f);
  a.Normalise();
  b.Normalise();
  TFLOAT c = TVector4::DotProduct3(a, b);
  // Rounding can push the dot product of two unit vectors slightly past 1, where the arc cosine is
  // undefined.
  TMath::Clip(c, -1.0f, 1.0f);
  const TFLOAT fYaw = TMath::ACos(c);
  d.Normalise();

  // -0.707 is the cosine of about 135 degrees: for a point further behind than that the head faces
  // forward instead of straining to a limit.
  if (c < -0.707f)
  {
    m_fYawTarget = 0.0f;
    m_fPitchTarget = 0.0f;
    return;
  }
  // The turn is clipped to the limit of its own side, so the weight stays
  // within -1 and 1 whatever the two limits are; a side without room (a
  // limit of 0) is not turned to.
  auto fnShare = [](TFLOAT a_fAngle, TFLOAT a_fLimit) { return a_fLimit > 0.0f ? TMath::Min(a_fAngle, a_fLimit) / a_fLimit : 0.0f; };
  // With a left limit of 1.5708, an angle of 0.7854 to the left gives -0.5, and one of 2.0 is
  // clipped and gives -1.
  auto fnLeft = [&]() { return -fnShare(fYaw, m_pData->m_fLookLeftLimit); };
  auto fnRight = [&]() { return fnShare(fYaw, m_pData->m_fLookRightLimit); };
  // For a point almost straight above or below, the side follows from whether it lies in front or
  // behind, not from the cross product.
  if (TMath::Abs(d.y) > 0.9f)
    m_fYawTarget = c >= 0.0f ? fnRight() : fnLeft();
  else
  {
    TVector4 vCross;
    vCross.CrossProduct(a, b);
    // The arc cosine gives an angle without a side; the sign of the cross product's y supplies it.
    m_fYawTarget = vCross.y >= 0.0f ? fnLeft() : fnRight();
  }
  // Smaller y is up, hence the minus. A normalised d.y of 0.5 gives -0.524, which with a down
  // limit of 0.7854 becomes a weight of about -0.67.
  const TFLOAT fPitch = TMath::ASin(-d.y);
  m_fPitchTarget = fPitch >= 0.0f ? fnShare(fPitch, m_pData->m_fLookUpLimit) : -fnShare(-fPitch, m_pData->m_fLookDownLimit);
}

// Nothing is drawn at random here: the result follows from positions and facing, and Update
// compares it with the current target to notice a change.
AUnit* AUnitFacialComponent::FindRandomLookTarget(TFLOAT a_fRadius, TFLOAT a_fMinDot)
{
  AUnit* pOwn = GetUnit();
  ASteer* pSteer = pOwn ? pOwn->GetSteer() : TNULL;
  if (!pSteer) return TNULL;
  const TVector4 vPosition = pSteer->GetPositionRef();
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);

  // In front: the direction from the own position has a dot above the minimum.
  auto IsInFront = [&](AUnit* a_pUnit, TFLOAT& a_rfDistanceSq) -> TBOOL {
    ASteer* pOther = a_pUnit->GetSteer();
    if (!pOther) return TFALSE;
    const TVector4& rOther = pOther->GetPositionRef();
    TVector4 vDirection(rOther.x - vPosition.x, rOther.y - vPosition.y, rOther.z - vPosition.z, 1.0f);
    // Not written for a unit without a steer, so callers may read the distance only after a true
    // result.
    a_rfDistanceSq = vDirection.MagnitudeSq();
    vDirection.Normalise();
    return TVector4::DotProduct3(vDirection, vFacing) > a_fMinDot;
  };

  AUnit* pBest = TNULL;
  TFLOAT fBestSq = 0.0f;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (pUnits)
  {
    TUINT32 uiCount = 0;
    AUnitHashResult* pResults = pUnits->FindUnitsInRange(vPosition, a_fRadius, uiCount, 0, 420, 0, TNULL);
    for (TUINT32 i = 0; pResults && i < uiCount; i++)
    {
      AUnit* pUnit = pResults[i].m_pUnit;
      TFLOAT fDistanceSq;
      if (!pUnit || pUnit == pOwn || !IsInFront(pUnit, fDistanceSq)) continue;
      if (!pBest || fDistanceSq < fBestSq)
      {
        pBest = pUnit;
        fBestSq = fDistanceSq;
      }
    }
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  if (pPlayer && pPlayer != pOwn)
  {
    TFLOAT fDistanceSq;
    // The player is tested apart from the range query, so the radius is checked here as well, in
    // squares: 16 for a radius of 4.
    if (IsInFront(pPlayer, fDistanceSq) && fDistanceSq <= a_fRadius * a_fRadius && (!pBest || fDistanceSq < fBestSq)) return pPlayer;
  }
  return pBest;
}
