/*
 * Turns the units of one category toward a point and can hold the interaction until they have
 * turned. Parse maps the "target" word to one flag and reads just the keys that target needs.
 * Start resolves the flag to a point through FindTargetPoint and hands each unit's steer a level
 * direction of length one. Update does no steering; with "block" it polls the steers until they
 * face that direction. The point is worked out once, in Start, so a target that moves afterwards
 * is not followed.
 */
#include "Units/Activities/AFacingActivity.h"

#include <cstring>

#include "Helpers/AGateManager.h"
#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS(AFacingActivity, AInteractionActivity, 0, 1)

namespace {

constexpr const char* kFacingOwner = "AFacingActivity";
// Size of the stack arrays and the limit passed to GetCategoryUnits; units beyond 32 are neither
// averaged, turned nor waited for.
constexpr TINT32 kFacingMaxUnits = 32;

struct FacingTargetName
{
  const char* szName;
  TUINT16 uiFlag;
};

// One flag for each "target" word; FindTargetPoint decides what the flag means.
const FacingTargetName s_aFacingTargets[] = {
    {"faceclosestpadlock", AFacingActivity::FACING_PADLOCK}, {"secondary", AFacingActivity::FACING_SECONDARY},
    {"primary", AFacingActivity::FACING_PRIMARY},            {"search", AFacingActivity::FACING_SEARCH},
    {"network", AFacingActivity::FACING_NETWORK},            {"interaction", AFacingActivity::FACING_INTERACTION},
    {"goal", AFacingActivity::FACING_GOAL},                  {"goalfacing", AFacingActivity::FACING_GOALFACING},
    {"area", AFacingActivity::FACING_AREA},                  {"milkweed", AFacingActivity::FACING_MILKWEED},
};

// Asks a single unit of the category for its area. The sequence must not be null, which Start
// checks before it gets here. The type test has to come before the cast, because the area is read
// through ACommonSteer; any other steer gives null.
AInteriorArea* FacingCurrentArea(AInteractionSequence* a_pSequence, TINT32 a_iCategory)
{
  AUnit* apUnits[1];
  ASteer* pSteer = a_pSequence->GetCategoryUnits(a_iCategory, apUnits, 1) == 1 ? apUnits[0]->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(ACommonSteer))) return TNULL;
  return static_cast<ACommonSteer*>(pSteer)->GetCurrentArea();
}

}  // namespace

TBOOL AFacingActivity::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return AInteractionActivity::Parse(a_pBlock);
  const char* szTarget = AInteractionData::AsString(a_pBlock->GetProperty("target"));
  TUINT16 uiTarget = 0;
  // The comparison is exact, including case. An unknown or absent word leaves the flag 0, so no
  // point is found and nobody turns.
  for (const FacingTargetName& rName : s_aFacingTargets)
    if (szTarget && (strcmp(szTarget, rName.szName) == 0)) uiTarget = rName.uiFlag;
  const TBOOL bRadius = uiTarget == FACING_SECONDARY || uiTarget == FACING_PRIMARY || uiTarget == FACING_SEARCH;
  if (const PBPropertyValue* pValue = bRadius ? a_pBlock->GetProperty("maxradius") : TNULL)
    AInteractionData::ReadNumber(pValue, m_fMaxRadius, kFacingOwner, "maxradius");
  // The type is resolved here, once. An unknown name leaves it null, and FindTargetUnit then finds
  // nobody.
  if (uiTarget == FACING_SEARCH)
  {
    const char* szType = AInteractionData::AsString(a_pBlock->GetProperty("targettype"));
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    m_pTargetType = szType && pUnits ? pUnits->FindUnitType(szType) : TNULL;
  }
  if (uiTarget == FACING_NETWORK)
  {
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("network")) AInteractionData::ReadPString(pValue, m_NetworkName, kFacingOwner, "network");
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("area")) AInteractionData::ReadPString(pValue, m_AreaName, kFacingOwner, "area");
  }
  if (uiTarget == FACING_INTERACTION)
    if (const char* szCategory = AInteractionData::AsString(a_pBlock->GetProperty("targetcategory")))
      m_eTargetCategory = AInteractionSequence::GetCategoryFromName(szCategory);
  if (uiTarget == FACING_GOAL || uiTarget == FACING_GOALFACING)
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("goaltype")) AInteractionData::ReadPString(pValue, m_GoalName, kFacingOwner, "goaltype");
  m_uiFlags |= uiTarget;
  // A "block" value whose payload is zero counts the same as no key.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("block"))
    if (pValue->GetPayload() != 0) m_uiFlags |= FACING_BLOCK;
  return AInteractionActivity::Parse(a_pBlock);
}

TBOOL AFacingActivity::GetCategoryCentre(AInteractionSequence* a_pSequence, TINT32 a_iCategory, TVector4& a_rOut)
{
  a_rOut = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  AUnit* apUnits[kFacingMaxUnits];
  const TINT32 iCount = a_pSequence ? a_pSequence->GetCategoryUnits(a_iCategory, apUnits, kFacingMaxUnits) : 0;
  // Counts the units that have a steer, since the others add nothing to the sum. With three units,
  // one lacking a steer and the others at x 2 and 6, the mean is 8 / 2 = 4, not 8 / 3.
  TINT32 iSummed = 0;
  for (TINT32 i = 0; i < iCount; i++)
    if (ASteer* pSteer = apUnits[i]->GetSteer())
    {
      const TVector4& rPosition = pSteer->GetPositionRef();
      a_rOut.x += rPosition.x;
      a_rOut.y += rPosition.y;
      a_rOut.z += rPosition.z;
      iSummed++;
    }
  // Also keeps the division below from a zero count.
  if (iSummed == 0) return TFALSE;
  const TFLOAT fScale = 1.0f / TFLOAT(iSummed);
  a_rOut = TVector4(a_rOut.x * fScale, a_rOut.y * fScale, a_rOut.z * fScale, 1.0f);
  return TTRUE;
}

AUnit* AFacingActivity::FindTargetUnit(const TVector4& a_rPoint, const AUnitType* a_pType, TFLOAT a_fRadius)
{
  if (!a_pType) return TNULL;
  // The type named "player" is not searched for among the units; player 0 is taken from the player
  // manager instead.
  if (a_pType->GetName() != TPString8("player"))
  {
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    // The cast is there because the type is held as const while the search takes a non-const
    // pointer.
    return pUnits ? pUnits->FindNearestUnit(a_rPoint, const_cast<AUnitType*>(a_pType), a_fRadius, TNULL) : TNULL;
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // Squares are compared, which saves a root: with a radius of 5 the squared distance must be
  // below 25, so a player exactly 5 away is not found.
  return pSteer && TVector4::DistanceSq(pSteer->GetPositionRef(), a_rPoint) < a_fRadius * a_fRadius ? pPlayer : TNULL;
}

// The flags are tested in a fixed order and the first one set decides. A branch that finds nothing
// returns false and does not fall through to the next target.
TBOOL AFacingActivity::FindTargetPoint(AInteractionSequence* a_pSequence, TVector4& a_rOut)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  if (m_uiFlags & FACING_SEARCH)
  {
    TVector4 vCentre;
    GetCategoryCentre(a_pSequence, m_eCategory, vCentre);
    AUnit* pTarget = FindTargetUnit(vCentre, m_pTargetType, m_fMaxRadius);
    if (!pTarget || !pTarget->GetSteer()) return TFALSE;
    a_rOut = pTarget->GetSteer()->GetPositionRef();
    return TTRUE;
  }
  if (m_uiFlags & FACING_NETWORK)
  {
    AInteriorNetwork* pNetwork = TNULL;
    AInteriorArea* pArea = pNetworks ? pNetworks->FindArea(m_NetworkName, m_AreaName, pNetwork) : TNULL;
    if (!pArea) return TFALSE;
    pArea->GetCentre(a_rOut);
    return TTRUE;
  }
  // The centre is that of "targetcategory", while the units being turned are those of m_eCategory.
  if (m_uiFlags & FACING_INTERACTION) return GetCategoryCentre(a_pSequence, m_eTargetCategory, a_rOut);
  if (m_uiFlags & (FACING_GOAL | FACING_GOALFACING))
  {
    // The goal is looked up by its name in the network the manager returns without arguments; the
    // "network" and "area" keys play no part here.
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
    AInteriorGoal* pGoal = pNetwork ? pNetwork->GetGoal(m_GoalName) : TNULL;
    if (!pGoal) return TFALSE;
    pGoal->GetPosition(a_rOut);
    // Moves the point from the goal along its facing, so a unit standing on the goal turns the way
    // the goal faces: goal (4, 0, 2) with facing (0, 0, 1) gives (4, 0, 3). The addition covers w
    // as well, hence the reset to 1 below.
    if (m_uiFlags & FACING_GOALFACING) a_rOut = a_rOut + pGoal->GetFacing();
    a_rOut.w = 1.0f;
    return TTRUE;
  }
  if (m_uiFlags & FACING_AREA)
  {
    AInteriorArea* pArea = FacingCurrentArea(a_pSequence, m_eCategory);
    if (!pArea) return TFALSE;
    pArea->GetCentre(a_rOut);
    return TTRUE;
  }
  if (m_uiFlags & FACING_MILKWEED)
  {
    AInteriorArea* pArea = FacingCurrentArea(a_pSequence, m_eCategory);
    if (!pArea) return TFALSE;
    // The request carries the area in and the answer out. The result is read straight after the
    // call, so it has to be answered before Request returns; a_rOut is written only on success.
    AScreenRequest oSpot(AScreenRequest::KIND_MILKWEED_SPOT);
    oSpot.pArea = pArea;
    AStateStackService::Get().Request(oSpot);
    if (oSpot.bResult) a_rOut = oSpot.vPosition;
    return oSpot.bResult;
  }
  if (m_uiFlags & FACING_PADLOCK) return FindPadlockPoint(a_rOut);
  // "primary" and "secondary" turn nobody.
  return TFALSE;
}

TBOOL AFacingActivity::FindPadlockPoint(TVector4& a_rOut)
{
  AGateManager* pGates = AGateManager::GetSingleton();
  // The range is squared: 150 stands for about 12.2 units.
  AGateManager::Gate* pPadlock = pGates ? pGates->FindNearbyPadlock(PADLOCK_RANGE_SQ) : TNULL;
  if (!pPadlock) return TFALSE;
  a_rOut = pPadlock->GetPosition();
  return TTRUE;
}

TINT32 AFacingActivity::Start(AInteractionSequence* a_pSequence)
{
  TVector4 vPoint;
  if (!a_pSequence || !FindTargetPoint(a_pSequence, vPoint))
  {
    // With no point to face, these targets finish even when "block" is set. The others, such as a
    // goal or padlock, still give the blocking answer.
    const TUINT16 uiFinishing = FACING_SEARCH | FACING_NETWORK | FACING_INTERACTION | FACING_AREA | FACING_MILKWEED;
    return (m_uiFlags & uiFinishing) ? RESULT_FINISHED : GetBlockingAnswer();
  }
  AUnit* apUnits[kFacingMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kFacingMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
  {
    ASteer* pSteer = apUnits[i]->GetSteer();
    if (!pSteer) continue;
    TVector4 vDirection = vPoint - pSteer->GetPositionRef();
    // Height is dropped so that units turn on the level and do not tilt toward a higher or lower
    // point.
    vDirection.y = 0.0f;
    vDirection.w = 0.0f;
    const TFLOAT fLengthSq = vDirection.MagnitudeSq();
    // Within about 0.01 units of the point there is no usable direction, and scaling by the
    // inverse length would blow up; the unit gets no new direction.
    if (fLengthSq <= 0.0001f) continue;
    // Scales to length one: an offset of 3 in x and 4 in z has a squared length of 25 and becomes
    // 0.6 and 0.8.
    pSteer->FaceDirection(vDirection * (1.0f / TMath::Sqrt(fLengthSq)));
  }
  return GetBlockingAnswer();
}

TINT32 AFacingActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!(m_uiFlags & FACING_BLOCK) || !a_pSequence) return RESULT_FINISHED;
  AUnit* apUnits[kFacingMaxUnits];
  // The units are gathered afresh on each Update. One that is not yet facing is enough to keep
  // running; units without a steer do not hold it, and an empty category finishes at once.
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kFacingMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
    if (ASteer* pSteer = apUnits[i]->GetSteer())
      if (!pSteer->IsFacingDesired(0.99f)) return RESULT_RUNNING;
  return RESULT_FINISHED;
}
