/*
 * Builds a recipe's dish model from a unit type and keeps its ingredients as a small stack of
 * borrowed pointers, added and removed at the end. Two recipes are compared through the names of
 * their ingredients, not the pointers, so separate objects with the same name count as the same
 * ingredient. The model is made through the animatable object manager and must go back through it
 * with DestroyModel.
 */
#include "MiniGame/Cooking/ACookingRecipe.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "MiniGame/Cooking/ACookingIngredient.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

// Expects a recipe without a model, as m_pModel is simply replaced. A null unit type sets the name
// alone.
void ACookingRecipe::SetNameAndUnitType(TINT32 a_iNameId, const char* a_szUnitType)
{
  m_iNameId = a_iNameId;
  if (!a_szUnitType) return;
  m_strUnitType = TPString8(a_szUnitType);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const AUnitType* pType = pUnits ? pUnits->FindUnitType(a_szUnitType) : TNULL;
  // The unit type's name serves as the model name unless the type lists models, in which case the
  // first one wins. Without traits the placing keeps the header's defaults.
  TPString8 oModelName = m_strUnitType;
  if (pType)
  {
    if (const AObjectTraits* pTraits = static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))))
    {
      m_fModelScale = pTraits->GetItemScale();
      m_vModelPosition = pTraits->GetItemOffset();
      m_vModelDirection = pTraits->GetItemFacing();
    }
    const AUnitModelStaticData* pModels = static_cast<const AUnitModelStaticData*>(pType->GetStaticData(&TGetClass(AUnitModelStaticData)));
    if (pModels && pModels->GetNumModelNames() > 0) oModelName = pModels->GetModelName(0);
  }
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pModelType = pObjects ? pObjects->FindAnimatableObjectType(oModelName) : TNULL;
  m_pModel = pModelType ? pObjects->CreateAnimatableObject(pModelType, TNULL, 0) : TNULL;
  AModelInstance* pInstance = m_pModel ? m_pModel->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  pInstance->SetPositionAndDirection(m_vModelPosition, m_vModelDirection);
  pInstance->ClearFlag0x04();
  pInstance->DisableSkinHDLighting();
}

// Null is accepted and takes a slot: it stands for an unknown ingredient and keeps the recipe from
// matching.
TBOOL ACookingRecipe::AddIngredient(ACookingIngredient* a_pIngredient)
{
  if (m_iNumIngredients >= MAX_INGREDIENTS) return TFALSE;
  m_apIngredients[m_iNumIngredients++] = a_pIngredient;
  return TTRUE;
}

// With three ingredients the count drops to 2 first, so slot 2 is returned and nulled. The
// ingredient is not deleted.
ACookingIngredient* ACookingRecipe::PopIngredient()
{
  if (m_iNumIngredients == 0) return TNULL;
  ACookingIngredient* pLast = m_apIngredients[--m_iNumIngredients];
  m_apIngredients[m_iNumIngredients] = TNULL;
  return pLast;
}

TINT32 ACookingRecipe::CountOf(const TPString8& a_rName) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumIngredients; i++)
    if (m_apIngredients[i] && m_apIngredients[i]->GetName() == a_rName) iCount++;
  return iCount;
}

// Egg, egg, milk against egg, milk, milk: both hold 3, but egg counts 2 against 1, so they differ.
// Checking this side's names is enough, because equal totals leave no room for a further name on
// the other side. Two empty recipes match.
TBOOL ACookingRecipe::HasSameIngredients(const ACookingRecipe& a_rOther) const
{
  if (m_iNumIngredients != a_rOther.m_iNumIngredients) return TFALSE;
  for (TINT32 i = 0; i < m_iNumIngredients; i++)
    if (!m_apIngredients[i] || !a_rOther.m_apIngredients[i]) return TFALSE;
  for (TINT32 i = 0; i < m_iNumIngredients; i++)
  {
    const TPString8& rName = m_apIngredients[i]->GetName();
    if (CountOf(rName) != a_rOther.CountOf(rName)) return TFALSE;
  }
  return TTRUE;
}

// Copies share the model, so only one of them may destroy it; the others keep the old pointer.
void ACookingRecipe::DestroyModel()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (m_pModel && pObjects) pObjects->DestroyAnimatableObject(m_pModel);
  m_pModel = TNULL;
}
