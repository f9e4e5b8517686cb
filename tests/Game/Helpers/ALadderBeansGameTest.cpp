// The magic-bean plants: planting, growing and rising, the reward of full
// plants, the areas they open and the fade by the camera's distance.
#include "Game/Player/PlayerTestSupport.h"
#include "Game/Helpers/LadderBeansTestSupport.h"

#include <vector>

#include "Cameras/ACamera.h"
#include "GameInterface/Stack/AGameState.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TGenericEmitter.h"
#include "Input/AInputCommand.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitNameManager.h"

using namespace Vorlen;

// The milkweed type in SetUp names this class, which lets the fade test cast a stalk to it and
// read its m_fOpacity.
TDEFINE_CLASS(ALadderBeansTestStalk, AAnimatedUnit, 0, 1)

namespace {

// Keeps what is pushed and deletes it at the end.
class LadderBeansStates : public AStateStackService
{
public:
  // Registers itself as the state stack for as long as it lives, so that the game's pop-up
  // requests and pauses arrive here.
  LadderBeansStates() : m_pOld(&AStateStackService::Get()) { AStateStackService::Set(this); }
  ~LadderBeansStates() override
  {
    // The base part is constructed before m_pOld is read. Should that have registered this object
    // already, m_pOld is the object itself, and null is put back instead of a pointer to something
    // about to be destroyed.
    AStateStackService::Set(m_pOld == this ? nullptr : m_pOld);
    for (AGameState* pState : m_aPushed) delete pState;
  }
  TINT32 GetNumStates() const override { return TINT32(m_aPushed.size()); }
  AGameState* GetCurrentState() const override { return m_aPushed.empty() ? nullptr : m_aPushed.back(); }
  void PushState(AGameState* a_pState) override { m_aPushed.push_back(a_pState); }
  // Records a message pop-up as its value and flag, pauses, and hands out its own emitter, through
  // which a test can later throw the player's answer. Requests of another kind are left as they
  // came.
  void Request(AScreenRequest& a_rRequest) override
  {
    if (a_rRequest.eKind != AScreenRequest::KIND_MESSAGE_POPUP) return;
    m_aPopups.push_back({a_rRequest.iValue, a_rRequest.iFlag});
    m_bPaused = true;
    a_rRequest.pEmitter = &m_oEmitter;
  }
  void SetGamePaused(TBOOL a_bPaused) override { m_bPaused = a_bPaused; }
  // Only counted: the pushed states stay in m_aPushed, whose destructor loop deletes them.
  void PopCurrentGameState() override { m_iPops++; }

  std::vector<AGameState*> m_aPushed;
  std::vector<std::pair<int, int>> m_aPopups;
  TGenericEmitter m_oEmitter{this};
  bool m_bPaused = false;
  int m_iPops = 0;

private:
  AStateStackService* m_pOld;
};

class LadderBeansTest : public playertest::PlayerTest
{
protected:
  // Create comes last because it needs the rest in place: the milkweed type for the stalks, the
  // plant records, and the network whose area names decide which plants get a stalk at all.
  void SetUp() override
  {
    PlayerTest::SetUp();
    m_pUnits->MakeType(unittest::TypeBlock("milkweed", nullptr, "ALadderBeansTestStalk"));
    m_pPersist = std::make_unique<ASimPersistData>();
    m_pPersist->CreatePlants();
    m_pProgress = std::make_unique<APlayerProgress>(1, 4, 0, 0);
    // Plant 0's area at x 0..10 with its corner point ahead in +x, plant
    // 5's at x 20..30; both special and closed.
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(navtest::Box(0.0f, 0.0f, 10.0f, 10.0f, "mweed02", 0.0f, AInteriorArea::FLAG_SPECIAL | 0x400));
    oNetwork.oAreas.push_back(navtest::Box(20.0f, 0.0f, 30.0f, 10.0f, "mweed07", 0.0f, AInteriorArea::FLAG_SPECIAL | 0x400));
    for (int i = 0; i < 2; i++)
    {
      // The second point lies at x 100 on the line z = 5, which runs through the centres of both
      // areas, so the direction from either centre to it is exactly +x.
      fixtures::NetworkSpecial oSpecial;
      oSpecial.iKey = i;
      oSpecial.fValue = -1.0f;
      oSpecial.oPoints = {{0, 0, 0, 1}, {100, 0, 5, 1}};
      oNetwork.oSpecials.push_back(oSpecial);
    }
    m_pNetwork = UseNetwork("weeds", oNetwork);
    ASSERT_NE(m_pNetwork, nullptr);
    m_pNames = std::make_unique<AUnitNameManager>();
    m_pGame = std::make_unique<ALadderBeansGame>();
    ASSERT_TRUE(m_pGame->Create());
  }
  void TearDown() override
  {
    // Taken down in the reverse order of SetUp, the game first, while the names, progress and
    // records it works with still exist.
    m_pGame.reset();
    m_pNames.reset();
    m_pProgress.reset();
    m_pPersist.reset();
    PlayerTest::TearDown();
  }
  std::unique_ptr<AUnitNameManager> m_pNames;
  // The saved state of a plant. Tests write the stage here directly to reach a late stage without
  // going through the rises.
  ASimPersistData::Plant& Record(int a_iPlant) { return m_pPersist->GetPlants()[a_iPlant]; }
  // Takes the index in the network, not the plant's: Area(1) is the area of plant 5.
  AInteriorArea* Area(int a_iIndex) { return m_pNetwork->GetNode(a_iIndex); }
  // Updates until the plants stop rising; the seconds it took.
  float RiseTime()
  {
    // Update returns true once nothing rises any more. The step that ends the rise is not added,
    // so the result can be up to 0.01 short, which the callers' tolerance of 0.015 allows for. The
    // limit of 30 seconds turns a plant that never finishes into a failed check and not an endless
    // loop.
    float fTime = 0.0f;
    while (!m_pGame->Update(0.01f) && fTime < 30.0f) fTime += 0.01f;
    return fTime;
  }

  std::unique_ptr<ASimPersistData> m_pPersist;
  std::unique_ptr<APlayerProgress> m_pProgress;
  std::unique_ptr<ALadderBeansGame> m_pGame;
  AInteriorNetwork* m_pNetwork = nullptr;
  LadderBeansStates m_oStates;
};

}  // namespace

TEST(ALadderBeansGameNames, AreaNamesMapByTheirSeventhCharacter)
{
  // The plant is the seventh character's digit less 2, so '7' gives 5 and '9' gives 7, the last
  // plant. A '1' would fall below 0 and gives -1, as do a character that is no digit, a name that
  // is too short, and null. GetPlantNumber goes the other way, 5 to 7, and refuses 8.
  const std::pair<const char*, int> aCases[] = {{"mweed07", 5}, {"mweed02", 0}, {"mweed09", 7}, {"mweed01", -1},
                                                {"mweed0x", -1}, {"mweed", -1},   {"", -1},        {nullptr, -1}};
  for (const auto& rCase : aCases) EXPECT_EQ(ALadderBeansGame::GetPlantFromAreaName(rCase.first), rCase.second) << (rCase.first ? rCase.first : "null");
  EXPECT_EQ(ALadderBeansGame::GetPlantNumber(5), 7);
  EXPECT_EQ(ALadderBeansGame::GetPlantNumber(8), -1);
}

TEST_F(LadderBeansTest, OnlyPlantsWithAnAreaGetAStalkAndClosedAreasStayClosed)
{
  EXPECT_NE(m_pGame->GetStalk(0), nullptr);
  EXPECT_NE(m_pGame->GetStalk(5), nullptr);
  EXPECT_EQ(m_pGame->GetStalk(1), nullptr) << "no area, no stalk";
  EXPECT_EQ(m_pGame->GetPlantIndex(m_pGame->GetStalk(5)), 5);
  EXPECT_EQ(m_pGame->GetPlantIndex(nullptr), -1);
  EXPECT_TRUE(Area(0)->HasFlag(0x400));
  EXPECT_FALSE(m_pGame->IsPlanted(0));
  // A plant number outside the range counts as not planted.
  EXPECT_FALSE(m_pGame->IsPlanted(9));

  // The stalk stands near-offset towards the corner point, at its height.
  TVector4 vAt;
  m_pGame->GetStalk(0)->GetSteer()->GetPosition(vAt);
  // The area spans x 0 to 10, so its centre is 5; the stalk stands 1 further towards the corner
  // point.
  EXPECT_NEAR(vAt.x, 5.0f + 1.0f, 1e-4f);
  EXPECT_NEAR(vAt.z, 5.0f, 1e-3f);
  // The unit searches (a squirt's hit) find a stalk where it stands, not
  // where it spawned (plant 5's stands two hash cells from the origin).
  TVector4 vFar;
  m_pGame->GetStalk(5)->GetSteer()->GetPosition(vFar);
  TUINT32 uiFound = 0;
  AUnitHashResult* pFound = m_pUnits->Units().FindUnitsInRange(vFar, 0.5f, uiFound, TFALSE, 8, TFALSE, nullptr);
  bool bFound = false;
  for (TUINT32 i = 0; pFound && i < uiFound; i++) bFound = bFound || pFound[i].m_pUnit == m_pGame->GetStalk(5);
  EXPECT_TRUE(bFound) << "the stalk is hashed where it stands";
  // Named after its plot: a squirt's hit marks the plot's tracker entry.
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  ASSERT_NE(pNames, nullptr);
  EXPECT_STREQ(pNames->GetUnitName(m_pGame->GetStalk(5)->GetId()).GetCString(), "mweed07");
  EXPECT_FLOAT_EQ(static_cast<AAnimatedUnit*>(m_pGame->GetStalk(0))->GetHeight(), 0.7f);
  TVector4 vTop;
  ASSERT_TRUE(ALadderBeansGame::GetStalkTop(Area(0), vTop));
  // The top is measured from the area's centre too, not from the stalk: 5 + 1.43 + 0.5 = 6.93.
  EXPECT_NEAR(vTop.x, 5.0f + 1.43f + 0.5f, 1e-4f);
  EXPECT_EQ(vTop.y, -1.0f);
}

TEST_F(LadderBeansTest, APlantGrowsStageByStageToItsFullHeightAndOpensItsArea)
{
  // The first full plant's reward is had already: no pop-up.
  m_pProgress->UnlockLadderBeansFlags(1);
  m_pGame->Plant(0);
  EXPECT_EQ(Record(0).m_iStage, 1);
  EXPECT_TRUE(m_pGame->IsGrowing());
  EXPECT_TRUE(m_pGame->GetStalk(0)->GetFlags() & ALadderBeansGame::STALK_TARGET_FLAG);
  // A growth step is refused while the last one is still rising, so each further Grow has to wait
  // for RiseTime.
  m_pGame->Grow(0);
  EXPECT_EQ(Record(0).m_iStage, 1) << "no growing while it rises";
  // The first rise, from planting, takes 0.2 seconds longer than each of the seven after it.
  EXPECT_NEAR(RiseTime(), 0.9325f, 0.015f);
  for (int iStage = 2; iStage <= 8; iStage++)
  {
    m_pGame->Grow(0);
    EXPECT_EQ(Record(0).m_iStage, iStage);
    EXPECT_TRUE(Area(0)->HasFlag(0x400)) << "closed until the rise ends";
    EXPECT_NEAR(RiseTime(), 0.7325f, 0.015f) << iStage;
  }
  // Negative because up is -Y. Over the eight stages it comes to 0.67 a stage.
  EXPECT_NEAR(Record(0).m_fHeightSum, -5.36f, 1e-4f);
  // The area opens only when the last rise has ended, and the stalk stops being a target then too.
  EXPECT_FALSE(Area(0)->HasFlag(0x400));
  EXPECT_FALSE(m_pGame->GetStalk(0)->GetFlags() & ALadderBeansGame::STALK_TARGET_FLAG);
  m_pGame->Grow(0);
  EXPECT_EQ(Record(0).m_iStage, 8);
  m_pGame->Plant(0);
  EXPECT_EQ(Record(0).m_iStage, 8) << "planted once";
}

TEST_F(LadderBeansTest, TheFifthFullPlantUnlocksItsRewardOnce)
{
  // Four full plants are written straight into the records, and one Grow takes plant 0 from 7 to 8
  // as the fifth. Plants 1 to 4 have no stalk here but count all the same, since the count goes by
  // the records.
  for (int i = 1; i <= 4; i++) Record(i).m_iStage = 8;
  Record(0).m_iStage = 7;
  m_pGame->Grow(0);
  // The number of full plants shifts both bits: for five they are 0x40000 and 0x8000000. They are
  // set within Grow, before the plant has risen.
  EXPECT_EQ(m_pProgress->GetUnlockedFlags() & (0x2000u << 5 | 0x400000u << 5), 0x2000u << 5 | 0x400000u << 5);
  ASSERT_EQ(m_oStates.m_aPopups.size(), 1u) << "a pop-up";
  EXPECT_EQ(m_oStates.m_aPopups[0], std::make_pair(326, 204));
  EXPECT_TRUE(m_oStates.m_bPaused);
  // Its answer closes it and resumes the game.
  AInputCommand eOK = AInputCommand_OK;
  m_oStates.m_oEmitter.Throw(&eOK);
  EXPECT_EQ(m_oStates.m_iPops, 1);
  EXPECT_FALSE(m_oStates.m_bPaused);

  // A loaded game whose bits for n = 5 are set: no pop-up again.
  m_pGame->Update(10.0f);
  Record(0).m_iStage = 7;
  m_pGame->Grow(0);
  EXPECT_EQ(m_oStates.m_aPopups.size(), 1u);
}

TEST_F(LadderBeansTest, EachStalkTakesItsOpacityFromTheCamerasDistance)
{
  ACamera* pCamera = m_pCameras->GetCurrentCamera();
  ASSERT_NE(pCamera, nullptr);
  TVector4 vStalk;
  m_pGame->GetStalk(5)->GetSteer()->GetPosition(vStalk);
  // 60 units away on the ground but 30 higher. Measured with the height the distance would be
  // about 67 and the opacity about 0.24, not 0.648.
  pCamera->GetMatrix().GetTranslation().Set(vStalk.x, -30.0f, vStalk.z + 60.0f, 1.0f);
  m_pGame->UpdateFade();
  EXPECT_NEAR(static_cast<ALadderBeansTestStalk*>(m_pGame->GetStalk(5))->m_fOpacity, 0.648f, 1e-3f) << "the height does not count";
}

TEST(ALadderBeansGameNames, StalksFadeBetweenFiftyAndSeventyFiveUnits)
{
  // The function takes the squared distance. Between 50 and 75 the fade is a smooth step: at 60
  // the remaining share is t = 15 / 25 = 0.6, and 3t² - 2t³ = 1.08 - 0.432 = 0.648.
  const std::pair<float, float> aCases[] = {{60.0f, 0.648f}, {49.9f, 1.0f}, {50.0f, 1.0f}, {75.0f, 0.0f}, {75.1f, 0.0f}};
  for (const auto& rCase : aCases)
    EXPECT_NEAR(ALadderBeansGame::GetFadeOpacity(rCase.first * rCase.first), rCase.second, 1e-4f) << rCase.first;
}

TEST_F(LadderBeansTest, TheScriptPlantsTheClosedPlantAreaThePlayerStandsIn)
{
  TGetClass(ALadderBeansGame).Initialize();
  EXPECT_NE(ALadderBeansGame::ms_oFunctionTable.FindFunction(TPString8("enablemilkweedforcurrentarea")), nullptr);
  APlayerManager oPlayers;
  APlayerSet* pSet = oPlayers.GetPlayerSet(APlayerManager::PLAYERSET_SIM);
  pSet->Reset();
  pSet->AddHumanPlayer(nullptr, -1);
  // x 25 lies in the second area, mweed07, so plant 5 is the one to be planted and plant 0 must
  // stay at 0.
  AUnit* pPlayer = SpawnPlayer(playertest::Point(25.0f, 0.0f, 5.0f), playertest::kRun, false, true);
  ASSERT_NE(pPlayer, nullptr);
  pSet->SetPlayerUnit(pPlayer, 0);
  ASSERT_EQ(oPlayers.GetPlayerUnit(0), pPlayer);
  Run(Steer(pPlayer), 1);

  // Without a seed in the inventory the plant is planted all the same.
  m_pGame->EnableMilkWeedForCurrentArea();
  EXPECT_EQ(Record(5).m_iStage, 1);
  EXPECT_EQ(Record(0).m_iStage, 0);
  // Opens the area by clearing its closed bit. The stage goes back to 0 as well, because a plant
  // already at stage 1 would not be planted again and the check could not tell the two reasons
  // apart.
  Area(1)->m_uiFlags &= ~0x400u;
  Record(5).m_iStage = 0;
  m_pGame->EnableMilkWeedForCurrentArea();
  EXPECT_EQ(Record(5).m_iStage, 0) << "an open area is planted already";
}

// Planting takes one seed: from the hand before the backpack, and a stack
// of several keeps the others under their type.
TEST_F(LadderBeansTest, PlantingTakesOneSeedTheHandsFirstAndAStackKeepsTheRest)
{
  APlayerManager oPlayers;
  APlayerSet* pSet = oPlayers.GetPlayerSet(APlayerManager::PLAYERSET_SIM);
  pSet->Reset();
  pSet->AddHumanPlayer(nullptr, -1);
  m_pUnits->MakeType(unittest::TypeBlock("milkweed_seed", "AStationarySteer"));
  AUnit* pPlayer = SpawnPlayer(playertest::Point(25.0f, 0.0f, 5.0f), playertest::kRun, false, true);
  ASSERT_NE(pPlayer, nullptr);
  pSet->SetPlayerUnit(pPlayer, 0);
  AInventoryGroupComponent* pInventory = pPlayer->GetComponent<AInventoryGroupComponent>();
  ASSERT_NE(pInventory, nullptr);
  AInventoryComponent* pBackPack = pInventory->GetGroup(TPString8("BackPack"));
  AInventoryComponent* pHand = pInventory->GetGroup(TPString8("Hand"));
  ASSERT_TRUE(pBackPack && pHand);
  // Two seeds in the backpack and one in the hand. The first planting empties the hand, the second
  // takes one from the stack of two, and the item left keeps its type with a count of 1.
  ASSERT_TRUE(pBackPack->AddItemByName(TPString8("milkweed_seed"), 2));
  ASSERT_TRUE(pHand->AddItemByName(TPString8("milkweed_seed"), 1));

  m_pGame->Plant(0);
  EXPECT_EQ(pHand->GetCountOfType(TPString8("milkweed_seed")), 0);
  EXPECT_EQ(pBackPack->GetCountOfType(TPString8("milkweed_seed")), 2);
  m_pGame->Plant(5);
  ASSERT_EQ(pBackPack->GetItemCount(), 1);
  EXPECT_EQ(pBackPack->GetItem(0)->GetTypeName(), TPString8("milkweed_seed"));
  EXPECT_EQ(pBackPack->GetItem(0)->GetCount(), 1);
  // Plant 5 is at stage 1 by now, so the call ends without touching the inventory.
  m_pGame->Plant(5);
  EXPECT_EQ(pBackPack->GetCountOfType(TPString8("milkweed_seed")), 1) << "a planted plant takes none";
}
