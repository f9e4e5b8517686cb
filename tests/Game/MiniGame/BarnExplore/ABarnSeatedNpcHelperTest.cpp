// The night barn's seated characters: filed by height, moved only on their
// floors, one look at the near player per idle period, then a drink or a
// talk and a new idle.
#include <gtest/gtest.h>

#include <memory>

#include "Game/Units/UnitTestSupport.h"
#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnSeatedNpcHelper.h"

using namespace Vorlen;

namespace {

// Player and seated characters share one unit type, so the tests tell seats apart by position
// alone. The fixed seed makes the random choices repeat from run to run.
class ABarnSeatedNpcHelperTest : public ::testing::Test
{
protected:
  ABarnSeatedNpcHelperTest()
  {
    m_pType = m_oWorld.MakeType(unittest::TypeBlock("nb_generic_pig", "AStationarySteer"));
    m_pPlayer = m_oWorld.Spawn(m_pType, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    m_oRandom.SetSeed(114);
  }

  unittest::UnitWorld m_oWorld;
  AUnitType* m_pType = nullptr;
  AUnit* m_pPlayer = nullptr;
  TRandom m_oRandom;
};

}  // namespace

TEST_F(ABarnSeatedNpcHelperTest, FilesByHeightAndMovesOnlyOnItsFloors)
{
  ABarnSeatedNpcHelper oHelper(m_pPlayer);
  oHelper.AddSeatedNpc(m_oWorld.Spawn(m_pType, TVector4(10.0f, 0.1f, 0.0f, 1.0f)));
  oHelper.AddSeatedNpc(m_oWorld.Spawn(m_pType, TVector4(10.0f, 4.0f, 0.0f, 1.0f)));
  ASSERT_EQ(oHelper.GetLowList().Size(), 1);
  ASSERT_EQ(oHelper.GetHighList().Size(), 1);
  struct Case
  {
    int iLevel;
    bool bLowMoves, bHighMoves;
  };
  // Levels 1 and 2 should move only the seat filed at height 0.1, level 0 only the one at 4.0.
  for (const Case& rCase : {Case{1, true, false}, Case{2, true, false}, Case{0, false, true}})
  {
    // A new helper per case puts both seats back in STATE_START_IDLE; a reused one would still
    // show the moves of the case before.
    ABarnSeatedNpcHelper oFresh(m_pPlayer);
    oFresh.AddSeatedNpc(oHelper.GetLowList()[0].m_pUnit);
    oFresh.AddSeatedNpc(oHelper.GetHighList()[0].m_pUnit);
    oFresh.Update(0.1f, rCase.iLevel, m_oRandom);
    EXPECT_EQ(oFresh.GetLowList()[0].m_iState != ABarnSeatedNpcHelper::STATE_START_IDLE, rCase.bLowMoves) << rCase.iLevel;
    EXPECT_EQ(oFresh.GetHighList()[0].m_iState != ABarnSeatedNpcHelper::STATE_START_IDLE, rCase.bHighMoves) << rCase.iLevel;
  }
}

TEST_F(ABarnSeatedNpcHelperTest, LooksAtTheNearPlayerAtMostOncePerIdlePeriod)
{
  // Over many idle periods with the player beside the table: the look is
  // tried once each period (the timer jumps to 5 at most once), and about
  // 7 times in 10 it is taken.
  ABarnSeatedNpcHelper oHelper(m_pPlayer);
  oHelper.AddSeatedNpc(m_oWorld.Spawn(m_pType, TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
  // This reference follows the live seat through every update, which is why state and timer are
  // copied before each one.
  const ABarnSeatedNpcHelper::Seat& rSeat = oHelper.GetLowList()[0];
  int iPeriods = 0, iLooks = 0, iLooksThisPeriod = 0;
  // The frame cap ends the loop if the seat stops cycling; the count of 400 asserted afterwards
  // then fails.
  for (int i = 0; i < 200000 && iPeriods < 400; i++)
  {
    const int iState = rSeat.m_iState;
    const float fTimer = rSeat.m_fTimer;
    oHelper.Update(0.5f, 1, m_oRandom);
    // Only frames that begin and end idle are checked, so a timer set on entering or leaving idle
    // is not taken for a look.
    if (iState == ABarnSeatedNpcHelper::STATE_IDLE && rSeat.m_iState == ABarnSeatedNpcHelper::STATE_IDLE)
    {
      EXPECT_TRUE(rSeat.m_uiFlags & ABarnSeatedNpcHelper::FLAG_LOOK_TRIED);
      // A timer that rises inside a period marks a look taken, for example from 3.5 up to 5.
      if (rSeat.m_fTimer > fTimer)
      {
        EXPECT_FLOAT_EQ(rSeat.m_fTimer, 5.0f);
        iLooksThisPeriod++;
      }
    }
    if (iState == ABarnSeatedNpcHelper::STATE_IDLE && rSeat.m_iState != ABarnSeatedNpcHelper::STATE_IDLE)
    {
      EXPECT_LE(iLooksThisPeriod, 1);
      EXPECT_EQ(rSeat.m_uiFlags & ABarnSeatedNpcHelper::FLAG_LOOK_TRIED, 0) << "the next period may look again";
      iLooks += iLooksThisPeriod;
      iLooksThisPeriod = 0;
      iPeriods++;
    }
  }
  ASSERT_EQ(iPeriods, 400);
  // 0.7 of 400 periods is 280 looks; the tolerance accepts roughly 248 to 312.
  EXPECT_NEAR(iLooks / 400.0, 0.7, 0.08);
}

TEST_F(ABarnSeatedNpcHelperTest, AFarPlayerIsNeverLookedAtAndAFullListLeavesTheRestOut)
{
  ABarnSeatedNpcHelper oHelper(m_pPlayer);
  // At x = 20 with the player at the origin, each seat is at least 20 units away.
  for (int i = 0; i < ABarnSeatedNpcHelper::MAX_SEATED + 2; i++) oHelper.AddSeatedNpc(m_oWorld.Spawn(m_pType, TVector4(20.0f, 0.0f, float(i), 1.0f)));
  EXPECT_EQ(oHelper.GetLowList().Size(), ABarnSeatedNpcHelper::MAX_SEATED);
  for (int i = 0; i < 100; i++) oHelper.Update(0.25f, 1, m_oRandom);
  // Flags of 0 show that no look was even tried, not merely that none was taken.
  for (int i = 0; i < oHelper.GetLowList().Size(); i++) EXPECT_EQ(oHelper.GetLowList()[i].m_uiFlags, 0);
}
