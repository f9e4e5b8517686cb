/*
 * Tests whether a unit's facing points close enough to a target. Parse picks one kind of target
 * and records it as a flag, on which Evaluate branches: a goal in the player's current area, the
 * player, or a second candidate of the interaction. All three end in IsFacingDirection, which
 * compares the flattened direction with the threshold. With no known target, Evaluate records
 * nothing.
 */
#include "Units/Requirements/AFacingRequirement.h"

#include <cstring>

#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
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
#include "Units/Interaction/AInteractionUnitList.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AFacingRequirement, AInteractionRequirement, 0, 1)

namespace {

constexpr const char* kFacingRequirementOwner = "AFacingRequirement";

AUnit* FacingRequirementPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayer(0) : TNULL;
}

}  // namespace

TBOOL AFacingRequirement::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return AInteractionRequirement::Parse(a_pBlock);
  const char* szTarget = AInteractionData::AsString(a_pBlock->GetProperty("target"));
  // The three target names exclude each other, so one Parse sets at most one of the goal, search
  // and interaction flags.
  if (szTarget && (strcmp(szTarget, "goal") == 0))
  {
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("goal")) AInteractionData::ReadPString(pValue, m_GoalName, kFacingRequirementOwner, "goal");
    m_uiFlags |= FACINGREQ_GOAL;
  }
  else if (szTarget && (strcmp(szTarget, "search") == 0))
  {
    const char* szType = AInteractionData::AsString(a_pBlock->GetProperty("targettype"));
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    m_pTargetType = szType && pUnits ? pUnits->FindUnitType(szType) : TNULL;
    // A target type that names no type would decide nothing: the
    // requirement is dropped.
    if (!m_pTargetType)
    {
      TUtil::Log(TUtil::LogType_Warning, "AFacingRequirement: unknown targettype \"%s\"; dropped\n", szType ? szType : "");
      // This leaves before the base Parse, so the properties it reads are not taken in either.
      return TFALSE;
    }
    if (m_pTargetType->GetName() != TPString8("player"))
    {
      if (const PBPropertyValue* pValue = a_pBlock->GetProperty("maxradius")) AInteractionData::ReadNumber(pValue, m_fMaxRadius, kFacingRequirementOwner, "maxradius");
    }
    else
      m_uiFlags |= FACINGREQ_PLAYER;
    m_uiFlags |= FACINGREQ_SEARCH;
  }
  else if (szTarget && (strcmp(szTarget, "interaction") == 0))
  {
    if (const char* szCategory = AInteractionData::AsString(a_pBlock->GetProperty("targetcategory")))
      m_eTargetCategory = AInteractionSequence::GetCategoryFromName(szCategory);
    m_uiFlags |= FACINGREQ_INTERACTION;
  }
  if (const char* szFacing = AInteractionData::AsString(a_pBlock->GetProperty("facingtype")))
  {
    if ((strcmp(szFacing, "targetpos") == 0))
      m_uiFlags |= FACINGREQ_TARGETPOS;
    else if ((strcmp(szFacing, "targetfacing") == 0))
      m_uiFlags |= FACINGREQ_TARGETFACING;
  }
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("threshold")) AInteractionData::ReadNumber(pValue, m_fThreshold, kFacingRequirementOwner, "threshold");
  return AInteractionRequirement::Parse(a_pBlock);
}

// Height is dropped before normalising, so a target above or below is judged by its ground
// direction. For a facing of (0, 0, 1) and a direction of (5, 7, 12), the flattened unit vector is
// about (0.38, 0, 0.92); the dot product of 0.92 exceeds the default 0.8 and passes. A value equal
// to the threshold fails.
TBOOL AFacingRequirement::IsFacingDirection(AUnit* a_pUnit, TVector4 a_vDirection) const
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer) return TFALSE;
  a_vDirection.y = 0.0f;
  a_vDirection.Normalise();
  return TVector4::DotProduct3(pSteer->GetFacingRef(), a_vDirection) > m_fThreshold;
}

TBOOL AFacingRequirement::IsFacingUnit(AUnit* a_pUnit, AUnit* a_pOther) const
{
  if (!a_pUnit || !a_pOther || !a_pUnit->GetSteer() || !a_pOther->GetSteer()) return TFALSE;
  return IsFacingDirection(a_pUnit, a_pOther->GetSteer()->GetPositionRef() - a_pUnit->GetSteer()->GetPositionRef());
}

void AFacingRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  if (m_uiFlags & FACINGREQ_GOAL)
  {
    AUnit* pPlayer = FacingRequirementPlayer();
    ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
    // The current area is known only to an ACommonSteer, so the class is checked before the cast;
    // with another steer no goal is found and the player fails.
    AInteriorArea* pArea = pSteer && pSteer->IsA(&TGetClass(ACommonSteer)) ? static_cast<ACommonSteer*>(pSteer)->GetCurrentArea() : TNULL;
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
    AInteriorGoal* pGoal = pArea && pNetwork ? pNetwork->GetGoalInArea(m_GoalName, pArea->GetIndex()) : TNULL;
    TBOOL bOk = TFALSE;
    // A goal is found only if there is an area, which in turn needs the player and its steer, so
    // both can be used here without another check.
    if (pGoal)
    {
      TVector4 vGoal;
      pGoal->GetPosition(vGoal);
      bOk = (m_uiFlags & FACINGREQ_TARGETFACING) ? IsFacingDirection(pPlayer, pGoal->GetFacing()) : IsFacingDirection(pPlayer, vGoal - pSteer->GetPositionRef());
    }
    // Only the player's own entry is written; other units get no result from this mode.
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
      if (pPlayer && a_rUnits.GetUnit(i) == pPlayer) SetUnitResult(m_eCategory, i, bOk);
  }
  else if (m_uiFlags & FACINGREQ_SEARCH)
  {
    // Only the player's type is judged.
    if (!(m_uiFlags & FACINGREQ_PLAYER)) return;
    AUnit* pPlayer = FacingRequirementPlayer();
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    {
      AUnit* pUnit = a_rUnits.GetUnit(i);
      // The player is failed as a candidate, since it cannot face itself.
      SetUnitResult(m_eCategory, i, pPlayer && pUnit != pPlayer && IsFacingUnit(pUnit, pPlayer));
    }
  }
  else if (m_uiFlags & FACINGREQ_INTERACTION)
  {
    // Each unit's bit in each mask starts as m_bInvert. The code below writes only for a pair that
    // does face, so the remaining bits keep this value.
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
      for (TINT32 iMask = 0; iMask < AInteractionUnitMask::NUM_MASKS; iMask++) m_oMask.Set(iMask, i, m_bInvert);
    // The category numbers serve as positions in the list too: the unit at index m_eCategory is
    // tested against the one at m_eTargetCategory.
    AUnit* pA = a_rUnits.GetUnit(m_eCategory);
    AUnit* pB = a_rUnits.GetUnit(m_eTargetCategory);
    // With categories 0 and 1, unit 0 facing unit 1 passes each unit in the category of its own
    // index.
    if (IsFacingUnit(pA, pB))
    {
      SetUnitResult(m_eCategory, m_eCategory, TTRUE);
      SetUnitResult(m_eTargetCategory, m_eTargetCategory, TTRUE);
    }
    // The other direction passes the pair with roles exchanged: unit 0 in category 1 and unit 1 in
    // category 0. Both blocks apply when the two face each other.
    if (IsFacingUnit(pB, pA))
    {
      SetUnitResult(m_eTargetCategory, m_eCategory, TTRUE);
      SetUnitResult(m_eCategory, m_eTargetCategory, TTRUE);
    }
  }
}
