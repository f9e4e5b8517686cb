// The tree kick: the drops a kick lets fall and how long each piece stays,
// the scene made by its script function, and the drops still pending when
// the scene leaves.
#include <gtest/gtest.h>

#include <vector>

#include "Game/MiniGame/MicroGameSupport.h"
#include "MiniGame/TreeKick/AShakeTreeMicroGame.h"
#include "support/TRecordingStateStack.h"

namespace {

using namespace Vorlen;
namespace KickTestRules = AShakeTreeMicroGameRules;

TEST(TreeKickRules, SpreadIsAtLeastThree)
{
  struct Case
  {
    int iRegrow;
    float fStrength, fTarget;
    int iSpread;
  };
  // Regrow counts of 0 and 2 are raised to 3, and 5 passes unchanged. With 8 the strength decides:
  // 0.1 off the target still gives 5, while 1.0 off falls to the floor of 3.
  for (const Case& rCase : {Case{2, 0.0f, 0.0f, 3}, Case{5, 0.0f, 0.0f, 5}, Case{8, 0.1f, 0.0f, 5}, Case{8, 1.0f, 0.0f, 3}, Case{0, 0.0f, 0.0f, 3}})
  {
    SCOPED_TRACE(rCase.iRegrow);
    EXPECT_EQ(KickTestRules::KickSpread(rCase.iRegrow, rCase.fStrength, rCase.fTarget), rCase.iSpread);
  }
}

TEST(TreeKickRules, LongFrameDropsSeveralPiecesButNoMoreThanPending)
{
  KickTestRules::Drops oDrops;
  KickTestRules::StartDrops(oDrops, 6, 0.7f / 3.0f);
  // 0.2 s is short of the first piece, due at 0.233, but the time is kept and counts towards the
  // next step.
  EXPECT_EQ(KickTestRules::StepDrops(oDrops, 0.2f), 0);
  EXPECT_EQ(KickTestRules::StepDrops(oDrops, 0.5f), 2) << "0.7 s: the pieces due at 0.233 and 0.467";
  // Ten seconds would have room for over forty pieces at this interval, so the 4 comes from what
  // is still pending: 6 - 2.
  EXPECT_EQ(KickTestRules::StepDrops(oDrops, 10.0f), 4);
  EXPECT_EQ(oDrops.iPending, 0);
  EXPECT_EQ(KickTestRules::StepDrops(oDrops, 10.0f), 0);
}

// A scene that records the pieces it drops (the pieces still to come after
// each one).
class TKick : public AShakeTreeMicroGame
{
public:
  std::vector<int> m_aDropped;
  std::vector<float> m_aTimes;
  // Set by the test before each update, so that DropFruit can note when a piece fell.
  float m_fNow = 0.0f;

protected:
  // The argument counts the pieces still to come after this one, so the last piece of a kick is
  // recorded as 0.
  void DropFruit(TINT32 a_iPendingAfter) override
  {
    m_aDropped.push_back(a_iPendingAfter);
    m_aTimes.push_back(m_fNow);
  }
};

using TreeKick = microgametest::MicroGameTest;

TEST_F(TreeKick, TwoRegrowSixFruitDropSixPiecesTheLastThreeKept)
{
  TKick oKick;
  oKick.Setup(nullptr, TPString8("apple"), 2, 6, 0.0f, AShakeTreeMicroGame::KIND_TREE, 0);
  // Without a kicker the kick lands on the first frame (at 0.01 s).
  oKick.OnInsertion();
  // 160 frames cover 1.6 s, enough for the sixth piece, due at 0.01 + 6 x 0.233 = 1.41 s.
  for (int i = 1; i <= 160; i++)
  {
    oKick.m_fNow = float(i) * 0.01f;
    oKick.OnUpdate(0.01f);
  }
  EXPECT_NEAR(oKick.GetDrops().fInterval, 0.7f / 3.0f, 1e-6f);
  ASSERT_EQ(oKick.m_aDropped, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // A piece falls on the first frame at or after its due time, up to one frame of 0.01 s late,
  // which is why the tolerance is slightly above that.
  for (int i = 0; i < 6; i++) EXPECT_NEAR(oKick.m_aTimes[size_t(i)], 0.01f + 0.7f / 3.0f * float(i + 1), 0.011f) << i;
  // The pieces dropped while more than two remain go quickly.
  for (int iAfter : {5, 4, 3})
  {
    const KickTestRules::PieceLife oLife = KickTestRules::GetPieceLife(false, 2, iAfter);
    EXPECT_EQ(oLife.fWaitMin, 0.25f);
    EXPECT_EQ(oLife.fWaitMax, 0.5f);
    EXPECT_EQ(oLife.fFade, 2.0f);
  }
  // With a regrow count of 2, the pieces with 2, 1 and 0 still to come are the ones that stay:
  // they wait 15 to 20 s, against at most half a second for the earlier ones.
  for (int iAfter : {2, 1, 0})
  {
    const KickTestRules::PieceLife oLife = KickTestRules::GetPieceLife(false, 2, iAfter);
    EXPECT_EQ(oLife.fWaitMin, 15.0f);
    EXPECT_EQ(oLife.fWaitMax, 20.0f);
    EXPECT_EQ(oLife.fFade, 0.5f);
  }
  // With 5 still to come and no regrow, a piece from a tree would be one of the quick ones; the
  // egg flag overrides that.
  EXPECT_EQ(KickTestRules::GetPieceLife(true, 0, 5).fFade, 0.5f) << "the egg stays";
}

TEST_F(TreeKick, LeavingDropsAllPendingAtOnce)
{
  TKick oKick;
  oKick.Setup(nullptr, TPString8("apple"), 2, 6, 0.0f, AShakeTreeMicroGame::KIND_TREE, 0);
  oKick.OnInsertion();
  oKick.OnUpdate(0.01f);
  // 0.3 s after the landing lies between the first piece at 0.233 and the second at 0.467, so
  // exactly one has fallen and five are pending when the scene leaves.
  oKick.OnUpdate(0.3f);
  ASSERT_EQ(oKick.m_aDropped.size(), 1u);
  oKick.OnDeactivate();
  // The five left over go through DropFruit like any others, still counting down to 0, so none is
  // lost or dropped twice.
  EXPECT_EQ(oKick.m_aDropped, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(oKick.GetDrops().iPending, 0);
}

TEST_F(TreeKick, TreeWithoutItsObjectIndexDropsNothing)
{
  TKick oKick;
  oKick.Setup(nullptr, TPString8("apple"), 2, 6, 0.0f, AShakeTreeMicroGame::KIND_TREE, -1);
  oKick.OnInsertion();
  oKick.OnUpdate(0.01f);
  // Five seconds would be ample for all six pieces, so an empty record means that none was ever
  // started.
  oKick.OnUpdate(5.0f);
  EXPECT_TRUE(oKick.m_aDropped.empty());
}

TEST_F(TreeKick, PushStateMakesTheEggDropOnlyForOne)
{
  AGameState oCurrent;
  // Makes oCurrent the state that PushState finds in front, so a pushed scene shows up among its
  // children.
  testsupport::TRecordingStateStack oStack(&oCurrent);
  for (TINT32 iWhat : {0, 2, -1})
  {
    AShakeTreeMicroGame::PushState(iWhat);
    EXPECT_EQ(oCurrent.GetNumChildStates(), 0) << iWhat << ": nothing in front, or no such argument";
  }
  AShakeTreeMicroGame::PushState(1);
  ASSERT_EQ(oCurrent.GetNumChildStates(), 1);
  // The cast is unchecked and relies on the count asserted just before.
  AShakeTreeMicroGame* pEgg = static_cast<AShakeTreeMicroGame*>(&*oCurrent.GetChildStates().Begin());
  // The test calls the insertion and the updates itself, since no running stack does it here.
  pEgg->OnInsertion();
  EXPECT_EQ(pEgg->GetState(), AShakeTreeMicroGame::STATE_KICKING) << "a kicker without an inventory holds nothing: the kick at once";
  // No kicker animates: the kick lands at once, then the scene ends.
  pEgg->OnUpdate(0.01f);
  EXPECT_TRUE(pEgg->IsFinished());
  EXPECT_EQ(pEgg->GetDrops().iPending, 1);
  TBOOL bStop = TFALSE;
  EXPECT_TRUE(pEgg->ProcessCommand(AInputCommand_Interact, nullptr, bStop)) << "swallowed after the landing";
  // Finishing and leaving are separate steps: the scene takes itself off its parent on the update
  // after the landing, and pEgg is not used again after this.
  pEgg->OnUpdate(0.01f);
  EXPECT_EQ(oCurrent.GetNumChildStates(), 0);
}

}  // namespace
