// The recipe book's ingredient models: each page shows its ingredients'
// models in their cells (added and removed as the pages turn), upright and
// scaled as the data and the traits say, and the book destroys them.
#include <gtest/gtest.h>

#include <filesystem>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "Fixtures/CookingWriter.h"
#include "Fixtures/KVZWriter.h"
#include "GameInterface/Play/ARecipeDisplayState.h"
#include "Helpers/AHintManager.h"
#include "Input/AInputCommand.h"
#include "Render/TCameraObject.h"
#include "Units/Core/AUnitFactory.h"
#include "support/TGameServices.h"

using namespace animtest;

namespace {

// Builds real unit types, models and a cooking library, then drives the book by direct calls
// instead of the state stack. The tests therefore call OnInsertion and OnRemoval themselves.
class RecipeModels : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    testsupport::TGameServices::Set();
    // The ingredients share this one body type for their model, so it is made before they refer to
    // it.
    MakeType("ingredientbody", PropertyBlock().Add("Model", PropertyValue::String("cow")));
    MakeIngredientType("apple", 2.0f);
    MakeIngredientType("flour", 1.0f);
    // "ice" has no unit type: its cell stays empty.
    AHintManager::ResetState();
    fixtures::CookingData oData;
    // The order here gives the indices used in the checks: apple 0, flour 1, ice 2. The apple's
    // own scale is 0.5.
    oData.oIngredients = {{"apple", 1, 0.5f}, {"flour"}, {"ice"}};
    oData.oRecipes.push_back({900, "applepie", 5, 1, "", {"apple", "flour", "apple"}});
    oData.oRecipes.push_back({901, "bread", 5, 1, "", {"flour", "ice"}});
    oData.oRecipes.push_back({902, "cake", 5, 1, "", {"flour"}});
    fixtures::KVZWriter oWriter;
    fixtures::AddCooking(oWriter, oData);
    std::filesystem::create_directories("Data");
    oWriter.WriteFile("Data/cooking_models.kvz");
    ASSERT_TRUE(AAssetLoader::Load("Data/cooking_models.kvz", AAssetType_Library, TFALSE));
    // The recipes are loaded after the library that holds them, and are marked as learned only
    // after that.
    m_oHints.Load();
    for (TINT32 i = 0; i < 3; i++) Learn(i);
  }
  void TearDown() override
  {
    // The library is closed and the static hint state cleared before the base fixture takes down
    // the unit system.
    AAssetLoader::Close(AAssetType_Library);
    AHintManager::ResetState();
    UnitTest::TearDown();
  }

  void MakeIngredientType(const char* a_szName, float a_fItemScale)
  {
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String(a_szName)).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit));
    oType.Add("AUnitModelStaticData", PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings({"ingredientbody"}))));
    // The item scale belongs to the type's traits, apart from the scale in the cooking data; the
    // book multiplies the two.
    oType.Add("AObjectTraits", PropertyValue::Block(PropertyBlock().Add("ItemScale", PropertyValue::Float(a_fItemScale))));
    m_pUnits->GetUnitFactory()->AddUnitType(a_szName, Load(oType));
  }
  static void Learn(TINT32 a_iRecipe)
  {
    AHintManager::ms_oState.m_abRecipes[a_iRecipe] = 1;
    // The count only ever grows, to one past the highest recipe learned, so learning 0, 1 and 2
    // gives 3 in any order.
    if (AHintManager::ms_oState.m_iNumRecipes <= a_iRecipe) AHintManager::ms_oState.m_iNumRecipes = a_iRecipe + 1;
  }
  // The models in the three cells, -1 for an empty cell, as ingredient
  // indices.
  static std::vector<int> CellIngredients(ARecipeDisplayState& a_rBook)
  {
    std::vector<int> aCells;
    for (TINT32 i = 0; i < ARecipeDisplayState::NUM_CELLS; i++)
    {
      AGUI2ModelRenderer& rView = a_rBook.GetIngredientView(i);
      // -2 marks a cell that holds a model belonging to none of the ingredients, so a stray model
      // fails the comparison instead of passing as an empty cell.
      int iFound = rView.GetNumModels() == 0 ? -1 : -2;
      for (TINT32 j = 0; j < 3 && rView.GetNumModels() > 0; j++)
        if (a_rBook.GetIngredientModel(j) && rView.GetModel(0) == a_rBook.GetIngredientModel(j)) iFound = j;
      aCells.push_back(iFound);
    }
    return aCells;
  }
  static void Turn(ARecipeDisplayState& a_rBook, AInputCommand a_eCommand)
  {
    TBOOL bStop = TFALSE;
    const TInputInterface::InputEvent oEvent(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
    a_rBook.ProcessCommand(a_eCommand, &oEvent, bStop);
    // The update after the command lets the page change reach the cells.
    a_rBook.OnUpdate(0.1f);
  }

  AHintManager m_oHints;
};

}  // namespace

TEST_F(RecipeModels, EachPageShowsItsIngredientsModelsAndTheBookDestroysThem)
{
  // Counted before the book exists, so that later counts show only what the book adds.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  {
    ARecipeDisplayState oBook(0);
    // Called by hand, as the book is a local object that is never pushed on a stack.
    oBook.OnInsertion();
    oBook.OnUpdate(0.0f);
    ASSERT_EQ(oBook.GetPage(), 0);
    // Apple, flour, apple: the apple's one model shows in the first cell.
    EXPECT_EQ(CellIngredients(oBook), (std::vector<int>{0, 1, -1}));
    Turn(oBook, AInputCommand_Right);
    ASSERT_EQ(oBook.GetPage(), 1);
    // Page 1 is bread with flour and ice, so the flour's model moves from the second cell to the
    // first.
    EXPECT_EQ(CellIngredients(oBook), (std::vector<int>{1, -1, -1})) << "ice has no model; the apple left the page";
    // The apple's object still exists after its page is left; it is hidden and kept for the next
    // time it is needed.
    EXPECT_FALSE(oBook.GetIngredientModel(0)->GetModelInstance()->IsVisible());
    Turn(oBook, AInputCommand_Right);
    Turn(oBook, AInputCommand_Right);
    // From page 1, two turns go through the last recipe on page 2 and wrap to the cover, which is
    // -1.
    ASSERT_EQ(oBook.GetPage(), -1);
    EXPECT_EQ(CellIngredients(oBook), (std::vector<int>{-1, -1, -1})) << "the cover shows none";
    // Apple and flour make two. Ice adds nothing, and the page turns do not create further copies.
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + 2) << "one model per ingredient, made once";

    // The views' cameras.
    TCameraObject* pCamera = oBook.GetIngredientView(0).GetCameraObject();
    ASSERT_NE(pCamera, nullptr);
    EXPECT_FLOAT_EQ(pCamera->GetFOV(), ARecipeDisplayState::CAMERA_FOV);
    EXPECT_FLOAT_EQ(pCamera->GetNear(), ARecipeDisplayState::CAMERA_NEAR);
    EXPECT_FLOAT_EQ(pCamera->GetFar(), ARecipeDisplayState::CAMERA_FAR);
    oBook.OnRemoval();
    // The models go in OnRemoval and not in the destructor, so the count is back while the book is
    // still in scope.
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects) << "destroyed at removal";
  }
  // The destructor must leave the count as OnRemoval left it.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects);
}

// Upright, scaled by the ingredient's scale times the item scale, and
// turned about its own centre when the data asks for it.
TEST_F(RecipeModels, AModelIsUprightAtTheIngredientsAndTheItemsScale)
{
  ARecipeDisplayState oBook(0);
  oBook.OnInsertion();
  oBook.OnUpdate(0.0f);
  AAnimatableObject* pApple = oBook.GetIngredientModel(0);
  ASSERT_NE(pApple, nullptr);
  AModelInstance* pInstance = pApple->GetModelInstance().Get();
  TMatrix44 oMatrix;
  pInstance->GetLocalMatrix(oMatrix);
  // 0.5 x 2.0; the model's y axis turned to -z... its z axis to y.
  EXPECT_NEAR(oMatrix.AsBasisVector4(0).Magnitude(), 1.0f, 1e-5f);
  // The model's z axis points straight down in the view, which comes from the turn that sets it
  // upright.
  EXPECT_NEAR(oMatrix.AsBasisVector4(2).y, -1.0f, 1e-5f);
  const TVector3& rCentre = pInstance->GetLoadedModel()->GetLOD(0).m_BoundingSphere.GetOrigin();
  TVector4 vCentre;
  // The centre of the bounding sphere is carried through the model's matrix and must land on the
  // origin. A model whose centre is off its own origin would otherwise sit beside the middle of
  // its cell.
  TMatrix44::TransformVector(vCentre, oMatrix, TVector4(rCentre.x, rCentre.y, rCentre.z, 1.0f));
  EXPECT_NEAR(vCentre.x, 0.0f, 1e-4f);
  EXPECT_NEAR(vCentre.y, 0.0f, 1e-4f);
  EXPECT_NEAR(vCentre.z, 0.0f, 1e-4f);
  // Needed here too, because removal is what destroys the models.
  oBook.OnRemoval();
}
