/*
 * Drives the regrowth manager from small generated data files through the life of its objects:
 * locators place them as growing or empty, time ripens them, taking empties them, and a new day or
 * a script call starts them again. The tests share one farm of three types and read the manager's
 * growing and empty lists directly to see where an object went. Later parts cover the save record,
 * drawing, collision nodes and the searches for a ripe object. The clock stands at 1000 when a
 * test begins, and grow times are measured against it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "Cameras/ACameraManager.h"
#include "Game/GameTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "Helpers/ARegrowthManager.h"
#include "Render/ARenderer.h"
#include "Services/ACameraService.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Terrain/ATerrainLocatorList.h"

namespace {

using namespace Vorlen;
using namespace worldtest;
using RM = ARegrowthManager;

// These indices follow the order in which FarmTypes adds its types, so the two have to be changed
// together.
constexpr TINT32 kApple = 0;
constexpr TINT32 kCrate = 1;
constexpr TINT32 kCarrot = 2;

// An apple tree's fruit (3 stages, 4 of a group grow), a crate that
// respawns daily with a schema, a carrot that grows by scaling.
fixtures::RegrowthFile FarmTypes(bool a_bModels = false)
{
  fixtures::RegrowthFile oFile;
  // Room for all three types is reserved first, because the references below stay in use while
  // further types are added. A reallocation would leave them dangling, and rApple is written again
  // at the end.
  oFile.oTypes.reserve(3);
  fixtures::RegrowthType& rApple = oFile.oTypes.emplace_back();
  rApple.oName = "apple";
  rApple.iNumStages = 3;
  rApple.uiTypeFlags = 1;
  rApple.uiNumFruits = 4;
  rApple.oInteraction = "pickapple";
  fixtures::RegrowthType& rCrate = oFile.oTypes.emplace_back();
  rCrate.oName = "crate";
  rCrate.oBonePrefix = "crate";
  // With 32 among the flags the crate starts empty and comes back on a new day; the car test
  // leaves it out to get a crate that stands at once.
  rCrate.uiTypeFlags = 2 | 32;
  rCrate.oUnitType = "cratebox";
  fixtures::RegrowthType& rCarrot = oFile.oTypes.emplace_back();
  rCarrot.oName = "carrot";
  rCarrot.oBonePrefix = "carrot";
  rCarrot.iNumStages = 4;
  rCarrot.fGrowRate = 1.0f;
  // The order gives the schema index, 0 for coins and 1 for hay. The coins weigh 0.6 in all, so
  // about 40 % of draws give nothing, while hay and egg add up to 1 and one of them is always
  // drawn.
  oFile.oSchemas = {{"coins", {{"coin", 3, 0.6f}}}, {"hay", {{"hay", 1, 0.5f}, {"egg", 2, 0.5f}}}};
  if (a_bModels)
  {
    oFile.oModels = {"data/models/carrot1.kvz", "data/models/carrot2.kvz", "data/models/carrot3.kvz"};
    // Stage s draws model uiFirstModel + s - 1, so the carrot's stages 1 to 3 use models 0 to 2
    // and the apple's stages 1 and 2 use models 1 and 2. Both end on the last model, and a first
    // model one higher would run past the table.
    rCarrot.uiFirstModel = 0;
    rApple.uiFirstModel = 1;
  }
  return oFile;
}

// Makes a_iCount fruit locators one unit apart along x, with numbered names.
std::vector<fixtures::TerrainLocator> Fruit(int a_iCount)
{
  std::vector<fixtures::TerrainLocator> oLocators;
  for (int i = 0; i < a_iCount; i++) oLocators.push_back(WorldLocator("Fruit" + std::to_string(i), float(i), 0.0f, 0.0f));
  return oLocators;
}

int Count(const RM::ObjectList& a_rList)
{
  return a_rList.Size();
}

class Regrowth : public WorldTest
{
};

TEST_F(Regrowth, GroupIdsComeDownFrom254AndThenAre255)
{
  // The manager is left inactive here so that the refusal can be seen first; 0 stands for no
  // group.
  MakeRegrowth(FarmTypes(), false);
  EXPECT_EQ(m_pRegrowth->AllocateGroupId(), 0) << "inactive";
  m_pRegrowth->Activate(TFALSE);
  // All 254 ids are used up, so the next call has none to give.
  for (int i = 254; i >= 1; i--) ASSERT_EQ(m_pRegrowth->AllocateGroupId(), i);
  // When the ids run out, 255 is returned again and again without an assert, and it is therefore
  // not a unique id.
  EXPECT_EQ(m_pRegrowth->AllocateGroupId(), 255);
  // Destroying a group frees its id, and being the only free one, it must be the next id handed
  // out.
  m_pRegrowth->DestroyGroup(17);
  EXPECT_EQ(m_pRegrowth->AllocateGroupId(), 17);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Regrowth, FruitOfAGroupGrowByTheirTypesCount)
{
  MakeRegrowth(FarmTypes(true));
  ATerrainLocatorList* pList = MakeList(Fruit(10));
  TMatrix44 oPlace = TMatrix44::IDENTITY;
  m_pRegrowth->CreateFromLocatorList(pList, oPlace, 7, kApple, TTRUE);
  // Of the ten slots only four grow, the type's fruit count, which leaves six empty. The stage
  // 10000 lies beyond any real one and asks for ripe objects.
  EXPECT_EQ(m_pRegrowth->CountObjectsAtStage(7, 10000), 4) << "ripe at once";
  EXPECT_EQ(m_pRegrowth->CountEmpty(7), 6);
  EXPECT_EQ(m_pRegrowth->FindTypeOfGroup(7), kApple);

  // Made as the tree manager makes them: all empty until a new day.
  m_pRegrowth->CreateFromLocatorList(pList, oPlace, 8, kApple, TFALSE);
  EXPECT_EQ(m_pRegrowth->CountEmpty(8), 10);
  // The new day grows up to four more in each group: group 8 goes from 10 empty to 6, and group 7
  // from 6 to 2.
  m_pRegrowth->NewDay(TTRUE, TFALSE);
  EXPECT_EQ(m_pRegrowth->CountEmpty(8), 6);
  EXPECT_EQ(m_pRegrowth->CountEmpty(7), 2) << "each group grows up to its count of empty slots";
  SetTime(1010.0f);
  EXPECT_EQ(m_pRegrowth->CountObjectsAtStage(8, 10000), 4) << "ripe within 10 units";

  // Taken fruit regrow on the script's call, up to what is empty.
  TVector4 vAt;
  ASSERT_TRUE(m_pRegrowth->TakeRandomObject(8, vAt));
  EXPECT_EQ(m_pRegrowth->CountObjectsAtStage(8, 10000), 3);
  // Far more are asked for than there is room for. The six slots never filled and the one just
  // taken make 7, and the call returns how many really started.
  EXPECT_EQ(m_pRegrowth->GrowFruits(8, 100, 0.0f), 7);
  EXPECT_EQ(m_pRegrowth->CountEmpty(8), 0);
  // Growing fruit are emptied as well as ripe ones, so all ten are counted.
  EXPECT_EQ(m_pRegrowth->EmptyGroup(8), 10);

  // A tree without fruit bones still tells its type.
  ATerrainLocatorList* pBare = MakeList({WorldLocator("trunk", 0, 0, 0)});
  // No fruit is placed from this list, but the group still gets one placeholder entry that carries
  // the type. It must stay out of every count, as the checks below show.
  m_pRegrowth->CreateFromLocatorList(pBare, oPlace, 9, kApple, TFALSE);
  EXPECT_EQ(m_pRegrowth->FindTypeOfGroup(9), kApple);
  m_pRegrowth->NewDay(TTRUE, TFALSE);
  SetTime(100000.0f);
  EXPECT_EQ(m_pRegrowth->CountObjectsAtStage(9, 10000), 0) << "the placeholder never ripens";
  EXPECT_EQ(m_pRegrowth->EmptyGroup(9), 0) << "nor is it taken";
  EXPECT_EQ(m_pRegrowth->FindTypeOfGroup(9), kApple);
  delete pBare;
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Regrowth, LocatorsPlaceTheirTypeWithTheirScale)
{
  // No models are loaded, since only the lists and the stored scales matter here.
  MakeRegrowth(FarmTypes());
  // Scale codes 4, 5, 6 and 2; a crate; a name of no type.
  ATerrainLocatorList* pList = MakeList({WorldLocator("carrot_a", 1, 0, 0, 4), WorldLocator("carrot_b", 2, 0, 0, 5), WorldLocator("carrot_c", 3, 0, 0, 6),
                                         WorldLocator("carrot_d", 4, 0, 0, 2), WorldLocator("crate_coins", 5, 0, 0), WorldLocator("fence", 6, 0, 0)});
  std::vector<float> oScales;
  RM::TypeLists* pCarrots = m_pRegrowth->GetTypeLists(kCarrot);
  for (auto it = pCarrots->m_oGrowing.Begin(); it != pCarrots->m_oGrowing.End(); ++it) oScales.push_back(it->GetScale());
  ASSERT_EQ(oScales.size(), 4u) << "start grown";
  // The order of the growing list is not what is tested, so the scales are sorted before they are
  // compared.
  std::sort(oScales.begin(), oScales.end());
  // The four codes give 0.8, 1.2 and twice 1.0. The tolerance leaves room for a scale that is
  // stored coarsely.
  EXPECT_NEAR(oScales[0], 0.8f, 1e-3f);
  EXPECT_NEAR(oScales[1], 1.0f, 2e-3f);
  EXPECT_NEAR(oScales[2], 1.0f, 2e-3f);
  EXPECT_NEAR(oScales[3], 1.2f, 2e-3f);
  RM::TypeLists* pCrates = m_pRegrowth->GetTypeLists(kCrate);
  ASSERT_EQ(Count(pCrates->m_oEmpty), 1) << "a day-respawn type starts empty";
  const RM::GrowthObject& rCrate = *pCrates->m_oEmpty.Begin();
  // The schema index sits above the three lowest bits: 7 >> 3 is 0, the coins.
  EXPECT_EQ(rCrate.m_uiTag, 7) << "respawns, schema 0";
  EXPECT_NEAR(rCrate.m_oPosition.x, 5.0f, 1e-5f);
  // Four carrots and one crate use five objects; the fence matches no type and uses none.
  EXPECT_EQ(m_pRegrowth->GetNumFreeObjects(), RM::MAX_NUM_OBJECTS - 5);

  m_pRegrowth->NewDay(TTRUE, TFALSE);
  // The crate moves from the empty to the growing list, so the list pointer fetched before the new
  // day still serves.
  EXPECT_EQ(Count(pCrates->m_oGrowing), 1) << "the crate is back ripe";
  EXPECT_TRUE(m_pRegrowth->IsRipe(&*pCrates->m_oGrowing.Begin(), kCrate));
  EXPECT_TRUE(m_pRegrowth->HasRespawned());
  delete pList;
  EXPECT_EQ(m_pRegrowth->GetNumFreeObjects(), RM::MAX_NUM_OBJECTS) << "the list's group went with it";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Regrowth, TypesMasksAndNames)
{
  MakeRegrowth(FarmTypes());
  // The start of a name in another case is enough to find the type, and -1 means that nothing
  // matched.
  EXPECT_EQ(m_pRegrowth->GetTypeIndex(TPString8("CARR")), kCarrot);
  EXPECT_EQ(m_pRegrowth->GetTypeIndex(TPString8("plum")), -1);
  // A type without an interaction of its own gets this default.
  EXPECT_STREQ(m_pRegrowth->GetInteraction(kCarrot).GetString(), "defaulttree");
  EXPECT_STREQ(m_pRegrowth->GetInteraction(kApple).GetString(), "pickapple");
  // The crate does have the unit type "cratebox", but it is given out only for types with an
  // interaction.
  EXPECT_STREQ(m_pRegrowth->GetUnitTypeIfInteraction(kCrate).GetString(), "") << "no interaction";
  EXPECT_TRUE(RM::HasTypeFlag(kCrate, RM::TYPEBIT_CRATE));
  // The first index past the end is the case an off-by-one would let through.
  EXPECT_FALSE(RM::HasTypeFlag(3, RM::TYPEBIT_FRUIT)) << "the index equal to the number of types";
  EXPECT_FALSE(RM::HasTypeFlag(200, RM::TYPEBIT_FRUIT));
  RM::TypeMask oMask;
  oMask.FromName(TPString8("crate"));
  EXPECT_TRUE(RM::TypeMatches(kCrate, oMask));
  EXPECT_FALSE(RM::TypeMatches(kCarrot, oMask));
  oMask.FromName(TPString8("non_trees"));
  // The name stands for a range of indices and not for one type. Index 3 is also below 24, but no
  // type has it, so it must not match.
  EXPECT_TRUE(RM::TypeMatches(kCarrot, oMask)) << "index below 24";
  EXPECT_FALSE(RM::TypeMatches(3, oMask));
  oMask.FromName(TPString8("carrot"));
  EXPECT_TRUE(RM::TypeMatches(kCarrot, oMask));
  EXPECT_FALSE(RM::TypeMatches(kApple, oMask));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Regrowth, ACrateSchemaOfWeightsBelowOneSometimesHoldsNothing)
{
  MakeRegrowth(FarmTypes());
  ATerrainLocatorList* pList = MakeList({WorldLocator("crate_coins", 0, 0, 0), WorldLocator("crate_hay", 1, 0, 0)});
  RM::TypeLists* pCrates = m_pRegrowth->GetTypeLists(kCrate);
  ASSERT_EQ(Count(pCrates->m_oEmpty), 2);
  // The crate placed last is at the front of the list, so the hay comes first and the coins
  // second. The schema check below confirms this.
  const RM::GrowthObject* pHay = &*pCrates->m_oEmpty.Begin();
  auto itCoins = pCrates->m_oEmpty.Begin();
  ++itCoins;
  const RM::GrowthObject* pCoins = &*itCoins;
  EXPECT_EQ(pHay->m_uiTag >> 3, 1);
  int iEmpty = 0;
  // The standard deviation of the share over 20000 draws is about 0.0035, so the tolerance of 0.02
  // is nearly six times that and a chance failure is very unlikely.
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; i++)
  {
    const RM::CrateItem* pItem = pCoins->GetCrateContents();
    // Null is a regular result meaning an empty crate, not an error.
    if (!pItem)
      iEmpty++;
    else
      ASSERT_STREQ(pItem->m_pszName.Get(), "coin");
  }
  EXPECT_NEAR(iEmpty / double(kDraws), 0.4, 0.02);
  for (int i = 0; i < 100; i++) ASSERT_NE(pHay->GetCrateContents(), nullptr) << "weights summing to 1";
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Damaged regrowth files: the manager keeps no type and makes nothing.
TEST_F(Regrowth, ADamagedDataFileLeavesNoTypes)
{
  struct Case
  {
    const char* szName;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    void (*fnDamage)(fixtures::RegrowthFile&);
  };
  // Each case starts from a sound file and breaks one thing. The model case moves the carrot's
  // first model to 1, so its stage 3 would need model 3 of a table that ends at 2. 62 types are
  // one more than the limit of 61.
  const Case aCases[] = {
      {"no type names", [](fixtures::RegrowthFile& r) { r.bEnumNames = false; }},
      {"no mappings", [](fixtures::RegrowthFile& r) { r.bGrowthMapping = false; }},
      {"a stage model past the models", [](fixtures::RegrowthFile& r) { r.oTypes[2].uiFirstModel = 1; }},
      {"no stages", [](fixtures::RegrowthFile& r) { r.oTypes[0].iNumStages = 0; }},
      {"a growth rate of zero", [](fixtures::RegrowthFile& r) { r.oTypes[0].fGrowRate = 0.0f; }},
      {"62 types",
       [](fixtures::RegrowthFile& r) {
         // A separate copy, so that the fill value does not refer into the vector that is being
         // resized.
         const fixtures::RegrowthType oCopy = r.oTypes[1];
         r.oTypes.resize(62, oCopy);
       }},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    fixtures::RegrowthFile oFile = FarmTypes(true);
    rCase.fnDamage(oFile);
    MakeRegrowth(oFile);
    // Damage in one type drops all of them, so no half-loaded table can be used.
    EXPECT_EQ(RM::GetNumTypes(), 0);
    EXPECT_EQ(m_pRegrowth->GetNumModels(), 0);
    EXPECT_EQ(m_pRegrowth->GetGrowthMapping(0), nullptr);
    ATerrainLocatorList* pList = MakeList({WorldLocator("carrot", 0, 0, 0)});
    // The locator would name a carrot in a sound file; with no types it takes no object.
    EXPECT_EQ(m_pRegrowth->GetNumFreeObjects(), RM::MAX_NUM_OBJECTS);
    delete pList;
    EXPECT_TRUE(m_pLog->Saw("the regrowth data is damaged"));
    // Cleared so that the next case has to write the message itself.
    m_pLog->Clear();
  }
  fixtures::RegrowthFile oFile = FarmTypes();
  const fixtures::RegrowthType oCopy = oFile.oTypes[1];
  // The highest number of types that still loads, to fix the limit from both sides.
  oFile.oTypes.resize(61, oCopy);
  MakeRegrowth(oFile);
  EXPECT_EQ(RM::GetNumTypes(), 61) << "the table's size is allowed";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST(RegrowthSave, GrowTimeCodes)
{
  // fDecoded is listed apart from fTime because a code need not give back the time it was made
  // from: 1.0 becomes 185, which decodes to 24.5776. Code 128 is time zero, larger codes are
  // positive times and smaller ones negative, with 0 kept for the empty mark.
  const struct
  {
    float fTime;
    int iCode;
    float fDecoded;
  } aCases[] = {{0.0f, 128, 0.0f},     {RM::TIME_EMPTY, 0, RM::TIME_EMPTY}, {-100.0f, 12, -878906.25f}, {-0.5f, 1, -6103.5156f},
                {1.0f, 185, 24.5776f}, {4.9f, 254, 586.8435f},            {5.0f, 129, 0.0000023f},    {1000.0f, 146, 0.2444f}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fTime);
    EXPECT_EQ(RM::EncodeGrowTime(rCase.fTime), rCase.iCode);
    // The tolerance grows with the value, as these run from millionths to hundreds of thousands;
    // the fixed part keeps it above zero when the expected time is 0.
    EXPECT_NEAR(RM::DecodeGrowTime(TUINT8(rCase.iCode)), rCase.fDecoded, std::fabs(rCase.fDecoded) * 1e-4f + 1e-6f);
  }
  // Times too large to convert end at the outermost code of their sign, 255 or 127, and not at a
  // wrapped one.
  EXPECT_EQ(RM::EncodeGrowTime(3.0e38f), 255) << "beyond 32 bits";
  EXPECT_EQ(RM::EncodeGrowTime(-3.0e38f), 127);
}

// A respawned crate starts growing long before any other grow time, below
// the empty mark itself; it is ripe and counted so, until it is taken.
TEST_F(Regrowth, RespawnedCratesAreCountedRipe)
{
  MakeRegrowth(FarmTypes(true));
  ATerrainLocatorList* pCrates = MakeList({WorldLocator("crate_coins", 1, 0, 0), WorldLocator("crate_hay", 2, 0, 0)});
  m_pRegrowth->NewDay(TTRUE, TFALSE);
  RM::TypeLists* pLists = m_pRegrowth->GetTypeLists(kCrate);
  ASSERT_EQ(Count(pLists->m_oGrowing), 2);
  EXPECT_LT(pLists->m_oGrowing.Begin()->m_fGrowTime, RM::TIME_EMPTY);
  EXPECT_EQ(m_pRegrowth->CountTypeObjectsAtStage(10000, kCrate), 2);
  // Taking goes through the type's list, so the first growing crate is passed together with its
  // type index.
  ASSERT_TRUE(m_pRegrowth->TakeObject(kCrate, &*pLists->m_oGrowing.Begin()));
  EXPECT_EQ(m_pRegrowth->CountTypeObjectsAtStage(10000, kCrate), 1);
  delete pCrates;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Regrowth, TheSaveRecord)
{
  fixtures::RegrowthFile oFile = FarmTypes(true);
  MakeRegrowth(oFile);
  AHackedQuickSave::Buffer oEmpty(4096);
  m_pRegrowth->Save(&oEmpty);
  // Even with no objects the record has a fixed size, which the load relies on to find its place.
  EXPECT_EQ(oEmpty.GetCursor(), 333u) << "two sections of empty lists";

  ATerrainLocatorList* pTree = MakeList(Fruit(5));
  ATerrainLocatorList* pCrates = MakeList({WorldLocator("crate_coins", 1, 0, 0), WorldLocator("crate_hay", 2, 0, 0)});
  TMatrix44 oPlace = TMatrix44::IDENTITY;
  // Five slots with a fruit count of four, so that the loaded group can be told from a completely
  // full one.
  m_pRegrowth->CreateFromLocatorList(pTree, oPlace, 30, kApple, TTRUE);
  m_pRegrowth->NewDay(TTRUE, TFALSE);
  RM::TypeLists* pCrateLists = m_pRegrowth->GetTypeLists(kCrate);
  ASSERT_EQ(Count(pCrateLists->m_oGrowing), 2);
  RM::GrowthObject* pTaken = &*pCrateLists->m_oGrowing.Begin();
  // Read before the crate is taken. The key identifies the same crate after the load, when its
  // place in the lists may have changed.
  const float fTakenKey = pTaken->GetSaveKey();
  ASSERT_TRUE(m_pRegrowth->TakeObject(kCrate, pTaken));

  AHackedQuickSave::Buffer oBuffer(4096);
  m_pRegrowth->Save(&oBuffer);
  // The cursor stands at the end of what was written, which makes it the size of the record.
  const TUINT32 uiSize = oBuffer.GetCursor();
  // Everything empties; the load puts it back.
  m_pRegrowth->EmptyGroup(30);
  // After this the crates no longer match the record, so the load has to move them back and cannot
  // pass by doing nothing.
  m_pRegrowth->NewDay(TTRUE, TTRUE);
  oBuffer.SetCursor(0);
  m_pRegrowth->Load(&oBuffer);
  // The load must read exactly as many bytes as the save wrote, or whatever follows in the same
  // buffer would be read from the wrong place.
  EXPECT_EQ(oBuffer.GetCursor(), uiSize);
  EXPECT_FALSE(oBuffer.HasOverrun());
  ASSERT_EQ(Count(pCrateLists->m_oGrowing), 1);
  EXPECT_NE(pCrateLists->m_oGrowing.Begin()->GetSaveKey(), fTakenKey) << "the taken crate stays empty";
  EXPECT_EQ(pCrateLists->m_oEmpty.Begin()->GetSaveKey(), fTakenKey);
  // The load starts the type's count of four again, which leaves one of the five slots empty.
  EXPECT_EQ(m_pRegrowth->CountEmpty(30), 1) << "4 fruit grow again";
  SetTime(1010.0f);
  EXPECT_EQ(m_pRegrowth->CountObjectsAtStage(30, 10000), 4) << "ripe within 10 units";

  // A record cut short, or with counts past its end, reads nothing outside.
  for (TUINT32 uiCut : {0u, 3u, 7u, uiSize / 2, uiSize - 1})
  {
    AHackedQuickSave::Buffer oCut(uiCut);
    // With a cut of 0 there is nothing to copy, and the buffer may have no data pointer to pass to
    // memcpy.
    if (uiCut > 0) memcpy(oCut.GetData(), oBuffer.GetData(), uiCut);
    m_pRegrowth->Load(&oCut);
    EXPECT_TRUE(oCut.HasOverrun());
  }
  AHackedQuickSave::Buffer oHuge(64);
  // Sixteen words of four bytes fill the 64 bytes with ones, so whatever count is read is either
  // negative or enormous.
  for (TUINT32 i = 0; i < 16; i++) oHuge.WriteInt32(-1);
  oHuge.SetCursor(0);
  m_pRegrowth->Load(&oHuge);
  EXPECT_TRUE(oHuge.HasOverrun());
  delete pCrates;
  delete pTree;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// A car that knocks a crop off takes it; the type's cue plays where it stood.
TEST_F(Regrowth, ACarKnocksACropOffThroughItsCollisionNode)
{
  fixtures::RegrowthFile oFile = FarmTypes();
  // Without the 32 the crate is in the growing list from the start and needs no new day.
  oFile.oTypes[kCrate].uiTypeFlags = 2;
  oFile.oTypes[kCrate].iKnockSoundCue = 33;
  MakeRegrowth(oFile);
  ATerrainLocatorList* pList = MakeList({WorldLocator("crate_a", 3, 0, 0)});
  RM::TypeLists* pCrates = m_pRegrowth->GetTypeLists(kCrate);
  ASSERT_EQ(Count(pCrates->m_oGrowing), 1);
  // In place before the knock, so that it records the cue.
  testsupport::TRecordingSound oSound;
  RM::ACollisionObjectModelNode oNode;
  // The node is built by hand with only its object set, which is what leads from the collision
  // back to the crop.
  oNode.m_pObject = &*pCrates->m_oGrowing.Begin();
  EXPECT_TRUE(oNode.IsA(&TGetClass(ACollisionObjectModel)));
  // The node class needs a name of its own: otherwise it could not be told apart from a plain
  // collision model.
  EXPECT_STRNE(TGetClass(RM::ACollisionObjectModelNode).GetName(), TGetClass(ACollisionObjectModel).GetName());
  ARacingCarSteer::KnockRegrowthObject(&oNode, kCrate);
  EXPECT_EQ(Count(pCrates->m_oGrowing), 0);
  EXPECT_EQ(oSound.GetLastCueRequested(), 33);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

namespace {

// Adds real model files and a count of what one frame draws, both taken from the recording render
// context.
class RegrowthDrawing : public Regrowth
{
protected:
  // The model files have to be on disk before LoadModels reads them. The identity view makes an
  // object's depth equal to its world z.
  void LoadCarrots()
  {
    MakeRegrowth(FarmTypes(true));
    for (const char* szFile : {"data/models/carrot1.kvz", "data/models/carrot2.kvz", "data/models/carrot3.kvz"})
      assettest::WriteModel(szFile, assettest::SkinModel(1));
    m_pRegrowth->LoadModels();
    m_pContext->SetModelViewMatrix(TMatrix44::IDENTITY);
  }
  // Draws one frame and counts the objects from the recorded matrices. The records are cleared
  // first so that earlier frames do not count, and one is taken off because Render records one
  // matrix more than it draws objects.
  int CountDrawn()
  {
    m_pContext->m_aModelViews.clear();
    m_pContext->m_aAlphas.clear();
    m_pRegrowth->Render();
    return int(m_pContext->m_aModelViews.size()) - 1;
  }
};

TEST_F(RegrowthDrawing, StagesChooseTheModelAndDepthFadesIt)
{
  LoadCarrots();
  // Depths of 10, 55 and 60: fully visible, half faded and no longer drawn.
  ATerrainLocatorList* pList = MakeList({WorldLocator("carrot_a", 0, 0, 10), WorldLocator("carrot_b", 0, 0, 55), WorldLocator("carrot_c", 0, 0, 60)});
  RM::TypeLists* pCarrots = m_pRegrowth->GetTypeLists(kCarrot);
  ASSERT_EQ(Count(pCarrots->m_oGrowing), 3);
  EXPECT_EQ(CountDrawn(), 2) << "60 units away is too far";
  // Two objects and one further entry at the end, which is left out of the copy below.
  ASSERT_EQ(m_pContext->m_aAlphas.size(), 3u);
  std::vector<float> oAlphas(m_pContext->m_aAlphas.begin(), m_pContext->m_aAlphas.end() - 1);
  std::sort(oAlphas.begin(), oAlphas.end());
  EXPECT_NEAR(oAlphas[0], 0.5f, 1e-4f) << "depth 55";
  EXPECT_EQ(oAlphas[1], 1.0f);
  // The lists are indexed by twice the model number, so model 2 is at 4.
  EXPECT_NE(m_pRegrowth->GetRenderList(2 * 2), nullptr) << "ripe: the last model";

  // Stage 2 of 4 draws the first model + 1.
  for (auto it = pCarrots->m_oGrowing.Begin(); it != pCarrots->m_oGrowing.End(); ++it) it->m_fGrowTime = 1000.0f - 2.5f;
  // Called only to rebuild the render lists from the new stages.
  CountDrawn();
  EXPECT_EQ(m_pRegrowth->GetRenderList(2 * 2), nullptr);
  EXPECT_NE(m_pRegrowth->GetRenderList(2 * 1), nullptr);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(RegrowthDrawing, AtMost240AreDrawnAFrame)
{
  LoadCarrots();
  std::vector<fixtures::TerrainLocator> oLocators;
  // One object more than the limit, in rows of 20. The last row is at 5 + 12 = 17, well inside the
  // drawing distance, so only the limit can leave one out.
  for (int i = 0; i < 241; i++) oLocators.push_back(WorldLocator("carrot", float(i % 20) * 0.5f, 0.0f, 5.0f + float(i / 20)));
  ATerrainLocatorList* pList = MakeList(oLocators);
  EXPECT_EQ(CountDrawn(), RM::MAX_NUM_RENDERED_OBJECTS);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(RegrowthDrawing, ATakenObjectsCollisionReturnsWithinHalfASecondOfRipening)
{
  LoadCarrots();
  ATerrainLocatorList* pList = MakeList({WorldLocator("carrot_coll", 0, 0, 5), WorldLocator("carrot_nc_coll", 2, 0, 5)});
  // A reference to the manager's own list, so the sizes checked later follow each change.
  const RM::NodeList& rEnabled = m_pRegrowth->GetGroupRecord().m_oCollisionNodes;
  ASSERT_EQ(rEnabled.Size(), 1) << "\"_nc\" gets none";
  RM::GrowthObject* pObject = rEnabled.Begin()->m_pObject;
  EXPECT_TRUE(rEnabled.Begin()->IsEnabled());
  // Taking moves the node to the waiting list and disables it, so nothing collides with a crop
  // that is gone.
  ASSERT_TRUE(m_pRegrowth->TakeObject(kCarrot, pObject));
  EXPECT_EQ(rEnabled.Size(), 0);
  ASSERT_EQ(m_pRegrowth->GetWaitingCollisionNodes().Size(), 1);
  EXPECT_FALSE(m_pRegrowth->GetWaitingCollisionNodes().Begin()->IsEnabled());
  m_pRegrowth->StartGrowing(kCarrot, pObject, 0.0f);
  // Ripe at stage 3: at most 13 units of total time later.
  float fRipe = 0.0f;
  // First finds when the carrot ripens, in fine steps. Update is not called here, so the collision
  // node stays in the waiting list.
  for (float t = 0.0f; t <= 14.0f && fRipe == 0.0f; t += 0.01f)
  {
    SetTime(1000.0f + t);
    if (m_pRegrowth->IsRipe(pObject, kCarrot)) fRipe = t;
  }
  ASSERT_GT(fRipe, 0.0f);
  // The clock goes back to the start, so that both passes measure from the same moment.
  SetTime(1000.0f);
  float fBack = 0.0f;
  for (float t = 0.0f; t <= 20.0f && fBack == 0.0f; t += 0.05f)
  {
    SetTime(1000.0f + t);
    // Update is what checks the waiting nodes; ripening alone does not bring the collision back.
    m_pRegrowth->Update(0.05f);
    if (rEnabled.Size() == 1) fBack = t;
  }
  EXPECT_GE(fBack, fRipe);
  // Half a second between checks plus one step of 0.05 gives the 0.55. A carrot ripe before 5
  // seconds still waits for the first check.
  EXPECT_LE(fBack, std::max(fRipe, 5.0f) + 0.55f) << "the first check comes after 5 seconds, then twice a second";
  EXPECT_TRUE(rEnabled.Begin()->IsEnabled());
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

namespace {

// The carrots' model has radius 1: an object's edge is 1 nearer than its
// centre. The searcher stands at the origin facing +x, reaching 3 units.
TEST_F(RegrowthDrawing, TheObjectInFrontIsTheNearestRipeOneWithinAConeThatWidensNearby)
{
  LoadCarrots();
  struct Placed
  {
    const char* szName;
    float fX, fY, fZ;
  };
  // The cosine needed is 0.8 times the edge distance, with that distance held between 0.5 and 1.
  // An edge 0.3 away needs 0.8 x 0.5 = 0.4, one 0.6 away needs 0.48, and from 1 unit on the full
  // 0.8 applies. The reach is also measured to the edge: a centre at 4.5 has its edge at 3.5,
  // beyond 3.
  const struct
  {
    const char* szCase;
    std::vector<Placed> oObjects;
    float fEyeY;
    int iFound;  // index into oObjects, -1 for none
  } aCases[] = {
      {"ahead", {{"carrot", 3.0f, 0.0f, 0.0f}}, 0.0f, 0},
      {"behind", {{"carrot", -3.0f, 0.0f, 0.0f}}, 0.0f, -1},
      {"edge beyond reach", {{"carrot", 4.5f, 0.0f, 0.0f}}, 0.0f, -1},
      {"nearest wins", {{"carrot", 3.0f, 0.0f, 0.0f}, {"carrot", 2.0f, 0.0f, 0.0f}}, 0.0f, 1},
      {"60 degrees off, edge 0.3 away: cos 0.5 beats 0.4 x 0.8", {{"carrot", 0.65f, 0.0f, 1.1258f}}, 0.0f, 0},
      {"60 degrees off, edge 2 away", {{"carrot", 1.5f, 0.0f, 2.598f}}, 0.0f, -1},
      {"cos 0.6, edge 0.6 away: beats 0.48", {{"carrot", 0.96f, 0.0f, 1.28f}}, 0.0f, 0},
      {"cos 0.6, edge 1.2 away: misses 0.8", {{"carrot", 1.32f, 0.0f, 1.76f}}, 0.0f, -1},
      {"half a radius up", {{"carrot", 2.0f, 0.5f, 0.0f}}, 0.0f, 0},
      {"1.5 up", {{"carrot", 2.0f, 1.5f, 0.0f}}, 0.0f, -1},
      {"1.6 down", {{"carrot", 2.0f, -1.6f, 0.0f}}, 0.0f, -1},
      {"searcher 1.2 above", {{"carrot", 2.0f, 0.0f, 0.0f}}, 1.2f, -1},
      {"searcher 1.0 above", {{"carrot", 2.0f, 0.0f, 0.0f}}, 1.0f, 0},
  };
  RM::TypeMask oCarrots;
  oCarrots.FromType(kCarrot);
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    std::vector<fixtures::TerrainLocator> oLocators;
    for (const Placed& rPlaced : rCase.oObjects) oLocators.push_back(WorldLocator(rPlaced.szName, rPlaced.fX, rPlaced.fY, rPlaced.fZ));
    ATerrainLocatorList* pList = MakeList(oLocators);
    // Starts as no type, so the check below also shows that a failed search leaves it alone.
    TINT32 iType = -1;
    const RM::GrowthObject* pFound =
        m_pRegrowth->FindObjectInFront(TVector4(0.0f, rCase.fEyeY, 0.0f, 1.0f), TVector2(1.0f, 0.0f), oCarrots, iType, 3.0f, 0.8f);
    int iFound = -1;
    // The result is the manager's own object, so it is matched to the table by x and z. These can
    // be compared exactly because they are passed through unchanged.
    for (size_t i = 0; pFound && i < rCase.oObjects.size(); i++)
      if (pFound->m_oPosition.x == rCase.oObjects[i].fX && pFound->m_oPosition.z == rCase.oObjects[i].fZ) iFound = int(i);
    EXPECT_EQ(iFound, rCase.iFound);
    EXPECT_EQ(iType, pFound ? kCarrot : -1);
    // Deleting the list removes its objects; otherwise they would be found in the next case.
    delete pList;
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(RegrowthDrawing, TheObjectInFrontSkipsTakenAndUnmaskedTypesAndOfEqualEdgesTakesTheLast)
{
  LoadCarrots();
  // Mirror images about the facing, so distance and angle are equal and only the list order can
  // decide.
  ATerrainLocatorList* pList = MakeList({WorldLocator("carrot", 2.0f, 0.0f, 0.5f), WorldLocator("carrot", 2.0f, 0.0f, -0.5f)});
  RM::TypeLists* pCarrots = m_pRegrowth->GetTypeLists(kCarrot);
  ASSERT_EQ(Count(pCarrots->m_oGrowing), 2);
  RM::GrowthObject* pLast = nullptr;
  // Runs to the end to keep the last entry, which is the one that wins a tie.
  for (auto it = pCarrots->m_oGrowing.Begin(); it != pCarrots->m_oGrowing.End(); ++it) pLast = &*it;
  const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  RM::TypeMask oMask;
  oMask.FromType(kCarrot);
  TINT32 iType = -1;
  EXPECT_EQ(m_pRegrowth->FindObjectInFront(vAt, TVector2(1.0f, 0.0f), oMask, iType, 3.0f, 0.8f), pLast);

  ASSERT_TRUE(m_pRegrowth->TakeObject(kCarrot, pLast));
  RM::GrowthObject* pOther = m_pRegrowth->FindObjectInFront(vAt, TVector2(1.0f, 0.0f), oMask, iType, 3.0f, 0.8f);
  EXPECT_NE(pOther, nullptr);
  EXPECT_NE(pOther, pLast) << "a taken object is not found";

  oMask.FromType(kApple);
  // The searches above set it to the carrot, so it is reset to show that this one does not touch
  // it.
  iType = -1;
  EXPECT_EQ(m_pRegrowth->FindObjectInFront(vAt, TVector2(1.0f, 0.0f), oMask, iType, 3.0f, 0.8f), nullptr);
  EXPECT_EQ(iType, -1);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

namespace {

// The renderer (a task the scheduler made, not created: its display size
// is the default 640 x 480) and the camera manager's camera at the origin
// looking along +z, for the searches by screen position. The renderer's
// end takes the render interface with it: the search runs in a child.
TEST_F(RegrowthDrawing, TheClosestVisibleIsTheNearestRipeOneOnScreenWithinReach)
{
  // Checks inside the child go through CHILD_CHECK, and their failures come back as the exit code,
  // since the parent sees only that and the output.
  const gametest::ChildResult oResult = gametest::RunInChild([this]() {
    g_oSystemManager.GetScheduler()->CreateTask(&TGetClass(ARenderer), TNULL);
    ACameraManager oCameras;
    // As the game system does: the world sees the cameras through their face.
    ACameraService::Set(&oCameras);
    LoadCarrots();
    // The search needs both the display size and a camera, so a missing one is reported before the
    // cases run.
    CHILD_CHECK(ARenderer::GetSingleton() != nullptr && oCameras.GetCurrentCamera() != nullptr);
    // Unlike the search in front, the reach here is compared with the centre: at distance 10 a
    // reach of 10 finds nothing. In the off-screen cases the second carrot is nearer, about 3.2
    // and 8.2 units away, so distance alone would choose it.
    const struct
    {
      const char* szCase;
      std::vector<TVector4> oObjects;
      float fReach;
      int iFound;  // index into oObjects, -1 for none
    } aCases[] = {
        {"ahead", {{0.0f, 0.0f, 10.0f, 1.0f}}, 20.0f, 0},
        {"nearest of two", {{0.0f, 0.0f, 10.0f, 1.0f}, {1.0f, 0.0f, 5.0f, 1.0f}}, 20.0f, 1},
        {"behind the camera is nearer but off screen", {{0.0f, 0.0f, 10.0f, 1.0f}, {1.0f, 0.0f, -3.0f, 1.0f}}, 20.0f, 0},
        {"far to the side is off screen", {{0.0f, 0.0f, 10.0f, 1.0f}, {8.0f, 0.0f, 2.0f, 1.0f}}, 20.0f, 0},
        {"beyond reach", {{0.0f, 0.0f, 10.0f, 1.0f}}, 9.0f, -1},
        {"the reach is a bound, not a match", {{0.0f, 0.0f, 10.0f, 1.0f}}, 10.0f, -1},
    };
    RM::TypeMask oCarrots;
    oCarrots.FromType(kCarrot);
    const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
    for (const auto& rCase : aCases)
    {
      std::vector<fixtures::TerrainLocator> oLocators;
      for (const TVector4& v : rCase.oObjects) oLocators.push_back(WorldLocator("carrot", v.x, v.y, v.z));
      ATerrainLocatorList* pList = MakeList(oLocators);
      const RM::GrowthObject* pFound = m_pRegrowth->FindClosestVisible(vAt, oCarrots, rCase.fReach);
      int iFound = -1;
      for (size_t i = 0; pFound && i < rCase.oObjects.size(); i++)
        if (pFound->m_oPosition.x == rCase.oObjects[i].x && pFound->m_oPosition.z == rCase.oObjects[i].z) iFound = int(i);
      // Names the failing case in the child's output, which the check itself would not show.
      if (iFound != rCase.iFound) gametest::Report("case '%s': found %d", rCase.szCase, iFound);
      CHILD_CHECK(iFound == rCase.iFound);
      delete pList;
    }

    // Taken, unripe or of another type: not found.
    ATerrainLocatorList* pList = MakeList({WorldLocator("carrot", 0.0f, 0.0f, 10.0f), WorldLocator("carrot", 0.0f, 0.0f, 6.0f)});
    RM::TypeLists* pCarrots = m_pRegrowth->GetTypeLists(kCarrot);
    RM::GrowthObject* pNear = m_pRegrowth->FindClosestVisible(vAt, oCarrots, 20.0f);
    CHILD_CHECK(pNear && pNear->m_oPosition.z == 6.0f);
    // With the nearer carrot taken, the search has to fall back to the one at 10.
    CHILD_CHECK(m_pRegrowth->TakeObject(kCarrot, pNear));
    RM::GrowthObject* pFar = m_pRegrowth->FindClosestVisible(vAt, oCarrots, 20.0f);
    CHILD_CHECK(pFar && pFar->m_oPosition.z == 10.0f);
    // Growing again, at stage 1 of 3.
    m_pRegrowth->StartGrowing(kCarrot, pNear, 0.0f);
    // The grow time is set directly, 1.5 units back from the clock at 1000, so the carrot is
    // surely at stage 1 and does not depend on how StartGrowing chose its time.
    for (auto it = pCarrots->m_oGrowing.Begin(); it != pCarrots->m_oGrowing.End(); ++it)
      if (&*it == pNear) it->m_fGrowTime = 1000.0f - 1.5f;
    // The nearer carrot is in the growing list again but not ripe, so the farther one must still
    // be chosen.
    CHILD_CHECK(m_pRegrowth->FindClosestVisible(vAt, oCarrots, 20.0f) == pFar);
    RM::TypeMask oApples;
    oApples.FromType(kApple);
    CHILD_CHECK(m_pRegrowth->FindClosestVisible(vAt, oApples, 20.0f) == nullptr);
    delete pList;
    CHILD_CHECK(Asserts().Count() == 0);
    // The number of failed checks becomes the exit code, and 0 means success.
    return gametest::g_iChildFailures;
  });
  // The child's output is attached, since it holds the only account of which case failed.
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
