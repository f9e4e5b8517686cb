// The farmer train: "Quad" starts the count, which must pass 5 s; the
// message blinks every half second; "Quit" opens the start menu and still
// reaches the base; the guard keeps a second "Quad" from switching back.
#include <gtest/gtest.h>

#include <vector>

#include "Game/MiniGame/MicroGameSupport.h"
#include "HUD/AInteractionHudElement.h"
#include "MiniGame/FarmerTrain/AFarmerTrainMicroGame.h"
#include "support/TRecordingStateStack.h"

namespace {

using namespace Vorlen;

class FarmerTrain : public microgametest::MicroGameTest
{
protected:
  void SetUp() override
  {
    MicroGameTest::SetUp();
    m_pTrain = Insert(new AFarmerTrainMicroGame);
  }
  TBOOL Command(AInputCommand a_eCommand)
  {
    TBOOL bStop = TTRUE;
    return m_pTrain->ProcessCommand(a_eCommand, nullptr, bStop);
  }

  AFarmerTrainMicroGame* m_pTrain = nullptr;
};

TEST_F(FarmerTrain, LandTimeMustPassFiveSeconds)
{
  m_pTrain->OnUpdate(10.0f);
  EXPECT_TRUE(Running()) << "no count before \"Quad\"";
  EXPECT_TRUE(Command(AInputCommand_Quad));
  ASSERT_TRUE(m_pTrain->IsLandMode());
  EXPECT_FLOAT_EQ(m_pTrain->GetSwitchGuard(), 0.3f);
  m_pTrain->OnUpdate(2.5f);
  m_pTrain->OnUpdate(2.5f);
  EXPECT_EQ(m_pTrain->GetLandTime(), 5.0f);
  EXPECT_TRUE(Running());
  m_pTrain->OnUpdate(0.001f);
  EXPECT_FALSE(Running());
}

TEST_F(FarmerTrain, MessageFlipsPastHalfASecondAndStartsAgainAtZero)
{
  AGUI2TextBox& rBox = m_pTrain->GetMessageBox();
  const TBOOL bShown = rBox.IsVisible();
  m_pTrain->OnUpdate(0.5f);
  EXPECT_EQ(rBox.IsVisible(), bShown) << "0.5 s exactly does not flip";
  m_pTrain->OnUpdate(0.3f);
  EXPECT_NE(rBox.IsVisible(), bShown);
  // The excess was dropped: another 0.5 s does not flip.
  m_pTrain->OnUpdate(0.5f);
  EXPECT_NE(rBox.IsVisible(), bShown);
  m_pTrain->OnUpdate(0.01f);
  EXPECT_EQ(rBox.IsVisible(), bShown);
}

// The base handler takes nothing: a command passed to it comes back false.
TEST_F(FarmerTrain, QuitOpensTheStartMenuAndReachesTheBase)
{
  testsupport::TRecordingStateStack oStack;
  EXPECT_FALSE(Command(AInputCommand_Quit)) << "the base's answer";
  EXPECT_EQ(oStack.m_aPushedNames, std::vector<std::string>{"AStartMenuState"});
}

TEST_F(FarmerTrain, CommandsSwallowedOrPassedByMode)
{
  for (AInputCommand eCommand : {AInputCommand_Move, AInputCommand_Interact, AInputCommand_Shoot, AInputCommand_ShootAlt, AInputCommand_Inventory})
    EXPECT_TRUE(Command(eCommand)) << eCommand;
  EXPECT_FALSE(Command(AInputCommand_Jump)) << "upright: passed to the base";
  EXPECT_TRUE(Command(AInputCommand_Quad));
  EXPECT_TRUE(Command(AInputCommand_Jump)) << "land mode: swallowed";
  EXPECT_FALSE(Command(AInputCommand_RotateCamera));
  // The guard never runs down: a second "Quad" goes to the base.
  m_pTrain->OnUpdate(1.0f);
  EXPECT_FALSE(Command(AInputCommand_Quad));
  EXPECT_TRUE(m_pTrain->IsLandMode());
}

TEST_F(FarmerTrain, PromptHiddenInLandModeAndGoneAtRemoval)
{
  ASSERT_NE(m_pTrain->GetPromptElement(), nullptr);
  m_pTrain->OnActivate();
  EXPECT_FALSE(m_pTrain->GetPromptElement()->IsHidden());
  m_pTrain->OnDeactivate();
  EXPECT_TRUE(m_pTrain->GetPromptElement()->IsHidden());
  Command(AInputCommand_Quad);
  m_pTrain->OnActivate();
  EXPECT_TRUE(m_pTrain->GetPromptElement()->IsHidden()) << "not shown again in land mode";
  m_pTrain->OnUpdate(5.5f);
  EXPECT_FALSE(Running());
  EXPECT_EQ(m_pTrain->GetPromptElement(), nullptr);
}

}  // namespace

// Added as a child of the play state, the scene's mask would only add to
// the play state's: the play state's own is kept aside while it runs (also
// when the play state sets it again at its next activation) and given back.
TEST_F(FarmerTrain, AsAChildOnlyItsHudMaskAppliesUntilItLeaves)
{
  constexpr TUINT32 kPlayMask = 0x8D00;
  m_pOwner->GetHUDParams().SetFlags(kPlayMask);
  m_pOwner->OnActivate();
  EXPECT_EQ(m_pOwner->GetHUDMask(), 0x80u);
  m_pOwner->OnDeactivate();
  m_pOwner->GetHUDParams().SetFlags(kPlayMask);
  m_pOwner->OnActivate();
  EXPECT_EQ(m_pOwner->GetHUDMask(), 0x80u);
  EXPECT_TRUE(Command(AInputCommand_Quad));
  m_pTrain->OnUpdate(5.5f);
  ASSERT_FALSE(Running());
  EXPECT_EQ(m_pOwner->GetHUDMask(), kPlayMask);
}
