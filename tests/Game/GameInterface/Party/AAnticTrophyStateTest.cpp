// The trophy screen: its type from the results and the profile, the buttons
// in and out of story mode, the pickups, a choice's fade, volume and end,
// and the fonts given back.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/Party/AAnticTrophyState.h"
#include "MiniGame/AMiniGameState.h"
#include "Quests/AQuestManager.h"

using namespace Vorlen;

namespace {

// Puts the trophy screen under a plain owner state and checks its menu, texts and way out. Two
// inputs meet here: the type handed to the constructor and the main profile, whose pickup count
// the screen both shows and changes. GetTrophyType is tested apart from the screen, since it needs
// only results and profile. Commands pass through Send, which reports whether the screen took
// them. After a choice the tests run frames to follow the volume or the removal.
class AAnticTrophyStateTest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    m_pOwner = new AGameState;
    m_oWorld.m_pStates->PushState(m_pOwner);
  }
  AAnticTrophyState* AddTrophy(int a_eType)
  {
    AAnticTrophyState* pTrophy = new AAnticTrophyState(a_eType);
    m_pOwner->AddChildState(pTrophy);
    return pTrophy;
  }
  TBOOL Send(AAnticTrophyState* a_pTrophy, AInputCommand a_eCommand)
  {
    // The stop flag is needed for the call but not looked at; only the return value tells whether
    // the command was taken.
    TBOOL bStop = TTRUE;
    const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
    return a_pTrophy->ProcessCommand(a_eCommand, &oPress, bStop);
  }
  APlayerSimProfile& Profile() { return *m_oProfiles.GetMainProfile(); }

  AGameState* m_pOwner = nullptr;
};

}  // namespace

TEST_F(AAnticTrophyStateTest, TheTypeComesFromTheResultsAndTheProfile)
{
  struct Case
  {
    bool bWon, bSpecialDefeat, bFinalChallenge;
    int iPickups, iType;
  };
  // The rows fix which condition wins. A special defeat beats a win with pickups (fifth row). The
  // final challenge gives the special defeat only when lost (sixth row) and an ordinary win
  // otherwise (last row). Pickups matter only to a win, so a loss with 3 of them is still
  // TROPHY_LOST.
  const Case aCases[] = {
      {true, false, false, 0, AAnticTrophyState::TROPHY_WON},
      {true, false, false, 3, AAnticTrophyState::TROPHY_WON_PICKUPS},
      {false, false, false, 3, AAnticTrophyState::TROPHY_LOST},
      {false, true, false, 0, AAnticTrophyState::TROPHY_SPECIAL_DEFEAT},
      {true, true, false, 3, AAnticTrophyState::TROPHY_SPECIAL_DEFEAT},
      {false, false, true, 0, AAnticTrophyState::TROPHY_SPECIAL_DEFEAT},
      {true, false, true, 0, AAnticTrophyState::TROPHY_WON},
  };
  AQuestManager oQuests;
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.bWon << rCase.bSpecialDefeat << rCase.bFinalChallenge << rCase.iPickups);
    // Act 3 with tier 16 is what counts as the final challenge; 1 and 2 stand for an ordinary
    // point of the story. StoreQuestTier takes no argument, so the manager must hold the tier
    // before the profile stores it.
    oQuests.SetQuestTier(rCase.bFinalChallenge ? 3 : 1, rCase.bFinalChallenge ? 16 : 2);
    Profile().StoreQuestTier();
    // Stops the test if the profile did not take the tier, as the expected types would then mean
    // nothing.
    ASSERT_EQ(Profile().GetSavedAct() == 3 && Profile().GetSavedTier() == 16, rCase.bFinalChallenge);
    // The pickups are read from the profile, not from the results, so they are set anew for each
    // row.
    Profile().SetMiniGamePickups(rCase.iPickups);
    AMiniGameState::S1 oResults;
    oResults.m_bWon = rCase.bWon;
    oResults.m_bSpecialDefeat = rCase.bSpecialDefeat;
    EXPECT_EQ(AAnticTrophyState::GetTrophyType(oResults), rCase.iType);
  }
}

TEST_F(AAnticTrophyStateTest, StoryModeWinsOnlyLeaveAndKeepPickupsOfTheirType)
{
  AGameMode::SetStoryMode(TTRUE);
  Profile().SetMiniGamePickups(4);
  AAnticTrophyState* pTrophy = AddTrophy(AAnticTrophyState::TROPHY_WON_PICKUPS);
  // A win in story mode offers no second try, so Leave is the menu's only item.
  EXPECT_EQ(pTrophy->GetMenu().GetNumItems(), 1);
  EXPECT_EQ(std::u16string(pTrophy->GetButton(AAnticTrophyState::BUTTON_LEAVE).GetTextBox().GetText()), u"Leave");
  EXPECT_EQ(Profile().GetMiniGamePickups(), 4);
  EXPECT_EQ(std::u16string(pTrophy->GetPickupTextBox().GetText()), u"x 4");
  EXPECT_EQ(std::u16string(pTrophy->GetTitleTextBox().GetText()), u"Well done!");
  pTrophy->Remove();

  // The profile outlives the removed screen and still holds 4 pickups. A plain TROPHY_WON screen
  // sets them to 0, while TROPHY_WON_PICKUPS left them alone.
  pTrophy = AddTrophy(AAnticTrophyState::TROPHY_WON);
  EXPECT_EQ(pTrophy->GetMenu().GetNumItems(), 1);
  EXPECT_EQ(Profile().GetMiniGamePickups(), 0);
  pTrophy->Remove();

  // A loss in story mode may be tried again.
  pTrophy = AddTrophy(AAnticTrophyState::TROPHY_LOST);
  EXPECT_EQ(pTrophy->GetMenu().GetNumItems(), 2);
  EXPECT_EQ(std::u16string(pTrophy->GetButton(AAnticTrophyState::BUTTON_LEAVE).GetTextBox().GetText()), u"Leave");
}

TEST_F(AAnticTrophyStateTest, OutsideStoryModeBothButtonsAndLeaveSaysQuit)
{
  AAnticTrophyState* pTrophy = AddTrophy(AAnticTrophyState::TROPHY_WON);
  EXPECT_EQ(pTrophy->GetMenu().GetNumItems(), 2);
  // The retry button exists only in the two-item menu, so its text is checked here and not for
  // story mode wins.
  EXPECT_EQ(std::u16string(pTrophy->GetButton(AAnticTrophyState::BUTTON_RETRY).GetTextBox().GetText()), u"Play Again");
  EXPECT_EQ(std::u16string(pTrophy->GetButton(AAnticTrophyState::BUTTON_LEAVE).GetTextBox().GetText()), u"Quit");
  EXPECT_EQ(pTrophy->GetCowPicture().GetParent(), m_pGUI->GetRootElement());
}

TEST_F(AAnticTrophyStateTest, AfterAChoiceInputIsIgnoredAndTheVolumeFallsToNothingInHalfASecond)
{
  AAnticTrophyState* pTrophy = AddTrophy(AAnticTrophyState::TROPHY_LOST);
  // OK acts on the focused button, so the focus is moved to Leave before the command is sent.
  pTrophy->GetMenu().SetFocusAt(pTrophy->GetButton(AAnticTrophyState::BUTTON_LEAVE));
  EXPECT_TRUE(Send(pTrophy, AInputCommand_OK));
  EXPECT_TRUE(pTrophy->IsLeaveChosen());
  EXPECT_TRUE(pTrophy->IsChoiceMade());
  // Once a choice is made, commands and raw input alike come back unhandled, so a second press
  // cannot change it.
  EXPECT_FALSE(Send(pTrophy, AInputCommand_OK));
  EXPECT_FALSE(Send(pTrophy, AInputCommand_Down));
  const TInputInterface::InputEvent oClick(nullptr, 0x30001, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_FALSE(pTrophy->ProcessInput(&oClick));
  // The fade is not run here: the screen only lowers the volume.
  for (int i = 0; i < 14; i++) Frame();
  EXPECT_GT(pTrophy->GetVolume(), 0.0f);
  Frame();
  Frame();
  EXPECT_EQ(pTrophy->GetVolume(), 0.0f);
}

TEST_F(AAnticTrophyStateTest, PlayingAgainRemovesTheScreenWhenTheFadeEnds)
{
  AAnticTrophyState* pTrophy = AddTrophy(AAnticTrophyState::TROPHY_WON);
  // Retry has the focus from the start, so a bare OK means playing again.
  EXPECT_EQ(pTrophy->GetMenu().GetFocusedItem(), &pTrophy->GetButton(AAnticTrophyState::BUTTON_RETRY));
  EXPECT_TRUE(Send(pTrophy, AInputCommand_OK));
  EXPECT_TRUE(pTrophy->IsRetryChosen());
  // The screen must be gone within 40 frames but not before 10, which proves that it waits for the
  // fade and is not removed at the press.
  EXPECT_GE(PartyFramesUntil([&] { return m_pOwner->GetNumChildStates() == 0; }, 40), 10);
  EXPECT_EQ(Current(), m_pOwner);
}

TEST_F(AAnticTrophyStateTest, TheScreenGivesItsFontsBack)
{
  const int iUses = FontUses();
  AAnticTrophyState* pTrophy = AddTrophy(AAnticTrophyState::TROPHY_WON);
  pTrophy->Remove();
  // Remove alone leaves the state waiting for deletion. Deleting the dying states runs its
  // destructor, so the font count is compared after that.
  AGameState::DeleteDyingStates();
  EXPECT_EQ(FontUses(), iUses);
}
