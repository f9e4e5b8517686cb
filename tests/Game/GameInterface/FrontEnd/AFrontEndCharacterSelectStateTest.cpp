// The character selection: "Cancel" on the gender page, the party path
// without a name, the developer paths with the name, the sequence screen
// and the main game.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/FrontEnd/AFrontEndCharacterSelectState.h"
#include "GameInterface/Developer/AFrontEndDebugSSeqState.h"
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"

using namespace Vorlen;

namespace {

class AFrontEndCharacterSelectStateTest : public partyscreens::PartyScreenTest
{
protected:
  // The panel takes the dialog map for the state it opens in.
  void SetUp() override { ASSERT_TRUE(gameinput::ReadControls(*m_oWorld.m_pMaps, {{"DialogInputMap", {{"OK", {"Return"}}}}})); }
  AFrontEndCharacterSelectState* PushCharacter(bool a_bAntics, bool a_bToMainGame, bool a_bToSequence)
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    AFrontEndCharacterSelectState* pState = new AFrontEndCharacterSelectState(a_bAntics, a_bToMainGame, a_bToSequence);
    m_oWorld.m_pStates->PushState(pState);
    return pState;
  }
  // The gender, then the costume, chosen with the panel's commands.
  void ChooseGenderAndCostume()
  {
    EXPECT_TRUE(Command(AInputCommand_Start));
    EXPECT_TRUE(Command(AInputCommand_OK));
  }
};

}  // namespace

TEST_F(AFrontEndCharacterSelectStateTest, CancelOnTheGenderPageRemovesTheState)
{
  AFrontEndCharacterSelectState* pState = PushCharacter(true, false, false);
  EXPECT_TRUE(pState->Dev_GetUI().IsOpen());
  EXPECT_EQ(pState->Dev_GetUI().GetPage(), 0);
  // The state's mask at insertion, then the open panel's flags.
  EXPECT_EQ(pState->GetHUDParams().GetFlags(), ASSeqUI::HUD_FLAGS);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  Frame();
  EXPECT_FALSE(m_oWorld.m_pStates->FindStateOnStack("AFrontEndCharacterSelectState"));
}

TEST_F(AFrontEndCharacterSelectStateTest, ThePartyPathAsksNoNameAndOpensThePartyList)
{
  AFrontEndCharacterSelectState* pState = PushCharacter(true, false, false);
  ChooseGenderAndCostume();
  EXPECT_FALSE(pState->Dev_GetUI().IsOpen()) << "the name is skipped";
  Frame();
  ASSERT_TRUE(Current()->IsA(&TGetClass(AFrontEndMiniGameState2)));
  AFrontEndMiniGameState2* pCarousel = static_cast<AFrontEndMiniGameState2*>(Current());
  EXPECT_GE(FramesUntil([&] { return IsOpen(pCarousel); }), 0);
  EXPECT_EQ(pCarousel->GetNumPictures(), 4);

  // Back from the carousel the panel starts again at its first page.
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_GE(FramesUntil([&] { return Current() == pState; }), 0);
  EXPECT_TRUE(pState->Dev_GetUI().IsOpen());
  EXPECT_EQ(pState->Dev_GetUI().GetPage(), 0);
}

TEST_F(AFrontEndCharacterSelectStateTest, TheDeveloperPathsAskTheNameThenOpenTheirScreen)
{
  AFrontEndCharacterSelectState* pState = PushCharacter(false, false, false);
  ChooseGenderAndCostume();
  EXPECT_TRUE(pState->Dev_GetUI().IsOpen());
  EXPECT_EQ(pState->Dev_GetUI().GetPage(), 2);
  EXPECT_TRUE(Command(AInputCommand_Start)) << "done with the name";
  Frame();
  ASSERT_TRUE(Current()->IsA(&TGetClass(AFrontEndMiniGameState2)));
  AFrontEndMiniGameState2* pCarousel = static_cast<AFrontEndMiniGameState2*>(Current());
  EXPECT_GE(FramesUntil([&] { return IsOpen(pCarousel); }), 0);
  EXPECT_EQ(pCarousel->GetNumPictures(), 5) << "the full list";

  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  PushCharacter(false, false, true);
  ChooseGenderAndCostume();
  EXPECT_TRUE(Command(AInputCommand_Start));
  Frame();
  EXPECT_TRUE(Current()->IsA(&TGetClass(AFrontEndDebugSSeqState)));
}
