// The gopher shop as the loader enters it, in the screens' world (fonts and
// texture sections): its terrain, its record taken from the quick save and
// marked not valid, the main page, and leaving once by the leave button.
#include "support/TScreenTest.h"

#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "MiniGame/GopherShop/AGopherShopGame.h"
#include "MiniGame/GopherShop/AGopherShopScreen.h"
#include "Player/APlayerProfileManager.h"
#include "support/TGopherShopRecord.h"
#include "Services/ASoundService.h"
#include "support/TSceneStateStack.h"

using namespace Vorlen;

namespace {

// The shop's record, the profiles, the scenes' stack and silent sound
// (every cue has ended at once) for a shop the test enters.
class AGopherShopStateTest : public testsupport::TScreenTest
{
protected:
  AGopherShopStateTest() : m_pSound(&ASoundService::Get()) { ASoundService::Set(nullptr); }
  ~AGopherShopStateTest() override { ASoundService::Set(m_pSound); }

  testsupport::TGopherShopRecord m_oShop;
  APlayerProfileManager m_oProfiles;
  testsupport::TSceneStateStack m_oStack;
  ASoundService* m_pSound;
};

}  // namespace

TEST_F(AGopherShopStateTest, TheShopTakesItsRecordOnEntryAndWritesItBackOnceWhenLeaving)
{
  m_oShop.Write({{500, 2}, {896, 1}}, 4);
  AGopherShopGame oGame;
  oGame.OnInsertion();
  EXPECT_EQ(m_oStack.m_iTerrain, AGopherShopGame::TERRAIN);
  EXPECT_EQ(m_oStack.m_iSpawns, 1);
  // Read, and not valid while the player is in the shop.
  EXPECT_EQ(oGame.GetNumPurchases(), 2);
  EXPECT_TRUE(oGame.HasDiscount());
  EXPECT_EQ(oGame.GetOfferIndex(), 4);
  EXPECT_FALSE(AGopherShopInterface::HasBought(500));
  ASSERT_NE(oGame.GetScreen(), nullptr);
  for (int i = 0; i < 60 && oGame.GetScreen()->IsBusy(); i++) oGame.OnUpdate(kFrame);
  EXPECT_EQ(oGame.GetScreen()->GetCurrentPage(), AGopherShopScreen::PAGE_MAIN);
  // The leave button: the goodbye, then the shop goes once it has ended.
  oGame.OnMainMenuItem(2);
  EXPECT_TRUE(oGame.IsLeaving());
  for (int i = 0; i < 10; i++) oGame.OnUpdate(kFrame);
  EXPECT_EQ(m_oStack.m_iLeaves, 1);
  EXPECT_EQ(AGopherShopInterface::GetNumBought(500), 2);
  EXPECT_EQ(AGopherShopInterface::GetNumBought(896), 1);
  oGame.OnRemoval();
}

TEST_F(AGopherShopStateTest, EachMenuShowsItsFirstEntryFocusedAndTheOthersNot)
{
  AGopherShopGame oGame;
  oGame.OnInsertion();
  AGopherShopScreen* pScreen = oGame.GetScreen();
  ASSERT_NE(pScreen, nullptr);
  // The main page's Buy, the shelf page's first shelf, the question's Yes.
  for (int iFocused : {0, 8, 10})
    EXPECT_EQ(pScreen->GetButton(iFocused).GetTextBox().GetColour(), 0xFFFFFFFFu) << iFocused;
  for (int iOther : {1, 2, 3, 4, 5, 6, 7, 11})
    EXPECT_EQ(pScreen->GetButton(iOther).GetTextBox().GetColour(), AGopherShopScreen::FLASH_COLOUR) << iOther;
  oGame.OnRemoval();
}
