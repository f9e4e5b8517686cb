// One recipe of the cooking scene (also the scene's mix): its name text,
// dish, value, the kitchen or cocktail mask, the quest it belongs to and up
// to three ingredients, with how often it was made.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class ACookingIngredient;

class ACookingRecipe
{
public:
  static constexpr Vorlen::TINT32 MAX_INGREDIENTS = 3;
  static constexpr Vorlen::TINT32 KIND_KITCHEN = 1;
  static constexpr Vorlen::TINT32 KIND_COCKTAIL = 2;

  ACookingRecipe() = default;
  // Copies share the model and the ingredients.
  ACookingRecipe(const ACookingRecipe&) = default;
  ACookingRecipe& operator=(const ACookingRecipe&) = default;

  // The dish's model from its unit type (or the name itself as the model).
  void SetNameAndUnitType(Vorlen::TINT32 a_iNameId, const char* a_szUnitType);
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  void SetKindMask(Vorlen::TINT32 a_iMask) { m_iKindMask = a_iMask; }
  void SetQuestName(const char* a_szQuest) { m_strQuest = Vorlen::TPString8(a_szQuest ? a_szQuest : ""); }
  // False (not added) past three.
  Vorlen::TBOOL AddIngredient(ACookingIngredient* a_pIngredient);
  ACookingIngredient* PopIngredient();
  void ClearIngredients() { m_iNumIngredients = 0; }
  // The same ingredients, in any order, duplicates counted; a recipe with an
  // unknown ingredient (null) never matches.
  Vorlen::TBOOL HasSameIngredients(const ACookingRecipe& a_rOther) const;
  Vorlen::TBOOL AllowsMode(Vorlen::TBOOL a_bCocktail) const { return (m_iKindMask & (a_bCocktail ? KIND_COCKTAIL : KIND_KITCHEN)) != 0; }
  void DestroyModel();

  Vorlen::TINT32 GetNameId() const { return m_iNameId; }
  Vorlen::TINT32 GetNumIngredients() const { return m_iNumIngredients; }
  ACookingIngredient* GetIngredient(Vorlen::TINT32 a_iIndex) const { return m_apIngredients[a_iIndex]; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  Vorlen::TINT32 GetKindMask() const { return m_iKindMask; }
  const Vorlen::TPString8& GetQuestName() const { return m_strQuest; }
  const Vorlen::TPString8& GetUnitType() const { return m_strUnitType; }
  AAnimatableObject* GetModel() const { return m_pModel; }
  Vorlen::TUINT8 GetMadeCount() const { return m_uiMade; }
  void SetMadeCount(Vorlen::TUINT8 a_uiCount) { m_uiMade = a_uiCount; }
  Vorlen::TUINT8 GetTotalCount() const { return m_uiTotal; }
  void SetTotalCount(Vorlen::TUINT8 a_uiCount) { m_uiTotal = a_uiCount; }

private:
  Vorlen::TINT32 CountOf(const Vorlen::TPString8& a_rName) const;

  Vorlen::TFLOAT m_fModelScale = 1.0f;
  Vorlen::TVector4 m_vModelPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vModelDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  AAnimatableObject* m_pModel = TNULL;
  Vorlen::TINT32 m_iNameId = 0;
  Vorlen::TINT32 m_iNumIngredients = 0;
  ACookingIngredient* m_apIngredients[MAX_INGREDIENTS] = {};
  Vorlen::TINT32 m_iValue = 0;
  Vorlen::TINT32 m_iKindMask = 3;
  Vorlen::TPString8 m_strQuest;
  Vorlen::TPString8 m_strUnitType;
  Vorlen::TUINT8 m_uiMade = 0;
  Vorlen::TUINT8 m_uiTotal = 0;
};
