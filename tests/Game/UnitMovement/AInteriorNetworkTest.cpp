// Interior networks as loaded objects: binding the data (from the network's
// own file or the asset file), names and their lookups, floor heights of
// areas and goals, the goal-collision groups, and damaged files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "Assets/AAssetLoader.h"
#include "Fixtures/KVZWriter.h"
#include "Game/GameTestSupport.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "Physics/ACollisionManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;
using navtest::Box;

namespace {

// Adds nothing to navtest::NavTest. It gives the tests on intact networks a suite name of their
// own, apart from the tests on damaged ones below.
class AInteriorNetworkTest : public navtest::NavTest
{
};

// The shared test network. Areas 0 and 2 are both called "hall", so a name lookup has a duplicate
// to pool, while area 1 carries the AREA_NA name that lookups leave out. Only the second goal has
// an interaction, so the empty case can be checked as well.
fixtures::Network Barn()
{
  fixtures::Network oNetwork = navtest::Row(3);
  oNetwork.oAreas[0].oName = "hall";
  oNetwork.oAreas[1].oName = AInteriorNetwork::AREA_NA;
  oNetwork.oAreas[2].oName = "hall";
  oNetwork.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "bed"), fixtures::NetworkGoal::At(10, 2, 2, "door")};
  oNetwork.oGoals[1].oInteraction = "open_door";
  oNetwork.oGoals[1].afFacing[0] = 0.0f;
  oNetwork.oGoals[1].afFacing[2] = -1.0f;
  return oNetwork;
}

TEST_F(AInteriorNetworkTest, TheFileIsBoundAndItsNamesPooled)
{
  // Starts false, so the assertion below passes only if the load itself reports success.
  bool bLoaded = false;
  AInteriorNetwork* pNetwork = Load("barn", Barn(), &bLoaded);
  ASSERT_TRUE(bLoaded);
  ASSERT_TRUE(pNetwork->HasData());
  EXPECT_EQ(pNetwork->GetName(), TPString8("barn"));
  EXPECT_EQ(pNetwork->GetNumAreas(), 3);
  EXPECT_EQ(pNetwork->GetNumGoals(), 2);
  EXPECT_EQ(pNetwork->GetNumPrimaryAreas(), 3);
  for (TINT32 i = 0; i < 3; i++)
  {
    EXPECT_EQ(pNetwork->GetNode(i)->GetIndex(), i);
    EXPECT_EQ(pNetwork->GetNode(i)->GetNetwork(), pNetwork);
  }
  // Valid indices run from 0 to 2. One past the end and a negative index both give null, not a
  // neighbouring record.
  EXPECT_EQ(pNetwork->GetNode(3), nullptr);
  EXPECT_EQ(pNetwork->GetNode(-1), nullptr);
  AInteriorGoal* pDoor = pNetwork->GetGoalRecord(1);
  ASSERT_NE(pDoor, nullptr);
  EXPECT_EQ(pDoor->GetNetwork(), pNetwork);
  EXPECT_EQ(pNetwork->GetGoalIndex(pDoor), 1);
  EXPECT_EQ(pDoor->GetAreaIndex(), 2);
  EXPECT_EQ(pNetwork->GetGoalName(1), TPString8("door"));
  EXPECT_EQ(pNetwork->GetGoalInteractionName(1), TPString8("open_door"));
  EXPECT_TRUE(pNetwork->GetGoalInteractionName(0).IsEmpty());
  // The reserved name can still be read from the area itself; it is just not searchable by name,
  // as the lookup check below shows.
  EXPECT_EQ(pNetwork->GetAreaName(1), TPString8("AREA_NA"));
  // The records keep their stored texts.
  EXPECT_STREQ(pNetwork->GetNode(0)->m_szName.Get(), "hall");

  // Two areas of one name share an entry, indices ascending; AREA_NA is in
  // no lookup.
  const AInteriorNetwork::t_NameLookup* pAreas = pNetwork->GetAreaNameLookup();
  ASSERT_NE(pAreas, nullptr);
  // Three areas make one entry: the two halls are pooled and the AREA_NA area is skipped.
  EXPECT_EQ(pAreas->GetNumElements(), 1u);
  auto it = pAreas->Find(TPString8("hall"));
  ASSERT_NE(it, pAreas->End());
  // An assertion that stops the test, because the next lines read two elements of the index array.
  ASSERT_EQ(it->second.m_iCount, 2);
  EXPECT_EQ(it->second.m_piIndices[0], 0);
  EXPECT_EQ(it->second.m_piIndices[1], 2);
  EXPECT_EQ(pAreas->Find(TPString8("AREA_NA")), pAreas->End());
  EXPECT_EQ(pNetwork->GetGoalNameLookup()->GetNumElements(), 2u);
}

TEST_F(AInteriorNetworkTest, ANetworkInTheAssetFileIsBoundWithoutItsOwnFile)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // The symbol is the network's name followed by "_INetwork". That is how the data is found in a
  // library under the plain name "attic".
  oWriter.AddSymbol("attic_INetwork", rSection, fixtures::AddNetwork(rSection, Barn()));
  oWriter.WriteFile("Data/lib_attic_models.kvz");
  ASSERT_TRUE(AAssetLoader::Load("Data/lib_attic_models.kvz", AAssetType_Library, TFALSE));
  // With no file of its own on disk, the network can get its data only from the library loaded
  // above.
  ASSERT_FALSE(std::filesystem::exists(Path("attic")));
  {
    // The inner block keeps pNetwork from being used after the networks are cleared below.
    bool bLoaded = false;
    AInteriorNetwork* pNetwork = LoadFile("attic", &bLoaded);
    EXPECT_TRUE(bLoaded);
    ASSERT_TRUE(pNetwork->HasData());
    EXPECT_EQ(pNetwork->GetNumAreas(), 3);
    EXPECT_EQ(pNetwork->GetNode(2)->GetNetwork(), pNetwork);
    // Areas 0 and 2 share this name; the lookup by name answers with the lower index.
    EXPECT_EQ(pNetwork->GetAreaIndex(TPString8("hall")), 0);
    // Nothing but the corrections is written into the asset's data: the
    // stored names stay texts.
    EXPECT_STREQ(pNetwork->GetGoalRecord(0)->m_szName.Get(), "bed");
    // A network of another name is looked for in its own file.
    EXPECT_FALSE(LoadFile("cellar")->HasData());
  }
  // Drops the first network while the library stays open. The next load must then work on data
  // that has already been bound once, which would fail if the first binding had left its own
  // pointers or pooled names in it.
  m_oNetworks.clear();
  // Bound again after the first one went, the same data serves.
  AInteriorNetwork* pAgain = LoadFile("attic");
  EXPECT_EQ(pAgain->GetAreaIndex(TPString8("hall")), 0);
  EXPECT_EQ(pAgain->GetGoal(TPString8("door")), pAgain->GetGoalRecord(1));
  // The networks go before the library is closed, because they are bound to data that lives in it.
  m_oNetworks.clear();
  AAssetLoader::Close(AAssetType_Library);
}

TEST_F(AInteriorNetworkTest, AFileWithoutTheSymbolGivesANetworkWithoutData)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // The file is well formed, but its symbol does not carry the name the network looks for.
  oWriter.AddSymbol("Other", rSection, fixtures::AddNetwork(rSection, Barn()));
  WriteBytes("nosymbol", oWriter.Write(false));
  bool bLoaded = false;
  AInteriorNetwork* pNetwork = LoadFile("nosymbol", &bLoaded);
  // Loading and having data are separate answers: the file was read, so the load succeeds, yet
  // nothing was bound. Callers need HasData() before they rely on the contents.
  EXPECT_TRUE(bLoaded);
  EXPECT_FALSE(pNetwork->HasData());
  EXPECT_EQ(pNetwork->GetNumAreas(), 0);
  // A missing file: false, and no data either.
  EXPECT_FALSE(LoadFile("missing")->HasData());
  // bLoaded is still true from the load above, so a false afterwards must have been written by
  // this call.
  LoadFile("missing2", &bLoaded);
  EXPECT_FALSE(bLoaded);
}

TEST_F(AInteriorNetworkTest, FloorHeightsFollowTheAreasFlags)
{
  fixtures::Network oNetwork;
  // Four boxes side by side along x, each 4 wide and with the same stored floor height, so that
  // only the flags can make the results differ. World y grows downwards: a stored height of 1.5 is
  // a floor at y = -1.5, which is what the unflagged area returns.
  oNetwork.oAreas = {Box(0, 0, 4, 4, "terrainray", 1.5f, AInteriorArea::FLAG_FLOOR_TERRAIN_RAY),
                     Box(4, 0, 8, 4, "worldray", 1.5f, AInteriorArea::FLAG_FLOOR_WORLD_RAY),
                     Box(8, 0, 12, 4, "terrain", 1.5f, AInteriorArea::FLAG_FLOOR_TERRAIN), Box(12, 0, 16, 4, "plain", 1.5f)};
  // With the floor at y = -1.5 the ray starts at -1.75 and runs towards larger y. Ground at 0.25
  // is therefore hit, while ground at -3.0 lies above the start and is found only by the fallback
  // to the bottom ground. Where there are floors at both 0.25 and -3.0, the bottom one is 0.25,
  // the larger y.
  const struct
  {
    std::vector<float> oFloors;  // terrain floors
    // The indices -1 and 99 name no area. They are not an error here: the height comes from the
    // bottom ground, as in an area with the plain terrain flag.
    TINT32 iArea;
    // 9.0 in every case, a value that no case expects, so a y that was left untouched shows up as
    // a failure.
    float fY;                    // the position's y before
    float fExpected;
  } aCases[] = {
      // A ray from 0.25 above the floor (y = -1.75) hits 2.0 below.
      {{0.25f}, 0, 9.0f, 0.25f},
      {{0.25f}, 1, 9.0f, 0.25f},
      // Nothing within the ray: the bottom ground, 0 at -39 or higher up.
      {{-3.0f}, 0, 9.0f, -3.0f},
      {{-39.5f}, 0, 9.0f, 0.0f},
      {{}, 0, 9.0f, 0.0f},
      {{39.5f}, 0, 9.0f, 39.5f},
      {{-3.0f}, 1, 9.0f, -3.0f},
      {{0.25f, -3.0f}, 2, 9.0f, 0.25f},
      {{0.25f}, 3, 9.0f, -1.5f},
      {{0.25f, -3.0f}, -1, 9.0f, 0.25f},
      {{0.25f}, 99, 9.0f, 0.25f},
  };
  int iCase = 0;
  for (const auto& rCase : aCases)
  {
    MakeTerrain(rCase.oFloors);
    ACollisionManager oCollision;
    // The case number in the name gives each case a network file of its own.
    AInteriorNetwork* pNetwork = Load("floors" + std::to_string(iCase), oNetwork);
    // Puts the point in the middle of the area's box: area 2 gives x = 2 + 4 * 2 = 10, inside 8 to
    // 12. Indices outside the network use the middle of area 0, so that there is still terrain to
    // look at.
    TVector4 vPosition(2.0f + 4.0f * TFLOAT(rCase.iArea >= 0 && rCase.iArea < 4 ? rCase.iArea : 0), rCase.fY, 2.0f, 1.0f);
    pNetwork->GetFloorHeight(rCase.iArea, vPosition, 0);
    // The terrain stands its models a quarter turn about x: its floors are
    // level to within a few millionths.
    EXPECT_NEAR(vPosition.y, rCase.fExpected, 1e-5f) << "case " << iCase;
    DestroyTerrain();
    iCase++;
  }

  // The probe switched off: the terrain's top ground caps y, whatever the area.
  MakeTerrain({-2.0f, 1.0f});
  AInteriorNetwork* pNetwork = Load("floorsoff", oNetwork);
  pNetwork->SetFloorProbeEnabled(TFALSE);
  // One area with a ray flag and one without; both must give the same result once probing is off.
  for (TINT32 iArea : {0, 3})
  {
    // The top ground is at -2. A point at 5 lies below it and is lifted to -2, while a point at -4
    // is already above it and stays. In effect y becomes the smaller of the two values.
    TVector4 vLow(2.0f, 5.0f, 2.0f, 1.0f), vHigh(2.0f, -4.0f, 2.0f, 1.0f);
    pNetwork->GetFloorHeight(iArea, vLow, 0);
    pNetwork->GetFloorHeight(iArea, vHigh, 0);
    EXPECT_FLOAT_EQ(vLow.y, -2.0f);
    EXPECT_FLOAT_EQ(vHigh.y, -4.0f);
  }
}

TEST_F(AInteriorNetworkTest, GoalHeightsAreKeptOnceKnown)
{
  fixtures::Network oNetwork;
  // The first two areas both have their floor at 0 and differ only in the flag, which decides
  // whether a probed height of 0 counts as known. The third has its floor at y = -2.
  oNetwork.oAreas = {Box(0, 0, 4, 4, "plain"), Box(4, 0, 8, 4, "keep", 0.0f, AInteriorArea::FLAG_KEEP_GOAL_HEIGHT), Box(8, 0, 12, 4, "raised", 2.0f)};
  oNetwork.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "plain"), fixtures::NetworkGoal::At(6, 2, 1, "keep"),
                     fixtures::NetworkGoal::At(10, 2, 2, "raised"), fixtures::NetworkGoal::At(10, 3, 2, "stored")};
  oNetwork.oGoals[3].fFloorY = 5.0f;
  // A stored height is taken as it is, until a probe replaces it.
  TVector4 vPosition;
  // Loaded before any terrain exists, so nothing can replace the stored 5.0 yet.
  EXPECT_TRUE(Load("stored", oNetwork)->GetGoalRecord(3)->GetPosition(vPosition));
  EXPECT_EQ(vPosition.y, 5.0f);
  MakeTerrain();
  AInteriorNetwork* pNetwork = Load("goals", oNetwork);

  // A probe of 0 is not kept outside an area that keeps it.
  EXPECT_FALSE(pNetwork->GetGoalRecord(0)->GetPosition(vPosition));
  // With terrain present, an unknown height is marked by FLT_MAX while x is still filled in. A
  // caller has to check the return value before using y.
  EXPECT_EQ(vPosition.y, FLT_MAX);
  EXPECT_EQ(vPosition.x, 2.0f);
  EXPECT_TRUE(pNetwork->GetGoalRecord(1)->GetPosition(vPosition));
  // The same probed 0 as for goal 0, accepted here because the area carries the flag.
  EXPECT_EQ(vPosition.y, 0.0f);
  EXPECT_TRUE(pNetwork->GetGoalRecord(2)->GetPosition(vPosition));
  EXPECT_EQ(vPosition.y, -2.0f);
  EXPECT_TRUE(pNetwork->GetGoalRecord(3)->GetPosition(vPosition));
  // The stored 5.0 has given way to the probed floor of the raised area.
  EXPECT_EQ(vPosition.y, -2.0f);

  // Without terrain nothing is probed and y is 0.
  DestroyTerrain();
  EXPECT_FALSE(pNetwork->GetGoalRecord(0)->UpdateFloorHeight());
  EXPECT_FALSE(pNetwork->GetGoalRecord(0)->GetPosition(vPosition));
  // Still reported as unknown, but y is now 0 and not FLT_MAX, so y alone does not tell the two
  // failures from a real height.
  EXPECT_EQ(vPosition.y, 0.0f);
}

TEST_F(AInteriorNetworkTest, GoalsWaitInTheirGroupsForTheirCollisionSection)
{
  fixtures::Network oNetwork = navtest::Row(2);
  // Different floors for the two areas show that each goal takes the height of its own area: -2
  // for goal "a" and -3 for goal "c".
  oNetwork.oAreas[0].fFloorHeight = 2.0f;
  oNetwork.oAreas[1].fFloorHeight = 3.0f;
  oNetwork.oGoals = {fixtures::NetworkGoal::At(1, 1, 0, "a"), fixtures::NetworkGoal::At(2, 2, 0, "b"), fixtures::NetworkGoal::At(5, 1, 1, "c"),
                     fixtures::NetworkGoal::At(6, 1, 1, "d")};
  // Goals "a" and "c" share group 5 across two areas, "b" waits alone in group 3, and "d" is given
  // no group.
  oNetwork.oGoals[0].iGroup = 5;
  oNetwork.oGoals[1].iGroup = 3;
  oNetwork.oGoals[2].iGroup = 5;
  Write("groups", oNetwork);
  // A manager of the test's own, because the notice of a loaded collision section goes in through
  // the manager and reaches the goals from there.
  AInteriorNetworkManager oManager;
  AInteriorNetwork* pNetwork = oManager.LoadNetwork(TPString8("groups"));
  ASSERT_TRUE(pNetwork && pNetwork->HasData());
  // The highest group id plus one, not the number of groups in use: ids 0 to 5 make 6, although
  // only 3 and 5 have members.
  EXPECT_EQ(pNetwork->GetNumGroups(), 6);
  EXPECT_EQ(pNetwork->GetGroupSize(5), 2);
  EXPECT_EQ(pNetwork->GetGroupSize(3), 1);

  MakeTerrain();
  // The terrain was made after the load, and its presence alone settles no height. The goals stay
  // unknown until their section is announced.
  for (TINT32 i = 0; i < 4; i++) EXPECT_FALSE(pNetwork->GetGoalRecord(i)->IsHeightKnown()) << i;
  // The section number 5 selects the group; the model pointer may be null here.
  oManager.OnCollisionModelLoaded(nullptr, 5);
  EXPECT_TRUE(pNetwork->GetGoalRecord(0)->IsHeightKnown());
  EXPECT_EQ(pNetwork->GetGoalRecord(0)->m_fFloorY, -2.0f);
  EXPECT_EQ(pNetwork->GetGoalRecord(2)->m_fFloorY, -3.0f);
  EXPECT_FALSE(pNetwork->GetGoalRecord(1)->IsHeightKnown());
  EXPECT_FALSE(pNetwork->GetGoalRecord(3)->IsHeightKnown());
  // Goals whose height has been settled leave the group, so a group is empty once its section has
  // been dealt with.
  EXPECT_EQ(pNetwork->GetGroupSize(5), 0);
  EXPECT_EQ(pNetwork->GetGroupSize(3), 1);

  // An interface of its own joins a goal's group, and leaves it when it goes.
  {
    // The inner block ends this object's life. Its destruction must take it out of the group, or
    // the network would keep a pointer to a dead object; the size going from 2 back to 1 shows
    // that it does.
    AGoalCollisionUpdateGoalInterface oWaiting;
    pNetwork->AddGoalCollisionUpdate(&oWaiting, pNetwork->GetGoalRecord(1));
    EXPECT_EQ(oWaiting.GetGoal(), pNetwork->GetGoalRecord(1));
    EXPECT_EQ(pNetwork->GetGroupSize(3), 2);
  }
  EXPECT_EQ(pNetwork->GetGroupSize(3), 1);
  AGoalCollisionUpdateGoalInterface oOther;
  // AddToGroup only enters the interface into the group of the given goal. Unlike
  // AddGoalCollisionUpdate it does not attach the goal, so GetGoal() stays null.
  pNetwork->AddToGroup(&oOther, pNetwork->GetGoalRecord(0));
  EXPECT_EQ(oOther.GetGoal(), nullptr);
  EXPECT_TRUE(pNetwork->RemoveGoalCollisionUpdate(&oOther));
  // A second removal finds nothing and answers false, so removing twice is harmless.
  EXPECT_FALSE(pNetwork->RemoveGoalCollisionUpdate(&oOther));
  // Valid group ids end at 69. An id of 70 raises the assertion named below, and the call still
  // returns false.
  EXPECT_FALSE(pNetwork->RemoveFromGroup(&oOther, 70));
  ExpectAssert("a_iGroupId < MAX_NUM_GROUPS");
}

// The damaged networks and what becomes of them.
struct Damage
{
  // Serves as the network's file name and as the label in failure messages, so it has to be unique
  // in the table.
  const char* szName;
  std::function<void(fixtures::Network&)> fnDamage;
  // Expected both from the load and from HasData(): for these files the two always agree.
  bool bLoaded;
  int iAreas;  // areas bound
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class DamagedNetworkTest : public navtest::NavTest
{
protected:
  // Builds an intact network of three areas and one goal and then hands it to the damage function.
  // As the damage comes last, it may change a single field or replace the whole network.
  static fixtures::Network Make(const std::function<void(fixtures::Network&)>& a_rDamage)
  {
    fixtures::Network oNetwork = navtest::Row(3);
    oNetwork.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "bed")};
    a_rDamage(oNetwork);
    return oNetwork;
  }
};

TEST_F(DamagedNetworkTest, CountsAndIndicesAreCheckedWhenTheDataIsBound)
{
  // A count that reaches past the stored records, a negative count, an area whose index is not its
  // place, or a number that is NaN or infinite refuses the whole network. The limit is 550 areas:
  // exactly 550 load, 600 do not. The exception is the primary count: 99 for three areas is
  // corrected and the network kept. The first and last rows are intact data, which shows that the
  // checks do not refuse too much.
  const Damage aDamages[] = {
      {"sound", [](fixtures::Network&) {}, true, 3},
      {"600areas", [](fixtures::Network& n) { n = navtest::Row(600, 1.0f); }, false, 0},
      {"550areas", [](fixtures::Network& n) { n = navtest::Row(550, 1.0f); }, true, 550},
      {"moreareasthanrecords", [](fixtures::Network& n) { n.oDeclaredAreas = 40; }, false, 0},
      {"moregoalsthanrecords", [](fixtures::Network& n) { n.oDeclaredGoals = 100; }, false, 0},
      {"negativegoals", [](fixtures::Network& n) { n.oDeclaredGoals = -1; }, false, 0},
      {"specialsoutside", [](fixtures::Network& n) { n.oDeclaredSpecials = 2; }, false, 0},
      {"cornersoutside", [](fixtures::Network& n) { n.oAreas[2].oDeclaredCorners = 100000; }, false, 0},
      {"cornersoverlinks", [](fixtures::Network& n) { n.oAreas[1].oDeclaredCorners = 6; }, false, 0},
      {"linksoutside", [](fixtures::Network& n) { n.oAreas[2].oDeclaredLinks = 100000; }, false, 0},
      {"negativecorners", [](fixtures::Network& n) { n.oAreas[0].oDeclaredCorners = -4; }, false, 0},
      {"indexnotplace", [](fixtures::Network& n) { n.oAreas[1].iIndex = 2; }, false, 0},
      {"primarycount", [](fixtures::Network& n) { n.iNumPrimary = 99; }, true, 3},
      {"nancorner", [](fixtures::Network& n) { n.oAreas[1].oCorners[0].fX = std::nanf(""); }, false, 0},
      {"infinitenormal", [](fixtures::Network& n) { n.oAreas[1].oCorners[2].fCornerNormalZ = -kInfinity; }, false, 0},
      {"nancentre", [](fixtures::Network& n) { n.oAreas[0].fCentreZ = std::nanf(""); }, false, 0},
      {"infinitebox", [](fixtures::Network& n) { n.oAreas[2].fMaxX = kInfinity; }, false, 0},
      {"nanfloor", [](fixtures::Network& n) { n.oAreas[2].fFloorHeight = std::nanf(""); }, false, 0},
      {"nancostfactor", [](fixtures::Network& n) { n.oAreas[0].fCostFactor = std::nanf(""); }, false, 0},
      {"nanlinkcost", [](fixtures::Network& n) { n.oAreas[1].oLinks[0].second = std::nanf(""); }, false, 0},
      {"infinitelinkcost", [](fixtures::Network& n) { n.oAreas[1].oLinks[0].second = kInfinity; }, false, 0},
      {"nangoal", [](fixtures::Network& n) { n.oGoals[0].fAlternateZ = std::nanf(""); }, false, 0},
      {"infinitefacing", [](fixtures::Network& n) { n.oGoals[0].afFacing[2] = kInfinity; }, false, 0},
      {"nangoalfloor", [](fixtures::Network& n) { n.oGoals[0].fFloorY = std::nanf(""); }, false, 0},
      {"nanspecial", [](fixtures::Network& n) { n.oSpecials.push_back({0, {{1, 2, 3, 1}, {std::nanf(""), 0, 0, 1}}, 0.5f}); }, false, 0},
      {"infinitespecialvalue", [](fixtures::Network& n) { n.oSpecials.push_back({0, {{1, 2, 3, 1}, {4, 0, 0, 1}}, kInfinity}); }, false, 0},
      {"soundspecial", [](fixtures::Network& n) { n.oSpecials.push_back({0, {{1, 2, 3, 1}, {4, 0, 0, 1}}, 0.5f}); }, true, 3},
  };
  for (const Damage& rDamage : aDamages)
  {
    bool bLoaded = false;
    AInteriorNetwork* pNetwork = Load(rDamage.szName, Make(rDamage.fnDamage), &bLoaded);
    EXPECT_EQ(bLoaded, rDamage.bLoaded) << rDamage.szName;
    EXPECT_EQ(pNetwork->HasData(), rDamage.bLoaded) << rDamage.szName;
    EXPECT_EQ(pNetwork->GetNumAreas(), rDamage.iAreas) << rDamage.szName;
    // Matters for the row with a primary count of 99, which has to come down to at most the three
    // areas that exist.
    EXPECT_LE(pNetwork->GetNumPrimaryAreas(), pNetwork->GetNumAreas()) << rDamage.szName;
    // A refused network is left empty, not half bound: no areas and no goals can be reached
    // through it.
    if (!rDamage.bLoaded)
    {
      EXPECT_EQ(pNetwork->GetNumGoals(), 0) << rDamage.szName;
    }
  }
}

TEST_F(DamagedNetworkTest, IndicesOutsideTheNetworkAreLeftOut)
{
  // A single bad index costs only the item that holds it, unlike the bad counts above, which cost
  // the whole network.
  fixtures::Network oNetwork = Make([](fixtures::Network& n) {
    n.oAreas[0].oCorners[2].iNeighbour = 99;  // the +x edge, a portal to area 1
    n.oAreas[1].oCorners[1].iNeighbour = -7;
    // One bad link goes in front of the good ones and one behind, making the list 99, 0, 2, -1.
    // Removing them has to move the good links up, so that 0 and 2 end at places 0 and 1.
    n.oAreas[1].oLinks.insert(n.oAreas[1].oLinks.begin(), {99, 1.0f});
    n.oAreas[1].oLinks.push_back({-1, 1.0f});
    n.oAreas[2].oLinks[0].second = -5.0f;
    n.oGoals.push_back(fixtures::NetworkGoal::At(6, 2, 99, "lost"));
    // 70 is the first group id out of range and 69, given to the next goal, the last one allowed,
    // so the two goals test both sides of the limit.
    n.oGoals.back().iGroup = 70;
    n.oGoals.push_back(fixtures::NetworkGoal::At(6, 2, 1, "kept"));
    n.oGoals.back().iGroup = 69;
  });
  bool bLoaded = false;
  AInteriorNetwork* pNetwork = Load("indices", oNetwork, &bLoaded);
  ASSERT_TRUE(bLoaded);
  EXPECT_EQ(pNetwork->GetNode(0)->GetEdge(2).m_iNeighbour, -1);
  EXPECT_EQ(pNetwork->GetNode(1)->GetEdge(1).m_iNeighbour, -1);
  ASSERT_EQ(pNetwork->GetNode(1)->GetNumLinks(), 2);
  EXPECT_EQ(pNetwork->GetNode(1)->GetLink(0).m_iArea, 0);
  EXPECT_EQ(pNetwork->GetNode(1)->GetLink(1).m_iArea, 2);
  // The stored cost of -5 is raised to 0; the link itself stays.
  EXPECT_EQ(pNetwork->GetNode(2)->GetLink(0).m_fCost, 0.0f);
  // The goal keeps its record and its place among the goals, but belongs to no area and no group.
  EXPECT_EQ(pNetwork->GetGoalRecord(1)->GetAreaIndex(), -1);
  EXPECT_EQ(pNetwork->GetGoalRecord(1)->GetGroupId(), -1);
  EXPECT_EQ(pNetwork->GetGoalRecord(2)->GetGroupId(), 69);
  // Loaded without terrain: only the goal of group 69 waits.
  EXPECT_EQ(pNetwork->GetNumGroups(), 70);
  EXPECT_EQ(pNetwork->GetGroupSize(69), 1);
  // The search still runs through what is left.
  AInteriorNetworkPath oPath;
  // The edge from area 0 to area 1 has lost its neighbour, but the links of area 0 were not
  // touched, so the route 0, 1, 2 is still found.
  EXPECT_TRUE(pNetwork->FindPath(0, 2, oPath));
  EXPECT_EQ(oPath.GetNumAreas(), 3);
}

TEST_F(DamagedNetworkTest, TruncatedFilesAreRefused)
{
  const std::vector<uint8_t> oBytes = fixtures::NetworkFile(Make([](fixtures::Network&) {}));
  // Cuts at nothing at all, after a few bytes, and at a third and a half of the file, so that
  // reading breaks off at different depths.
  for (size_t uiSize : {size_t(0), size_t(12), oBytes.size() / 3, oBytes.size() / 2})
  {
    const std::string oName = "cut" + std::to_string(uiSize);
    WriteBytes(oName, std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(uiSize)));
    // Starts true, so the load has to clear it; a flag that was never written would fail the
    // check.
    bool bLoaded = true;
    AInteriorNetwork* pNetwork = LoadFile(oName, &bLoaded);
    EXPECT_FALSE(bLoaded) << uiSize;
    EXPECT_FALSE(pNetwork->HasData()) << uiSize;
  }
}

// The refusals and corrections are logged as errors.
TEST(AInteriorNetworkLogTest, DamagedNetworksAreLoggedAsErrors)
{
  testsupport::TTempFolder oFolder;
  std::filesystem::create_directories("Data/Networks");
  fixtures::WriteNetworkFile("Data/Networks/big.kvz", navtest::Row(600, 1.0f));
  fixtures::Network oIndices = navtest::Row(2);
  // Together with the group id of 70 below, this makes two bad indices, the number the expected
  // log line reports.
  oIndices.oAreas[0].oCorners[0].iNeighbour = 99;
  oIndices.oGoals = {fixtures::NetworkGoal::At(1, 1, 0, "g")};
  oIndices.oGoals[0].iGroup = 70;
  fixtures::WriteNetworkFile("Data/Networks/indices.kvz", oIndices);
  std::vector<uint8_t> oCut = fixtures::NetworkFile(oIndices);
  oCut.resize(oCut.size() / 2);
  fixtures::WriteBytes("Data/Networks/cut.kvz", oCut);

  // Runs in a child process, so that the log can be compared as the child's output and the library
  // can be created and destroyed apart from the other tests.
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TUtil::VorlenCreate(TUtil::VORLENParams());
    {
      // The nested blocks fix the order of the teardown: first the manager with its networks, then
      // the log echo, then the string pool, and VorlenDestroy() last.
      testsupport::TStringPoolScope oStrings;
      gametest::TLogEcho oLog;
      {
        AInteriorNetworkManager oManager;
        for (const char* szName : {"big", "indices", "cut", "a_network_name_of_34_characters_xx"})
        {
          AInteriorNetwork* pNetwork = oManager.LoadNetwork(TPString8(szName));
          // Written after each load, so the expected lines tie every log message to the network
          // that caused it. A name that is too long gives a null pointer, while a damaged file
          // gives a network without data.
          gametest::Report("%s: %s", szName, !pNetwork ? "refused" : pNetwork->HasData() ? "data" : "no data");
        }
        // The two networks without data are still held by the manager and counted; the one with
        // the overlong name was never added.
        CHILD_CHECK(oManager.GetNumNetworks() == 3);
        AInteriorNetwork* pIndices = oManager.FindNetwork(TPString8("indices"));
        // An unknown goal name is logged and answered with goal 0, not with null, so a caller
        // cannot tell a miss by the pointer.
        CHILD_CHECK(pIndices && pIndices->GetGoal(TPString8("nothing")) == pIndices->GetGoalRecord(0));
      }
      oLog.Stop();
    }
    TUtil::VorlenDestroy();
    // The number of failed checks becomes the exit code, so 0 means that all of them held.
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  const std::vector<std::string> aLines = oResult.Lines();
  const std::vector<std::string> aExpected = {
      "AInteriorNetwork: 'big' is refused: 600 areas, more than 550",
      "big: no data",
      "AInteriorNetwork: 'indices' has 2 indices outside the network; they are left out",
      "indices: data",
      "could not load 'Data/Networks/cut.kvz'",
      "cut: no data",
      "AInteriorNetworkManager: the network name 'a_network_name_of_34_characters_xx' is too long",
      "a_network_name_of_34_characters_xx: refused",
      "Couldn't find goal nothing",
  };
  const std::vector<int> aiOrder = gametest::FindInOrder(aLines, aExpected);
  // A negative position means that the line was not found in its turn. Each expected line is
  // checked separately, so a failure names the missing one and prints the whole output.
  for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << aExpected[i] << "\n" << oResult.m_oOutput;
}

}  // namespace
