// The veggie-patch vegetable with a patch record standing in for the game:
// the toss back toward the middle, the one-second fade and the replanting
// (waiting while every plot of its kind is taken), and the count of those
// left when one is stolen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"

using namespace Vorlen;
using Veggie = AVeggiePatchVeggie;

namespace {

class VeggieTest : public yardtest::YardUnitsTest
{
protected:
  VeggieTest() : YardUnitsTest({}) {}
  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    MakeTerrain({0.0f});
    for (int i = 0; i < 2; i++) m_aPlots[i].vPosition = TVector4(float(i) * 2.0f, 0.0f, 5.0f, 1.0f);
    m_oPatch.apPlots[4] = m_aPlots;
    m_oPatch.aiPlotCount[4] = 2;
    m_oPatch.iTotal = 12;
  }
  Veggie* SpawnPumpkin()
  {
    if (!m_pType) m_pType = m_pUnits->MakeType(unittest::TypeBlock("vpd_pumpkin", "AStationarySteer", "AVeggiePatchVeggie"));
    return static_cast<Veggie*>(m_pUnits->Spawn(m_pType));
  }
  // Tossed and come to rest: regrowing.
  Veggie* LandedPumpkin()
  {
    Veggie* pVeggie = SpawnPumpkin();
    pVeggie->Plant(&m_aPlots[0], &m_oPatch);
    pVeggie->TryTake();
    pVeggie->Toss(TVector4(1.0f, -1.0f, 1.0f, 1.0f));
    AThrowItemSteer* pSteer = static_cast<AThrowItemSteer*>(pVeggie->GetSteer());
    // Landing replaces the throw steer, so it is not touched after the landing update.
    for (int i = 0; i < 400; i++)
    {
      EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_TOSSED);
      pSteer->OnUpdate(0.05f);
      if (pSteer->IsAtRest()) break;
      pVeggie->UpdateComponents(0.0f);
    }
    pVeggie->UpdateComponents(0.0f);
    return pVeggie;
  }

  AUnitType* m_pType = nullptr;
  AVeggiePatchPlot m_aPlots[2];
  AVeggiePatchData m_oPatch;
};

TEST_F(VeggieTest, ATossFliesBackTowardTheMiddleOfThePatch)
{
  struct Case
  {
    float fX, fZ;
    float fMin, fMax;  // of each horizontal speed, signed
  } kCases[] = {{3.0f, 4.0f, -2.0f, -1.0f}, {-3.0f, 0.0f, 0.0f, 1.0f}};
  Veggie* pVeggie = SpawnPumpkin();
  EXPECT_EQ(pVeggie->GetKind(), 4);
  for (const Case& c : kCases)
    for (int i = 0; i < 10; i++)
    {
      pVeggie->Toss(TVector4(c.fX, -1.0f, c.fZ, 1.0f));
      ASSERT_TRUE(pVeggie->GetSteer()->IsA(&TGetClass(AThrowItemSteer)));
      TVector4 v;
      pVeggie->GetSteer()->GetVelocity(v);
      EXPECT_FLOAT_EQ(v.y, -3.0f);
      EXPECT_TRUE(v.x >= c.fMin && v.x < c.fMax) << v.x;
      EXPECT_TRUE(v.z >= c.fMin && v.z < c.fMax) << v.z;
      EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_TOSSED);
      EXPECT_TRUE(static_cast<AThrowItemSteer*>(pVeggie->GetSteer())->IsTurningModel()) << "the model turns with the flight";
    }
}

TEST_F(VeggieTest, ALandedVegetableFadesForASecondThenRegrowsInTheLastFreePlot)
{
  Veggie* pVeggie = LandedPumpkin();
  ASSERT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_REGROWING);
  EXPECT_EQ(pVeggie->GetFlags() & (AUnit::STATE_HIDDEN | AUnit::STATE_HASHED), AUnit::STATE_HASHED) << "back in the world's searches";
  for (int i = 0; i < 4; i++) pVeggie->UpdateComponents(0.25f);  // timer reaches 1.0: still fading
  EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_REGROWING);
  pVeggie->UpdateComponents(0.25f);
  EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_REGROWING);
  pVeggie->UpdateComponents(0.01f);
  EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_PLANTED);
  EXPECT_EQ(pVeggie->GetPlot(), &m_aPlots[1]);
  EXPECT_EQ(m_aPlots[1].pVeggie, pVeggie);
  TVector4 v;
  pVeggie->GetSteer()->GetPosition(v);
  EXPECT_FLOAT_EQ(v.x, 2.0f);
}

TEST_F(VeggieTest, WithEveryPlotOfItsKindTakenItWaitsAndTakesTheFirstToFreeUp)
{
  Veggie* pVeggie = LandedPumpkin();
  int iOther = 1;
  m_aPlots[0].pVeggie = reinterpret_cast<AUnit*>(&iOther);
  m_aPlots[1].pVeggie = reinterpret_cast<AUnit*>(&iOther);
  for (int i = 0; i < 8; i++) pVeggie->UpdateComponents(0.25f);
  EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_REGROWING);
  m_aPlots[0].pVeggie = nullptr;
  pVeggie->UpdateComponents(0.25f);
  EXPECT_EQ(pVeggie->GetVeggieState(), Veggie::STATE_PLANTED);
  EXPECT_EQ(pVeggie->GetPlot(), &m_aPlots[0]);
}

TEST_F(VeggieTest, OnlyAPlantedVegetableIsTakenAndAStolenOneLowersThoseLeft)
{
  Veggie* pVeggie = SpawnPumpkin();
  pVeggie->Plant(&m_aPlots[1], &m_oPatch);
  EXPECT_TRUE(pVeggie->TryTake());
  EXPECT_EQ(m_aPlots[1].pVeggie, nullptr);
  EXPECT_FALSE(pVeggie->TryTake()) << "a second thief finds it gone";
  pVeggie->OnStolen();
  EXPECT_EQ(m_oPatch.iLost, 1);
  EXPECT_EQ(std::u16string(m_oPatch.awszRemaining), u"11");
  // Carried off out of sight: no search finds it.
  pVeggie->SetStateBit6(TTRUE);
  pVeggie->Hide();
  EXPECT_EQ(pVeggie->GetFlags() & (AUnit::STATE_HIDDEN | AUnit::STATE_HASHED), AUnit::STATE_HIDDEN);
}

}  // namespace
