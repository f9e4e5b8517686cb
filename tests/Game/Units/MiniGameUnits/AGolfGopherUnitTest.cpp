// The golf gopher: two sods in a row never share a type; a sod needs more
// than 0.4 of travel while tunnelling, counted from the last one or from a
// reset of the trail; breakpoints its sets lack are skipped with a warning.
#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "Units/MiniGameUnits/AGolfGopherUnit.h"
#include "Units/MiniGameUnits/AUnitGolfProjectile.h"
#include "support/TLogRecord.h"

using namespace unitmodels;

namespace {

TEST(AGolfGopherRules, TwoSodsInARowNeverShareAType)
{
  for (int iLast = -1; iLast < AGolfGopherUnit::NUM_SOD_TYPES; iLast++)
    for (int iRandom = 0; iRandom < AGolfGopherUnit::NUM_SOD_TYPES; iRandom++)
    {
      const int iType = AGolfGopherUnit::NextSodType(iRandom, iLast);
      EXPECT_NE(iType, iLast) << iRandom << " after " << iLast;
      EXPECT_GE(iType, 0);
      EXPECT_LT(iType, AGolfGopherUnit::NUM_SOD_TYPES);
    }
}

class AGolfGopherUnitTest : public UnitModelTest
{
};

TEST_F(AGolfGopherUnitTest, ASodNeedsMoreThanFourTenthsOfTravelWhileTunnelling)
{
  AUnitType* pType = MakeUnitType("golfgopher", "AGolfGopherUnit", {"cowtype"});
  ASSERT_NE(pType, nullptr);
  testsupport::TLogRecord oLog;
  auto* pGopher = static_cast<AGolfGopherUnit*>(Spawn(pType));
  ASSERT_NE(pGopher, nullptr);
  EXPECT_TRUE(oLog.Saw("no breakpoint \"strike\"")) << "a missing breakpoint is reported and skipped";
  EXPECT_EQ(pGopher->GetDiveListeners().GetCount(), 0);
  ASSERT_TRUE(pGopher->SetSteerType(&TGetClass(AGopherMoundSteer)));
  auto* pSteer = static_cast<AGopherMoundSteer*>(pGopher->GetSteer());
  pSteer->SetHoldUnderground(TTRUE);

  const TVector4 vStart(0.0f, 0.0f, 0.0f, 1.0f);
  pSteer->SetPosition(vStart);
  pGopher->ResetTrail(pSteer->GetPositionRef());
  const bool bTunnelling = pSteer->IsUnderground();
  const struct
  {
    float fX;
    int iSods;  // sods laid so far while tunnelling
  } aSteps[] = {{0.3f, 0}, {0.399f, 0}, {0.41f, 1}, {0.7f, 1}, {0.85f, 2}};
  for (const auto& rStep : aSteps)
  {
    pSteer->SetPosition(TVector4(rStep.fX, pSteer->GetPositionRef().y, 0.0f, 1.0f));
    pGopher->UpdateMovement(0.0f);
    EXPECT_EQ(pGopher->GetNextSod(), bTunnelling ? rStep.iSods : 0) << "at x " << rStep.fX;
  }

  // A reset at a new place: no sod there until it has moved away.
  pSteer->SetPosition(TVector4(10.0f, pSteer->GetPositionRef().y, 10.0f, 1.0f));
  pGopher->ResetTrail(pSteer->GetPositionRef());
  const int iBefore = pGopher->GetNextSod();
  pGopher->UpdateMovement(0.0f);
  EXPECT_EQ(pGopher->GetNextSod(), iBefore);
}

TEST_F(AGolfGopherUnitTest, TheGolfBallIsActiveOnceCreated)
{
  AUnitType* pType = MakeUnitType("golfball", "AUnitGolfProjectile", {"hat"});
  ASSERT_NE(pType, nullptr);
  AUnit* pBall = Spawn(pType);
  ASSERT_NE(pBall, nullptr);
  EXPECT_NE(pBall->GetFlags() & AUnit::STATE_MOVEMENT, 0u);
}

}  // namespace
