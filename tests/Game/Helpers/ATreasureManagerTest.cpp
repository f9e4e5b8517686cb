/*
 * Drives a treasure manager through small worlds written to disk and checks what it hides, finds,
 * limits and saves. Each test writes its data file first and then calls Activate, since the
 * settings are read from disk at that point and kept afterwards; a test that needs other settings
 * makes the manager again. Networks give the areas to spawn in, locator lists give the objects
 * that are counted or turned into leaks, and quests move the sabotage stage, which advances
 * through timed updates. Treasures are records in one fixed pool that all kinds share, so the
 * tests hold pointers into it and compare records by index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/StoryWriter.h"
#include "Fixtures/TreasureWriter.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreasureManager.h"
#include "Quests/AQuestManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "support/TRecordingEffects.h"

namespace {

using namespace Vorlen;
using namespace worldtest;
using TRM = ATreasureManager;

// An axis-aligned area of the network.
fixtures::NetworkArea TreasureBox(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, const std::string& a_rName)
{
  return fixtures::PolygonArea({{a_fX0, a_fZ0}, {a_fX0, a_fZ1}, {a_fX1, a_fZ1}, {a_fX1, a_fZ0}}, a_rName);
}

class Treasure : public WorldTest
{
protected:
  // The treasure manager is made after the world and the networks and deleted before them, so the
  // things it works on outlive it.
  void SetUp() override
  {
    WorldTest::SetUp();
    m_pNetworks = new AInteriorNetworkManager;
    m_pTreasure = new TRM;
    m_pTreasure->Initialise();
  }
  void TearDown() override
  {
    // Read before the deletes, so this covers asserts raised by the test body, not by the
    // destructors below it.
    EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
    delete m_pTreasure;
    // Still null in tests that never call MakeQuests, where the delete does nothing.
    delete m_pQuests;
    delete m_pNetworks;
    for (ATerrainLocatorList* pList : m_aLists) delete pList;
    WorldTest::TearDown();
  }
  // The manager made again (there is one at a time), every record free.
  TRM* Fresh()
  {
    // The old manager goes before the new one is made. Treasure pointers and references taken from
    // it dangle after this call, so callers copy the records they still need.
    delete m_pTreasure;
    m_pTreasure = new TRM;
    m_pTreasure->Initialise();
    return m_pTreasure;
  }
  // Replaces the whole file on disk. A manager that has already loaded its settings does not
  // notice; call Fresh and then Activate for new values to count.
  void WriteData(const fixtures::TreasureFile& a_rFile) { assettest::WriteFile("Data/Treasure/Treasure.kvz", fixtures::WriteTreasure(a_rFile)); }
  AInteriorNetwork* Network(const std::string& a_rName, const std::vector<fixtures::NetworkArea>& a_rAreas)
  {
    fixtures::Network oNetwork;
    oNetwork.oAreas = a_rAreas;
    // The file name is built from the same name the network is loaded by, so a later FindNetwork
    // with that name returns this network.
    assettest::WriteFile("Data/Networks/" + a_rName + ".kvz", fixtures::NetworkFile(oNetwork));
    return m_pNetworks->LoadNetwork(TPString8(a_rName.c_str()));
  }
  ATerrainLocatorList* List(const std::vector<fixtures::TerrainLocator>& a_rLocators)
  {
    // The fixture owns the list and deletes it in TearDown, after the manager, so a test must not
    // delete it itself.
    m_aLists.push_back(MakeList(a_rLocators));
    return m_aLists.back();
  }
  // The two sabotage quests, neither assigned yet.
  void MakeQuests()
  {
    using fixtures::PropertyNode;
    std::filesystem::create_directories("Data/Quests");
    assettest::WriteFile("Data/QuestLst.kvz", fixtures::QuestListFile({"story"}));
    assettest::WriteFile("Data/Quests/story.kvz",
                         fixtures::QuestFile({{"q0", PropertyNode::Block({{"name", PropertyNode::String("Leofric Raccoon Sabotage")},
                                                                          {"qgiver", PropertyNode::String("hen")}})},
                                              {"q1", PropertyNode::Block({{"name", PropertyNode::String("Leofric Raccoon Sabotage 2")},
                                                                          {"qgiver", PropertyNode::String("hen")}})}}));
    assettest::WriteFile("Data/Quests/tier_data.kvz",
                         fixtures::TierDataFile({{0, 0, "Leofric Raccoon Sabotage"}, {0, 0, "Leofric Raccoon Sabotage 2"}}));
    m_pQuests = new AQuestManager;
    ASSERT_TRUE(m_pQuests->Create());
  }
  // A sabotage check, the timer run out.
  void Check() { m_pTreasure->Update(10.5f); }
  // Reads the pool record by record in index order, not through the manager's counters, so it also
  // shows whether removed records were really marked free.
  std::vector<TVector4> Positions(TINT32 a_iKind) const
  {
    std::vector<TVector4> aPositions;
    for (TINT32 i = 0; i < TRM::MAX_TREASURES; i++)
      if (m_pTreasure->GetTreasure(i).m_cKind == a_iKind) aPositions.push_back(m_pTreasure->GetTreasure(i).m_vPosition);
    return aPositions;
  }

  AInteriorNetworkManager* m_pNetworks = nullptr;
  AQuestManager* m_pQuests = nullptr;
  TRM* m_pTreasure = nullptr;
  std::vector<ATerrainLocatorList*> m_aLists;
};

// Two ways an area gets its room. Kind 0 goes by the number of grown bells inside the area and the
// patch table; kind 1 goes by the number at the start of the area's name.
TEST_F(Treasure, PatchRuleAndAreaNamesSetEachAreasRoom)
{
  fixtures::RegrowthFile oTypes;
  fixtures::RegrowthType& rBells = oTypes.oTypes.emplace_back();
  rBells.oName = "treasurebells_blue";
  rBells.oBonePrefix = "bell";
  MakeRegrowth(oTypes);
  // 12, 7 and 3 bells in three areas of the flowers' network, grown.
  std::vector<fixtures::TerrainLocator> aBells;
  const int aiBells[] = {12, 7, 3};
  // Rows of eight, half a unit apart: area 0 gets its 12 bells at x 1 to 4.5 with z 1 and 2. Every
  // bell stays inside its own box, so the counts per area are exactly 12, 7 and 3.
  for (int a = 0; a < 3; a++)
    for (int i = 0; i < aiBells[a]; i++) aBells.push_back(WorldLocator("bell", float(a) * 10.0f + 1.0f + 0.5f * float(i % 8), 0.0f, 1.0f + float(i / 8)));
  List(aBells);
  ASSERT_EQ(m_pRegrowth->GetTypeLists(0)->m_oGrowing.Size(), 22);
  Network("flowers", {TreasureBox(0, 0, 9, 9, "a"), TreasureBox(10, 0, 19, 9, "b"), TreasureBox(20, 0, 29, 9, "c")});
  Network("cans", {TreasureBox(0, 20, 9, 29, "3cans"), TreasureBox(10, 20, 19, 29, "plain")});

  fixtures::TreasureFile oFile;
  // The three values are the rate per day, the total ever created and the number that may exist at
  // once. At rate 0 a single spawning pass fills every area to its room, so no clock is needed
  // here.
  oFile.aKinds[0] = {0.0f, 100, 100};
  oFile.aKinds[1] = {0.0f, 100, 100};
  // Each patch is the treasures allowed and then the objects needed, given here in rising order;
  // the loaded table must come out with the largest first.
  oFile.oPatches = {{1, 5}, {2, 10}};
  WriteData(oFile);
  m_pTreasure->Activate();
  ASSERT_EQ(m_pTreasure->GetNumPatches(), 2);
  const TRM::Patch* pPatches = m_pTreasure->GetPatches();
  EXPECT_EQ(pPatches[0].m_iMaxTreasures, 2);
  EXPECT_EQ(pPatches[0].m_iMinObjects, 10);
  EXPECT_EQ(pPatches[1].m_iMaxTreasures, 1);
  // Unused entries hold 0 treasures and -1 objects, which marks the end of the table.
  EXPECT_EQ(pPatches[2].m_iMaxTreasures, 0);
  EXPECT_EQ(pPatches[2].m_iMinObjects, -1);

  m_pTreasure->UpdateSpawning();
  AInteriorNetwork* pFlowers = m_pNetworks->FindNetwork(TPString8("flowers"));
  AInteriorNetwork* pCans = m_pNetworks->FindNetwork(TPString8("cans"));
  // The first patch whose minimum is met decides: 12 bells reach 10 and give 2, 7 reach only 5 and
  // give 1, and 3 reach neither and give 0. Nodes are numbered in the order the areas were listed.
  EXPECT_EQ(m_pTreasure->CountTreasuresInArea(pFlowers->GetNode(0), 0), 2);
  EXPECT_EQ(m_pTreasure->CountTreasuresInArea(pFlowers->GetNode(1), 0), 1);
  EXPECT_EQ(m_pTreasure->CountTreasuresInArea(pFlowers->GetNode(2), 0), 0);
  EXPECT_EQ(m_pTreasure->CountTreasuresInArea(pCans->GetNode(0), 1), 3) << "a name beginning with 3";
  EXPECT_EQ(m_pTreasure->CountTreasuresInArea(pCans->GetNode(1), 1), 1) << "a name without a number";
  EXPECT_EQ(m_pTreasure->GetTotalCreated(0), 3);
  EXPECT_EQ(m_pTreasure->CountTreasures(1), 4);
}

// Two a day means one every 86400 / 2 = 43200 clock seconds. What is left over after whole
// intervals must be kept, or the rate would drift with how often spawning is updated.
TEST_F(Treasure, TwoPerDayAreDueEvery43200ClockSecondsAndTheFractionCarries)
{
  Network("cans", {TreasureBox(0, 0, 9, 9, "99")});
  fixtures::TreasureFile oFile;
  oFile.aKinds[1] = {2.0f, 100, 100};
  WriteData(oFile);
  SetTime(0.0f);
  m_pTreasure->Activate();
  // From clock second -1200 to 108000: 2.53 days' halves.
  m_pTreasure->UpdateSpawning();
  EXPECT_EQ(m_pTreasure->CountTreasures(1), 2);
  // The span is 109200 seconds, or 2.528 intervals: two treasures are due and 0.528 of an interval
  // remains. The last spawn is therefore dated 22800 seconds back, at 85200, and not at the
  // current time.
  const TFLOAT fFraction = (108000.0f + 1200.0f) / 43200.0f - 2.0f;
  EXPECT_NEAR(m_pTreasure->GetLastSpawn(1), 108000.0f - 43200.0f * fFraction, 0.5f);
  // Due again 600 units of game time after the last one.
  SetTime(600.0f * (1.0f - fFraction) - 1.0f);
  m_pTreasure->UpdateSpawning();
  EXPECT_EQ(m_pTreasure->CountTreasures(1), 2);
  SetTime(600.0f * (1.0f - fFraction) + 1.0f);
  m_pTreasure->UpdateSpawning();
  EXPECT_EQ(m_pTreasure->CountTreasures(1), 3);
  SetTime(600.0f * (2.0f - fFraction) + 1.0f);
  m_pTreasure->UpdateSpawning();
  EXPECT_EQ(m_pTreasure->CountTreasures(1), 4);
  // A rate past any pool spawns what the kind may hold, and returns.
  oFile.aKinds[1] = {1e30f, 100, 100};
  WriteData(oFile);
  TRM* pFast = Fresh();
  pFast->Activate();
  pFast->UpdateSpawning();
  EXPECT_EQ(pFast->CountTreasures(1), 99) << "the area's room";
}

TEST_F(Treasure, TheDataFileIsReadOnceAndABadOneKeepsTheDefaults)
{
  fixtures::TreasureFile oFile;
  oFile.aKinds[2] = {0.0f, 7, 3};
  oFile.oPatches = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  WriteData(oFile);
  m_pTreasure->Activate();
  EXPECT_EQ(m_pTreasure->GetKindSettings(2).m_iTotal, 7);
  // Only the first four patches are taken, before sorting: entry 0 then holds 4. Were all six
  // sorted first, it would hold 6.
  EXPECT_EQ(m_pTreasure->GetNumPatches(), 4) << "the table holds four";
  EXPECT_EQ(m_pTreasure->GetPatches()[0].m_iMaxTreasures, 4);
  // The entry after the four taken ones still carries the -1 end mark, so a full table is
  // terminated too.
  EXPECT_EQ(m_pTreasure->GetPatches()[4].m_iMinObjects, -1);
  oFile.aKinds[2].iTotal = 9;
  WriteData(oFile);
  m_pTreasure->Activate();
  EXPECT_EQ(m_pTreasure->GetKindSettings(2).m_iTotal, 7) << "not read again";

  const struct
  {
    const char* szWhat;
    std::vector<uint8_t> oBytes;
  } aCases[] = {
      {"no file", {}},
      {"not a resource file", {1, 2, 3, 4}},
      {"no settings", [] {
         // A well-formed resource file that names a patch count but has no kind settings; a valid
         // container alone is not enough for LoadData to succeed.
         fixtures::KVZWriter oWriter;
         auto& rSection = oWriter.AddSection();
         oWriter.AddSymbol("NumbOfPatches", rSection, rSection.Put<int32_t>(0));
         return oWriter.Write();
       }()},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    // Removed first so that the case with no bytes really has no file, rather than the one left by
    // the case before.
    std::filesystem::remove("Data/Treasure/Treasure.kvz");
    if (!rCase.oBytes.empty()) assettest::WriteFile("Data/Treasure/Treasure.kvz", rCase.oBytes);
    TRM* pTreasure = Fresh();
    EXPECT_FALSE(pTreasure->LoadData());
    // A rate of -1 stands for settings not loaded yet. A failed load must leave it in place, or
    // the next activation would take the defaults for real data.
    EXPECT_EQ(pTreasure->GetKindSettings(0).m_fPerDay, -1.0f) << "tried again at the next activation";
    EXPECT_EQ(pTreasure->GetNumPatches(), 0);
  }
  // More patches named than the file holds: none are taken.
  oFile.oNumPatches = 3;
  oFile.oPatches = {{1, 1}};
  WriteData(oFile);
  TRM* pShort = Fresh();
  // A patch count that does not fit drops only the patches; the load itself succeeds, unlike the
  // three cases above.
  EXPECT_TRUE(pShort->LoadData());
  EXPECT_EQ(pShort->GetNumPatches(), 0);
}

// The nearest search ignores facing, while the search in front also needs the treasure inside a
// cone. Both skip kinds that are not enabled, although AddTreasureAt places such kinds all the
// same.
TEST_F(Treasure, FindingSeesEnabledOldEnoughTreasureInFront)
{
  fixtures::TreasureFile oFile;
  oFile.aKinds[0] = {0.0f, 10, 10};
  oFile.aKinds[1] = {0.0f, 10, 10};
  WriteData(oFile);
  m_pTreasure->Activate();
  TRM::Treasure* pAhead = m_pTreasure->AddTreasureAt(TVector4(0.0f, 0.0f, 2.0f, 1.0f), 0);
  TRM::Treasure* pBehind = m_pTreasure->AddTreasureAt(TVector4(0.0f, 0.0f, -1.0f, 1.0f), 0);
  TRM::Treasure* pWide = m_pTreasure->AddTreasureAt(TVector4(1.0f, 0.0f, 1.0f, 1.0f), 1);
  ASSERT_TRUE(pAhead && pBehind && pWide);
  const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector2 vNorth(0.0f, 1.0f);
  EXPECT_EQ(m_pTreasure->FindNearestTreasure(vAt, 10.0f), nullptr) << "no kind enabled";
  m_pTreasure->SetKindEnabled(0, TTRUE);
  // The one behind is at distance 1 and the one ahead at 2, so direction plays no part here; the
  // next line's reach of 0.9 falls just short of both.
  EXPECT_EQ(m_pTreasure->FindNearestTreasure(vAt, 10.0f), pBehind);
  EXPECT_EQ(m_pTreasure->FindNearestTreasure(vAt, 0.9f), nullptr);
  EXPECT_EQ(m_pTreasure->FindTreasureInFront(vAt, vNorth, 10.0f, TRM::KIND_ANY), pAhead);
  EXPECT_EQ(m_pTreasure->FindTreasureInFront(vAt, vNorth, 1.9f, TRM::KIND_ANY), nullptr);
  m_pTreasure->SetKindEnabled(1, TTRUE);
  // 45 degrees off the facing: too wide; straight at it, the nearer wins.
  EXPECT_EQ(m_pTreasure->FindTreasureInFront(vAt, vNorth, 10.0f, 1), nullptr);
  // Facing the wide one puts it at an angle of 0 and a distance of 1.41, inside the cone that
  // refused it a line earlier.
  EXPECT_EQ(m_pTreasure->FindTreasureInFront(vAt, TVector2(0.70710677f, 0.70710677f), 10.0f, TRM::KIND_ANY), pWide);
  // Hidden a moment ago: not yet to be found.
  pAhead->m_fTime = 1000.0f;
  EXPECT_EQ(m_pTreasure->FindTreasureInFront(vAt, vNorth, 10.0f, TRM::KIND_ANY), nullptr);
  // Its worth: 25 to 49 plus the age past twice the hidden time, at most 75.
  for (TFLOAT fTime : {1000.0f - 4800.0f - 30.0f, -100000000.0f})
  {
    // The time is written straight into the record, because a treasure from AddTreasureAt is
    // already old enough to be found.
    pAhead->m_fTime = fTime;
    // The first time lies 30 past the 4800 that is twice the hidden time, so the value is 55 to
    // 79. The second is far beyond it and is capped at 75, so the value is 100 to 124. The
    // comparison only tells the two cases apart.
    const TINT32 iBase = fTime > -1e7f ? 30 : 75;
    const TINT32 iValue = pAhead->GetValue();
    EXPECT_GE(iValue, iBase + 25);
    EXPECT_LT(iValue, iBase + 50);
  }
}

TEST_F(Treasure, LimitsAndAFullPoolRefuseTreasure)
{
  fixtures::TreasureFile oFile;
  // Three in all but two at once, so removing one makes room for one more; the total does not go
  // down with a removal.
  oFile.aKinds[0] = {0.0f, 3, 2};
  oFile.aKinds[1] = {0.0f, 1000, 1000};
  WriteData(oFile);
  m_pTreasure->Activate();
  const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  TRM::Treasure* pFirst = m_pTreasure->AddTreasureAt(vAt, 0);
  EXPECT_NE(pFirst, nullptr);
  EXPECT_NE(m_pTreasure->AddTreasureAt(vAt, 0), nullptr);
  EXPECT_EQ(m_pTreasure->AddTreasureAt(vAt, 0), nullptr) << "two at once";
  m_pTreasure->RemoveTreasure(pFirst);
  // The pointer still leads to the same pool record, now free. Removing it again must change
  // nothing, or the count would fall to 0 with a treasure still hidden.
  m_pTreasure->RemoveTreasure(pFirst);
  EXPECT_EQ(m_pTreasure->CountTreasures(0), 1) << "a free record is not removed twice";
  EXPECT_NE(m_pTreasure->AddTreasureAt(vAt, 0), nullptr);
  EXPECT_EQ(m_pTreasure->AddTreasureAt(vAt, 0), nullptr) << "three in all";
  EXPECT_EQ(m_pTreasure->AddTreasureAt(vAt, 4), nullptr) << "no such kind";
  int iPlaced = 0;
  for (int i = 0; i < 300; i++) iPlaced += m_pTreasure->AddTreasureAt(vAt, 1) != nullptr;
  // Two records are held by kind 0, and kind 1 may hold 1000, so what stops the 300 attempts is
  // the shared pool.
  EXPECT_EQ(iPlaced, TRM::MAX_TREASURES - 2);
  // The gopher traps stop at the empty pool as well.
  std::vector<fixtures::NetworkArea> aTraps;
  // Four separate areas of the same name, at x 50 to 51, 52 to 53 and so on; each gets one trap
  // once there are free records.
  for (int i = 0; i < 4; i++) aTraps.push_back(TreasureBox(float(i) * 2.0f + 50.0f, 0, float(i) * 2.0f + 51.0f, 1, "trap"));
  Network("traps", aTraps);
  m_pTreasure->AddGopherTraps();
  EXPECT_EQ(m_pTreasure->CountTreasures(2), 0);
  // Frees the records that kind 1 filled, which is what lets the second AddGopherTraps succeed.
  m_pTreasure->RemoveAllOfKind(1);
  m_pTreasure->AddGopherTraps();
  EXPECT_EQ(m_pTreasure->CountTreasures(2), 4);
  EXPECT_EQ(m_pTreasure->GetTotalCreated(2), 0) << "traps are not counted";
  m_pTreasure->RemoveGopherTraps();
  EXPECT_EQ(m_pTreasure->CountTreasures(2), 0);
  EXPECT_TRUE(Positions(2).empty()) << "removed traps are free records";
}

// The stage follows the assigned quests, one step per check. Each stage takes its own locators by
// name, and its leaks are fixed in order of their number, with an effect on the current one only.
TEST_F(Treasure, SabotageStagesPlaceLeaksThatAreFixedInTurn)
{
  MakeQuests();
  testsupport::TRecordingEffects oEffects({"pipeleak"});
  WriteData({});
  m_pTreasure->Activate();
  // Stage 1 takes the names with a B after the number and stage 2 those without. The pond fails
  // the name prefix and is never taken.
  ATerrainLocatorList* pLeaks = List({WorldLocator("leak01B", 1, 0, 0), WorldLocator("leak02B", 2, 0, 0), WorldLocator("leak03B02", 3, 0, 0),
                                      WorldLocator("leak04", 4, 0, 0), WorldLocator("pond", 5, 0, 0)});
  m_pTreasure->AddLocatorTreasures(pLeaks, TRM::KIND_LEAK, "leak");
  EXPECT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 0) << "stage 0 takes none";

  Check();
  EXPECT_EQ(m_pTreasure->GetSabotageStage(), 0);
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Leofric Raccoon Sabotage")), nullptr);
  Check();
  EXPECT_EQ(m_pTreasure->GetSabotageStage(), 1);
  EXPECT_EQ(m_pTreasure->GetLeakRound(), 1);
  EXPECT_EQ(m_pTreasure->GetFlags() & TRM::FLAG_LEAKS, TRM::FLAG_LEAKS);
  // Without a terrain the test places the stage's leaks itself.
  m_pTreasure->AddLocatorTreasures(pLeaks, TRM::KIND_LEAK, "leak");
  ASSERT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 3) << "the 'B' leaks";
  // Placing the leaks starts no effect; the next update does that for the one whose number is
  // current.
  EXPECT_EQ(oEffects.Live(), 0);
  Check();
  ASSERT_EQ(oEffects.Live(), 1) << "the current leak shows";
  // A locator at (x, y, z) of the file stands at (x, -z, y): leak 1 at x 1.
  EXPECT_FLOAT_EQ(oEffects.m_aMade.back().vPosition.x, 1.0f);

  // Only the current leak is found; "leak03B02" is leak 5.
  const TVector2 vEast(1.0f, 0.0f);
  const TVector4 vStart(0.0f, 0.0f, 0.0f, 1.0f);
  for (TINT32 iNumber : {1, 2})
  {
    TRM::Treasure* pLeak = m_pTreasure->FindTreasureInFront(vStart, vEast, 10.0f, TRM::KIND_LEAK);
    ASSERT_NE(pLeak, nullptr);
    EXPECT_EQ(pLeak->m_cNumber, iNumber);
    EXPECT_FLOAT_EQ(pLeak->m_vPosition.x, float(iNumber));
    m_pTreasure->RemoveTreasure(pLeak);
    // Removing a leak is what fixes it: the current number moves on and the effect ends at once,
    // but the next leak's effect waits for the following check.
    EXPECT_EQ(m_pTreasure->GetLeakNumber(), iNumber + 1);
    EXPECT_EQ(oEffects.Live(), 0) << "fixing ends the effect";
    Check();
    EXPECT_EQ(oEffects.Live(), iNumber == 1 ? 1 : 0) << "the next leak shows";
  }
  // The two digits after the B are added to the number, 3 + 2 = 5. After leaks 1 and 2 the current
  // number is 3, which no record has, so nothing is found although one leak remains in the pool.
  EXPECT_EQ(m_pTreasure->FindTreasureInFront(vStart, vEast, 10.0f, TRM::KIND_LEAK), nullptr) << "leak 3 is leak 5";
  EXPECT_EQ(Positions(TRM::KIND_LEAK).size(), 1u);

  // The quest is dropped: the stage falls back and its leaks go.
  m_pQuests->RemoveQuest(m_pQuests->FindAssignedQuest(TPString8("Leofric Raccoon Sabotage"), 1), TFALSE, TFALSE);
  Check();
  EXPECT_EQ(m_pTreasure->GetSabotageStage(), 0);
  EXPECT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 0);
  EXPECT_EQ(m_pTreasure->GetFlags() & TRM::FLAG_LEAKS, 0);
  EXPECT_EQ(oEffects.m_iBadEnds, 0);

  // The second quest: stage 1 first, then 2 with the other leaks.
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Leofric Raccoon Sabotage 2")), nullptr);
  // A check moves the stage up by one at most, so the second quest needs two checks to get from 0
  // to 2.
  Check();
  EXPECT_EQ(m_pTreasure->GetSabotageStage(), 1);
  Check();
  EXPECT_EQ(m_pTreasure->GetSabotageStage(), 2);
  m_pTreasure->AddLocatorTreasures(pLeaks, TRM::KIND_LEAK, "leak");
  ASSERT_EQ(Positions(TRM::KIND_LEAK).size(), 1u);
  EXPECT_FLOAT_EQ(Positions(TRM::KIND_LEAK)[0].x, 4.0f);
  // The current leak of stage 2 shows; Reset ends its effect.
  m_pTreasure->AddLocatorTreasures(List({WorldLocator("leak01", 6, 0, 0)}), TRM::KIND_LEAK, "leak");
  Check();
  ASSERT_EQ(oEffects.Live(), 1);
  m_pTreasure->Reset();
  EXPECT_EQ(oEffects.Live(), 0);
  EXPECT_EQ(m_pTreasure->GetLeakEffect(), nullptr);
  EXPECT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 0);
  EXPECT_EQ(oEffects.m_iBadEnds, 0);
}

// Saves a manager in the middle of stage 1, loads it into a new one and compares, then loads two
// damaged copies of the data.
TEST_F(Treasure, QuickSaveKeepsStageLeakNumberFlagsAndRecords)
{
  MakeQuests();
  testsupport::TRecordingEffects oEffects({"pipeleak"});
  fixtures::TreasureFile oFile;
  oFile.aKinds[0] = {0.0f, 10, 10};
  WriteData(oFile);
  m_pTreasure->Activate();
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Leofric Raccoon Sabotage")), nullptr);
  Check();
  m_pTreasure->AddLocatorTreasures(List({WorldLocator("leak01B", 1, 0, 0), WorldLocator("leak02B", 2, 0, 0)}), TRM::KIND_LEAK, "leak");
  m_pTreasure->SetKindEnabled(0, TTRUE);
  m_pTreasure->AddTreasureAt(TVector4(5.0f, 6.0f, 7.0f, 1.0f), 0);
  // Created and then removed, so that the total created (2) and the number still hidden (1) differ
  // and both have to survive the save.
  TRM::Treasure* pDug = m_pTreasure->AddTreasureAt(TVector4(8.0f, 0.0f, 0.0f, 1.0f), 0);
  m_pTreasure->RemoveTreasure(pDug);
  Check();
  ASSERT_EQ(oEffects.Live(), 1);
  // Fixes leak 1, which moves the current number to 2; the loaded manager must go on from there
  // and not start over at 1.
  m_pTreasure->RemoveTreasure(m_pTreasure->FindTreasureInFront(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector2(1.0f, 0.0f), 5.0f, TRM::KIND_LEAK));

  AHackedQuickSave::Buffer oBuffer(8192);
  ASSERT_TRUE(m_pTreasure->Save(&oBuffer));
  ASSERT_FALSE(oBuffer.HasOverrun());
  const TUINT32 uiSize = oBuffer.GetCursor();
  EXPECT_EQ(uiSize, 6u + 9u + 32u + 180u * 17u + 1u + 9u) << "one leak left carries its number";

  // Copied by value, because Fresh deletes the manager that owns the records.
  std::vector<TRM::Treasure> aSaved(TRM::MAX_TREASURES);
  for (TINT32 i = 0; i < TRM::MAX_TREASURES; i++) aSaved[size_t(i)] = m_pTreasure->GetTreasure(i);
  TRM& oLoaded = *Fresh();
  oBuffer.SetCursor(0);
  EXPECT_TRUE(oLoaded.Load(&oBuffer));
  // Load must consume exactly what Save wrote, or whatever follows in the same buffer would be
  // read from the wrong place.
  EXPECT_EQ(oBuffer.GetCursor(), uiSize);
  EXPECT_EQ(oLoaded.GetSabotageStage(), 1);
  EXPECT_EQ(oLoaded.GetLeakNumber(), 2);
  // The 1 is the bit for kind 0, set by SetKindEnabled.
  EXPECT_EQ(oLoaded.GetFlags(), TRM::FLAG_LEAKS | 1);
  EXPECT_EQ(oLoaded.GetTotalCreated(0), 2);
  EXPECT_EQ(oLoaded.CountTreasures(0), 1) << "the dug treasure stays gone";
  EXPECT_EQ(oLoaded.CountTreasures(TRM::KIND_LEAK), 1);
  for (TINT32 i = 0; i < TRM::MAX_TREASURES; i++)
  {
    const TRM::Treasure& rSaved = aSaved[size_t(i)];
    const TRM::Treasure& rLoaded = oLoaded.GetTreasure(i);
    ASSERT_EQ(rLoaded.m_cKind, rSaved.m_cKind) << i;
    // For a free record only the kind has to match; its other fields carry no meaning.
    if (rSaved.m_cKind == TRM::KIND_FREE) continue;
    EXPECT_TRUE(rLoaded.m_vPosition.IsEqual(rSaved.m_vPosition)) << i;
    EXPECT_EQ(rLoaded.m_cNumber, rSaved.m_cNumber);
  }
  TRM::Treasure* pLeak = oLoaded.FindTreasureInFront(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector2(1.0f, 0.0f), 5.0f, TRM::KIND_LEAK);
  ASSERT_NE(pLeak, nullptr);
  EXPECT_EQ(pLeak->m_cNumber, 2);

  // A record cut short, or with a kind past the free one, brings back
  // nothing of it.
  std::vector<TUINT8> aBytes(oBuffer.GetData(), oBuffer.GetData() + uiSize);
  // The records fill bytes 47 to 3107 of 3117. Cutting off 20 ends the data at 3097, inside the
  // last record, which starts at 3090. The records from the good load before must be gone as well.
  AHackedQuickSave::Buffer oCut(aBytes.data(), uiSize - 20);
  oLoaded.Load(&oCut);
  EXPECT_EQ(oLoaded.CountTreasures(0) + oLoaded.CountTreasures(TRM::KIND_LEAK), 0);
  TRM& oOne = *Fresh();
  oOne.Activate();
  // The pool is handed out from its end, so the first treasure lands in the last record. The byte
  // changed below relies on that.
  ASSERT_EQ(oOne.AddTreasureAt(TVector4(1.0f, 2.0f, 3.0f, 1.0f), 0), &oOne.GetTreasure(TRM::MAX_TREASURES - 1));
  AHackedQuickSave::Buffer oOneBuffer(8192);
  oOne.Save(&oOneBuffer);
  // 6 + 9 + 32 bytes come before the records; each takes 17 bytes with its kind in the last one,
  // at offset 16.
  oOneBuffer.GetData()[6 + 9 + 32 + (TRM::MAX_TREASURES - 1) * 17 + 16] = 200;
  oOneBuffer.SetCursor(0);
  oOne.Load(&oOneBuffer);
  EXPECT_EQ(oOne.CountTreasures(0), 0);
  EXPECT_EQ(oOne.GetTreasure(TRM::MAX_TREASURES - 1).m_cKind, TRM::KIND_FREE);
}

}  // namespace
