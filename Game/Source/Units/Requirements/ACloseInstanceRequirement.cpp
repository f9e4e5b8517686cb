/*
 * Asks the regrowth manager, for each unit, whether an object of the wanted types stands in front
 * of it. Parse gathers the types into one mask and reads the two limits; Evaluate hands them to
 * FindObjectInFront with the unit's position and facing, and records whether an object came back.
 */
#include "Units/Requirements/ACloseInstanceRequirement.h"

#include "Math/TVector2.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ACloseInstanceRequirement, AInteractionRequirement, 0, 1)

TBOOL ACloseInstanceRequirement::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return AInteractionRequirement::Parse(a_pBlock);
  // The block is walked instead of being asked once for "type", so that repeated entries add up:
  // two of them leave both types in m_oTypes.
  for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szType = szName && T2String8::CompareNoCase(szName, "type") == 0 ? AInteractionData::AsString(pProperty->GetValue()) : TNULL;
    if (!szType) continue;
    ARegrowthManager::TypeMask oType;
    oType.FromName(TPString8(szType));
    m_oTypes.Or(oType);
  }
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("maxradius")) AInteractionData::ReadNumber(pValue, m_fMaxRadius, "ACloseInstanceRequirement", "maxradius");
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("facingthresh"))
    AInteractionData::ReadNumber(pValue, m_fFacingThreshold, "ACloseInstanceRequirement", "facingthresh");
  return AInteractionRequirement::Parse(a_pBlock);
}

void ACloseInstanceRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.GetUnit(i);
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    // A unit without a steer gets no result at all, whereas a missing regrowth manager records a
    // failure for each unit that has one.
    if (!pSteer) continue;
    TINT32 iType = -1;
    // Only x and z go into the search, so the facing is taken on the ground plane.
    const TVector4& rFacing = pSteer->GetFacingRef();
    const TBOOL bFound =
        pRegrowth && pRegrowth->FindObjectInFront(pSteer->GetPositionRef(), TVector2(rFacing.x, rFacing.z), m_oTypes, iType, m_fMaxRadius, m_fFacingThreshold) != TNULL;
    SetUnitResult(m_eCategory, i, bFound);
  }
}
