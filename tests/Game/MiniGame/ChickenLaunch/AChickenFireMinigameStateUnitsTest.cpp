// Chicken launch in a world with units and models: its insertion spawns the
// chicken unit (its goggles on), makes the thrower, the judge and the ten
// score cards, and runs the range's windmills; in flight the chicken's body
// takes the banked flight transform; its removal leaves none of them. The
// level's rings stand turned half round at their locators, sorted down the
// range and drawn in the world's order table 3, as many as the ring model
// has instances for; the score cards wait hidden at the origin.
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Game/Helpers/HintTestSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Player/APlayerProfileManager.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AUnitManager.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "support/TLogRecord.h"
#include "support/TRecordingGameLoader.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace unitmodels;

namespace {

class AChickenFireUnitsTest : public UnitModelTest
{
protected:
  // The rings and the coins have models of their own.
  void WriteModelFiles() override
  {
    assettest::WriteModel("data/models/cfp_ring.kvz", animtest::TestModel());
    assettest::WriteModel("data/models/cfp_coin.kvz", animtest::TestModel());
  }
  void SetUp() override
  {
    UnitModelTest::SetUp();
    std::vector<std::string> aTypes = {"ormondFireProgram", "cfp_americanm", "cfp_americanf", "cfp_ulric", "cfp_goggles"};
    for (int i = 1; i <= 10; i++) aTypes.push_back((i < 10 ? "ch_scorecard_0" : "ch_scorecard_") + std::to_string(i));
    for (const std::string& rType : aTypes)
      ASSERT_NE(MakeType(rType.c_str(), PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << rType;
    ASSERT_NE(MakeType("ormondringlarge", PropertyBlock().Add("Model", PropertyValue::String("cfp_ring"))), nullptr);
    ASSERT_NE(MakeType("barnbuck", PropertyBlock().Add("Model", PropertyValue::String("cfp_coin"))), nullptr);
    ASSERT_NE(MakeUnitType("ormondFireProgram", "AMovableUnit", {"ormondFireProgram"}), nullptr);
    if (!ASimAnimModelHelperManager::GetSingleton()) m_pHelpers = std::make_unique<ASimAnimModelHelperManager>();
  }
  void TearDown() override
  {
    m_pHelpers.reset();
    UnitModelTest::TearDown();
  }

  // Locators "<prefix>000" and on, one a unit further down the range each.
  static ATerrainLocatorList* NumberedLocators(const char* a_szPrefix, int a_iCount, const std::string& a_rPath)
  {
    std::vector<fixtures::TerrainLocator> aLocators;
    for (int i = 0; i < a_iCount; i++)
    {
      char acNumber[16];
      snprintf(acNumber, sizeof(acNumber), "%03d", i);
      aLocators.push_back(hinttest::LocatorAt(a_szPrefix + std::string(acNumber), 0.0f, -5.0f, -float(i)));
    }
    return hinttest::MakeHintList(aLocators, a_rPath);
  }
  static TMatrix44 LocalMatrix(AAnimatableObject* a_pObject)
  {
    TMatrix44 oMatrix;
    a_pObject->GetModelInstance().Get()->GetLocalMatrix(oMatrix);
    return oMatrix;
  }
  static void ExpectRow(const TMatrix44& a_rMatrix, int a_iRow, float a_fX, float a_fY, float a_fZ)
  {
    const TVector4& rRow = a_rMatrix.AsBasisVector4(a_iRow);
    EXPECT_NEAR(rRow.x, a_fX, 1e-5f) << "row " << a_iRow;
    EXPECT_NEAR(rRow.y, a_fY, 1e-5f) << "row " << a_iRow;
    EXPECT_NEAR(rRow.z, a_fZ, 1e-5f) << "row " << a_iRow;
  }

  std::unique_ptr<ASimAnimModelHelperManager> m_pHelpers;
  // The game selects its range; this world has none to load.
  testsupport::TRecordingGameLoader m_oLoader;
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

// The level's rings: two models per locator whose name holds "ring_<level>"
// anywhere (level 4 takes level 2's), each at its locator's world matrix
// turned half round about the locator's own z, so that a ring facing down
// the range turns to the chicken coming at it; both vectors sorted down
// the range, a ring of equal z after the one before it. The ring model is
// drawn in the world shader's order table 3.
TEST_F(AChickenFireUnitsTest, RingsStandTurnedHalfRoundAtTheirLocatorsSortedDownTheRange)
{
  // The last one turned a quarter round about its own z, the world's up.
  fixtures::TerrainLocator oTurned = hinttest::LocatorAt("ring_2_03", 4.0f, -6.0f, -20.0f);
  oTurned.afRotation[2] = std::sin(0.25f * 3.1415927f);
  oTurned.afRotation[3] = std::cos(0.25f * 3.1415927f);
  // In the order of their names, as the list keeps them.
  std::unique_ptr<ATerrainLocatorList> pList(hinttest::MakeHintList({hinttest::LocatorAt("ring_1_01", 0.0f, -5.0f, -5.0f),
                                                                      hinttest::LocatorAt("ring_2_01", 0.0f, -5.0f, -20.0f), oTurned,
                                                                      hinttest::LocatorAt("xring_2_b", 1.0f, -5.0f, -10.0f)},
                                                                     "chickenrings.kvz"));
  ASSERT_NE(pList, nullptr);
  TVector4 vTurnedAt, vTurnedFacing;
  ASSERT_TRUE(pList->GetLocatorPosAndDir("ring_2_03", vTurnedAt, vTurnedFacing));
  ASSERT_NEAR(std::fabs(vTurnedFacing.x), 1.0f, 1e-5f) << "the locator faces across the range";
  AChickenFireMinigameState oGame;
  AChickenFireGame& rGame = oGame.GetGame();
  const struct
  {
    int iLevel;
    std::vector<float> aZ;
  } aCases[] = {{1, {-5.0f}}, {2, {-10.0f, -20.0f, -20.0f}}, {3, {}}, {4, {-10.0f, -20.0f, -20.0f}}};
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iLevel);
    rGame.m_iLevel = rCase.iLevel;
    oGame.CreateRings(*pList);
    ASSERT_EQ(rGame.m_iNumRings, int(rCase.aZ.size()));
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + 2 * int(rCase.aZ.size())) << "the last level's rings went";
    for (int i = 0; i < rGame.m_iNumRings; i++)
    {
      EXPECT_FLOAT_EQ(rGame.m_avRings[i].z, rCase.aZ[size_t(i)]) << i;
      for (int iModel = 0; iModel < 2; iModel++)
      {
        AAnimatableObject* pRing = oGame.GetRing(i, iModel);
        ASSERT_NE(pRing, nullptr);
        EXPECT_TRUE(pRing->GetModelInstance().Get()->IsVisible());
        EXPECT_TRUE(pRing->GetModelInstance().Get()->GetFlagBit1()) << "model flag";
        EXPECT_FLOAT_EQ(LocalMatrix(pRing).GetTranslation().z, rCase.aZ[size_t(i)]);
      }
    }
  }
  // Level 4: "xring_2_b" first, unturned: it faces back up the range at the
  // chicken, up is -y.
  const TMatrix44 oFirst = LocalMatrix(oGame.GetRing(0, 1));
  ExpectRow(oFirst, 0, -1.0f, 0.0f, 0.0f);
  ExpectRow(oFirst, 1, 0.0f, 0.0f, -1.0f);
  ExpectRow(oFirst, 2, 0.0f, -1.0f, 0.0f);
  ExpectRow(oFirst, 3, 1.0f, -5.0f, -10.0f);
  // The turned one after the one of equal z, turned as its locator is.
  const TMatrix44 oLast = LocalMatrix(oGame.GetRing(2, 0));
  ExpectRow(oLast, 1, vTurnedFacing.x, vTurnedFacing.y, vTurnedFacing.z);
  ExpectRow(oLast, 2, 0.0f, -1.0f, 0.0f);
  ExpectRow(oLast, 3, 4.0f, -6.0f, -20.0f);

  // Every material of every level of the ring model in the world's table 3.
  TModel* pModel = oGame.GetRing(0, 0)->GetModelInstance().Get()->GetLoadedModel();
  ASSERT_NE(pModel, nullptr);
  int iMaterials = 0;
  for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
    for (TINT32 m = 0; m < pModel->GetLOD(TUINT32(l)).m_iNumMeshes; m++)
    {
      TMaterial* pMaterial = pModel->GetLOD(TUINT32(l)).m_ppMeshes[m]->GetMaterial();
      ASSERT_TRUE(pMaterial && pMaterial->IsA(&TGetClass(ASkinMaterialHAL)));
      EXPECT_EQ(static_cast<ASkinMaterialHAL*>(pMaterial)->GetOrderTable(), m_pWorldShader->GetOrderTable(3));
      iMaterials++;
    }
  EXPECT_GT(iMaterials, 0);
  oGame.DestroyRings();
  EXPECT_EQ(rGame.m_iNumRings, 0);
  EXPECT_EQ(oGame.GetRing(0, 0), nullptr);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects);
}

// A range of the most ring locators there may be, 200: every ring kept has
// both its models, as many as the ring model has instances for (250), and
// those beyond are skipped with a warning, not an assertion.
TEST_F(AChickenFireUnitsTest, RingsBeyondTheRingModelsInstancesAreSkipped)
{
  std::unique_ptr<ATerrainLocatorList> pList(NumberedLocators("ring_2_", AChickenFireGame::MAX_RINGS, "chickenmanyrings.kvz"));
  ASSERT_NE(pList, nullptr);
  testsupport::TLogRecord oLog;
  AChickenFireMinigameState oGame;
  oGame.OnInsertion();
  oGame.GetGame().m_iLevel = 2;
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  const int iRoom = AModel::MAX_NUM_INSTANCES / 2;
  oGame.CreateRings(*pList);
  ASSERT_EQ(oGame.GetGame().m_iNumRings, iRoom);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + 2 * iRoom);
  for (int i = 0; i < iRoom; i++)
  {
    EXPECT_NE(oGame.GetRing(i, 0), nullptr) << i;
    EXPECT_NE(oGame.GetRing(i, 1), nullptr) << i;
  }
  EXPECT_TRUE(oLog.Saw("the ring model has no room for more than"));
  oGame.OnRemoval();
  EXPECT_EQ(oGame.GetRing(0, 0), nullptr);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects - 14) << "nothing of the game is left";
}

// Level 4's coins: 241 at most, each with its model; a 242nd is skipped.
TEST_F(AChickenFireUnitsTest, TwoHundredAndFortyOneCoinsAtMost)
{
  std::unique_ptr<ATerrainLocatorList> pList(NumberedLocators("coin_", AChickenFireGame::MAX_COINS + 1, "chickenmanycoins.kvz"));
  ASSERT_NE(pList, nullptr);
  testsupport::TLogRecord oLog;
  AChickenFireMinigameState oGame;
  oGame.GetGame().m_iLevel = 4;
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  oGame.CreateCoins(*pList);
  ASSERT_EQ(oGame.GetGame().m_iNumCoins, AChickenFireGame::MAX_COINS);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + AChickenFireGame::MAX_COINS);
  EXPECT_NE(oGame.GetCoin(AChickenFireGame::MAX_COINS - 1), nullptr);
  EXPECT_TRUE(oLog.Saw("more than 241 coins"));
  oGame.DestroyCoins();
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects);
}

// The ten cards, "ch_scorecard_01" for score 0 to "ch_scorecard_10", wait at
// the origin facing +z, hidden, their model flag clear; they go with the
// rings.
TEST_F(AChickenFireUnitsTest, ScoreCardsWaitHiddenAtTheOriginAndGoWithTheRings)
{
  AChickenFireMinigameState oGame;
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  oGame.CreateScoreCards();
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + AChickenFireMinigameState::NUM_SCORE_CARDS);
  for (int i = 0; i < AChickenFireMinigameState::NUM_SCORE_CARDS; i++)
  {
    SCOPED_TRACE(i);
    AAnimatableObject* pCard = oGame.GetScoreCard(i);
    ASSERT_NE(pCard, nullptr);
    const std::string oName = (i < 9 ? "ch_scorecard_0" : "ch_scorecard_") + std::to_string(i + 1);
    EXPECT_STREQ(pCard->GetType()->GetName().GetString(), oName.c_str());
    const AModelInstance* pInstance = pCard->GetModelInstance().Get();
    EXPECT_FALSE(pInstance->IsVisible());
    EXPECT_FALSE(pInstance->GetFlagBit1()) << "model flag";
    // It faces along its -y axis.
    const TMatrix44 oCard = LocalMatrix(pCard);
    ExpectRow(oCard, 1, 0.0f, 0.0f, -1.0f);
    ExpectRow(oCard, 3, 0.0f, 0.0f, 0.0f);
  }
  oGame.DestroyRings();
  EXPECT_EQ(oGame.GetScoreCard(0), nullptr);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects);
}
