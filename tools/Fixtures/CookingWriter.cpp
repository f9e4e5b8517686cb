/*
 * Writes the ingredient and recipe tables into one section and their names into another, then
 * publishes the counts and tables as symbols. The records consist of 4-byte words only, so they
 * pack without padding.
 */
#include "Fixtures/CookingWriter.h"

namespace fixtures {

void AddCooking(KVZWriter& a_rWriter, const CookingData& a_rData)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rNames = a_rWriter.AddSection();
  // The declared count, when given, changes this number but not how many records follow.
  const uint32_t uiNumIngredients = rMain.Put<int32_t>(a_rData.oDeclaredIngredients.value_or(int32_t(a_rData.oIngredients.size())));
  const uint32_t uiNumRecipes = rMain.Put<int32_t>(a_rData.oDeclaredRecipes.value_or(int32_t(a_rData.oRecipes.size())));
  const uint32_t uiIngredients = rMain.Size();
  for (const CookingIngredient& rIngredient : a_rData.oIngredients)
  {
    if (rIngredient.oBadName)
      rMain.Put<uint32_t>(*rIngredient.oBadName);
    else
      rMain.PutPointer(rNames, rNames.PutString(rIngredient.oName));
    rMain.Put<int32_t>(rIngredient.iCentre);
    rMain.Put<float>(rIngredient.fScale);
    rMain.Put<int32_t>(rIngredient.iExtra);
  }
  const uint32_t uiRecipes = rMain.Size();
  for (const CookingRecipe& rRecipe : a_rData.oRecipes)
  {
    rMain.Put<int32_t>(rRecipe.iNameId);
    // An empty dish or quest still gets a pointer, to an empty string, and not a null word.
    rMain.PutPointer(rNames, rNames.PutString(rRecipe.oDish));
    rMain.Put<int32_t>(rRecipe.iValue);
    rMain.Put<int32_t>(0);
    rMain.Put<int32_t>(rRecipe.iKind);
    rMain.PutPointer(rNames, rNames.PutString(rRecipe.oQuest));
    // Three words are written in every case, which keeps the record at 36 bytes: two names give
    // two pointers and a null, and names past the third are dropped.
    for (size_t i = 0; i < 3; i++)
      if (i < rRecipe.oIngredients.size())
        rMain.PutPointer(rNames, rNames.PutString(rRecipe.oIngredients[i]));
      else
        rMain.Put<uint32_t>(0);
  }
  // Both symbols name the same count word, so the maximum and the number of ingredients cannot
  // differ.
  a_rWriter.AddSymbol(a_rData.oPrefix + "_MaxIngredients", rMain, uiNumIngredients);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_NumberOfIngredients", rMain, uiNumIngredients);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_AllIngredients", rMain, uiIngredients);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_NumberOfRecipes", rMain, uiNumRecipes);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_AllRecipes", rMain, uiRecipes);
}

std::vector<uint8_t> WriteCooking(const CookingData& a_rData)
{
  KVZWriter oWriter;
  AddCooking(oWriter, a_rData);
  return oWriter.Write();
}

}  // namespace fixtures
