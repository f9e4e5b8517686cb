// The replay level selection: only the open levels (flag exactly 1), every
// one of the twelve, dense button ids, the level asked of the mini-game
// manager from 1, and "Cancel" without a request.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/Party/AReplayVariantSelectState.h"
#include "MiniGame/AReplayableGame.h"

using namespace Vorlen;

namespace {

// Runs the replay menu over an AReplayableGame whose level flags each test sets by hand. It
// confirms or cancels through the input commands and then reads the outcome from the mini-game
// registry. What matters is the mapping from button to level, because the two numbers drift apart
// as soon as a level is closed.
class AReplayVariantSelectStateTest : public partyscreens::PartyScreenTest
{
protected:
  AReplayVariantSelectState* OpenReplay(AReplayableGame& a_rGame)
  {
    // A plain state goes underneath first, so the stack still has a top once the menu is
    // cancelled.
    m_oWorld.m_pStates->PushState(new AGameState);
    return Open(new AReplayVariantSelectState(&a_rGame));
  }
};

}  // namespace

TEST_F(AReplayVariantSelectStateTest, ListsOnlyOpenLevelsAndAsksForTheChosenOneFromOne)
{
  AReplayableGame oGame(4, TPString8("ACowTippingMiniGameState"));
  // Open: 0, 2, 4 and 11; 3 has a flag of 2, which is not open.
  for (int iLevel : {0, 2, 4, 11}) oGame.SetLevelFlag(iLevel, 1);
  // A plain non-zero test would let level 3 in and give five buttons.
  oGame.SetLevelFlag(3, 2);
  AReplayVariantSelectState* pReplay = OpenReplay(oGame);
  ASSERT_EQ(pReplay->GetNumButtons(), 4);
  const int aiLevels[4] = {0, 2, 4, 11};
  // Ids count buttons and not levels: button 3 has id 3 but stands for level 11, so its caption is
  // string 940 + 11 = 951.
  for (int i = 0; i < 4; i++)
  {
    EXPECT_EQ(pReplay->GetButton(i).GetId(), i);
    EXPECT_EQ(pReplay->GetVariantIndex(i), aiLevels[i]);
    EXPECT_EQ(pReplay->GetButton(i).GetTextBox().GetText(), ALocaleManager::FindString(940 + aiLevels[i]));
  }
  // The last button is chosen because its id (3) and its level (11) differ, so a request made with
  // the id would show.
  pReplay->GetMenu().SetFocusAt(pReplay->GetButton(3));
  EXPECT_TRUE(Command(AInputCommand_OK));
  RunToClose(pReplay);
  EXPECT_EQ(Games()->GetRequestedMiniGame(), TPString8("ACowTippingMiniGameState"));
  EXPECT_EQ(Games()->GetLevelIndex(), 11) << "asked for as 12, kept from 0";
  EXPECT_FALSE(Games()->IsStartRequested()) << "the request's start flag is cleared";
  EXPECT_TRUE(m_oWorld.m_pStates->FindStateOnStack("AReplayVariantSelectState")) << "the manager carries out the move";
}

TEST_F(AReplayVariantSelectStateTest, ALevelWithoutANameGetsAnEmptyCaption)
{
  AMiniGame oUnnamed{.m_iTitleId = 710, .m_szIconName = "Icon_MiniGame", .m_iNumVariants = 2};
  // Only the first of the two variants gets a name id.
  oUnnamed.m_aiVariantNameIds[0] = 910;
  AReplayableGame oGame(Games()->AddMiniGame(&oUnnamed), TPString8("Unnamed"));
  oGame.SetLevelFlag(0, 1);
  oGame.SetLevelFlag(1, 1);
  AReplayVariantSelectState* pReplay = OpenReplay(oGame);
  ASSERT_EQ(pReplay->GetNumButtons(), 2);
  EXPECT_EQ(pReplay->GetButton(0).GetTextBox().GetText(), ALocaleManager::FindString(910));
  // Must hold before the next line reads the first character: a missing name gives an empty
  // string, not a null pointer.
  ASSERT_NE(pReplay->GetButton(1).GetTextBox().GetText(), nullptr);
  EXPECT_EQ(pReplay->GetButton(1).GetTextBox().GetText()[0], u'\0');
}

TEST_F(AReplayVariantSelectStateTest, CancelRemovesTheStateWithoutARequest)
{
  AReplayableGame oGame(4, TPString8("ACowTippingMiniGameState"));
  oGame.SetLevelFlag(1, 1);
  oGame.SetLevelFlag(2, 1);
  AReplayVariantSelectState* pReplay = OpenReplay(oGame);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  RunToClose(pReplay);
  // Unlike a confirmed level, which leaves the state on the stack, cancelling takes it off.
  EXPECT_FALSE(m_oWorld.m_pStates->FindStateOnStack("AReplayVariantSelectState"));
  EXPECT_TRUE(Games()->GetRequestedMiniGame().IsEmpty());
}
