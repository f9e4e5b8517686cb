// The free-roam game's persistent data: its 33-byte record, the plants'
// heights from the ladder-beans table and the reset for a new game.
#include <gtest/gtest.h>

#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ASimPersistData.h"

using namespace Vorlen;

namespace {

// Checks the persistent data from three sides: the bytes it saves, the stages it loads, and the
// fields a new-game reset clears or keeps. Each test gets a new data object whose plants are
// already created, so nothing carries over between tests. The plants link the parts: a saved stage
// selects how many ladder-beans heights are summed.
class ASimPersistDataTest : public ::testing::Test
{
protected:
  ASimPersistDataTest() { m_oData.CreatePlants(); }
  ASimPersistData m_oData;
};

TEST_F(ASimPersistDataTest, AFreshObjectSavesThirtyThreeBytes)
{
  AHackedQuickSave::Buffer oBuffer(64);
  EXPECT_TRUE(m_oData.Save(&oBuffer));
  ASSERT_EQ(oBuffer.GetCursor(), ASimPersistData::RECORD_SIZE);
  // Two four-byte dates, one flags byte and eight plants of two bytes each: 8 + 1 + 16 = 25 zero
  // bytes.
  std::vector<TUINT8> aExpected(25, 0);
  // The last two integers, low byte first: champion rank -1, then quest tier 1.
  for (TUINT8 b : {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}) aExpected.push_back(b);
  EXPECT_EQ(std::vector<TUINT8>(oBuffer.GetData(), oBuffer.GetData() + 33), aExpected);
  // Stage 0: the row's first height; fully grown: all nine.
  const ASimPersistData::Plant& rPlant = m_oData.GetPlants()[0];
  EXPECT_FLOAT_EQ(rPlant.m_fHeight, 0.7f);
  // Heights after the first are negative, so the full sum is 0.7 - 0.9325 - 5.1275 = -5.36.
  EXPECT_FLOAT_EQ(rPlant.m_fFullHeight, 0.7f - 0.9325f - 7 * 0.7325f);
}

TEST_F(ASimPersistDataTest, LoadedStagesGiveTheirHeightsAndAreKeptInTheTable)
{
  AHackedQuickSave::Buffer oBuffer(64);
  oBuffer.WriteInt32(12).WriteInt32(40).WriteUInt8(0x21);
  // Plant 0 stage 2, plant 1 stage -1, plant 2 stage 100, plant 3 stage -5.
  const TINT8 aiStages[8] = {2, -1, 100, -5, 8, 0, 0, 0};
  for (TINT8 iStage : aiStages) oBuffer.WriteUInt8(TUINT8(iStage)).WriteUInt8(3);
  oBuffer.WriteInt32(2).WriteInt32(7);
  // Writing moved the cursor to the end of the record; loading has to start at byte 0.
  oBuffer.SetCursor(0);
  EXPECT_TRUE(m_oData.Load(&oBuffer));
  EXPECT_EQ(m_oData.GetDepartureDate(), 12);
  EXPECT_EQ(m_oData.GetArrivalDate(), 40);
  // One matching bit is enough: 0x21 contains 0x01 but not 0x40.
  EXPECT_TRUE(m_oData.TestFlags(0x01 | 0x40));
  EXPECT_FALSE(m_oData.TestFlags(0x02));
  EXPECT_EQ(m_oData.GetChampionRank(), 2);
  EXPECT_EQ(m_oData.GetQuestTier(), 7);
  const ASimPersistData::Plant* pPlants = m_oData.GetPlants();
  // Stage n sums n + 1 heights, so stage 2 takes three and gives -0.965.
  EXPECT_FLOAT_EQ(pPlants[0].m_fHeight, 0.7f - 0.9325f - 0.7325f);
  EXPECT_EQ(pPlants[0].m_uiFlags, 3);
  // A negative stage: height 0, the full height as ever.
  EXPECT_EQ(pPlants[1].m_iStage, -1);
  EXPECT_EQ(pPlants[1].m_fHeight, 0.0f);
  EXPECT_FLOAT_EQ(pPlants[1].m_fFullHeight, 0.7f - 0.74f - 7 * 0.54f);
  // Stages outside -1..8 are clamped to them.
  EXPECT_EQ(pPlants[2].m_iStage, 8);
  EXPECT_FLOAT_EQ(pPlants[2].m_fHeight, pPlants[2].m_fFullHeight);
  EXPECT_EQ(pPlants[3].m_iStage, -1);
  EXPECT_EQ(pPlants[3].m_fHeightSum, 0.0f);

  // Round trip.
  AHackedQuickSave::Buffer oAgain(64);
  m_oData.Save(&oAgain);
  // Nine bytes precede the plants, so plant 2's stage is byte 13 and plant 3's is byte 15. Saving
  // writes the clamped stages, 8 and -1, so the input is patched to match before comparing.
  oBuffer.GetData()[9 + 4] = 8;
  oBuffer.GetData()[9 + 6] = 0xFF;
  EXPECT_EQ(std::vector<TUINT8>(oAgain.GetData(), oAgain.GetData() + 33), std::vector<TUINT8>(oBuffer.GetData(), oBuffer.GetData() + 33));
}

TEST_F(ASimPersistDataTest, ANewGameKeepsTheEventDates)
{
  m_oData.SetDepartureDate(31);
  m_oData.SetArrivalDate(32);
  m_oData.SetFlags(0x3F);
  m_oData.SetQuestTier(9);
  m_oData.SetChampionRank(1);
  m_oData.SetPlayerSectionIndex(4);
  m_oData.SetCarryingTamsin(TTRUE);
  m_oData.GetItemCountHudState().m_bWritten = TTRUE;
  m_oData.GetItemCountHudState().m_iValue = 5;
  m_oData.GetPlants()[4].m_iStage = 6;
  m_oData.ResetForNewGame();
  EXPECT_EQ(m_oData.GetDepartureDate(), 31);
  EXPECT_EQ(m_oData.GetArrivalDate(), 32);
  EXPECT_EQ(m_oData.GetFlags(), 0);
  EXPECT_EQ(m_oData.GetQuestTier(), 1);
  EXPECT_EQ(m_oData.GetChampionRank(), -1);
  EXPECT_EQ(m_oData.GetPlayerSectionIndex(), -1);
  EXPECT_FALSE(m_oData.IsCarryingTamsin());
  EXPECT_FALSE(m_oData.GetItemCountHudState().m_bWritten);
  // The reset clears the written mark and sets the text, but leaves the value alone.
  EXPECT_EQ(m_oData.GetItemCountHudState().m_iValue, 5);
  EXPECT_STREQ(m_oData.GetItemCountHudState().m_szText, "none");
  EXPECT_EQ(m_oData.GetPlants()[4].m_iStage, 0);
  EXPECT_FLOAT_EQ(m_oData.GetPlants()[4].m_fHeight, 0.7f);
}

}  // namespace
