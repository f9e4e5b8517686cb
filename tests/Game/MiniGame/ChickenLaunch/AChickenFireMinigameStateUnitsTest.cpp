// Chicken launch in a world with units and models: its insertion spawns the
// chicken unit (its goggles on), makes the thrower, the judge and the ten
// score cards, and runs the range's windmills; in flight the chicken's body
// takes the banked flight transform; its removal leaves none of them.
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Helpers/HintTestSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "Player/APlayerProfileManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AUnitManager.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteer.h"

#include <memory>
#include <string>

using namespace unitmodels;

namespace {

class AChickenFireUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    std::vector<std::string> aTypes = {"ormondFireProgram", "cfp_americanm", "cfp_americanf", "cfp_ulric", "cfp_goggles"};
    for (int i = 1; i <= 10; i++) aTypes.push_back((i < 10 ? "ch_scorecard_0" : "ch_scorecard_") + std::to_string(i));
    for (const std::string& rType : aTypes)
      ASSERT_NE(MakeType(rType.c_str(), PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << rType;
    ASSERT_NE(MakeUnitType("ormondFireProgram", "AMovableUnit", {"ormondFireProgram"}), nullptr);
    if (!ASimAnimModelHelperManager::GetSingleton()) m_pHelpers = std::make_unique<ASimAnimModelHelperManager>();
  }
  void TearDown() override
  {
    m_pHelpers.reset();
    UnitModelTest::TearDown();
  }

  std::unique_ptr<ASimAnimModelHelperManager> m_pHelpers;
};

}  // namespace

TEST_F(AChickenFireUnitsTest, TheChickenIsAUnitAndRemovalLeavesNoUnitModelNorWindmill)
{
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  ASSERT_NE(pHelpers, nullptr);
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  const TINT32 iHelpersBefore = pHelpers->GetNumHelpers();
  {
    AChickenFireMinigameState oGame;
    oGame.OnInsertion();
    // The chicken is a unit standing still; its body wears the goggles.
    AUnit* pChicken = oGame.GetChickenUnit();
    ASSERT_NE(pChicken, nullptr);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("ormondFireProgram"), 1);
    ASSERT_NE(pChicken->GetSteer(), nullptr);
    EXPECT_TRUE(pChicken->GetSteer()->IsA(&TGetClass(AStationarySteer)));
    ASSERT_NE(oGame.GetChicken(), nullptr);
    EXPECT_EQ(oGame.GetChicken(), static_cast<AAnimatedUnit*>(pChicken)->GetAnimatableObject());
    // The test's body has no head bone: the goggles stand by, and go with
    // the chicken all the same.
    EXPECT_NE(oGame.GetGoggles(), nullptr);
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore + 14) << "chicken, goggles, thrower, judge and ten cards";
    // In flight its body takes the banked flight transform, the unit its
    // place.
    AChickenFireGame& rGame = oGame.GetGame();
    rGame.m_vChicken = TVector4(1.0f, -6.0f, 40.0f, 1.0f);
    rGame.m_vDirection = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
    rGame.m_fPower = 1.0f;
    rGame.m_fBank = 0.6f;
    AChickenFireRules::PlaceChickenInFlight(rGame, oGame);
    TMatrix44 oExpected, oPlaced;
    AChickenFireRules::GetFlightTransform(rGame.m_vChicken, rGame.m_vDirection, 0.6f, oExpected);
    oGame.GetChicken()->GetModelInstance().Get()->GetLocalMatrix(oPlaced);
    for (int i = 0; i < 4; i++)
    {
      const TVector4 &rPlaced = oPlaced.AsBasisVector4(i), &rExpected = oExpected.AsBasisVector4(i);
      EXPECT_NEAR(rPlaced.x, rExpected.x, 1e-5f) << i;
      EXPECT_NEAR(rPlaced.y, rExpected.y, 1e-5f) << i;
      EXPECT_NEAR(rPlaced.z, rExpected.z, 1e-5f) << i;
    }
    TVector4 vUnit;
    pChicken->GetSteer()->GetPosition(vUnit);
    EXPECT_NEAR(vUnit.z, 40.0f, 1e-5f);
    ASSERT_NE(oGame.GetWindmills(), nullptr);
    EXPECT_EQ(pHelpers->GetNumHelpers(), iHelpersBefore + 1);
    oGame.OnRemoval();
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("ormondFireProgram"), 0);
    EXPECT_EQ(oGame.GetChickenUnit(), nullptr);
    EXPECT_EQ(pHelpers->GetNumHelpers(), iHelpersBefore);
    EXPECT_EQ(oGame.GetGoggles(), nullptr);
  }
}

// Level 4: every turn makes the coins anew at the locators naming "coin_"
// anywhere; one flown through is collected and, its effect over, counted.
TEST_F(AChickenFireUnitsTest, LevelFourCoinsAreMadeEachTurnCollectedAndCounted)
{
  ASSERT_NE(MakeType("barnbuck", PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr);
  std::unique_ptr<APlayerProfileManager> pOwnProfiles;
  if (!APlayerProfileManager::GetSingleton()) pOwnProfiles = std::make_unique<APlayerProfileManager>();
  APlayerSimProfile* pProfile = APlayerProfileManager::GetSingleton()->GetMainProfile();
  std::unique_ptr<ATerrainLocatorList> pList(hinttest::MakeHintList(
      {hinttest::LocatorAt("coin_01", 0.0f, -10.0f, -30.0f), hinttest::LocatorAt("ring_2_01", 0.0f, -10.0f, -20.0f), hinttest::LocatorAt("xcoin_02b", 0.0f, -10.0f, -10.0f)},
      "chickencoins.kvz"));
  ASSERT_NE(pList, nullptr);
  AChickenFireMinigameState oGame;
  oGame.OnInsertion();
  AChickenFireGame& rGame = oGame.GetGame();
  rGame.m_iLevel = 4;
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  oGame.CreateCoins(*pList);
  ASSERT_EQ(rGame.m_iNumCoins, 2);
  // Sorted down the range, the models with them.
  EXPECT_FLOAT_EQ(rGame.m_avCoins[0].z, -10.0f);
  EXPECT_FLOAT_EQ(rGame.m_avCoins[1].z, -30.0f);
  ASSERT_NE(oGame.GetCoin(0), nullptr);
  ASSERT_NE(oGame.GetCoin(1), nullptr);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + 2);

  // Through the first, well wide of the second.
  rGame.m_vChicken = TVector4(0.0f, -10.0f, -10.5f, 1.0f);
  AChickenFireRules::UpdateCoins(rGame, oGame, 0.02f);
  rGame.m_vChicken = TVector4(5.0f, -10.0f, -30.5f, 1.0f);
  AChickenFireRules::UpdateCoins(rGame, oGame, 0.02f);
  EXPECT_EQ(rGame.m_iCoinsPassed, 2);
  EXPECT_EQ(rGame.m_iBonus, 1);

  // The next turn: the collected coin reaches the counter; the coins anew.
  const TINT32 iPickups = pProfile->GetMiniGamePickups();
  oGame.CreateCoins(*pList);
  EXPECT_EQ(pProfile->GetMiniGamePickups(), iPickups + 1);
  EXPECT_EQ(rGame.m_iNumCoins, 2);
  EXPECT_EQ(rGame.m_iCoinsPassed, 0);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + 2);
  oGame.OnRemoval();
  EXPECT_EQ(oGame.GetCoin(0), nullptr);
}
