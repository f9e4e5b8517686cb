/*
 * Builds a cooking ingredient from a unit type's name and gives it a model that is scaled and
 * turned ready for display. Initialise does the lookup and survives an unknown name, leaving the
 * type's data null; Clone runs it again on the stored name, so the copy gets its own model.
 * DestroyModel is an explicit call, as no destructor here frees the model.
 */
#include "MiniGame/Cooking/ACookingIngredient.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

void ACookingIngredient::Initialise(const char* a_szName, TFLOAT a_fScale, TBOOL a_bCentre)
{
  m_fScale = a_fScale;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const AUnitType* pType = pUnits && a_szName ? pUnits->FindUnitType(a_szName) : TNULL;
  m_wszDisplayName = pType ? pType->GetDisplayName() : TNULL;
  m_pTraits = pType ? static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  m_strName = TPString8(a_szName ? a_szName : "");
  m_pModel = AUnitModelStaticData::CreateFirstModel(pType);
  m_bCentre = a_bCentre;
  AModelInstance* pInstance = m_pModel ? m_pModel->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  pInstance->ClearFlag0x04();
  pInstance->DisableSkinHDLighting();
  pInstance->SetDirection(TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  TMatrix44 oMatrix;
  pInstance->GetLocalMatrix(oMatrix);
  oMatrix.Scale(a_fScale);
  pInstance->SetTransform(oMatrix);
}

// The spin starts again at 0 and the display name is looked up afresh, so a name given through
// SetDisplayName is not carried over. The caller owns the result.
ACookingIngredient* ACookingIngredient::Clone() const
{
  ACookingIngredient* pClone = new ACookingIngredient();
  pClone->Initialise(m_strName.GetCString(), m_fScale, m_bCentre);
  pClone->m_iHeldCount = m_iHeldCount;
  pClone->m_pTraits = m_pTraits;
  pClone->m_iExtra = m_iExtra;
  return pClone;
}

void ACookingIngredient::DestroyModel()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (m_pModel && pObjects) pObjects->DestroyAnimatableObject(m_pModel);
  // Cleared so that a second call does nothing.
  m_pModel = TNULL;
}
