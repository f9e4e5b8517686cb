// The unit hash: cells and buckets, entries per unit, range queries (hidden
// units, brute force, order, wide queries), the query counter's wrap and the
// limit of 420 entries.
#include <algorithm>
#include <string>
#include <vector>

#include "Game/Units/UnitsTestSupport.h"
#include "Units/Core/AUnitHash.h"

using namespace Vorlen;
using namespace unitstest;

namespace {

class AUnitHashTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    WriteUnitTypes({{"dot", RoundTypeNode("dot", 0.0f)},
                    {"small", RoundTypeNode("small", 1.0f)},
                    {"big", RoundTypeNode("big", 20.0f)},
                    {"huge", RoundTypeNode("huge", 1.0e6f)}});
    MakeManager();
  }

  AUnitHash& Hash() { return *m_pUnits->GetUnitHash(); }

  // The units a query finds, in result order.
  std::vector<AUnit*> Query(const TVector4& a_rCentre, float a_fRadius, bool a_bBruteForce = false, int a_iMax = 420, bool a_b3D = false)
  {
    TUINT32 uiCount = 0;
    AUnitHashResult* pResults = m_pUnits->FindUnitsInRange(a_rCentre, a_fRadius, uiCount, a_b3D, a_iMax, a_bBruteForce, nullptr);
    std::vector<AUnit*> aUnits;
    for (TUINT32 i = 0; i < uiCount; i++) aUnits.push_back(pResults[i].m_pUnit);
    return aUnits;
  }

  int Entries(AUnit* a_pUnit)
  {
    int iCount = 0;
    for (TINT32 i = 0; i < AUnitHash::NUM_BUCKETS; i++)
    {
      const AUnitHash::EntryList& rBucket = Hash().GetBucket(i);
      for (AUnitHashEntry* pEntry = rBucket.Begin(); pEntry != rBucket.End(); pEntry = pEntry->Next()) iCount += pEntry->m_pUnit == a_pUnit;
    }
    return iCount;
  }
};

TEST_F(AUnitHashTest, CellsOfEightUnitsWrapIntoSixtyFourBucketsPerAxis)
{
  struct Case
  {
    float m_fX;
    TINT32 m_iCell;
  };
  // (x + 400) x 0.125, one less below 0, toward zero.
  for (const Case& rCase : {Case{-8.0f, 49}, Case{-404.0f, -1}, Case{-408.0f, -2}, Case{-400.0f, 0}, Case{-399.9f, 0}, Case{112.0f, 64}})
    EXPECT_EQ(Hash().GetCellX(rCase.m_fX), rCase.m_iCell) << rCase.m_fX;
  EXPECT_EQ(Hash().GetCellZ(-200.0f), 0);
  EXPECT_EQ(Hash().GetCellZ(-208.0f), -2);
  // Cell -2 lies in bucket row 62; cells 64 apart share a bucket.
  EXPECT_EQ(AUnitHash::GetBucketIndex(-2, 0) >> 6, 62);
  EXPECT_EQ(AUnitHash::GetBucketIndex(64, 3), AUnitHash::GetBucketIndex(0, 3));
  // Far outside any sane world the cell stays an integer.
  EXPECT_GT(Hash().GetCellX(3.0e38f), 0);
  EXPECT_LT(Hash().GetCellX(-3.0e38f), 0);
}

TEST_F(AUnitHashTest, AUnitTakesOneEntryPerCellItsCircleTouches)
{
  // Cell 50 spans x 0..8; cell 25 spans z 0..8.
  AUnit* pInside = Spawn("small", Point(4, 0, 4));
  AUnit* pCorner = Spawn("small", Point(8, 0, 8));
  AUnit* pEdge = Spawn("small", Point(8, 0, 4));
  EXPECT_EQ(Entries(pInside), 1);
  EXPECT_EQ(Entries(pCorner), 4);
  EXPECT_EQ(Entries(pEdge), 2);
  EXPECT_EQ(Hash().GetNumFreeEntries(), AUnitHash::MAX_NUM_ENTRIES - 7);
  // Removed with the unit.
  m_pUnits->DestroyUnit(pCorner);
  EXPECT_EQ(Entries(pCorner), 0);
  EXPECT_EQ(Hash().GetNumFreeEntries(), AUnitHash::MAX_NUM_ENTRIES - 3);
}

TEST_F(AUnitHashTest, AQueryFindsOverlappingCirclesInBucketOrderWithTheirValue)
{
  AUnit* pA = Spawn("small", Point(2, 0, 2));
  AUnit* pB = Spawn("small", Point(2, 0, 6));
  AUnit* pFar = Spawn("small", Point(30, 0, 2));
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = m_pUnits->FindUnitsInRange(Point(2, 0, 4), 1.5f, uiCount, TFALSE, 420, TFALSE, nullptr);
  ASSERT_EQ(uiCount, 2u);
  // Same distance: the order of the buckets and of insertion.
  EXPECT_EQ(pResults[0].m_pUnit, pA);
  EXPECT_EQ(pResults[1].m_pUnit, pB);
  EXPECT_FLOAT_EQ(pResults[0].m_fValue, 2.5f * 2.5f - 1.0f);
  EXPECT_EQ(Query(Point(30, 0, 2), 0.5f), (std::vector<AUnit*>{pFar}));
  // Touching circles do not overlap; a radius 0 query finds a unit whose own
  // radius reaches the centre.
  EXPECT_TRUE(Query(Point(2, 0, 5), 0.0f).empty());
  EXPECT_EQ(Query(Point(2, 0, 5.5f), 0.0f), (std::vector<AUnit*>{pB}));
  EXPECT_TRUE(Query(Point(5, 0, 2), 2.0f).empty());
  EXPECT_EQ(Query(Point(4.5f, 0, 2), 2.0f).size(), 1u);
  // The maximum stops the query.
  EXPECT_EQ(Query(Point(2, 0, 4), 1.5f, false, 1), (std::vector<AUnit*>{pA}));
  // 3D distance counts the height.
  EXPECT_TRUE(Query(Point(2, 5, 2), 1.0f, false, 420, true).empty());
  EXPECT_EQ(Query(Point(2, 5, 2), 1.0f).size(), 1u);
}

TEST_F(AUnitHashTest, HiddenUnitsAreNeverFoundAndBruteForceFindsUnhashedOnes)
{
  AUnit* pUnit = Spawn("small", Point(0, 0, 0));
  pUnit->SetStateBit5(TTRUE);
  EXPECT_TRUE(Query(Point(0, 0, 0), 5.0f).empty());
  EXPECT_TRUE(Query(Point(0, 0, 0), 5.0f, true).empty());
  pUnit->SetStateBit5(TFALSE);
  EXPECT_EQ(Query(Point(0, 0, 0), 5.0f), (std::vector<AUnit*>{pUnit}));

  // Out of the hash: only brute force finds it.
  m_pUnits->GetUnitHash()->RemoveUnit(pUnit);
  EXPECT_TRUE(Query(Point(0, 0, 0), 5.0f).empty());
  EXPECT_EQ(Query(Point(0, 0, 0), 5.0f, true), (std::vector<AUnit*>{pUnit}));
  // A filter keeps what it accepts.
  TUINT32 uiCount = 0;
  m_pUnits->FindUnitsInRange(Point(0, 0, 0), 5.0f, uiCount, TFALSE, 420, TTRUE, [](AUnit*) -> TBOOL { return TFALSE; });
  EXPECT_EQ(uiCount, 0u);
}

TEST_F(AUnitHashTest, AMovedUnitIsReenteredByTheMovementPass)
{
  ATestUnit* pUnit = SpawnTest("small", Point(0, 0, 0));
  pUnit->SetMovement(TTRUE);
  pUnit->SetPosition(Point(100, 0, 100));
  EXPECT_EQ(Query(Point(100, 0, 100), 1.0f).size(), 0u);
  m_pUnits->OnUpdate(0.1f);
  EXPECT_EQ(pUnit->m_aCalls, (std::vector<std::string>{"spawned", "movement 0.11", "update 0.1"}));
  EXPECT_EQ(Entries(pUnit), 1);
  EXPECT_EQ(Query(Point(100, 0, 100), 1.0f), (std::vector<AUnit*>{pUnit}));
  EXPECT_TRUE(Query(Point(0, 0, 0), 1.0f).empty());

  // A unit that reports no move keeps its cells (and the cells decide where
  // it can be found); so does one not kept in the hash (flag 0x40).
  pUnit->m_bMoves = TFALSE;
  pUnit->SetPosition(Point(0, 0, 0));
  m_pUnits->OnUpdate(0.1f);
  EXPECT_TRUE(Query(Point(0, 0, 0), 1.0f).empty());
  EXPECT_EQ(Query(Point(0, 0, 0), 1.0f, true).size(), 1u);
  pUnit->m_bMoves = TTRUE;
  pUnit->SetStateBit6(TFALSE);
  m_pUnits->OnUpdate(0.1f);
  EXPECT_TRUE(Query(Point(0, 0, 0), 1.0f).empty());
  pUnit->SetStateBit6(TTRUE);
  m_pUnits->OnUpdate(0.1f);
  EXPECT_EQ(Query(Point(0, 0, 0), 1.0f).size(), 1u);
}

TEST_F(AUnitHashTest, WideQueriesAndWideUnitsVisitEachUnitOnce)
{
  AUnit* pNear = Spawn("small", Point(4, 0, 4));
  // 512 units apart: the same bucket, far apart.
  AUnit* pWrapped = Spawn("small", Point(516, 0, 4));
  EXPECT_EQ(Entries(pNear) + Entries(pWrapped), 2);
  EXPECT_EQ(Query(Point(4, 0, 4), 2.0f), (std::vector<AUnit*>{pNear}));
  std::vector<AUnit*> aAll = Query(Point(4, 0, 4), 5000.0f);
  std::sort(aAll.begin(), aAll.end());
  std::vector<AUnit*> aExpected = {pNear, pWrapped};
  std::sort(aExpected.begin(), aExpected.end());
  EXPECT_EQ(aAll, aExpected);

  // A unit of an enormous radius takes the entries that are left and no
  // more; units entered after it find none and are not found by the hash.
  AUnit* pHuge = Spawn("huge", Point(0, 0, 0));
  EXPECT_EQ(Hash().GetNumFreeEntries(), 0);
  EXPECT_EQ(Entries(pHuge), AUnitHash::MAX_NUM_ENTRIES - 2);
  AUnit* pLate = Spawn("small", Point(40, 0, 40));
  EXPECT_EQ(Entries(pLate), 0);
  std::vector<AUnit*> aFound = Query(Point(40, 0, 40), 1.0f);
  EXPECT_EQ(std::count(aFound.begin(), aFound.end(), pLate), 0);
  // Out again: the entries are free.
  m_pUnits->DestroyUnit(pHuge);
  EXPECT_EQ(Hash().GetNumFreeEntries(), AUnitHash::MAX_NUM_ENTRIES - 2);
}

TEST_F(AUnitHashTest, TheQueryCounterRestartsAtOneAndClearsTheMarks)
{
  AUnit* pUnit = Spawn("small", Point(0, 0, 0));
  AUnitHash::SetQueryCounter(0xFFFFFFFEu);
  EXPECT_EQ(Query(Point(0, 0, 0), 2.0f).size(), 1u);
  EXPECT_EQ(TUINT32(pUnit->GetQueryMark()), 0xFFFFFFFFu);
  // Without the clearing, the mark 1 left here would hide the unit from the
  // first query after the wrap.
  pUnit->SetQueryMark(1);
  EXPECT_EQ(Query(Point(0, 0, 0), 2.0f).size(), 1u);
  EXPECT_EQ(AUnitHash::GetQueryCounter(), 1u);
  EXPECT_EQ(pUnit->GetQueryMark(), 1);
}

}  // namespace
