// The animal population: the spawn file read in place and checked, units
// spawned and named by their spawns, quest tiers, quest markers and the
// population's part of the quick save.
#include <cstring>

#include "Game/Quests/QuestTestSupport.h"
#include "Helpers/APlayerProgress.h"
#include "Quests/AQuest.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;
using fixtures::AnimalSpawnDesc;
using fixtures::SpawnDataDesc;

namespace {

// Gives the tests one small spawn file to work from. Farm() builds it anew for each call, so a
// test may alter its copy before MakePopulation or WriteBytes hands it to the manager. Tests
// address spawns by their place in that file: pSpawns[0] is the trio "N", [1] the day "solo", [2]
// the night "solo" and [3] the night "helper". Adding or reordering spawns there shifts these
// numbers, along with the counts and save sizes that are checked.
class AAnimalPopulationTest : public questtest::QuestTest
{
protected:
  // Types: cow, dog; names: N, solo, helper, lamb; quest Q.
  fixtures::AnimalSpawnFile Farm()
  {
    fixtures::AnimalSpawnFile oFile;
    oFile.aTables[fixtures::kTableUnitType] = {"cow", "dog", "sheep"};
    oFile.aTables[fixtures::kTableUnitName] = {"N", "solo", "helper", "lamb"};
    oFile.aTables[fixtures::kTableQuest] = {"Q"};
    // The arguments are condition flags, number of units, type index and name index. String
    // indices start at 1, so (0x05, 3, 1, 1) means three cows named "N". The 0x06 of the night
    // spawns shares bit 0x04 with the 5 that the tests pass to Populate, and they still stay away:
    // one common bit is not enough.
    oFile.aSpawns.push_back(AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x05, 3, 1, 1)));
    oFile.aSpawns.push_back(AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x05, 1, 1, 2)));
    // Night only: not spawned by day.
    oFile.aSpawns.push_back(AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x06, 1, 2, 2)));
    // The helper's regular place, at night; by day the quest tier has it.
    oFile.aSpawns.push_back(AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x06, 1, 2, 3)));
    // Tier 2 of quest 1 ("Q"), bringing type 2 and name 3, a dog called "helper". It shares that
    // name with the last regular spawn.
    oFile.aQuestTierSpawns.push_back({2, 1, SpawnDataDesc::Of(0x01 | 0x04 | 0x20 | 0x10, 1, 2, 3)});
    // Type 3 and name 4: a sheep called "lamb" is what the unit save looks for.
    oFile.aSaveableUnits.push_back({3, 4, 1, 0});
    return oFile;
  }

  std::vector<std::string> Names(const char* a_szPrefix)
  {
    std::vector<std::string> aNames;
    // Probes the suffixes _0 to _4, two more than the largest spawn in Farm() needs, so a surplus
    // fourth or fifth unit would show up in the result.
    for (int i = 0; i < 5; i++)
    {
      char szName[32];
      snprintf(szName, sizeof(szName), "%s_%d", a_szPrefix, i);
      if (m_pNames->FindUnit(TPString8(szName))) aNames.push_back(szName);
    }
    return aNames;
  }
};

TEST_F(AAnimalPopulationTest, ASpawnOfThreeNamesItsUnitsWithAnIndex)
{
  Type("cow");
  // The dog type exists although no dog is expected, so its absence further down comes from the
  // night condition and not from an unknown type.
  Type("dog");
  MakePopulation(Farm());
  ASSERT_NE(m_pPopulation->GetAnimalSpawnSet(), nullptr);
  // The four regular spawns; the quest-tier spawn is kept in a set of its own and does not count
  // here.
  EXPECT_EQ(m_pPopulation->GetAnimalSpawnSet()->m_iCount, 4);
  EXPECT_EQ(m_pPopulation->GetSpawnFlags(), 0);
  ASSERT_TRUE(m_pPopulation->Populate(5, TFALSE));
  // A spawn of three adds an index to each name, while a spawn of one keeps the plain name. That
  // is why "solo" is found as it stands and a bare "N" is not.
  EXPECT_EQ(Names("N"), (std::vector<std::string>{"N_0", "N_1", "N_2"}));
  EXPECT_NE(m_pNames->FindUnit(TPString8("solo")), nullptr);
  EXPECT_EQ(m_pNames->FindUnit(TPString8("N")), nullptr);
  EXPECT_EQ(m_pWorld->Units().FindUnitOfType(TPString8("dog")), nullptr);
  // Passing 0 keeps the flags of the previous call: they still read 5 afterwards, not 0.
  m_pPopulation->Populate(0, TFALSE);
  EXPECT_EQ(m_pPopulation->GetSpawnFlags(), 5);
  // The lone unit is found again, not spawned twice.
  AUnit* pSolo = m_pNames->FindUnit(TPString8("solo"));
  m_pPopulation->Populate(0, TFALSE);
  EXPECT_EQ(m_pNames->FindUnit(TPString8("solo")), pSolo);
}

TEST_F(AAnimalPopulationTest, ANameFlagSetsOneBitOfThatNamesSpawnsAndTheOthersStay)
{
  Type("cow");
  Type("dog");
  MakePopulation(Farm());
  AAnimalPopulationManager::AnimalSpawn* pSpawns = m_pPopulation->GetAnimalSpawnSet()->m_pEntries.Get();
  // Gives the night "solo" a second state bit, 2 | 8 = 10, to show that clearing the active bit
  // leaves the other one alone.
  pSpawns[2].m_uiStateFlags = AAnimalPopulationManager::SPAWN_ACTIVE | AAnimalPopulationManager::SPAWN_LINKED;
  // Reads the entries through the pointer at each call, so every use shows the state of that
  // moment.
  auto States = [pSpawns]() {
    std::vector<int> aStates;
    for (int i = 0; i < 4; i++) aStates.push_back(pSpawns[i].m_uiStateFlags);
    return aStates;
  };
  // "solo" names the second and third spawns.
  m_pPopulation->SetNameFlag("solo", AAnimalPopulationManager::SPAWN_ACTIVE, TFALSE);
  // Clearing bit 2 turns the two "solo" entries from 2 into 0 and from 10 into 8; "N" and "helper"
  // stay at 2.
  EXPECT_EQ(States(), (std::vector<int>{2, 0, 8, 2}));
  m_pPopulation->SetNameFlag("nobody", AAnimalPopulationManager::SPAWN_ACTIVE, TTRUE);
  EXPECT_EQ(States(), (std::vector<int>{2, 0, 8, 2}));
  m_pPopulation->Populate(5, TFALSE);
  EXPECT_EQ(m_pNames->FindUnit(TPString8("solo")), nullptr) << "an inactive spawn brings nobody";
  EXPECT_NE(m_pNames->FindUnit(TPString8("N_0")), nullptr);
  m_pPopulation->SetNameFlag("solo", AAnimalPopulationManager::SPAWN_ACTIVE, TTRUE);
  EXPECT_EQ(States(), (std::vector<int>{2, 2, 10, 2}));
  // The conditions are the same as before. Populate goes through the spawns again, so an entry
  // made active in the meantime gets its unit now.
  m_pPopulation->Populate(5, TFALSE);
  EXPECT_NE(m_pNames->FindUnit(TPString8("solo")), nullptr);
}

TEST_F(AAnimalPopulationTest, AHerosSaveHasNoVillains)
{
  fixtures::AnimalSpawnFile oFile;
  oFile.aTables[fixtures::kTableUnitType] = {"marek", "cow"};
  oFile.aTables[fixtures::kTableUnitName] = {"marek", "daisy"};
  oFile.aSpawns.push_back(AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x05, 1, 1, 1)));
  oFile.aSpawns.push_back(AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x05, 1, 2, 2)));
  Type("marek");
  Type("cow");
  MakePopulation(oFile);
  APlayerProgress oProgress(1, 4, 0, 0);
  oProgress.SetCurrentSlotIndex(0);
  // With the slot not yet a hero's, marek appears like any other unit. This shows that the spawn
  // itself is sound before the hero rule is tried.
  m_pPopulation->Populate(5, TFALSE);
  EXPECT_NE(m_pNames->FindUnit(TPString8("marek")), nullptr);
  // Both the unit and its name entry go, so that the next Populate starts without a marek and a
  // null afterwards means that none was spawned.
  m_pWorld->Destroy(m_pNames->FindUnit(TPString8("marek")));
  m_pNames->RemoveUnitName(TPString8("marek"));

  oProgress.SetCurrentSlotHero();
  m_pPopulation->Populate(5, TFALSE);
  EXPECT_EQ(m_pNames->FindUnit(TPString8("marek")), nullptr);
  EXPECT_NE(m_pNames->FindUnit(TPString8("daisy")), nullptr);
  // The spawn is not merely passed over: its stored state becomes inactive, which is also what a
  // later save of the spawn state would write.
  EXPECT_EQ(m_pPopulation->GetAnimalSpawnSet()->m_pEntries.Get()[0].m_uiStateFlags, AAnimalPopulationManager::SPAWN_INACTIVE);
  // The mask demands all three bits, 0x40, 0x20 and 0x08, and lets other story flags be set as
  // well.
  EXPECT_EQ(m_pPopulation->GetStoryFlags() & 0x68, 0x68);
}

TEST_F(AAnimalPopulationTest, AQuestTierBringsItsUnitsOutAndTakesThemAway)
{
  Type("cow");
  Type("dog");
  // The trigger names are the quest's name with "_init" when its tier comes out and "_uninit" when
  // it is cleared.
  LoadInteractions({"Q_init", "Q_uninit"});
  // Any unit that may interact plays the tier's interactions.
  ASSERT_NE(m_pWorld->Spawn(m_pWorld->MakeType(unittest::TypeBlock("hen", "AStationarySteer").Block("AInteractionComponentData", unittest::BlockBuilder()))),
            nullptr);
  MakePopulation(Farm());
  // Before the first Populate the tier changes nothing.
  EXPECT_TRUE(m_pPopulation->SetQuestTier(2, TFALSE, 0));
  m_pPopulation->Populate(5, TFALSE);
  // The same arguments now give false: the result depends on whether the population has been
  // populated.
  EXPECT_FALSE(m_pPopulation->SetQuestTier(2, TFALSE, 0));
  // The regular "helper" spawn is for the night and the flags are 5, so this unit can only come
  // from the quest tier.
  AUnit* pHelper = m_pNames->FindUnit(TPString8("helper"));
  ASSERT_NE(pHelper, nullptr);
  EXPECT_EQ(interactiontest::PlayingTriggers(*m_pInteractions), std::vector<std::string>{"Q_init"});
  // The opening sequence has to end here, or it would still be listed beside "Q_uninit" when the
  // playing triggers are compared after the clear.
  interactiontest::FinishAllSequences(*m_pInteractions);
  EXPECT_NE(m_pPopulation->FindMarker(pHelper), nullptr);
  // A null type matches any type. Naming "cow" finds nothing below, because the helper is a dog.
  const AAnimalPopulationManager::QuestTierSpawn* pSpawn = m_pPopulation->FindQuestTierSpawn(TNULL, "helper", "Q");
  ASSERT_NE(pSpawn, nullptr);
  EXPECT_TRUE(pSpawn->m_oSpawnData.m_uiConditionFlags & AAnimalPopulationManager::CONDITION_OUT);
  EXPECT_EQ(m_pPopulation->FindQuestTierSpawn("cow", "helper", "Q"), nullptr);

  EXPECT_FALSE(m_pPopulation->ClearQuestTier(2, "Q", 0));
  // The unit is marked and not yet gone, so the pointer may still be used here. Its marker, by
  // contrast, is released at once.
  EXPECT_TRUE(pHelper->IsMarkedForDeletion());
  EXPECT_EQ(m_pPopulation->FindMarker(pHelper), nullptr);
  EXPECT_EQ(interactiontest::PlayingTriggers(*m_pInteractions), std::vector<std::string>{"Q_uninit"});
  EXPECT_FALSE(pSpawn->m_oSpawnData.m_uiConditionFlags & AAnimalPopulationManager::CONDITION_OUT);

  AUnitModelStaticData::ModelNameArray oNames;
  // Room for the names is set before the call that fills the array.
  oNames.SetCapacity(10);
  m_pPopulation->GetQuestUnitNames(TPString8("Q"), oNames);
  ASSERT_EQ(oNames.GetCount(), 1);
  EXPECT_EQ(oNames[0], TPString8("helper"));
  // The name is compared without regard to case, and it has to be in the saveable table; being
  // brought by a quest tier does not make a unit saveable.
  EXPECT_TRUE(m_pPopulation->IsSaveableUnit("LAMB"));
  EXPECT_FALSE(m_pPopulation->IsSaveableUnit("helper"));
}

TEST_F(AAnimalPopulationTest, TheSpawnStateSurvivesTheQuickSaveAndBadCountsAreRefused)
{
  MakePopulation(Farm());
  AAnimalPopulationManager::AnimalSpawn* pSpawns = m_pPopulation->GetAnimalSpawnSet()->m_pEntries.Get();
  // 0x0A is active (2) plus linked (8). The linked bit makes the save carry the condition flags of
  // the quest-tier spawn it points to, here link 1, the single one in the file.
  pSpawns[0].m_uiStateFlags = 0x0A;
  pSpawns[0].m_iQuestTierSpawn = 1;
  AAnimalPopulationManager::QuestTierSpawn* pQuestSpawn = m_pPopulation->FindQuestTierSpawn(TNULL, "helper", "Q");
  pQuestSpawn->m_oSpawnData.m_uiConditionFlags = 0x61;
  pSpawns[1].m_uiStateFlags = 1;

  questtest::SaveBuffer oSave;
  ASSERT_TRUE(m_pPopulation->SaveSpawnState(&oSave.oBuffer));
  // Count, then 2 + 2 (+ 1 for the linked one) bytes per entry.
  EXPECT_EQ(oSave.oBuffer.GetCursor(), 4u + 5u + 4u + 4u + 4u);
  // Every saved value is overwritten first, so the load has to bring each one back; the tier
  // spawn's 0x61 returns through the link of entry 0.
  pSpawns[0].m_uiStateFlags = 2;
  pSpawns[0].m_iQuestTierSpawn = 0;
  pSpawns[1].m_uiStateFlags = 2;
  pQuestSpawn->m_oSpawnData.m_uiConditionFlags = 0x31;
  oSave.oBuffer.SetCursor(0);
  ASSERT_TRUE(m_pPopulation->LoadSpawnState(&oSave.oBuffer));
  EXPECT_EQ(pSpawns[0].m_uiStateFlags, 0x0A);
  EXPECT_EQ(pSpawns[0].m_iQuestTierSpawn, 1);
  EXPECT_EQ(pSpawns[1].m_uiStateFlags, 1);
  EXPECT_EQ(pQuestSpawn->m_oSpawnData.m_uiConditionFlags, 0x61);

  struct Case
  {
    const char* m_szWhat;
    std::vector<TINT32> m_aWords;
  };
  // The file has four spawns, so a count of 5 is one too many. In the last case 0x00090002 holds
  // two 16-bit fields, state 2 in the low half and link 9 in the high half, and there is no ninth
  // quest-tier spawn.
  const Case aCases[] = {{"more entries than the tables", {5}}, {"a negative count", {-1}}, {"a link to no quest-tier spawn", {1, 0x00090002}}};
  for (const Case& rCase : aCases)
  {
    questtest::SaveBuffer oBad;
    for (TINT32 iWord : rCase.m_aWords) oBad.oBuffer.WriteInt32(iWord);
    oBad.oBuffer.SetCursor(0);
    EXPECT_FALSE(m_pPopulation->LoadSpawnState(&oBad.oBuffer)) << rCase.m_szWhat;
  }
  // The refused loads left the link as it was; the 9 was never stored.
  EXPECT_EQ(pSpawns[0].m_iQuestTierSpawn, 1);
}

TEST_F(AAnimalPopulationTest, ThirtyMarkersAtMostAndEachKindKeptTogether)
{
  MakePopulation(Farm());
  std::vector<AUnit*> aUnits;
  for (int i = 0; i < 31; i++) aUnits.push_back(Spawn("cow"));
  // Units 0 to 9 get kind 1, the rest kind 2, and every even one is temporary. That fills all
  // thirty places, so the request for unit 30 is dropped.
  for (int i = 0; i < 30; i++) m_pPopulation->SetMarker(aUnits[i], i < 10 ? 1 : 2, i % 2 == 0);
  m_pPopulation->SetMarker(aUnits[30], 1, TFALSE);
  EXPECT_EQ(m_pPopulation->GetNumActiveMarkers(), 30);
  EXPECT_EQ(m_pPopulation->FindMarker(aUnits[30]), nullptr);

  // The same kind only changes the temporary bit; another kind joins that kind's group.
  m_pPopulation->SetMarker(aUnits[0], 1, TFALSE);
  // Unit 0 was temporary. An exact comparison shows that the temporary bit is gone and that
  // nothing besides the active bit is left.
  EXPECT_EQ(m_pPopulation->FindMarker(aUnits[0])->m_uiFlags, TUINT32(AAnimalPopulationManager::MARKER_ACTIVE));
  m_pPopulation->SetMarker(aUnits[1], 2, TTRUE);
  // Counts the changes of kind along the list, starting from one group. With two kinds kept
  // together there is one change, hence 2; unit 1 left among the wrong kind would add more.
  TINT32 iGroups = 1;
  for (AAnimalPopulationManager::Marker* pMarker = m_pPopulation->GetFirstActiveMarker(); pMarker && pMarker->m_pNext; pMarker = pMarker->m_pNext)
    if (pMarker->m_iKind != pMarker->m_pNext->m_iKind) iGroups++;
  EXPECT_EQ(iGroups, 2);

  m_pPopulation->RemoveTemporaryMarkers();
  TINT32 iTemporary = 0;
  // Of the fifteen even units, 0 has become permanent, which leaves fourteen; unit 1 has become
  // temporary, which makes fifteen again. So 30 - 15 = 15 markers remain.
  for (int i = 0; i < 30; i++) iTemporary += (i % 2 == 0 && i != 0) || i == 1;
  EXPECT_EQ(m_pPopulation->GetNumActiveMarkers(), 30 - iTemporary);
  EXPECT_NE(m_pPopulation->FindMarker(aUnits[0]), nullptr);
  EXPECT_EQ(m_pPopulation->FindMarker(aUnits[1]), nullptr);
  // Freed markers serve again; a kind that is not 1, 2 or 4 is refused.
  m_pPopulation->SetMarker(aUnits[30], 4, TFALSE);
  EXPECT_NE(m_pPopulation->FindMarker(aUnits[30]), nullptr);
  m_pPopulation->SetMarker(aUnits[1], 3, TFALSE);
  EXPECT_EQ(m_pPopulation->FindMarker(aUnits[1]), nullptr);
  // Switching a marker off clears its bit but keeps the marker, so it can still be found and has
  // to be removed separately.
  m_pPopulation->SetMarkerActive(aUnits[30], TFALSE);
  EXPECT_EQ(m_pPopulation->FindMarker(aUnits[30])->m_uiFlags & AAnimalPopulationManager::MARKER_ACTIVE, 0u);
  m_pPopulation->RemoveMarker(aUnits[30]);
  m_pPopulation->RemoveMarker(nullptr);
  EXPECT_EQ(m_pPopulation->FindMarker(aUnits[30]), nullptr);
  // The marker of a destroyed unit goes at the next update.
  const TINT32 iBefore = m_pPopulation->GetNumActiveMarkers();
  // Unit 0 holds a permanent marker, so its going is due to the lost unit and not to the earlier
  // clearing of temporary ones.
  m_pWorld->Destroy(aUnits[0]);
  m_pPopulation->OnUpdate(0.0f);
  EXPECT_EQ(m_pPopulation->GetNumActiveMarkers(), iBefore - 1);
}

TEST_F(AAnimalPopulationTest, QuestLocatorNamesAndTheNamesThatHaveNone)
{
  struct Case
  {
    TINT32 m_iKind;
    const char* m_szUnit;
    const char* m_szName;
  };
  // The last two arguments, 2 and 5, become "a2t05", with the tier padded to two digits. Kind 1
  // adds "conv", kind 2 uses the tier alone and kind 0 the act's default. The unit's name is
  // copied with its own capitals, though the exceptions are matched in either case.
  const Case aCases[] = {
      {1, "Tamsin", nullptr},        {1, "tamsin", nullptr},        {0, "lorcan", nullptr},
      {1, "Lorcan", "ql_a2t05_conv_Lorcan"}, {2, "orla", "ql_a2t05_orla"}, {0, "orla", "ql_a2_default_orla"},
      {3, "orla", nullptr},
  };
  for (const Case& rCase : aCases)
  {
    char szName[64];
    const TBOOL bNamed = AAnimalPopulationManager::MakeQuestLocatorName(szName, rCase.m_iKind, rCase.m_szUnit, 2, 5);
    EXPECT_EQ(bNamed, rCase.m_szName != nullptr) << rCase.m_szUnit << " " << rCase.m_iKind;
    // The buffer is read only when a name was made; before that it holds nothing defined.
    if (rCase.m_szName)
    {
      EXPECT_STREQ(szName, rCase.m_szName);
    }
    TMatrix44 mOut;
    // No terrain: nothing is found.
    EXPECT_EQ(AAnimalPopulationManager::FindQuestLocator(mOut, rCase.m_iKind, rCase.m_szUnit, 2, 5), nullptr);
  }
  // A long name stays within the buffer.
  char szName[64];
  const std::string oLong(200, 'x');
  EXPECT_TRUE(AAnimalPopulationManager::MakeQuestLocatorName(szName, 2, oLong.c_str(), 2, 5));
  // 63 characters and the terminator fill the 64 bytes: nine for "ql_a2t05_" and 54 of the 200
  // x's. A name cut short still counts as made.
  EXPECT_EQ(strlen(szName), 63u);
}

TEST_F(AAnimalPopulationTest, SavedUnitsComeBackAndWithoutOneOnlyTheCountIsWritten)
{
  MakePopulation(Farm());
  MakePlayer();
  questtest::SaveBuffer oEmpty;
  ASSERT_TRUE(m_pPopulation->SaveUnits(&oEmpty.oBuffer));
  EXPECT_EQ(oEmpty.oBuffer.GetCursor(), 4u);
  oEmpty.oBuffer.SetCursor(0);
  EXPECT_EQ(oEmpty.oBuffer.ReadInt32(), 0);
  const TINT32 iUnits = m_pWorld->Units().GetUnitList().Count();
  oEmpty.oBuffer.SetCursor(0);
  EXPECT_TRUE(m_pPopulation->LoadUnits(&oEmpty.oBuffer));
  EXPECT_EQ(m_pWorld->Units().GetUnitList().Count(), iUnits);

  // The carried lamb is written with its steer and comes back where it was.
  AUnit* pLamb = Spawn("sheep", TVector4(4.0f, 0.0f, 2.0f, 1.0f));
  // The name is what makes this sheep saveable: the file lists type "sheep" with name "lamb".
  m_pNames->SetUnitName(TPString8("lamb"), pLamb->GetId());
  questtest::SaveBuffer oSave;
  ASSERT_TRUE(m_pPopulation->SaveUnits(&oSave.oBuffer));
  const TUINT32 uiEnd = oSave.oBuffer.GetCursor();
  EXPECT_GT(uiEnd, 4u);
  // Unit and name are both removed, so the lamb found after the load must be the one read from the
  // buffer.
  m_pWorld->Destroy(pLamb);
  m_pNames->RemoveUnitName(TPString8("lamb"));
  oSave.oBuffer.SetCursor(0);
  ASSERT_TRUE(m_pPopulation->LoadUnits(&oSave.oBuffer));
  // Loading has to stop exactly where saving stopped, or whatever follows in the same buffer would
  // be read from the wrong place.
  EXPECT_EQ(oSave.oBuffer.GetCursor(), uiEnd);
  AUnit* pBack = m_pNames->FindUnit(TPString8("lamb"));
  ASSERT_NE(pBack, nullptr);
  TVector4 vPosition;
  pBack->GetSteer()->GetPosition(vPosition);
  EXPECT_FLOAT_EQ(vPosition.x, 4.0f);
  EXPECT_FLOAT_EQ(vPosition.z, 2.0f);

  // A record whose end lies outside the buffer is refused.
  oSave.oBuffer.SetCursor(0);
  char szName[32];
  oSave.oBuffer.ReadString(szName, sizeof(szName));
  oSave.oBuffer.ReadString(szName, sizeof(szName));
  oSave.oBuffer.ReadUInt8();
  const TUINT32 uiEndField = oSave.oBuffer.GetCursor();
  oSave.oBuffer.SetCursor(uiEndField);
  oSave.oBuffer.WriteUInt32(0x7FFFFFFF);
  oSave.oBuffer.SetCursor(0);
  EXPECT_FALSE(m_pPopulation->LoadUnits(&oSave.oBuffer));
}

TEST_F(AAnimalPopulationTest, DamagedSpawnFilesAreRefusedOrReadAsEmpty)
{
  // Truncated: refused, nothing loaded.
  std::vector<uint8_t> oBytes = fixtures::WriteAnimalSpawnFile(Farm());
  std::vector<uint8_t> oShort(oBytes.begin(), oBytes.begin() + std::ptrdiff_t(oBytes.size() / 2));
  WriteBytes("Data/Units/AnimalSpawn.kvz", oShort);
  // The manager is created here without MakePopulation, so the test calls LoadSpawnData itself and
  // sees its result. The same manager then takes each later file, also after a failed load.
  m_pPopulation = new AAnimalPopulationManager;
  EXPECT_FALSE(m_pPopulation->LoadSpawnData());
  EXPECT_EQ(m_pPopulation->GetAnimalSpawnSet(), nullptr);
  EXPECT_EQ(m_pPopulation->GetString(0, 1), nullptr);
  EXPECT_TRUE(m_pPopulation->Populate(5, TFALSE));

  // Larger than the manager's memory: the load fails.
  fixtures::AnimalSpawnFile oBig = Farm();
  // 2000 names of eight letters are 16,000 characters for this one table.
  oBig.aTables[fixtures::kTableGoal].assign(2000, std::string(8, 'g'));
  WriteBytes("Data/Units/AnimalSpawn.kvz", fixtures::WriteAnimalSpawnFile(oBig));
  EXPECT_FALSE(m_pPopulation->LoadSpawnData());

  // Sets missing from the file are empty; indices past a table are none.
  fixtures::AnimalSpawnFile oBare = Farm();
  oBare.bOmitSets = true;
  WriteBytes("Data/Units/AnimalSpawn.kvz", fixtures::WriteAnimalSpawnFile(oBare));
  EXPECT_TRUE(m_pPopulation->LoadSpawnData());
  EXPECT_EQ(m_pPopulation->GetAnimalSpawnSet(), nullptr);
  // The string tables are still there without the sets. Table 0 holds three types, so indices 1 to
  // 3 are valid while 0 and 4 give null, as does a table number past the last.
  EXPECT_STREQ(m_pPopulation->GetString(0, 1), "cow");
  EXPECT_EQ(m_pPopulation->GetString(0, 0), nullptr);
  EXPECT_EQ(m_pPopulation->GetString(0, 4), nullptr);
  EXPECT_EQ(m_pPopulation->GetString(11, 1), nullptr);
  EXPECT_TRUE(m_pPopulation->Populate(5, TFALSE));
  questtest::SaveBuffer oSave;
  EXPECT_TRUE(m_pPopulation->SaveSpawnState(&oSave.oBuffer));
  EXPECT_EQ(oSave.oBuffer.GetCursor(), 4u);

  // Spawns naming strings past their tables spawn nothing.
  fixtures::AnimalSpawnFile oWild = Farm();
  // Two units of type 40 with name -3, linked to quest-tier spawn 77. Such indices do not fail the
  // load; they are caught when the spawn is used, so Populate succeeds and the number of units
  // stays the same.
  oWild.aSpawns = {AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x05, 2, 40, -3))};
  oWild.aSpawns[0].iQuestTierSpawn = 77;
  oWild.aSpawns[0].uiState = 0x0A;
  WriteBytes("Data/Units/AnimalSpawn.kvz", fixtures::WriteAnimalSpawnFile(oWild));
  EXPECT_TRUE(m_pPopulation->LoadSpawnData());
  const TINT32 iUnits = m_pWorld->Units().GetUnitList().Count();
  EXPECT_TRUE(m_pPopulation->Populate(5, TFALSE));
  EXPECT_EQ(m_pWorld->Units().GetUnitList().Count(), iUnits);
}

}  // namespace
