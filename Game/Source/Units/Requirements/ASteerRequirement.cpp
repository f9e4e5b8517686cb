/*
 * Compares the class name of player 0's steer with a name from the data and answers through the
 * weight alone; the unit list is not read.
 */
#include "Units/Requirements/ASteerRequirement.h"

#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerRequirement, AInteractionRequirement, 0, 1)

TBOOL ASteerRequirement::Parse(const PBProperties* a_pBlock)
{
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("steer") : TNULL)
    AInteractionData::ReadPString(pValue, m_SteerName, "ASteerRequirement", "steer");
  return AInteractionRequirement::Parse(a_pBlock);
}

void ASteerRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // A missing manager, player or steer counts as a mismatch, and so gives weight 1 when inverted.
  const TBOOL bSame = pSteer && T2String8::CompareNoCase(pSteer->GetClass()->GetName(), m_SteerName.GetCString()) == 0;
  // The inequality applies the inversion: a match gives 1 normally and 0 inverted.
  m_oMask.m_fWeight = bSame != m_bInvert ? 1.0f : 0.0f;
}
