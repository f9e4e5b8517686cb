// The cooking data as the cooking scene and the recipe book read it: the
// ingredients ("NumberOfIngredients", "AllIngredients", 16-byte records) and
// the recipes ("NumberOfRecipes", "AllRecipes", 36-byte records) of a
// resource file's symbols under a prefix, read in place. Every count, record
// and name is checked against the file; records past the lists' sizes are
// ignored with a log line.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"

namespace Vorlen {
class TKVZ;
}

class ACookingData
{
public:
  static constexpr Vorlen::TINT32 MAX_INGREDIENTS = 32;
  static constexpr Vorlen::TINT32 MAX_RECIPES = 40;
  static constexpr Vorlen::TINT32 MAX_RECIPE_INGREDIENTS = 3;
  // A recipe of this kind is a cocktail.
  static constexpr Vorlen::TINT32 KIND_COCKTAIL = 2;

  struct IngredientRecord
  {
    Vorlen::TPtr32<const char> m_pszName;
    Vorlen::TINT32 m_iCentre;
    Vorlen::TFLOAT m_fScale;
    Vorlen::TINT32 m_iExtra;
  };
  struct RecipeRecord
  {
    Vorlen::TINT32 m_iNameId;
    Vorlen::TPtr32<const char> m_pszDish;
    Vorlen::TINT32 m_iValue;
    Vorlen::TINT32 m_iUnused;
    Vorlen::TINT32 m_iKind;
    Vorlen::TPtr32<const char> m_pszQuest;
    Vorlen::TPtr32<const char> m_apszIngredients[MAX_RECIPE_INGREDIENTS];
  };

  struct Ingredient
  {
    const char* m_szName;
    Vorlen::TBOOL m_bCentre;
    Vorlen::TFLOAT m_fScale;
    Vorlen::TINT32 m_iExtra;
  };
  struct Recipe
  {
    Vorlen::TINT32 m_iNameId;
    const char* m_szDish;
    Vorlen::TINT32 m_iValue;
    Vorlen::TINT32 m_iKind;
    const char* m_szQuest;
    Vorlen::TINT32 m_iNumIngredients;
    // Indices into the ingredients; -1 for a name no ingredient has.
    Vorlen::TINT32 m_aiIngredients[MAX_RECIPE_INGREDIENTS];
  };

  // Empties the lists, then reads the file's symbols "<prefix>_...". False,
  // with a log line and empty lists, when a symbol is missing or a record or
  // name lies outside the file.
  Vorlen::TBOOL Read(const Vorlen::TKVZ& a_rFile, const char* a_szPrefix, Vorlen::TINT32 a_iMaxRecipes = MAX_RECIPES);
  void Clear();

  Vorlen::TINT32 GetNumIngredients() const { return m_iNumIngredients; }
  Vorlen::TINT32 GetNumRecipes() const { return m_iNumRecipes; }
  const Ingredient& GetIngredient(Vorlen::TINT32 a_iIndex) const { return m_aIngredients[a_iIndex]; }
  const Recipe& GetRecipe(Vorlen::TINT32 a_iIndex) const { return m_aRecipes[a_iIndex]; }
  // The first ingredient of that name (case-sensitive), or -1.
  Vorlen::TINT32 FindIngredient(const char* a_szName) const;

private:
  Vorlen::TBOOL ReadIngredients(const Vorlen::TKVZ& a_rFile, const char* a_szPrefix);
  Vorlen::TBOOL ReadRecipes(const Vorlen::TKVZ& a_rFile, const char* a_szPrefix, Vorlen::TINT32 a_iMaxRecipes);

  Ingredient m_aIngredients[MAX_INGREDIENTS] = {};
  Recipe m_aRecipes[MAX_RECIPES] = {};
  Vorlen::TINT32 m_iNumIngredients = 0;
  Vorlen::TINT32 m_iNumRecipes = 0;
};

static_assert(sizeof(ACookingData::IngredientRecord) == 16 && offsetof(ACookingData::IngredientRecord, m_fScale) == 8);
static_assert(sizeof(ACookingData::RecipeRecord) == 36 && offsetof(ACookingData::RecipeRecord, m_iKind) == 16 &&
              offsetof(ACookingData::RecipeRecord, m_pszQuest) == 20 && offsetof(ACookingData::RecipeRecord, m_apszIngredients) == 24);
