// The farmer train: "Quad" starts the count, which must pass 5 s; the
// message blinks every half second; "Quit" opens the start menu and still
// reaches the base; the guard keeps a second "Quad" from switching back.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Helpers/WorldTestSupport.h"
#include "HUD/AInteractionHudElement.h"
#include "MiniGame/FarmerTrain/AFarmerTrainMicroGame.h"
#include "support/TRecordingStateStack.h"

namespace {

using namespace Vorlen;

// A child that takes every command it is offered and records it.
class TCommandChild : public AGameState
{
public:
  std::vector<AInputCommand> m_aSeen;
  TBOOL ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&) override
  {
    m_aSeen.push_back(a_eCommand);
    return TTRUE;
  }
};

class FarmerTrain : public worldtest::WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    m_pOwner = new AGameState;
    m_pTrain = new AFarmerTrainMicroGame;
    m_pOwner->AddChildState(m_pTrain);
    m_pTrain->OnInsertion();
  }
  void TearDown() override
  {
    EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
    delete m_pOwner;
    AGameState::DeleteDyingStates();
    WorldTest::TearDown();
  }
  TBOOL Command(AInputCommand a_eCommand)
  {
    TBOOL bStop = TTRUE;
    return m_pTrain->ProcessCommand(a_eCommand, nullptr, bStop);
  }
  bool Running() const { return m_pOwner->GetNumChildStates() == 1; }

  AGameState* m_pOwner = nullptr;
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

TEST_F(FarmerTrain, QuitOpensTheStartMenuAndReachesTheBase)
{
  testsupport::TRecordingStateStack oStack;
  TCommandChild* pChild = new TCommandChild;
  m_pTrain->AddChildState(pChild);
  EXPECT_TRUE(Command(AInputCommand_Quit));
  EXPECT_EQ(oStack.m_aPushedNames, std::vector<std::string>{"AStartMenuState"});
  EXPECT_EQ(pChild->m_aSeen, std::vector<AInputCommand>{AInputCommand_Quit});
}

TEST_F(FarmerTrain, CommandsSwallowedOrPassedByMode)
{
  TCommandChild* pChild = new TCommandChild;
  m_pTrain->AddChildState(pChild);
  for (AInputCommand eCommand : {AInputCommand_Move, AInputCommand_Interact, AInputCommand_Shoot, AInputCommand_ShootAlt, AInputCommand_Inventory})
    EXPECT_TRUE(Command(eCommand));
  EXPECT_TRUE(pChild->m_aSeen.empty()) << "swallowed";
  Command(AInputCommand_Jump);
  EXPECT_EQ(pChild->m_aSeen.size(), 1u) << "upright: passed on";
  Command(AInputCommand_Quad);
  Command(AInputCommand_Jump);
  EXPECT_EQ(pChild->m_aSeen.size(), 1u) << "land mode: swallowed";
  // The guard never runs down: a second "Quad" goes to the base.
  m_pTrain->OnUpdate(1.0f);
  Command(AInputCommand_Quad);
  EXPECT_TRUE(m_pTrain->IsLandMode());
  EXPECT_EQ(pChild->m_aSeen.back(), AInputCommand_Quad);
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
