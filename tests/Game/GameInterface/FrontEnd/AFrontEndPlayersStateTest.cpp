// The players selection: the warning and the refusal with too few
// controllers, the humans added for a chosen count, and "Cancel".
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/FrontEnd/AFrontEndPlayersState.h"

using namespace Vorlen;

namespace {

// The thresholds add up: 1 sets only bXInputPad, 2 adds the second XInput pad, and 3 sets all
// three flags. A count above 3 gives the same options as 3.
gameinput::WorldOptions PlayersStatePads(int a_iPads)
{
  gameinput::WorldOptions oOptions;
  oOptions.bXInputPad = a_iPads >= 1;
  oOptions.bSecondXInputPad = a_iPads >= 2;
  oOptions.bDirectInputPad = a_iPads >= 3;
  return oOptions;
}

class AFrontEndPlayersStateOnePadTest : public partyscreens::PartyScreenTest
{
protected:
  AFrontEndPlayersStateOnePadTest() : partyscreens::PartyScreenTest(PlayersStatePads(1)) {}
};

class AFrontEndPlayersStateThreePadsTest : public partyscreens::PartyScreenTest
{
protected:
  AFrontEndPlayersStateThreePadsTest() : partyscreens::PartyScreenTest(PlayersStatePads(3)) {}
  AFrontEndPlayersState* OpenPlayers()
  {
    // The plain state lies underneath, so that removing the selection uncovers a state of the
    // test's own.
    m_oWorld.m_pStates->PushState(new AGameState);
    return Open(new AFrontEndPlayersState);
  }
};

}  // namespace

TEST_F(AFrontEndPlayersStateOnePadTest, WarnsAtOnceAndRefusesEveryCount)
{
  // The refusals below depend on this count, so the test stops here if the world holds another
  // number of controllers.
  ASSERT_EQ(m_oWorld.m_pHandler->GetNumControllers(), 1);
  m_oWorld.m_pStates->PushState(new AGameState);
  AFrontEndPlayersState* pPlayers = Open(new AFrontEndPlayersState);
  EXPECT_TRUE(pPlayers->GetWarningTextBox().IsVisible());
  EXPECT_EQ(pPlayers->GetWarningTextBox().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(std::u16string(pPlayers->GetTitleTextBox().GetText()), u"CHOOSE PLAYERS!");
  EXPECT_FALSE(pPlayers->GetDialog().IsVisible());
  // The command counts as taken even though the choice is refused; the refusal shows in the cue
  // and in the state staying open.
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_REFUSED);
  // One frame passes so that a close started by OK would show up in the two checks that follow.
  Frame();
  EXPECT_TRUE(IsOpen(pPlayers));
  EXPECT_FALSE(pPlayers->IsInputLocked());
}

TEST_F(AFrontEndPlayersStateThreePadsTest, ThreeControllersTakeThreeButWarnAtFour)
{
  ASSERT_EQ(m_oWorld.m_pHandler->GetNumControllers(), 3);
  AFrontEndPlayersState* pPlayers = OpenPlayers();
  EXPECT_FALSE(pPlayers->GetWarningTextBox().IsVisible());
  // Button 1 reads "Three", so a button's index is two below its player count: choice 2 means four
  // players, one more than the three controllers.
  EXPECT_EQ(std::u16string(pPlayers->GetButton(1).GetTextBox().GetText()), u"Three");
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_EQ(pPlayers->GetChoice(), 2);
  EXPECT_TRUE(pPlayers->GetWarningTextBox().IsVisible());
  EXPECT_TRUE(Command(AInputCommand_Up));
  EXPECT_EQ(pPlayers->GetChoice(), 1);
  EXPECT_FALSE(pPlayers->GetWarningTextBox().IsVisible());

  // A marker score: it must read 0 after OK, which proves that the earlier results were cleared.
  Games()->GetAnticsResults().GetPlayer(0).m_iScore = 9;
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current()->IsA(&TGetClass(AFrontEndMiniGameState2)); }), 0);
  EXPECT_EQ(MiniGamePlayers().GetHumanPlayerCount(), 3);
  EXPECT_EQ(MiniGamePlayers().GetNumAIPlayers(), 0);
  EXPECT_TRUE(AGameLoader::s_bAntics);
  EXPECT_EQ(Games()->GetAnticsResults().GetPlayer(0).m_iScore, 0);
  // The party list: four of the five registered games.
  AFrontEndMiniGameState2* pCarousel = static_cast<AFrontEndMiniGameState2*>(Current());
  // The carousel becomes the current state before it has finished opening, so its pictures and the
  // Cancel below wait for this.
  EXPECT_GE(FramesUntil([&] { return IsOpen(pCarousel); }), 0);
  EXPECT_EQ(pCarousel->GetNumPictures(), 4);

  // Backing out of the carousel reopens the count with the players reset.
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_GE(FramesUntil([&] { return Current() == pPlayers && IsOpen(pPlayers); }), 0);
  // The three humans are gone again, so another choice would not add to them.
  EXPECT_EQ(MiniGamePlayers().GetHumanPlayerCount(), 0);
}

TEST_F(AFrontEndPlayersStateThreePadsTest, CancelRemovesTheStateWithoutChangingThePlayers)
{
  AFrontEndPlayersState* pPlayers = OpenPlayers();
  // The one AI player is a marker: a total of 1 at the end shows that Cancel neither cleared the
  // players nor added humans.
  MiniGamePlayers().AddAIPlayer();
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  // The choice is read before the wait, while the state is still there. The wait then searches by
  // class name and needs no pointer to a state that may be deleted.
  EXPECT_EQ(pPlayers->GetChoice(), -1);
  EXPECT_GE(FramesUntil([&] { return !m_oWorld.m_pStates->FindStateOnStack("AFrontEndPlayersState"); }), 0);
  EXPECT_EQ(MiniGamePlayers().GetTotalPlayerCount(), 1);
}
