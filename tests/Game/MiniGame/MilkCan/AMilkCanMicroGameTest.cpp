// The milk can: no can in reach ends the scene at once; the wait, the
// shakes into cream and butter, the choice to keep what the urn holds and
// the failed shake that gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/MiniGame/MicroGameSupport.h"
#include "MiniGame/MilkCan/AMilkCanMicroGame.h"

namespace {

using namespace Vorlen;

TEST(MilkCanRules, PressesFillAndIdleFallsToZero)
{
  EXPECT_NEAR(AMilkCanRules::AddPress(0.0f, 1), 0.2f, 1e-6f);
  EXPECT_NEAR(AMilkCanRules::AddPress(0.0f, 2), 0.13f, 1e-6f);
  EXPECT_EQ(AMilkCanRules::AddPress(0.9f, 1), 1.0f);
  EXPECT_NEAR(AMilkCanRules::Decay(0.5f, 0.5f), 0.25f, 1e-6f);
  EXPECT_EQ(AMilkCanRules::Decay(0.1f, 1.0f), 0.0f);
}

// A scene at a can of its own; what it hands over is recorded. Without a
// player unit every animation has ended at once.
class TMilkCan : public AMilkCanMicroGame
{
public:
  explicit TMilkCan(bool a_bCan) : m_bCan(a_bCan) {}
  std::vector<std::string> m_aGiven;

protected:
  TBOOL FindCan() override
  {
    if (!m_bCan) return TFALSE;
    m_pCan = &m_oCan;
    m_iCanIndex = 0;
    return TTRUE;
  }
  void GiveProduct(const TPString8& a_rProduct, const TVector4&) override { m_aGiven.push_back(a_rProduct.GetString()); }

private:
  bool m_bCan;
  ARegrowthManager::GrowthObject m_oCan;
};

class MilkCan : public microgametest::MicroGameTest
{
protected:
  TMilkCan* Start(bool a_bCan) { return Insert(new TMilkCan(a_bCan)); }
  void Press(TMilkCan* a_pCan, AInputCommand a_eCommand)
  {
    TBOOL bStop = TFALSE;
    a_pCan->ProcessCommand(a_eCommand, nullptr, bStop);
  }
  // Frames until the phase, at most n.
  bool RunTo(TMilkCan* a_pCan, TINT32 a_ePhase, int a_iFrames = 20, float a_fFrame = 0.01f)
  {
    for (int i = 0; i < a_iFrames && a_pCan->GetPhase() != a_ePhase; i++) a_pCan->OnUpdate(a_fFrame);
    return a_pCan->GetPhase() == a_ePhase;
  }
  // From the start to the choice after the two-second wait.
  void ToChoice(TMilkCan* a_pCan)
  {
    ASSERT_TRUE(RunTo(a_pCan, AMilkCanMicroGame::PHASE_WAIT));
    ASSERT_TRUE(RunTo(a_pCan, AMilkCanMicroGame::PHASE_CHOICE, 400));
  }
  // Interact presses a frame apart until the shake ends (or n frames).
  void Shake(TMilkCan* a_pCan, int a_iPresses)
  {
    Press(a_pCan, AInputCommand_Interact);
    ASSERT_TRUE(RunTo(a_pCan, AMilkCanMicroGame::PHASE_READY, 1));
    Press(a_pCan, AInputCommand_Interact);
    a_pCan->OnUpdate(0.01f);
    for (int i = 0; i < a_iPresses; i++)
    {
      Press(a_pCan, AInputCommand_Interact);
      a_pCan->OnUpdate(0.01f);
    }
  }

};

TEST_F(MilkCan, NoCanInReachEndsTheSceneOnItsFirstUpdate)
{
  TMilkCan* pCan = Start(false);
  EXPECT_FALSE(pCan->HasCan());
  TBOOL bStop = TFALSE;
  EXPECT_FALSE(pCan->ProcessCommand(AInputCommand_Interact, nullptr, bStop));
  pCan->OnUpdate(0.01f);
  EXPECT_FALSE(Running());
}

TEST_F(MilkCan, WaitEndsOnlyPastTwoSeconds)
{
  TMilkCan* pCan = Start(true);
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_WAIT));
  for (int i = 0; i < 4; i++) pCan->OnUpdate(0.5f);
  EXPECT_EQ(pCan->GetCountdown(), 2.0f);
  EXPECT_EQ(pCan->GetPhase(), AMilkCanMicroGame::PHASE_WAIT);
  pCan->OnUpdate(0.001f);
  EXPECT_EQ(pCan->GetPhase(), AMilkCanMicroGame::PHASE_CHOICE);
}

TEST_F(MilkCan, JumpKeepsTheCarton)
{
  TMilkCan* pCan = Start(true);
  ToChoice(pCan);
  Press(pCan, AInputCommand_Jump);
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_FINISHED));
  EXPECT_EQ(pCan->m_aGiven, std::vector<std::string>{"milkcarton"});
  pCan->OnUpdate(0.01f);
  EXPECT_FALSE(Running());
}

TEST_F(MilkCan, ShakesMakeCreamThenButter)
{
  TMilkCan* pCan = Start(true);
  ToChoice(pCan);
  // Five presses of 0.2 pass 0.95.
  Shake(pCan, 5);
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_CHOICE, 400));
  EXPECT_EQ(pCan->GetProductLevel(), 1);
  EXPECT_EQ(pCan->GetProduct(), TPString8("cream"));
  // Butter needs 0.13 a press: seven presses pass 0.95.
  Shake(pCan, 7);
  EXPECT_EQ(pCan->GetProductLevel(), 2);
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_FINISHED));
  EXPECT_EQ(pCan->m_aGiven, std::vector<std::string>{"butter"});
}

TEST_F(MilkCan, JumpAfterCreamKeepsTheCream)
{
  TMilkCan* pCan = Start(true);
  ToChoice(pCan);
  Shake(pCan, 5);
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_CHOICE, 400));
  Press(pCan, AInputCommand_Jump);
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_FINISHED));
  EXPECT_EQ(pCan->m_aGiven, std::vector<std::string>{"cream"});
}

TEST_F(MilkCan, FailedShakeGivesNothing)
{
  TMilkCan* pCan = Start(true);
  ToChoice(pCan);
  Shake(pCan, 2);
  EXPECT_NEAR(pCan->GetFillLevel(), 0.6f - 0.0f, 0.02f);
  pCan->OnUpdate(0.5f);
  EXPECT_NEAR(pCan->GetFillLevel(), 0.35f, 0.02f) << "0.5 a second without presses";
  ASSERT_TRUE(RunTo(pCan, AMilkCanMicroGame::PHASE_FINISHED, 100, 0.1f));
  EXPECT_TRUE(pCan->m_aGiven.empty());
  EXPECT_EQ(pCan->GetFillLevel(), 0.0f) << "never below 0";
}

}  // namespace
