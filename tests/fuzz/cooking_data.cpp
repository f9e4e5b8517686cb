// Reads the cooking data: "Data/fuzz_cooking.kvz" opened as a resource
// file, its "cooking_" symbols read into the lists, every ingredient and
// recipe walked and every recipe's ingredients looked up.
#include "File/TKVZ.h"
#include "World/ACookingData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kCookingPath = "Data/fuzz_cooking.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kCookingPath, a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load(TString8(kCookingPath), 0) != TKVZ::LOAD_OK) return;
    ACookingData oData;
    oData.Read(oFile, "cooking");
    double dSum = oData.GetNumIngredients() + oData.GetNumRecipes();
    for (TINT32 i = 0; i < oData.GetNumIngredients(); i++) dSum += oData.GetIngredient(i).m_fScale + oData.FindIngredient(oData.GetIngredient(i).m_szName);
    for (TINT32 i = 0; i < oData.GetNumRecipes(); i++)
    {
      const ACookingData::Recipe& rRecipe = oData.GetRecipe(i);
      dSum += rRecipe.m_iKind + (rRecipe.m_szDish ? rRecipe.m_szDish[0] : 0) + (rRecipe.m_szQuest ? rRecipe.m_szQuest[0] : 0);
      for (TINT32 j = 0; j < rRecipe.m_iNumIngredients; j++) dSum += rRecipe.m_aiIngredients[j];
    }
    fuzz::Keep(dSum);
  });
}
