/*
 * Reads two distance bounds at load and later turns the gap between the first two units of a list
 * into a weight of 1 or 0. No unit gets a result of its own.
 */
#include "Units/Requirements/AProximityRequirement.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"

using namespace Vorlen;

TDEFINE_CLASS(AProximityRequirement, AInteractionRequirement, 0, 1)

TBOOL AProximityRequirement::Parse(const PBProperties* a_pBlock)
{
  const PBPropertyValue* pMin = a_pBlock ? a_pBlock->GetProperty("mindistance") : TNULL;
  if (!pMin) return TFALSE;
  AInteractionData::ReadNumber(pMin, m_fMinDistance, "AProximityRequirement", "mindistance");
  const PBPropertyValue* pMax = a_pBlock->GetProperty("maxdistance");
  if (!pMax) return TFALSE;
  AInteractionData::ReadNumber(pMax, m_fMaxDistance, "AProximityRequirement", "maxdistance");
  return AInteractionRequirement::Parse(a_pBlock);
}

void AProximityRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  TFLOAT fWeight = 1.0f;
  AUnit* pFirst = a_rUnits.GetUnit(0);
  AUnit* pSecond = a_rUnits.GetUnit(1);
  // With fewer than two units, or one without a steer, no distance is tested and the weight stays
  // 1, which inverts to 0.
  if (a_rUnits.m_iNumUnits >= 2 && pFirst && pSecond && pFirst->GetSteer() && pSecond->GetSteer())
  {
    const TFLOAT fDistance = TVector4::Distance(pSecond->GetSteer()->GetPositionRef(), pFirst->GetSteer()->GetPositionRef());
    // Both bounds are inclusive: with 5 and 10, a distance of 10 keeps weight 1 and 10.5 gives 0.
    if (fDistance < m_fMinDistance || fDistance > m_fMaxDistance) fWeight = 0.0f;
  }
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fWeight : fWeight;
}
