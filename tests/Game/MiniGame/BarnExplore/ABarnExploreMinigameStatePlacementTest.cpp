// The night barn peopled from its item models' "_loc" bones: a character
// that already lives is moved there and not filed, a new one is spawned and
// filed by height, props stand at their bones (and props at a prop's, to a
// bound), "empty" and other bones place nobody, the vase only with the vase
// item owned once, the band-night flags of the barn data (looked up by
// bone, then by base name), players at tables and boards whose obstruction
// follows their pelvis, the band that plays only with 4 or 5 members, and
// the saved dishes set out on the bar's counter bones and the floor spots.
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AModelInstance.h"
#include "File/TKVZ.h"
#include "Fixtures/BarnDataWriter.h"
#include "Fixtures/CookingWriter.h"
#include "Fixtures/GopherShopWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Game/Units/CarryTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "support/TLogRecord.h"

using namespace carrytest;

namespace {

std::map<int, int> g_oPlacementBought;

TINT32 BarnPlacementNumBought(TINT32 a_iKey)
{
  auto it = g_oPlacementBought.find(a_iKey);
  return it == g_oPlacementBought.end() ? 0 : it->second;
}

class ABarnExploreMinigameStatePlacementTest : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    // The booth's locators, one unit further along x each, at height 1.
    assettest::WriteModel("data/models/bn_booth_1_add.kvz",
                          animtest::TestModelWith({}, {"nb_halvard_loc", "nb_ambrose2_loc", "nb_pig_empty_loc", "vase_loc", "nb_stool_loc", "nb_ghost_loc",
                                                       "nb_fiddler_loc", "nb_drummer_loc", "nb_singer_loc", "nb_late_loc"}));
    ASSERT_NE(MakeType("bn_booth_1_add", PropertyBlock().Add("Model", PropertyValue::String("bn_booth_1_add"))), nullptr);
    // A lamp that carries a locator of its own kind.
    assettest::WriteModel("data/models/bn_lamp.kvz", animtest::TestModelWith({}, {"bn_lamp_loc"}));
    ASSERT_NE(MakeType("bn_lamp", PropertyBlock().Add("Model", PropertyValue::String("bn_lamp"))), nullptr);
    for (const char* szProp : {"vase", "nb_stool"}) ASSERT_NE(MakeType(szProp, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr);
    // The band's body: "play_music" is the skeleton's "Wave".
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("band"));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("play_music", "Wave")));
    ASSERT_NE(MakeType("player_body", PropertyBlock().Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet))), nullptr);
    for (const char* szType : {"nb_halvard", "nb_ambrose", "nb_fiddler", "nb_drummer", "nb_singer", "nb_late", "nb_generic_goat", "nb_generic_cow",
                               "nb_generic_horse", "nb_pig"})
      ASSERT_NE(MakeTypeWith(szType, "AMovableUnit", nullptr, "player_body"), nullptr) << szType;
    g_oPlacementBought.clear();
  }
  void TearDown() override
  {
    g_oPlacementBought.clear();
    CarryTest::TearDown();
  }
  // The barn with the data and the vase item bought that many times.
  std::unique_ptr<ABarnExploreMinigameState> MakeBarn(const fixtures::BarnData& a_rData, int a_iVases, bool a_bBandNight = false, bool a_bStage = false)
  {
    auto pBarn = std::make_unique<ABarnExploreMinigameState>();
    pBarn->SetNightForTest(TTRUE, a_bBandNight, a_bStage);
    fixtures::KVZWriter oWriter;
    fixtures::AddBarnData(oWriter, a_rData);
    oWriter.WriteFile("barndata.kvz");
    m_pFile = std::make_unique<TKVZ>();
    EXPECT_EQ(m_pFile->Load(TString8("barndata.kvz"), 0), TKVZ::LOAD_OK);
    EXPECT_TRUE(pBarn->ReadBarnData(*m_pFile));
    g_oPlacementBought[958] = a_iVases;
    fixtures::PriceListRecord oVase{"in_vase", 0, 958, 10, 0, 2};
    oVase.oAddModel = "bn_vase";
    fixtures::KVZWriter oPrices;
    fixtures::AddPriceList(oPrices, {oVase});
    oPrices.WriteFile("prices.kvz");
    pBarn->GetItems().SetNumBought(&BarnPlacementNumBought);
    pBarn->GetItems().BuildFromPriceList("prices.kvz");
    return pBarn;
  }
  AAnimatableObject* Booth() { return MakeObject(m_pObjects->FindAnimatableObjectType(TPString8("bn_booth_1_add"))); }
  static bool Holds(ABarnExploreMinigameState::t_Units& a_rList, AUnit* a_pUnit)
  {
    for (TINT32 i = 0; i < a_rList.Size(); i++)
      if (a_rList[i] == a_pUnit) return true;
    return false;
  }
  static int CountUnits(ABarnExploreMinigameState& a_rBarn)
  {
    return a_rBarn.GetEveryFloorUnits().Size() + a_rBarn.GetBasementUnits().Size() + a_rBarn.GetMainFloorUnits().Size();
  }
  // The placed units' type names, in the order they were filed.
  static std::string Placed(ABarnExploreMinigameState& a_rBarn)
  {
    std::string oNames;
    for (ABarnExploreMinigameState::t_Units* pList : {&a_rBarn.GetEveryFloorUnits(), &a_rBarn.GetBasementUnits(), &a_rBarn.GetMainFloorUnits()})
      for (TINT32 i = 0; i < pList->Size(); i++) oNames += std::string((*pList)[i]->GetUnitType()->GetName().GetCString()) + " ";
    return oNames;
  }

  std::unique_ptr<TKVZ> m_pFile;
};

}  // namespace

TEST_F(ABarnExploreMinigameStatePlacementTest, AnExistingCharacterIsMovedNotDuplicatedAndPropsStandAtTheirBones)
{
  AUnit* pHalvard = SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType("nb_halvard"), TVector4(40.0f, 0.0f, 40.0f, 1.0f));
  ASSERT_NE(pHalvard, nullptr);
  std::unique_ptr<ABarnExploreMinigameState> pBarn = MakeBarn(fixtures::BarnData(), 1);
  ASSERT_TRUE(pBarn->GetItems().IsVaseOwned());
  AAnimatableObject* pBooth = Booth();
  ASSERT_NE(pBooth, nullptr);
  pBarn->PlaceLocatorNpcs(pBooth);

  EXPECT_EQ(m_pUnits->GetUnitCountOfType("nb_halvard"), 1) << "not duplicated";
  TVector4 vAt;
  pHalvard->GetSteer()->GetPosition(vAt);
  EXPECT_NEAR(vAt.x, 1.0f, 1e-4f) << "moved to his locator";
  EXPECT_NEAR(vAt.y, 1.0f, 1e-4f);
  EXPECT_FALSE(Holds(pBarn->GetBasementUnits(), pHalvard) || Holds(pBarn->GetMainFloorUnits(), pHalvard)) << "the barn does not own him";
  // "nb_ambrose2" places an "nb_ambrose" (the digit lets locators share a
  // type); each locator type spawns once; "nb_pig_empty" and "nb_ghost"
  // (neither a unit nor a prop type) place nobody.
  EXPECT_EQ(m_pUnits->GetUnitCountOfType("nb_ambrose"), 1);
  EXPECT_EQ(m_pUnits->GetUnitCountOfType("nb_pig"), 0);
  EXPECT_EQ(Placed(*pBarn), "nb_ambrose nb_fiddler nb_drummer nb_singer nb_late ") << "filed by height: the basement";
  // The vase and the stool stand at their bones, filed by floor.
  ASSERT_EQ(pBarn->GetBasementProps().Size(), 2);
  EXPECT_EQ(pBarn->GetMainFloorProps().Size(), 0);
  EXPECT_STREQ(pBarn->GetBasementProps()[0]->GetType()->GetName().GetCString(), "vase");
  EXPECT_STREQ(pBarn->GetBasementProps()[1]->GetType()->GetName().GetCString(), "nb_stool");
}

TEST_F(ABarnExploreMinigameStatePlacementTest, APropAtItsOwnLocatorStopsAtTheNestingBound)
{
  std::unique_ptr<ABarnExploreMinigameState> pBarn = MakeBarn(fixtures::BarnData(), 0);
  testsupport::TLogRecord oLog;
  pBarn->PlaceLocatorNpcs(MakeObject(m_pObjects->FindAnimatableObjectType(TPString8("bn_lamp"))));
  // The first lamp and one in each of the nested ones.
  EXPECT_EQ(pBarn->GetBasementProps().Size(), ABarnExploreMinigameState::MAX_PROP_NESTING + 1);
  EXPECT_TRUE(oLog.Saw("props nested 4 deep"));
}

TEST_F(ABarnExploreMinigameStatePlacementTest, TheVaseStandsOnlyWhenItsItemIsOwnedOnce)
{
  for (int iVases : {0, 1, 2})
  {
    std::unique_ptr<ABarnExploreMinigameState> pBarn = MakeBarn(fixtures::BarnData(), iVases);
    pBarn->PlaceLocatorNpcs(Booth());
    int iVasesPlaced = 0;
    for (TINT32 i = 0; i < pBarn->GetBasementProps().Size(); i++)
      iVasesPlaced += std::string(pBarn->GetBasementProps()[i]->GetType()->GetName().GetCString()) == "vase";
    EXPECT_EQ(iVasesPlaced, iVases == 1 ? 1 : 0) << iVases << " bought";
  }
}

TEST_F(ABarnExploreMinigameStatePlacementTest, BandNightFlagsAndTiersChooseWhoIsPlaced)
{
  // The fiddler is away on band nights (0x008); the drummer and the singer
  // come only then (0x010), the singer, a band member, not while Old Tavish
  // is on stage. The late one's entry is found by his base name: its flags
  // count, its tiers are not looked at (only a bone's own entry's are).
  fixtures::BarnData oData;
  oData.oFsm = {{"bn_booth_1_add", "nb_fiddler_loc", "seated", 0x008},
                {"bn_booth_1_add", "nb_drummer_loc", "seated", 0x010},
                {"bn_booth_1_add", "nb_singer_loc", "band", 0x010},
                {"bn_booth_1_add", "nb_late", "seated", 0x010, 5, 9}};
  struct Case
  {
    bool bBandNight, bStage;
    const char* szPlaced;
  };
  const Case aCases[] = {{false, false, "nb_halvard nb_ambrose nb_fiddler "},
                         {true, false, "nb_halvard nb_ambrose nb_drummer nb_singer nb_late "},
                         {true, true, "nb_halvard nb_ambrose nb_drummer nb_late "}};
  for (const Case& rCase : aCases)
  {
    std::unique_ptr<ABarnExploreMinigameState> pBarn = MakeBarn(oData, 0, rCase.bBandNight, rCase.bStage);
    pBarn->PlaceLocatorNpcs(Booth());
    EXPECT_EQ(Placed(*pBarn), rCase.szPlaced) << "band night " << rCase.bBandNight << ", stage " << rCase.bStage;
    // The next night starts without these characters.
    m_pUnits->DestroyAllUnits();
    m_pUnits->DeleteMarkedUnits();
  }
}

TEST_F(ABarnExploreMinigameStatePlacementTest, PlayersAtTablesAndBoardsAreObstaclesWhereTheirPelvisIs)
{
  struct Case
  {
    const char* szGroup;
    bool bPelvis;
  };
  const Case aCases[] = {{"foosball", true}, {"pinball", true}, {"ulric", true}, {"marek", true}, {"darts", true}, {"seated", false}, {"cheer", false}};
  ABarnExploreMinigameState oBarn;
  oBarn.SetNightForTest(TTRUE, TFALSE, TFALSE);
  for (const Case& rCase : aCases)
  {
    AUnit* pUnit = SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType("nb_ambrose"));
    ASSERT_NE(pUnit, nullptr);
    ASSERT_NE(pUnit->GetKinematicsObstruction(), nullptr);
    const ABarnData::FsmEntry oEntry = {nullptr, nullptr, rCase.szGroup, 0, -1, -1};
    oBarn.StartNpcActivity(pUnit, nullptr, &oEntry);
    EXPECT_EQ(bool(pUnit->GetKinematicsObstruction()->GetFlags() & AKinematicsObstructionUnit::FLAG_FOLLOW_PELVIS), rCase.bPelvis) << rCase.szGroup;
  }
}

TEST_F(ABarnExploreMinigameStatePlacementTest, TheBandPlaysOnlyWithFourOrFiveMembers)
{
  ABarnNpcActivityHelper oHelper(nullptr);
  TRandom oRandom;
  std::vector<AUnit*> aMembers;
  const TPString8 strMusic("play_music");
  auto fnPlaying = [&]() {
    int iPlaying = 0;
    for (AUnit* pMember : aMembers) iPlaying += !static_cast<AAnimatedUnit*>(pMember)->GetAnimatableObject()->IsAnimationStopped(strMusic);
    return iPlaying;
  };
  for (const char* szType : {"nb_halvard", "nb_generic_goat", "nb_ambrose"})
  {
    aMembers.push_back(SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType(szType)));
    oHelper.AddBandMember(aMembers.back());
  }
  oHelper.Update(0.1f, 1, oRandom);
  EXPECT_EQ(fnPlaying(), 0) << "three do not play";
  aMembers.push_back(SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType("nb_generic_cow")));
  oHelper.AddBandMember(aMembers.back());
  oHelper.Update(0.1f, 0, oRandom);
  EXPECT_EQ(fnPlaying(), 0) << "not from the basement";
  oHelper.Update(0.1f, 2, oRandom);
  EXPECT_EQ(fnPlaying(), 4);
  // A member whose tune has stopped starts it again.
  static_cast<AAnimatedUnit*>(aMembers[0])->GetAnimatableObject()->KillAllAnimations();
  ASSERT_EQ(fnPlaying(), 3);
  oHelper.Update(0.1f, 1, oRandom);
  EXPECT_EQ(fnPlaying(), 4);
  aMembers.push_back(SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType("nb_generic_horse")));
  oHelper.AddBandMember(aMembers.back());
  oHelper.Update(0.1f, 1, oRandom);
  EXPECT_EQ(fnPlaying(), 5) << "five play";
  // The horse counted twice makes six: the band no longer restarts tunes.
  oHelper.AddBandMember(aMembers.back());
  ASSERT_EQ(oHelper.GetBandCount(), 6);
  static_cast<AAnimatedUnit*>(aMembers[0])->GetAnimatableObject()->KillAllAnimations();
  oHelper.Update(0.1f, 1, oRandom);
  EXPECT_EQ(fnPlaying(), 4);
}

TEST_F(ABarnExploreMinigameStatePlacementTest, SavedDishesTakeTheFirstFreeSpotsOfTheirKind)
{
  // The bar: three counter bones, in bone order around one that is not.
  assettest::WriteModel("data/models/bn_saloon_bar_add.kvz", animtest::TestModelWith({}, {"ct_first", "bn_saloon_bar_add", "ct_second", "ct_third"}));
  ASSERT_NE(MakeType("bn_saloon_bar_add", PropertyBlock().Add("Model", PropertyValue::String("bn_saloon_bar_add"))), nullptr);
  for (const char* szDish : {"pie", "stew", "bread"}) ASSERT_NE(MakeTypeWith(szDish, "AMovableUnit", nullptr, "player_body"), nullptr) << szDish;
  fixtures::CookingData oCooking;
  oCooking.oRecipes = {{900, "pie", 5, 1, "", {}}, {901, "stew", 5, 1, "", {}}, {902, "bread", 5, 1, "", {}}};
  fixtures::KVZWriter oLibrary;
  fixtures::AddCooking(oLibrary, oCooking);
  oLibrary.WriteFile("barn_library.kvz");
  ASSERT_TRUE(AAssetLoader::Load("barn_library.kvz", AAssetType_Library, TFALSE));
  struct LibraryScope
  {
    ~LibraryScope() { AAssetLoader::Close(AAssetType_Library); }
  } oLibraryScope;

  // The floor's spots: terrain locators "fd_..." among others.
  fixtures::SmallTerrainFiles oTerrainFiles = fixtures::SmallTerrain();
  fixtures::LocatorFile oLocators;
  for (const char* szName : {"barn_door", "fd_bench", "fd_table"})
  {
    fixtures::TerrainLocator oLocator;
    oLocator.oName = szName;
    oLocator.afPosition[0] = 5.0f + float(oLocators.oLocators.size());
    oLocator.afPosition[1] = 20.0f;
    oLocators.oLocators.push_back(oLocator);
  }
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, 3}};
  fixtures::KVZWriter oLocatorWriter;
  fixtures::AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), oLocators);
  for (auto& rFile : oTerrainFiles.oFiles)
    assettest::WriteFile(rFile.first, rFile.first == fixtures::kSmallTerrainLocators ? oLocatorWriter.Write() : rFile.second);
  if (!m_pStreamer) CreateStreamer();
  auto pTerrain = std::make_unique<ATerrainInterface>(4, 5242880, 7340032, 0);
  pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TTRUE, TTRUE);
  const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < oEnd && (m_pStreamer->HasActiveJobs() || !pTerrain->IsLoaded() || !pTerrain->FindLocator("fd_table")))
  {
    pTerrain->Update();
    m_pStreamer->Update();
    std::this_thread::yield();
  }
  ASSERT_NE(pTerrain->FindLocator("fd_table"), nullptr);

  // Saved: a counter dish, one of no recipe, a counter dish and a floor
  // dish; the bar's third spot stays free.
  AHackedQuickSave oSave;
  AHackedQuickSave::Buffer* pBuffer = oSave.GetBuffer(AHackedQuickSave::BUFFER_MINIGAME);
  const std::pair<TINT32, TUINT8> aSaved[] = {{900, 2}, {777, 2}, {901, 2}, {902, 1}};
  pBuffer->WriteUInt8(1).WriteUInt32(4);
  for (const auto& rDish : aSaved) pBuffer->WriteInt32(rDish.first).WriteUInt8(rDish.second).WriteUInt8(1);
  pBuffer->SetFull(TTRUE);

  std::unique_ptr<ABarnExploreMinigameState> pBarn = MakeBarn(fixtures::BarnData(), 0);
  BarnItem* pBar = pBarn->GetItems().FindItem(ABarnItemTable::KEY_SALOON_BAR);
  ASSERT_NE(pBar, nullptr);
  AAnimatableObject* pBarModel = pBar->LoadModel(TPString8("bn_saloon_bar_add"), TFALSE);
  ASSERT_NE(pBarModel, nullptr);
  // Where the bar's bones are, by name.
  auto fnBone = [&](const char* a_szBone) {
    AModelInstance* pInstance = pBarModel->GetModelInstance().Get();
    TMatrix44 oBone;
    pInstance->GetBoneWorldMatrix(pInstance->FindBoneID(TPString8(a_szBone)), oBone);
    return TVector4(oBone.m_f41, oBone.m_f42, oBone.m_f43, 1.0f);
  };
  testsupport::TLogRecord oLog;
  pBarn->CollectDishSpots();
  pBarn->PlaceCookedDishes();

  ABarnExploreMinigameState::t_DishSpots& rCounter = pBarn->GetCounterDishSpots();
  ASSERT_EQ(rCounter.Size(), 3);
  EXPECT_FALSE(rCounter[0].m_bFree);
  EXPECT_FALSE(rCounter[1].m_bFree);
  EXPECT_TRUE(rCounter[2].m_bFree) << "the third counter spot stays free";
  ABarnExploreMinigameState::t_DishSpots& rFloor = pBarn->GetFloorDishSpots();
  ASSERT_EQ(rFloor.Size(), 2);
  EXPECT_FALSE(rFloor[0].m_bFree);
  EXPECT_TRUE(rFloor[1].m_bFree);
  EXPECT_TRUE(oLog.Saw("saved dish 777 has no recipe"));
  EXPECT_EQ(m_pUnits->GetUnitCountOfType("pie") + m_pUnits->GetUnitCountOfType("stew") + m_pUnits->GetUnitCountOfType("bread"), 3);

  struct Expected
  {
    const char* szDish;
    TVector4 vAt;
  };
  const Expected aExpected[] = {{"pie", fnBone("ct_first")}, {"stew", fnBone("ct_second")}, {"bread", pTerrain->GetLocatorPos("fd_bench")}};
  EXPECT_GT(std::abs(aExpected[0].vAt.x - aExpected[1].vAt.x) + std::abs(aExpected[0].vAt.z - aExpected[1].vAt.z), 0.5f) << "the bones stand apart";
  for (const Expected& rExpected : aExpected)
  {
    AUnit* pDish = m_pUnits->FindUnitOfType(TPString8(rExpected.szDish));
    ASSERT_NE(pDish, nullptr) << rExpected.szDish;
    TVector4 vAt, vFacing;
    pDish->GetSteer()->GetPosition(vAt);
    pDish->GetSteer()->GetFacing(vFacing);
    EXPECT_NEAR(vAt.x, rExpected.vAt.x, 1e-4f) << rExpected.szDish;
    EXPECT_NEAR(vAt.y, rExpected.vAt.y, 1e-4f) << rExpected.szDish;
    EXPECT_NEAR(vAt.z, rExpected.vAt.z, 1e-4f) << rExpected.szDish;
    EXPECT_NEAR(vFacing.x, -1.0f, 1e-4f) << rExpected.szDish << " faces -X";
    EXPECT_TRUE(Holds(rExpected.vAt.y > ABarnExploreMinigameState::LOW_HEIGHT ? pBarn->GetBasementUnits() : pBarn->GetMainFloorUnits(), pDish))
        << rExpected.szDish << " filed by its height";
  }
}
