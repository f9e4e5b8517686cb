/*
 * Looks in front of each steered unit of the category for a regrowth object, then takes, regrows
 * or replaces it as the mode bits say. Parse sets the modes, the type mask and the radius; Update
 * does the lookup and passes a found object to MakeUnit, whose unit is added to the sequence being
 * walked.
 */
#include "Units/Activities/AMakeInstanceActivity.h"

#include <cstring>

#include "Assets/AModelInstance.h"
#include "Math/TVector2.h"
#include "Physics/ACollisionObject.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AMakeInstanceActivity, AInteractionActivity, 0, 1)

TBOOL AMakeInstanceActivity::Parse(const PBProperties* a_pBlock)
{
  static const struct
  {
    const char* szKey;
    TUINT32 uiMode;
  } s_aModes[] = {{"make", MAKEINSTANCE_MAKE}, {"regrow", MAKEINSTANCE_REGROW}, {"destroy", MAKEINSTANCE_DESTROY}};
  // Collected apart from m_uiMode so that the default, make and regrow, survives when no mode is
  // true. "destroy" alone as true replaces it with destroy only, while "make" as false changes
  // nothing.
  TUINT32 uiMode = 0;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    for (const auto& rMode : s_aModes)
    {
      TBOOL bOn = TFALSE;
      if (strcmp(szName, rMode.szKey) == 0 && AInteractionData::ReadBool(pValue, bOn, "AMakeInstanceActivity", szName) && bOn) uiMode |= rMode.uiMode;
    }
    const char* szType = T2String8::CompareNoCase(szName, "type") == 0 ? AInteractionData::AsString(pValue) : TNULL;
    if (szType)
    {
      ARegrowthManager::TypeMask oType;
      oType.FromName(TPString8(szType));
      // Several "type" properties widen the mask instead of replacing each other.
      m_oTypes.Or(oType);
    }
    else if (strcmp(szName, "maxradius") == 0)
      AInteractionData::ReadNumber(pValue, m_fMaxRadius, "AMakeInstanceActivity", szName);
  }
  if (uiMode != 0) m_uiMode = uiMode;
  return AInteractionActivity::Parse(a_pBlock);
}

AUnit* AMakeInstanceActivity::MakeUnit(ARegrowthManager* a_pRegrowth, TINT32 a_iType, const ARegrowthManager::GrowthObject& a_rObject)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TPString8 oTypeName = a_pRegrowth->GetUnitType(a_iType);
  AUnit* pMade = pUnits && !oTypeName.IsEmpty() ? pUnits->SpawnUnitByNameAt(oTypeName, a_rObject.m_oPosition, TVector4(1.0f, 0.0f, 0.0f, 1.0f)) : TNULL;
  if (!pMade) return TNULL;
  ACollisionObject* pCollision = pMade->GetCollisionObject();
  if (pMade->IsA(&TGetClass(AVisibleUnit)))
  {
    AVisibleUnit* pVisible = static_cast<AVisibleUnit*>(pMade);
    if (AModelInstance* pInstance = pVisible->GetModelInstance())
    {
      // The spawn call got only a fixed default orientation, so the object's own rotation is
      // applied here, and only a visible unit with a model instance takes it.
      pInstance->SetPositionAndRotation(a_rObject.m_oPosition, a_rObject.m_oRotation);
      TMatrix44 oLocal;
      pInstance->GetLocalMatrix(oLocal);
      // Must be read after the rotation is set. The steering faces against this row: a row of (0,
      // 0, 1) gives the direction (0, 0, -1).
      const TVector4& rRow = oLocal.AsBasisVector4(1);
      if (pMade->GetSteer()) pMade->GetSteer()->SetDirection(TVector4(-rRow.x, -rRow.y, -rRow.z, 1.0f));
    }
  }
  if (pCollision) pCollision->SetFlags(2);
  return pMade;
}

TINT32 AMakeInstanceActivity::Update(AInteractionSequence* a_pSequence)
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (!a_pSequence || !pRegrowth) return RESULT_FAILED;
  ARegrowthManager::GrowthObject* pFound = TNULL;
  AUnit* pMade = TNULL;
  // The end is asked every step: units made here join the participants.
  for (AInteractionSequence::t_Participants::Iterator it = a_pSequence->BeginCategory(m_eCategory); it != a_pSequence->EndCategory(m_eCategory); ++it)
  {
    AUnit* pUnit = it->GetUnit();
    // Ends the walk at the unit made last, so that it does not search for an object itself.
    if (pMade && pUnit == pMade) break;
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    // Skipped units leave pFound alone, so the result comes from the last unit that did a lookup.
    if (!pSteer) continue;
    const TVector4& rFacing = pSteer->GetFacingRef();
    TINT32 iType = -1;
    pFound = pRegrowth->FindObjectInFront(pSteer->GetPositionRef(), TVector2(rFacing.x, rFacing.z), m_oTypes, iType, m_fMaxRadius, 0.7f);
    if (!pFound) continue;
    // Regrow goes before destroy because it takes the object as well; with both bits set the
    // object is taken once and starts growing.
    if (m_uiMode & MAKEINSTANCE_REGROW)
    {
      pRegrowth->TakeObject(iType, pFound);
      pRegrowth->StartGrowing(iType, pFound, 0.0f);
    }
    else if (m_uiMode & MAKEINSTANCE_DESTROY)
      pRegrowth->TakeObject(iType, pFound);
    // Runs after the object was taken, so MakeUnit relies on its record still holding the position
    // and rotation.
    if (m_uiMode & MAKEINSTANCE_MAKE)
    {
      pMade = MakeUnit(pRegrowth, iType, *pFound);
      if (pMade) a_pSequence->AddParticipant(pMade);
    }
  }
  return pFound ? RESULT_FINISHED : RESULT_FAILED;
}
