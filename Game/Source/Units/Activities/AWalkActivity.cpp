/*
 * Moves and turns the units of one interaction category by giving orders to their steers, then
 * polls those steers until the group has settled. The first Update runs StartStep, which gives the
 * orders, and later ones run UpdateStep; the cursor's flag word tells the two apart. The time left
 * and the recorded point live in the sequence's scratch block, so the activity object holds only
 * its settings. A refused order fails the ring and manual walks, while running out of time counts
 * as finished.
 */
#include "Units/Activities/AWalkActivity.h"

#include "Math/TMath.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/ACameraService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AWalkActivity, AInteractionActivity, 0, 1)

namespace {

constexpr const char* kWalkOwner = "AWalkActivity";
// The walk's own started marker in the cursor's flag word.
constexpr TUINT32 kWalkStarted = 0x1;
// The units a walk moves at once: the ring's slots and one more, to tell
// when there are too many.
constexpr TINT32 kWalkMaxUnits = AWalkActivity::MAX_RING_UNITS + 1;
// How far apart two ring places may lack their radii and still count as
// touching.
constexpr TFLOAT kWalkTouchTolerance = 1e-4f;

// Indexed by Type: the position of a matching name becomes m_eType, so the order must follow the
// enum, with "walkbehind" at 8.
const char* const s_aszWalkTypes[AWalkActivity::WALK_NUMTYPES] = {"stop",       "checkcentral", "central",    "manual",    "bipolar",
                                                                   "bipolarrun", "tocamera",     "facetarget", "walkbehind"};

// An absent key leaves the flag as it was and returns false, so the caller can tell it from a key
// that turned the flag off.
TBOOL WalkReadFlag(const PBProperties* a_pBlock, const char* a_szKey, TUINT8& a_rFlags, TUINT8 a_uiFlag)
{
  const PBPropertyValue* pValue = a_pBlock->GetProperty(a_szKey);
  if (!pValue) return TFALSE;
  if (pValue->GetPayload() != 0)
    a_rFlags |= a_uiFlag;
  else
    a_rFlags &= TUINT8(~a_uiFlag);
  return TTRUE;
}

// The horizontal direction from a to b, normalised ((0, 0, 1) when zero).
TVector4 WalkFlatDirection(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 vDirection(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, 0.0f);
  vDirection.Normalise();
  return vDirection;
}

}  // namespace

// The tolerances are held squared, so 0.25 stands for a distance of 0.5. Equal inner and outer
// radii put the ring at exactly 0.85 from the centre, however far away a unit stood.
AWalkActivity::AWalkActivity()
    : m_eType(WALK_STOP),
      m_fInitialForward(0.0f),
      m_fInitialGoalToleranceSq(0.25f),
      m_fGoalToleranceSq(0.25f),
      m_fMinRadius(0.85f),
      m_fMaxRadius(0.85f),
      m_eTarget(0),
      m_uiFlags(FLAG_SNAP_TO_GOAL)
{
}

TBOOL AWalkActivity::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return AInteractionActivity::Parse(a_pBlock);
  if (const char* szType = AInteractionData::AsString(a_pBlock->GetProperty("type")))
    for (TINT32 i = 0; i < WALK_NUMTYPES; i++)
      if (T2String8::CompareNoCase(szType, s_aszWalkTypes[i]) == 0)
      {
        m_eType = i;
        break;
      }
  TFLOAT fValue = 0.0f;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("initialforward")) AInteractionData::ReadNumber(pValue, m_fInitialForward, kWalkOwner, "initialforward");
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("initialgoaltolerance"))
    if (AInteractionData::ReadNumber(pValue, fValue, kWalkOwner, "initialgoaltolerance")) m_fInitialGoalToleranceSq = fValue * fValue;
  // Squared because SeekPoint takes a squared tolerance: 0.3 is stored as 0.09. A failed read
  // keeps the former value.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("goaltolerance"))
    if (AInteractionData::ReadNumber(pValue, fValue, kWalkOwner, "goaltolerance")) m_fGoalToleranceSq = fValue * fValue;
  WalkReadFlag(a_pBlock, "snappositiontogoal", m_uiFlags, FLAG_SNAP_TO_GOAL);
  // Sets both radii, so it must be read before "minradius" and "maxradius", which then replace one
  // side: "radius" 2 with "maxradius" 3 gives a ring from 2 to 3.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("radius"))
    if (AInteractionData::ReadNumber(pValue, fValue, kWalkOwner, "radius")) m_fMinRadius = m_fMaxRadius = fValue;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("minradius")) AInteractionData::ReadNumber(pValue, m_fMinRadius, kWalkOwner, "minradius");
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("maxradius")) AInteractionData::ReadNumber(pValue, m_fMaxRadius, kWalkOwner, "maxradius");
  // Unlike the other two flags, this one is cleared when its key is absent.
  if (!WalkReadFlag(a_pBlock, "ignoreinvalidposition", m_uiFlags, FLAG_IGNORE_INVALID_POSITION)) m_uiFlags &= TUINT8(~FLAG_IGNORE_INVALID_POSITION);
  if (const char* szTarget = AInteractionData::AsString(a_pBlock->GetProperty("facetarget")))
    m_eTarget = AInteractionSequence::GetCategoryFromName(szTarget);
  // Read after "facetarget", so "target" wins when both are given.
  if (const char* szTarget = AInteractionData::AsString(a_pBlock->GetProperty("target"))) m_eTarget = AInteractionSequence::GetCategoryFromName(szTarget);
  WalkReadFlag(a_pBlock, "nofail", m_uiFlags, FLAG_NO_FAIL);
  AInteractionActivity::Parse(a_pBlock);
  return TTRUE;
}

TINT32 AWalkActivity::Update(AInteractionSequence* a_pSequence)
{
  // The scratch block must be large enough for RunData; otherwise the walk finishes at once
  // without giving an order.
  RunData* pData = a_pSequence && a_pSequence->GetActivityDataSize() >= TINT32(sizeof(RunData)) ? static_cast<RunData*>(a_pSequence->GetActivityData()) : TNULL;
  if (!pData) return RESULT_FINISHED;
  TINT32 eType = m_eType;
  // With FLAG_WALK set on the sequence, the units are stopped instead of turned to the camera;
  // m_eType itself is left alone.
  if (eType == WALK_TOCAMERA && (a_pSequence->GetFlags() & AInteractionSequence::FLAG_WALK)) eType = WALK_STOP;

  AInteractionActivityCursor& rCursor = const_cast<AInteractionActivityCursor&>(a_pSequence->GetCursor());
  if (!(rCursor.m_uiFlags & kWalkStarted))
  {
    pData->m_fTimeLeft = TIME_LIMIT;
    const TINT32 iResult = StartStep(a_pSequence, eType, pData);
    // Marked even when the step failed or finished, so a further update would not give the orders
    // again.
    rCursor.m_uiFlags |= kWalkStarted;
    return iResult;
  }
  // The frame's time as the run loop gives it to the sequence.
  pData->m_fTimeLeft -= *a_pSequence->GetFrameTime();
  // Running out of time skips UpdateStep, so a group that has not settled by then makes no
  // obstacle. With frames of 0.5 seconds this happens on the fourth update after the first.
  if (pData->m_fTimeLeft <= 0.0f) return RESULT_FINISHED;
  return UpdateStep(a_pSequence, eType, pData);
}

TINT32 AWalkActivity::StartStep(AInteractionSequence* a_pSequence, TINT32 a_eType, RunData* a_pData)
{
  switch (a_eType)
  {
    case WALK_STOP: return StartStop(a_pSequence);
    case WALK_CHECKCENTRAL: return RESULT_FINISHED;
    case WALK_CENTRAL:
    case WALK_BIPOLAR:
    case WALK_BIPOLARRUN: return StartCentral(a_pSequence, a_eType);
    case WALK_MANUAL: return StartManual(a_pSequence, a_pData);
    case WALK_TOCAMERA: return StartTurnToCamera(a_pSequence);
    case WALK_FACETARGET: return StartFaceTarget(a_pSequence);
    case WALK_WALKBEHIND: return StartWalkBehind(a_pSequence);
    default: return RESULT_FINISHED;
  }
}

TINT32 AWalkActivity::UpdateStep(AInteractionSequence* a_pSequence, TINT32 a_eType, RunData* a_pData)
{
  switch (a_eType)
  {
    case WALK_STOP: MakeGroupObstruction(a_pSequence); return RESULT_FINISHED;
    case WALK_CENTRAL:
    case WALK_BIPOLAR:
    case WALK_BIPOLARRUN:
      if (AnyUnitBusy(a_pSequence, TNULL, TTRUE)) return RESULT_RUNNING;
      MakeGroupObstruction(a_pSequence);
      return RESULT_FINISHED;
    case WALK_MANUAL: return UpdateManual(a_pSequence, a_pData);
    case WALK_TOCAMERA: return AnyUnitBusy(a_pSequence, TNULL, TFALSE) ? RESULT_RUNNING : RESULT_FINISHED;
    // The start step gave the target no order, so it is left out; waiting for it could hold the
    // walk until the time limit.
    case WALK_FACETARGET: return AnyUnitBusy(a_pSequence, a_pSequence->GetParticipantUnit(m_eTarget), TFALSE) ? RESULT_RUNNING : RESULT_FINISHED;
    case WALK_WALKBEHIND: return AnyUnitBusy(a_pSequence, a_pSequence->GetParticipantUnit(m_eTarget), TTRUE) ? RESULT_RUNNING : RESULT_FINISHED;
    default: return RESULT_FINISHED;
  }
}

// Comes before the first order a step gives to a steer. The ignore setting is written either way,
// so a value left by an earlier walk does not linger.
void AWalkActivity::TakeControl(ASteer* a_pSteer)
{
  a_pSteer->SetDirectControl(TTRUE);
  a_pSteer->SetIgnoreInvalidPosition((m_uiFlags & FLAG_IGNORE_INVALID_POSITION) != 0);
}

TINT32 AWalkActivity::StartStop(AInteractionSequence* a_pSequence)
{
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
    if (ASteer* pSteer = apUnits[i]->GetSteer())
    {
      TakeControl(pSteer);
      pSteer->Stop();
    }
  // Running, not finished, so that the next update reaches UpdateStep, which makes the group's
  // obstacle.
  return RESULT_RUNNING;
}

// The centre is the mean position of the units that have a steer: units at x 0 and 4 gather around
// x 2. With no such unit it stays at the origin and nobody is moved.
TINT32 AWalkActivity::StartCentral(AInteractionSequence* a_pSequence, TINT32 a_eType)
{
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  TVector4 vCentre(0.0f, 0.0f, 0.0f, 1.0f);
  TINT32 iSummed = 0;
  for (TINT32 i = 0; i < iCount; i++)
    if (ASteer* pSteer = apUnits[i]->GetSteer())
    {
      const TVector4& rPosition = pSteer->GetPositionRef();
      vCentre.x += rPosition.x;
      vCentre.y += rPosition.y;
      vCentre.z += rPosition.z;
      iSummed++;
    }
  if (iSummed > 0)
  {
    const TFLOAT fScale = 1.0f / TFLOAT(iSummed);
    vCentre = TVector4(vCentre.x * fScale, vCentre.y * fScale, vCentre.z * fScale, 1.0f);
  }
  if (!ArrangeAroundCentre(a_pSequence, vCentre)) return RESULT_FAILED;
  if (a_eType == WALK_BIPOLARRUN)
  {
    // Taken from the whole sequence, not from the activity's category, and only after the ring was
    // accepted.
    AUnit* pFirst = a_pSequence->GetParticipantUnit(0);
    ACharacterMovementComponent* pMovement =
        pFirst && pFirst->IsA(&TGetClass(ACharacterUnit)) ? pFirst->GetComponent<ACharacterMovementComponent>() : TNULL;
    if (pMovement) pMovement->SetRunningSpeed(ACharacterMovementComponent::MODE_APPLY, pMovement->GetSpeedFactor());
  }
  return RESULT_RUNNING;
}

void AWalkActivity::ResolveSlotOverlap(const TVector3& a_rSlot, TFLOAT a_fSlotRadius, TFLOAT a_fRadius, TVector3& a_rDirection) const
{
  // A chord on a ring of radius R spans 2 * R * sin(angle / 2), and touching units stand the sum
  // of their radii apart. Two radii of 0.4 on a ring of 0.85 give a sine of about 0.47, so half
  // the angle is about 28 degrees and the turn about 56.
  TFLOAT fSine = (a_fRadius + a_fSlotRadius) * 0.5f / m_fMinRadius;
  // Units too large to stand side by side on the ring would give a sine above 1, outside the
  // arcsine's range; the cap turns them 180 degrees, to the opposite side.
  if (fSine > 1.0f) fSine = 1.0f;
  const TFLOAT fAngle = 2.0f * TMath::ASin(fSine);
  TVector3 vSlot = a_rSlot;
  vSlot.Normalize();
  TVector3 vMinus = vSlot, vPlus = vSlot;
  vMinus.RotateY(-fAngle);
  vPlus.RotateY(fAngle);
  auto fnDistanceSq = [&](const TVector3& a_rV) {
    const TFLOAT dx = a_rV.x - a_rDirection.x, dz = a_rV.z - a_rDirection.z;
    return dx * dx + dz * dz;
  };
  // An exact tie goes to the positive turn.
  TVector3 vChosen = fnDistanceSq(vMinus) < fnDistanceSq(vPlus) ? vMinus : vPlus;
  const TFLOAT fLength = a_rDirection.Magnitude();
  a_rDirection = TVector3(vChosen.x * fLength, vChosen.y * fLength, vChosen.z * fLength);
}

// Places the units in the order GetCategoryUnits lists them; a slot once taken is not moved, so
// later units are the ones turned aside. A slot stores the direction from unit to centre, which is
// also the way the unit will face. False means that no free direction was found or a steer refused
// its goal.
TBOOL AWalkActivity::ArrangeAroundCentre(AInteractionSequence* a_pSequence, const TVector4& a_rCentre)
{
  struct Slot
  {
    TVector3 vDirection;
    TFLOAT fRadius;
  } aSlots[MAX_RING_UNITS];
  TINT32 iSlots = 0;

  AUnit* apUnits[kWalkMaxUnits];
  TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  if (iCount > MAX_RING_UNITS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AWalkActivity: more than %d units for a ring; the rest stay where they stand\n", MAX_RING_UNITS);
    iCount = MAX_RING_UNITS;
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    ASteer* pSteer = apUnits[i]->GetSteer();
    if (!pSteer) continue;
    const TVector4& rPosition = pSteer->GetPositionRef();
    TVector4 vToCentre(a_rCentre.x - rPosition.x, a_rCentre.y - rPosition.y, a_rCentre.z - rPosition.z, 0.0f);
    TFLOAT fLength = vToCentre.Magnitude();
    const TFLOAT fRadius = pSteer->GetRadius();
    // A unit standing on the centre has no direction of its own, so its facing is used; fLength
    // stays near zero and is brought to the ring's radii below.
    if (fLength < 0.001f) vToCentre = pSteer->GetFacingRef();
    TVector3 vDirection(vToCentre.x, 0.0f, vToCentre.z);
    vDirection.Normalize();
    const TVector3 vFirst = vDirection;

    // Turning away from one slot can run into another, so the nearest slot is looked up again
    // after each turn. The sixth turn gives up without another test.
    for (TINT32 iChecks = 0;;)
    {
      TINT32 iNearest = -1;
      TFLOAT fNearestSq = 0.0f;
      for (TINT32 j = 0; j < iSlots; j++)
      {
        const TFLOAT dx = aSlots[j].vDirection.x - vDirection.x, dz = aSlots[j].vDirection.z - vDirection.z;
        if (iNearest < 0 || dx * dx + dz * dz < fNearestSq)
        {
          iNearest = j;
          fNearestSq = dx * dx + dz * dz;
        }
      }
      // The slots are directions: their chord, scaled by the inner ring's
      // radius, is how far apart the two units stand. Units that just touch
      // do not overlap: a unit turned aside lands exactly touching the slot
      // it was turned from.
      if (iNearest < 0 || TMath::Sqrt(fNearestSq) * m_fMinRadius > fRadius + aSlots[iNearest].fRadius - kWalkTouchTolerance) break;
      ResolveSlotOverlap(aSlots[iNearest].vDirection, aSlots[iNearest].fRadius, fRadius, vDirection);
      if (++iChecks == 6)
      {
        // Without FLAG_NO_FAIL the whole walk fails; with it the unit takes its first direction
        // and may overlap another.
        if (!(m_uiFlags & FLAG_NO_FAIL)) return TFALSE;
        vDirection = vFirst;
        break;
      }
    }
    aSlots[iSlots].vDirection = vDirection;
    aSlots[iSlots].fRadius = fRadius;
    iSlots++;

    // A unit already between the two radii keeps its distance: with radii 1 and 2, a distance of
    // 0.3 becomes 1, 1.5 stays and 3 becomes 2. If the inner radius is the larger one, the outer
    // wins.
    fLength = TMath::Min(TMath::Max(fLength, m_fMinRadius), m_fMaxRadius);
    // Subtracted because the direction points inward: a unit at x 3, with the centre at 0, has
    // direction -1 and on a ring of 0.85 is sent to x 0.85.
    const TVector4 vTarget(a_rCentre.x - vDirection.x * fLength, a_rCentre.y, a_rCentre.z - vDirection.z * fLength, 1.0f);
    if (!SeekPointFacing(apUnits[i], vTarget, TVector4(vDirection.x, 0.0f, vDirection.z, 0.0f))) return TFALSE;
  }
  return TTRUE;
}

TBOOL AWalkActivity::AnyUnitBusy(AInteractionSequence* a_pSequence, AUnit* a_pExcept, TBOOL a_bWalking)
{
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
  {
    ASteer* pSteer = apUnits[i] != a_pExcept ? apUnits[i]->GetSteer() : TNULL;
    // Units without a steer never count as busy, so they cannot hold a walk up.
    if (pSteer && (a_bWalking ? pSteer->IsSeeking() : !pSteer->IsFacingDesiredClosely())) return TTRUE;
  }
  return TFALSE;
}

void AWalkActivity::TurnToward(ASteer* a_pSteer, const TVector4& a_rPoint)
{
  TakeControl(a_pSteer);
  a_pSteer->Stop();
  a_pSteer->FaceDirection(WalkFlatDirection(a_pSteer->GetPositionRef(), a_rPoint));
}

TINT32 AWalkActivity::StartTurnToCamera(AInteractionSequence* a_pSequence)
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  // Without a camera matrix the units turn toward the world origin.
  const TVector4 vCamera = pCamera ? TVector4(pCamera->GetTranslation().x, pCamera->GetTranslation().y, pCamera->GetTranslation().z, 1.0f) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
    if (ASteer* pSteer = apUnits[i]->GetSteer()) TurnToward(pSteer, vCamera);
  return RESULT_RUNNING;
}

TINT32 AWalkActivity::StartFaceTarget(AInteractionSequence* a_pSequence)
{
  AUnit* pTarget = a_pSequence->GetParticipantUnit(m_eTarget);
  ASteer* pTargetSteer = pTarget ? pTarget->GetSteer() : TNULL;
  if (!pTargetSteer) return RESULT_FINISHED;
  // The target's position moved by its facing vector, so the units look at a spot ahead of it. The
  // spot is not updated if the target moves later.
  const TVector4 vPoint = pTargetSteer->GetPositionRef() + pTargetSteer->GetFacingRef();
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
    if (ASteer* pSteer = apUnits[i] != pTarget ? apUnits[i]->GetSteer() : TNULL) TurnToward(pSteer, vPoint);
  return RESULT_RUNNING;
}

TINT32 AWalkActivity::StartWalkBehind(AInteractionSequence* a_pSequence)
{
  AUnit* pTarget = a_pSequence->GetParticipantUnit(m_eTarget);
  ASteer* pTargetSteer = pTarget ? pTarget->GetSteer() : TNULL;
  if (!pTargetSteer) return RESULT_FINISHED;
  // For a target at z 10 facing along +z, an inner radius of 0.85 gives z 9.15. The height then
  // comes from the terrain, as the ground there may differ from the target's height.
  TVector4 vPoint = pTargetSteer->GetPositionRef() - pTargetSteer->GetFacingRef() * m_fMinRadius;
  vPoint.w = 1.0f;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) vPoint.y = pTerrain->GetGroundHeightTop(vPoint.x, vPoint.z, 0);
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  // The result is not checked, so a refused seek does not fail this walk.
  for (TINT32 i = 0; i < iCount; i++)
    if (apUnits[i] != pTarget) SeekPoint(apUnits[i], vPoint, m_fGoalToleranceSq);
  return RESULT_RUNNING;
}

// A unit without a steer counts as a success, so it does not fail the group.
TBOOL AWalkActivity::SeekPoint(AUnit* a_pUnit, const TVector4& a_rPoint, TFLOAT a_fToleranceSq)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer) return TTRUE;
  TakeControl(pSteer);
  return pSteer->SeekPoint(TVector4(a_rPoint.x, a_rPoint.y, a_rPoint.z, 1.0f), a_fToleranceSq);
}

TBOOL AWalkActivity::SeekPointFacing(AUnit* a_pUnit, const TVector4& a_rPoint, const TVector4& a_rFacing)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer) return TTRUE;
  TakeControl(pSteer);
  return pSteer->SeekPointFacing(TVector4(a_rPoint.x, a_rPoint.y, a_rPoint.z, 1.0f), a_rFacing);
}

TINT32 AWalkActivity::StartManual(AInteractionSequence* a_pSequence, RunData* a_pData)
{
  auto* pMessage = static_cast<AWorldPositionActivityMessage*>(a_pSequence->FindMessage(&TGetClass(AWorldPositionActivityMessage), TPString8("manualpoint")));
  // Without a recorded point there is nowhere to walk.
  if (!pMessage || !pMessage->IsA(&TGetClass(AWorldPositionActivityMessage)))
  {
    TUtil::Log(TUtil::LogType_Warning, "AWalkActivity: a manual walk without a \"manualpoint\"; nobody moves\n");
    return RESULT_FINISHED;
  }
  // Copied into the scratch block so that UpdateManual need not look the message up again.
  a_pData->m_vManualPoint = pMessage->GetPosition();
  a_pData->m_vManualDirection = pMessage->GetDirection();
  a_pData->m_bTurning = TFALSE;
  const TVector4 vPoint(a_pData->m_vManualPoint.x, a_pData->m_vManualPoint.y, a_pData->m_vManualPoint.z, 1.0f);
  const TVector4 vFacing(a_pData->m_vManualDirection.x, a_pData->m_vManualDirection.y, a_pData->m_vManualDirection.z, 0.0f);
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  // Counts all participants, not just the category, so a single walker among several also gets an
  // offset goal.
  const TBOOL bSeveral = a_pSequence->GetNumParticipants() > 1;
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (m_uiFlags & FLAG_SNAP_TO_GOAL)
    {
      if (!SeekPointFacing(apUnits[i], vPoint, vFacing)) return RESULT_FAILED;
      continue;
    }
    TVector4 vOwn = vPoint;
    ASteer* pSteer = apUnits[i]->GetSteer();
    if (bSeveral && pSteer)
    {
      // Points from the goal back to the unit, which puts each unit's own goal on the side it
      // comes from: a radius of 0.5 gives a goal 0.6 from the point.
      const TVector4 vAway = WalkFlatDirection(vPoint, pSteer->GetPositionRef());
      vOwn = vPoint + vAway * (1.2f * pSteer->GetRadius());
      vOwn.w = 1.0f;
    }
    if (!SeekPoint(apUnits[i], vOwn, m_fGoalToleranceSq)) return RESULT_FAILED;
  }
  return RESULT_RUNNING;
}

TINT32 AWalkActivity::UpdateManual(AInteractionSequence* a_pSequence, RunData* a_pData)
{
  const TVector4 vPoint(a_pData->m_vManualPoint.x, a_pData->m_vManualPoint.y, a_pData->m_vManualPoint.z, 1.0f);
  const TVector4 vFacing(a_pData->m_vManualDirection.x, a_pData->m_vManualDirection.y, a_pData->m_vManualDirection.z, 0.0f);
  AUnit* apUnits[kWalkMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWalkMaxUnits);
  if (iCount == 0) return RESULT_FINISHED;
  TBOOL bAllSettled = TTRUE, bSeeksOk = TTRUE;
  for (TINT32 i = 0; i < iCount; i++)
  {
    ASteer* pSteer = apUnits[i]->GetSteer();
    if (!pSteer) continue;
    if (pSteer->IsSeeking())
    {
      bAllSettled = TFALSE;
      continue;
    }
    const TVector4 vPosition = pSteer->GetPositionRef();
    const TBOOL bSnap = (m_uiFlags & FLAG_SNAP_TO_GOAL) != 0;
    // Asked for its result: false fails the walk after the loop, and the Stop that follows ends
    // the new seek at once.
    if (!(bSnap ? SeekPointFacing(apUnits[i], vPoint, vFacing) : SeekPoint(apUnits[i], vPoint, m_fGoalToleranceSq))) bSeeksOk = TFALSE;
    pSteer->Stop();
    if (bSnap) continue;
    // Toward the recorded point itself, not the unit's offset goal, so a group standing around it
    // faces inward. On the exact spot there is no direction, and the unit counts as settled.
    TVector4 vDirection(vPoint.x - vPosition.x, 0.0f, vPoint.z - vPosition.z, 0.0f);
    if (vDirection.MagnitudeSq() > 0.0f)
    {
      vDirection.Normalise();
      pSteer->FaceDirection(vDirection);
      if (!pSteer->IsFacingDesiredClosely()) bAllSettled = TFALSE;
    }
  }
  // Checked after the loop, so one refusal does not keep the remaining units from being handled,
  // and before the settled test, so failure outranks units still on their way.
  if (!bSeeksOk) return RESULT_FAILED;
  return bAllSettled ? RESULT_FINISHED : RESULT_RUNNING;
}

void AWalkActivity::MakeGroupObstruction(AInteractionSequence* a_pSequence)
{
  const TClass* pClass = &TGetClass(AKinematicsObstructionActivityMessage);
  // A message left by an earlier walk of the same sequence is kept, so a second one is not
  // attached.
  if (a_pSequence->FindMessage(pClass, TPString8())) return;
  // With the pool empty the group simply makes no obstacle.
  if (AInteractionActivityMessage* pMessage = a_pSequence->AttachMessage(pClass, TPString8()))
    static_cast<AKinematicsObstructionActivityMessage*>(pMessage)->CreateObstruction();
}
