/*
 * Turns the ingredient and recipe records of a resource file into two fixed-size lists. Read looks
 * up the symbols, checks counts, records and names against the file, and fills the ingredients
 * first because recipes refer to them by index. The names are not copied: the lists point into the
 * file's memory, so the file must stay loaded while they are used.
 */
#include "World/ACookingData.h"

#include <cstdio>
#include <cstring>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

const void* CookingDataSymbol(const TKVZ& a_rFile, const char* a_szPrefix, const char* a_szName)
{
  char szSymbol[128];
  // Prefix "Bar" and name "AllRecipes" give "Bar_AllRecipes". A result over 127 characters is cut,
  // and the lookup then uses the cut name.
  std::snprintf(szSymbol, sizeof(szSymbol), "%s_%s", a_szPrefix, a_szName);
  return a_rFile.GetSymbolAddress(szSymbol);
}

// The count symbol's value when it lies in the file; -1 otherwise.
TINT32 CookingDataCount(const TKVZ& a_rFile, const TKVZRange& a_rRange, const char* a_szPrefix, const char* a_szName)
{
  const TINT32* piCount = static_cast<const TINT32*>(CookingDataSymbol(a_rFile, a_szPrefix, a_szName));
  // A negative count stored in the file is passed on as it is; both readers refuse anything below
  // 0.
  return piCount && a_rRange.ContainsRecords(piCount, 1) ? *piCount : -1;
}

// A name that is null (when allowed) or lies in the file.
TBOOL CookingDataName(const TKVZRange& a_rRange, const char* a_szName, TBOOL a_bNullAllowed)
{
  return a_szName ? a_rRange.ContainsString(a_szName) : a_bNullAllowed;
}

// The records the lists take: a count above the list's size is cut there.
TINT32 CookingDataClamp(TINT32 a_iCount, TINT32 a_iMax, const char* a_szWhat)
{
  if (a_iCount <= a_iMax) return a_iCount;
  TUtil::Log(TUtil::LogType_Warning, "ACookingData: %d %s, only the first %d are read\n", a_iCount, a_szWhat, a_iMax);
  return a_iMax;
}

}  // namespace

void ACookingData::Clear()
{
  // The old entries stay in the arrays; the counts alone decide what is valid.
  m_iNumIngredients = 0;
  m_iNumRecipes = 0;
}

TINT32 ACookingData::FindIngredient(const char* a_szName) const
{
  for (TINT32 i = 0; a_szName && i < m_iNumIngredients; i++)
    if (std::strcmp(m_aIngredients[i].m_szName, a_szName) == 0) return i;
  return -1;
}

TBOOL ACookingData::Read(const TKVZ& a_rFile, const char* a_szPrefix, TINT32 a_iMaxRecipes)
{
  Clear();
  if (a_iMaxRecipes > MAX_RECIPES) a_iMaxRecipes = MAX_RECIPES;
  // The order matters: ReadRecipes resolves names through FindIngredient, which sees no ingredient
  // until ReadIngredients has set the count.
  if (ReadIngredients(a_rFile, a_szPrefix) && ReadRecipes(a_rFile, a_szPrefix, a_iMaxRecipes)) return TTRUE;
  TUtil::Log(TUtil::LogType_Error, "ACookingData: the cooking data \"%s\" is missing or damaged\n", a_szPrefix);
  // The ingredients may have been read before the recipes failed, so both lists are emptied again.
  Clear();
  return TFALSE;
}

TBOOL ACookingData::ReadIngredients(const TKVZ& a_rFile, const char* a_szPrefix)
{
  const TKVZRange oRange(a_rFile);
  const TINT32 iCount = CookingDataCount(a_rFile, oRange, a_szPrefix, "NumberOfIngredients");
  const IngredientRecord* pRecords = static_cast<const IngredientRecord*>(CookingDataSymbol(a_rFile, a_szPrefix, "AllIngredients"));
  // Both symbols must exist, even for a count of 0.
  if (iCount < 0 || !pRecords) return TFALSE;
  const TINT32 iRead = CookingDataClamp(iCount, MAX_INGREDIENTS, "ingredients");
  if (iRead > 0 && !oRange.ContainsRecords(pRecords, TUINT64(iRead))) return TFALSE;
  for (TINT32 i = 0; i < iRead; i++)
  {
    const IngredientRecord& rRecord = pRecords[i];
    if (!CookingDataName(oRange, rRecord.m_pszName.Get(), TFALSE)) return TFALSE;
    // Exactly 1 sets the centre flag; 2, for example, reads as false.
    m_aIngredients[i] = Ingredient{rRecord.m_pszName.Get(), rRecord.m_iCentre == 1, rRecord.m_fScale, rRecord.m_iExtra};
  }
  m_iNumIngredients = iRead;
  return TTRUE;
}

TBOOL ACookingData::ReadRecipes(const TKVZ& a_rFile, const char* a_szPrefix, TINT32 a_iMaxRecipes)
{
  const TKVZRange oRange(a_rFile);
  const TINT32 iCount = CookingDataCount(a_rFile, oRange, a_szPrefix, "NumberOfRecipes");
  const RecipeRecord* pRecords = static_cast<const RecipeRecord*>(CookingDataSymbol(a_rFile, a_szPrefix, "AllRecipes"));
  if (iCount < 0 || !pRecords) return TFALSE;
  const TINT32 iRead = CookingDataClamp(iCount, a_iMaxRecipes, "recipes");
  if (iRead > 0 && !oRange.ContainsRecords(pRecords, TUINT64(iRead))) return TFALSE;
  for (TINT32 i = 0; i < iRead; i++)
  {
    const RecipeRecord& rRecord = pRecords[i];
    if (!CookingDataName(oRange, rRecord.m_pszDish.Get(), TTRUE) || !CookingDataName(oRange, rRecord.m_pszQuest.Get(), TTRUE)) return TFALSE;
    Recipe& rRecipe = m_aRecipes[i];
    // The ingredient slots start at -1, so those past the recipe's count stay -1.
    rRecipe = Recipe{rRecord.m_iNameId, rRecord.m_pszDish.Get(), rRecord.m_iValue, rRecord.m_iKind, rRecord.m_pszQuest.Get(), 0, {-1, -1, -1}};
    for (TINT32 j = 0; j < MAX_RECIPE_INGREDIENTS; j++)
    {
      const char* szName = rRecord.m_apszIngredients[j].Get();
      // The first null ends the list: the names A, null, B give one ingredient.
      if (!szName) break;
      if (!oRange.ContainsString(szName)) return TFALSE;
      // An unknown name, or one cut off by MAX_INGREDIENTS, is still counted, with index -1. Users
      // of the list must test for -1 even below m_iNumIngredients.
      rRecipe.m_aiIngredients[rRecipe.m_iNumIngredients++] = FindIngredient(szName);
    }
  }
  m_iNumRecipes = iRead;
  return TTRUE;
}
