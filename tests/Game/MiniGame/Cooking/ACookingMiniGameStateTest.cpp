// The cooking scene as the loader enters it, in the screens' world (fonts
// and texture sections): the cocktail bar from the barn, the kitchen from
// anywhere else, and leaving once by the pop-up's Yes.
#include "support/TScreenTest.h"

#include "MiniGame/Cooking/ACookingMiniGame.h"
#include "Services/ASoundService.h"
#include "support/TSceneStateStack.h"

using namespace Vorlen;

namespace {

using ACookingMiniGameStateTest = testsupport::TScreenTest;

}  // namespace

TEST_F(ACookingMiniGameStateTest, TheBarnsCocktailBarAndTheKitchenAreChosenOnEntry)
{
  testsupport::TSceneStateStack oStack;
  // Silent sound: every cue has ended at once.
  ASoundService* pSound = &ASoundService::Get();
  ASoundService::Set(nullptr);
  struct Case
  {
    const char* szPrevious;
    bool bCocktail;
    int iTerrain;
    const char* szFailure;
  };
  for (const Case& rCase : {Case{"ABarnExploreMinigameState", true, 36, "swill"}, Case{"ASimState", false, 35, "slop"}, Case{"", false, 35, "slop"}})
  {
    oStack.m_szPrevious = rCase.szPrevious;
    oStack.m_iLeaves = 0;
    oStack.m_uiFlags = 0;
    ACookingMiniGame oScene;
    oScene.OnInsertion();
    EXPECT_EQ(ACookingMiniGame::IsCocktailMode(), rCase.bCocktail) << rCase.szPrevious;
    EXPECT_EQ(oStack.m_iTerrain, rCase.iTerrain);
    EXPECT_EQ(oStack.m_uiFlags, 4);
    ASSERT_GE(oScene.GetNumRecipes(), 1);
    EXPECT_STREQ(oScene.GetRecipe(oScene.GetNumRecipes() - 1).GetUnitType().GetCString(), rCase.szFailure);
    AInputCommand eYes = AInputCommand_Yes;
    ACookingMiniGame::OnLeavePopupResponse(&oScene, nullptr, &eYes);
    EXPECT_TRUE(oScene.IsLeaving());
    for (int i = 0; i < 5; i++) oScene.OnUpdate(kFrame);
    EXPECT_EQ(oStack.m_iLeaves, 1);
    oScene.OnRemoval();
  }
  ACookingMiniGame::SetCocktailMode(TFALSE);
  ASoundService::Set(pSound);
}
