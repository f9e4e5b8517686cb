// The quest victory dialog: made by its class name, its save button asking
// the controller for a forced save once the dialog has gone, its close
// button saving nothing, and the profile held still meanwhile.
#include "support/TScreenTest.h"
#include "support/TSaveFolderScope.h"

#include "GameInterface/Party/AQuestVictoryState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"

using namespace Vorlen;

namespace {

class AQuestVictoryStateTest : public testsupport::TScreenTest
{
protected:
  AQuestVictoryStateTest() { m_oWorld.m_pStates->PushState(new AGameState); }
  AQuestVictoryState* Open()
  {
    m_oWorld.m_pStates->CreateAndPushNamedState(TPString8("AQuestVictoryState"));
    EXPECT_TRUE(Current()->IsA(&TGetClass(AQuestVictoryState)));
    return static_cast<AQuestVictoryState*>(Current());
  }
  APlayerSimProfile& Profile() { return *m_oProfiles.GetMainProfile(); }

  APlayerProfileManager m_oProfiles;
  // The forced save goes here.
  testsupport::TSaveFolderScope m_oSaveFolder;
};

}  // namespace

TEST_F(AQuestVictoryStateTest, SaveRemovesTheDialogThenAsksAForcedSave)
{
  AGameState* pUnder = Current();
  AQuestVictoryState* pDialog = Open();
  EXPECT_FALSE(Profile().AreUpdatesEnabled());
  EXPECT_EQ(pDialog->GetMenu().GetNumItems(), 2);
  pDialog->GetMenu().SetFocusAt(pDialog->GetSaveButton());
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() != pDialog; }), 0);
  EXPECT_TRUE(Current()->IsA(&TGetClass(SaveLoadSKU))) << "the save runs after the dialog";
  EXPECT_TRUE(Profile().AreUpdatesEnabled());
  m_oWorld.m_pStates->PopCurrentGameState();
  AGameState::DeleteDyingStates();
  EXPECT_EQ(Current(), pUnder);
}

TEST_F(AQuestVictoryStateTest, CloseSavesNothing)
{
  AGameState* pUnder = Current();
  AQuestVictoryState* pDialog = Open();
  pDialog->GetMenu().SetFocusAt(pDialog->GetCloseButton());
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() != pDialog; }), 0);
  EXPECT_EQ(Current(), pUnder);
  EXPECT_TRUE(Profile().AreUpdatesEnabled());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
