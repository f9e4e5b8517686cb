// The front end's developer screens: the menu's items and the two lists
// that keep their focused line in view.
#include "support/TScreenTest.h"

#include "GameInterface/FrontEnd/AFrontEndCharacterSelectState.h"
#include "GameInterface/Developer/AFrontEndDebugPrevTerrainState.h"
#include "GameInterface/Developer/AFrontEndDebugSSeqState.h"
#include "GameInterface/Developer/AFrontEndDebugState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Helpers/AInstanceManager.h"
#include "Player/APlayerProfileManager.h"

using namespace Vorlen;

namespace {

// Puts a plain state at the bottom of the stack before each test, so that a developer screen
// opened above it has something to return to when it leaves.
class AFrontEndDebugStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
};

}  // namespace

TEST_F(AFrontEndDebugStateTest, TheTerrainListFollowsItsFocusAndCancelLeaves)
{
  // The name lookup is static and goes by terrain number, so it is checked before a screen exists.
  EXPECT_STREQ(AFrontEndDebugPrevTerrainState::GetTerrainName(22), "FrontEnd");
  EXPECT_STREQ(AFrontEndDebugPrevTerrainState::GetTerrainName(20), "Golf18");
  EXPECT_STREQ(AFrontEndDebugPrevTerrainState::GetTerrainName(56), "SS11");
  AFrontEndDebugState* pMenu = Open(new AFrontEndDebugState);
  EXPECT_EQ(std::u16string(pMenu->GetTitleTextBox().GetText()), u"DEBUG MENU");
  // Two steps down move the focus from item 0 to item 2, the terrain list. Items 0 and 1 have
  // their own test below.
  Command(AInputCommand_Down);
  Command(AInputCommand_Down);
  EXPECT_TRUE(Command(AInputCommand_OK));
  // A result of 0 or more means that the condition came true within the frames allowed. The new
  // screen is not expected to be current straight after OK.
  EXPECT_GE(FramesUntil([&] { return Current() != pMenu; }), 0);
  AFrontEndDebugPrevTerrainState* pList = dynamic_cast<AFrontEndDebugPrevTerrainState*>(Current());
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), 0x40u);
  EXPECT_FLOAT_EQ(pList->GetListMenu().GetTransform().GetTranslation().y, -50.0f);
  // Ten steps down shift the whole list from -50 to -280, that is by 230 units, which keeps the
  // focused line in view.
  for (int i = 0; i < 10; i++) EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_FLOAT_EQ(pList->GetListMenu().GetTransform().GetTranslation().y, -280.0f);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_FALSE(pList->GetListMenu().IsVisible()) << "a terrain only hides the list";
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  // Being current again is not enough: the menu must also have finished coming back into view.
  EXPECT_GE(FramesUntil([&] { return Current() == pMenu && pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
}

TEST_F(AFrontEndDebugStateTest, TheSequenceListMakesOnlyItsOwnInstanceManager)
{
  APlayerProfileManager oProfiles;
  // The gender starts at 2 so that the 1 read after the push can only come from the sequence list.
  oProfiles.SetMainGender(2);
  AFrontEndDebugSSeqState* pList = new AFrontEndDebugSSeqState;
  m_oWorld.m_pStates->PushState(pList);
  EXPECT_TRUE(pList->HasCreatedInstanceManager());
  EXPECT_NE(AInstanceManager::GetSingleton(), nullptr);
  EXPECT_EQ(oProfiles.GetMainGender(), 1);
  EXPECT_EQ(pList->GetListMenu().GetNumItems(), 29);
  EXPECT_TRUE(Command(AInputCommand_Quit));
  // The frame lets the stack drop the state, and the instance manager it made goes with it. The
  // old pList must not be used from here until it is assigned again.
  Frame();
  EXPECT_EQ(AInstanceManager::GetSingleton(), nullptr);

  // This time a manager exists before the state is pushed. The state has to borrow it and must
  // leave it in place when it goes.
  AInstanceManager oOwn;
  pList = new AFrontEndDebugSSeqState;
  m_oWorld.m_pStates->PushState(pList);
  EXPECT_FALSE(pList->HasCreatedInstanceManager());
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  Frame();
  EXPECT_EQ(AInstanceManager::GetSingleton(), &oOwn);
}

// The first two items set up the character, then lead to the single-player
// mini-game list or to the sequence list.
TEST_F(AFrontEndDebugStateTest, TheFirstItemsSetUpTheCharacterFirst)
{
  // The character panel's map.
  ASSERT_TRUE(gameinput::ReadControls(*m_oWorld.m_pMaps, {{"DialogInputMap", {{"OK", {"Return"}}}}}));
  // Both items open the same character screen, so the flag for the sequence list is what tells
  // them apart.
  for (int iItem : {0, 1})
  {
    AFrontEndDebugState* pMenu = Open(new AFrontEndDebugState);
    for (int i = 0; i < iItem; i++) Command(AInputCommand_Down);
    EXPECT_TRUE(Command(AInputCommand_OK));
    EXPECT_GE(FramesUntil([&] { return Current() != pMenu; }), 0);
    const AFrontEndCharacterSelectState* pCharacters = dynamic_cast<AFrontEndCharacterSelectState*>(Current());
    ASSERT_NE(pCharacters, nullptr) << iItem;
    EXPECT_FALSE(pCharacters->IsAntics()) << iItem;
    EXPECT_FALSE(pCharacters->IsToMainGame()) << iItem;
    EXPECT_EQ(bool(pCharacters->IsToSequence()), iItem == 1);
    // The stack is emptied, the dying states are deleted and a new bottom state is pushed, in that
    // order, so the second round starts from the same stack as the first.
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    m_oWorld.m_pStates->PushState(new AGameState);
  }
}
