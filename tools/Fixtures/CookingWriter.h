// Writes the cooking data (symbols "<prefix>_NumberOfIngredients",
// "_AllIngredients" with 16-byte records, "_NumberOfRecipes", "_AllRecipes"
// with 36-byte records) into a resource file or a writer of its own.
//
//   fixtures::CookingData oData;
//   oData.oIngredients = {{"apple"}, {"flour"}};
//   oData.oRecipes.push_back({900, "applepie", 5, 1, "", {"apple", "flour"}});
//   std::vector<uint8_t> oBytes = fixtures::WriteCooking(oData);
//
// Damaged data: the declared counts can differ from the lists, and a name
// can point outside the file (oBadName).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct CookingIngredient
{
  std::string oName;
  int32_t iCentre = 0;
  float fScale = 1.0f;
  int32_t iExtra = 0;
  // The name field holds this raw offset with no relocation.
  std::optional<uint32_t> oBadName;
};

struct CookingRecipe
{
  int32_t iNameId = 0;
  std::string oDish;
  int32_t iValue = 0;
  int32_t iKind = 1;
  std::string oQuest;
  // Up to three names; fewer end with a null word.
  std::vector<std::string> oIngredients;
};

struct CookingData
{
  std::string oPrefix = "cooking";
  std::vector<CookingIngredient> oIngredients;
  std::vector<CookingRecipe> oRecipes;
  std::optional<int32_t> oDeclaredIngredients, oDeclaredRecipes;
};

// Adds the sections and symbols to a writer.
void AddCooking(KVZWriter& a_rWriter, const CookingData& a_rData);
std::vector<uint8_t> WriteCooking(const CookingData& a_rData);

}  // namespace fixtures
