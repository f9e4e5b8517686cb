// The network manager (loading, persistence, the current network, lookups
// across networks), the path record and the agent record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "File/TKVZ.h"
#include "Fixtures/AssetWriter.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

// Checks how named networks are loaded, shared, kept and dropped, how a route is stored, and how
// an agent's state survives a save. The fixture writes one two-area layout to disk under four
// names, then builds a fresh manager, so the manager tests tell networks apart by pointer and not
// by content. The path and agent tests need neither files nor manager: they fill their records
// directly and read the fields back. Steps within a test build on one another, so an expected
// count, current network or path head follows from the calls above it.
class AInteriorNetworkManagerTest : public navtest::NavTest
{
protected:
  void SetUp() override
  {
    // The base fixture goes up first and comes down last; the files are written before the manager
    // exists, so that its loads find them.
    NavTest::SetUp();
    fixtures::Network oBarn = navtest::Row(2);
    oBarn.oAreas[1].oName = "stall";
    // Both goals are called "hay", one in the middle of each area, so a search by that name has
    // two candidates in every one of the four files.
    oBarn.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "hay"), fixtures::NetworkGoal::At(6, 2, 1, "hay")};
    for (const char* szName : {"barn", "barn_loft", "house", "shed"}) Write(szName, oBarn);
    m_pManager = std::make_unique<AInteriorNetworkManager>();
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    // Undoes SetUp in reverse: the services go before the manager, and the base fixture last.
    testsupport::TGameServices::Clear();
    m_pManager.reset();
    m_pFile.reset();
    NavTest::TearDown();
  }

  // The array "AInteriorNetwork" of a property tree naming the networks.
  const PBPropertyValue* Names(const std::vector<std::string>& a_rNames)
  {
    // LoadNetworks takes its names as a PBPropertyValue, so the tree is written to names.kvz and
    // read back to get one.
    fixtures::PropertyBlock oMain;
    oMain.Add("AInteriorNetwork", fixtures::PropertyValue::Strings(a_rNames));
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("Main", rSection, fixtures::AddPropertyTree(rSection, oMain));
    oWriter.WriteFile("names.kvz");
    // The member keeps the file loaded after the return, because the result is looked up in it.
    // The next call replaces the file, so a result has to be used before another is asked for.
    m_pFile = std::make_unique<TKVZ>();
    // EXPECT and not ASSERT: gtest's fatal assertions return without a value, which this function
    // cannot do.
    EXPECT_EQ(m_pFile->Load("names.kvz", 0), TKVZ::LOAD_OK);
    const PBProperties* pMain = PBProperties::GetMainFromKVZ(*m_pFile);
    return pMain ? pMain->GetProperty("AInteriorNetwork") : nullptr;
  }

  std::unique_ptr<AInteriorNetworkManager> m_pManager;
  std::unique_ptr<TKVZ> m_pFile;
};

TEST_F(AInteriorNetworkManagerTest, ANetworkIsLoadedOnceByName)
{
  AInteriorNetwork* pBarn = m_pManager->LoadNetwork(TPString8("barn"));
  ASSERT_NE(pBarn, nullptr);
  EXPECT_TRUE(pBarn->HasData());
  // The second load hands out the network already listed, so the count stays at 1.
  EXPECT_EQ(m_pManager->LoadNetwork(TPString8("barn")), pBarn);
  EXPECT_EQ(m_pManager->GetNumNetworks(), 1);
  EXPECT_EQ(m_pManager->FindNetwork(TPString8("barn")), pBarn);
  // "house" has a file on disk, but finding looks among the loaded networks and does not load.
  EXPECT_EQ(m_pManager->FindNetwork(TPString8("house")), nullptr);

  // A name without a file still gives a listed network, without data.
  AInteriorNetwork* pMissing = m_pManager->LoadNetwork(TPString8("nowhere"));
  ASSERT_NE(pMissing, nullptr);
  EXPECT_FALSE(pMissing->HasData());
  EXPECT_EQ(m_pManager->GetNumNetworks(), 2);
  // The list keeps the order of loading: the network after "barn" is the one loaded second.
  EXPECT_EQ(m_pManager->GetNextNetwork(m_pManager->GetFirstNetwork()), pMissing);
}

TEST_F(AInteriorNetworkManagerTest, NamesThatDoNotFitThePathAndAFullPoolAreRefused)
{
  // 33 characters is the longest name accepted. There is no file for it, yet its network takes a
  // slot, which the count of 1 below shows; the 34-character name takes none.
  const std::string o33(33, 'n'), o34(34, 'n');
  EXPECT_NE(m_pManager->LoadNetwork(TPString8(o33.c_str())), nullptr);
  EXPECT_EQ(m_pManager->LoadNetwork(TPString8(o34.c_str())), nullptr);
  EXPECT_EQ(m_pManager->GetNumNetworks(), 1);

  // Starts at 1 because the 33-character name already holds a slot, so this loop fills the pool
  // exactly. "net3", given back below, is one of these.
  for (int i = 1; i < AInteriorNetworkManager::MAX_NUM_NETWORKS; i++) EXPECT_NE(m_pManager->LoadNetwork(TPString8(("net" + std::to_string(i)).c_str())), nullptr);
  EXPECT_EQ(m_pManager->GetNumNetworks(), AInteriorNetworkManager::MAX_NUM_NETWORKS);
  EXPECT_EQ(m_pManager->LoadNetwork(TPString8("thirteenth")), nullptr);
  // A full pool is reported as well as refused, and the networks already held stay.
  ExpectAssert("TTRUE == T2GenericObjectPool::CanAllocate( ObjectSize )");
  EXPECT_EQ(m_pManager->GetNumNetworks(), AInteriorNetworkManager::MAX_NUM_NETWORKS);
  // A slot given back is used again.
  m_pManager->UnloadNetwork(m_pManager->FindNetwork(TPString8("net3")), TFALSE);
  // The same name that was refused a moment ago now gets the slot "net3" gave back.
  EXPECT_NE(m_pManager->LoadNetwork(TPString8("thirteenth")), nullptr);
}

TEST_F(AInteriorNetworkManagerTest, LoadedNetworksAndTheCurrentOneFollowPersistence)
{
  // The flag says whether the networks loaded are persistent: these two are not, "barn" below is.
  m_pManager->LoadNetworks(Names({"house", "shed"}), TFALSE);
  ASSERT_EQ(m_pManager->GetNumNetworks(), 2);
  // The first name of the array becomes current, not the last one loaded.
  EXPECT_EQ(m_pManager->GetNetwork(), m_pManager->FindNetwork(TPString8("house")));
  m_pManager->LoadNetworks(Names({"barn"}), TTRUE);
  // A later call moves the current network to its own first name, although "house" is still
  // loaded.
  EXPECT_EQ(m_pManager->GetNetwork(), m_pManager->FindNetwork(TPString8("barn")));
  m_pManager->LoadNetworks(nullptr, TTRUE);

  // A reset unloads all but the persistent ones and forgets the current.
  EXPECT_TRUE(m_pManager->Reset());
  EXPECT_EQ(m_pManager->GetNumNetworks(), 1);
  // The current network is forgotten even though it was "barn", which survives the reset.
  EXPECT_EQ(m_pManager->GetNetwork(), nullptr);
  AInteriorNetwork* pBarn = m_pManager->FindNetwork(TPString8("barn"));
  ASSERT_NE(pBarn, nullptr);
  EXPECT_TRUE(pBarn->IsPersistent());

  // Without force, a persistent network is left in place; the count below stays at 1.
  m_pManager->UnloadNetwork(pBarn, TFALSE);
  EXPECT_EQ(m_pManager->GetNumNetworks(), 1);
  // Unloading a persistent network by name leaves it loaded and current.
  m_pManager->UnloadNetworkNamed(TPString8("barn"));
  // Reset left no current network, and nothing but lookups and the two unload calls ran since.
  // "barn" is current again here without a call to SetCurrentNetwork.
  EXPECT_EQ(m_pManager->GetNetwork(), pBarn);
  EXPECT_EQ(m_pManager->GetNumNetworks(), 1);
  // "shed" has a file but was unloaded by the reset. Choosing it neither loads it nor keeps the
  // old choice: the current network becomes null.
  EXPECT_EQ(m_pManager->SetCurrentNetwork(TPString8("shed")), nullptr);
  EXPECT_EQ(m_pManager->GetNetwork(), nullptr);
  // With no current network, the first in the list stands in, here the one that is left.
  EXPECT_EQ(m_pManager->GetCurrentOrFirstNetwork(), pBarn);
  // Makes "barn" current again, so that the forced unload below has a current network to clear.
  EXPECT_EQ(m_pManager->SetCurrentNetwork(TPString8("barn")), pBarn);
  // Forced, it goes; the current network with it.
  m_pManager->UnloadNetwork(pBarn, TTRUE);
  EXPECT_EQ(m_pManager->GetNumNetworks(), 0);
  EXPECT_EQ(m_pManager->GetNetwork(), nullptr);
  // A null network is accepted, here with an empty list.
  m_pManager->UnloadNetwork(nullptr, TTRUE);
}

TEST_F(AInteriorNetworkManagerTest, AreasGoalsAndNetworksAreFoundAcrossNetworks)
{
  AInteriorNetwork* pBarn = m_pManager->LoadNetwork(TPString8("barn"));
  AInteriorNetwork* pLoft = m_pManager->LoadNetwork(TPString8("barn_loft"));
  // A listed network without data, for the lookups below that find the network but nothing in it.
  m_pManager->LoadNetwork(TPString8("nowhere"));
  EXPECT_EQ(m_pManager->FindNetworkContaining("loft"), pLoft);
  // Both loaded names contain "barn"; the expected one was loaded first.
  EXPECT_EQ(m_pManager->FindNetworkContaining("barn"), pBarn);
  EXPECT_EQ(m_pManager->FindNetworkContaining("attic"), nullptr);

  AInteriorNetwork* pFound = nullptr;
  EXPECT_EQ(m_pManager->FindArea(TPString8("barn"), TPString8("stall"), pFound), pBarn->GetNode(1));
  EXPECT_EQ(pFound, pBarn);
  EXPECT_EQ(m_pManager->FindArea(TPString8("barn"), TPString8("attic"), pFound), nullptr);
  // When the area is missing, the network handed back is null too, although "barn" itself exists.
  // FindFreeGoal below differs.
  EXPECT_EQ(pFound, nullptr);
  EXPECT_EQ(m_pManager->FindArea(TPString8("nowhere"), TPString8("stall"), pFound), nullptr);

  AInteriorGoal* pHay = m_pManager->FindFreeGoal(TPString8("barn_loft"), TPString8("hay"), pFound);
  EXPECT_EQ(pFound, pLoft);
  ASSERT_NE(pHay, nullptr);
  // Both networks hold the same goals, so the goal's own network shows that the right one was
  // searched. Which of the two "hay" goals comes back is left open.
  EXPECT_EQ(pHay->GetNetwork(), pLoft);
  EXPECT_EQ(m_pManager->FindFreeGoal(TPString8("barn"), TPString8("water"), pFound), nullptr);
  // A missing goal still leaves the network that was searched in pFound, even one without data; it
  // is null just for a name that is not loaded.
  EXPECT_EQ(pFound, pBarn);
  EXPECT_EQ(m_pManager->FindFreeGoal(TPString8("nowhere"), TPString8("hay"), pFound), nullptr);
  EXPECT_EQ(pFound, m_pManager->FindNetwork(TPString8("nowhere")));
  EXPECT_EQ(m_pManager->FindFreeGoal(TPString8("attic"), TPString8("hay"), pFound), nullptr);
  EXPECT_EQ(pFound, nullptr);

  // An interface waiting on one of them leaves every network's groups.
  AGoalCollisionUpdateGoalInterface oWaiting;
  fixtures::Network oGrouped = navtest::Row(1);
  oGrouped.oGoals = {fixtures::NetworkGoal::At(1, 1, 0, "g")};
  oGrouped.oGoals[0].iGroup = 2;
  Write("grouped", oGrouped);
  AInteriorNetwork* pGrouped = m_pManager->LoadNetwork(TPString8("grouped"));
  pGrouped->AddGoalCollisionUpdate(&oWaiting, pGrouped->GetGoalRecord(0));
  // The group counts the goal itself and the waiting interface: 1 + 1 = 2. Removing the interface
  // brings it back to 1.
  EXPECT_EQ(pGrouped->GetGroupSize(2), 2);
  m_pManager->RemoveGoalCollisionUpdate(&oWaiting);
  EXPECT_EQ(pGrouped->GetGroupSize(2), 1);
  // oWaiting is a local that dies before TearDown releases the networks, so it must be out of
  // their lists by then.
  EXPECT_FALSE(oWaiting.IsLinked());
}

TEST(AInteriorNetworkPathTest, ThePathFillsFromTheBack)
{
  // These tests have no fixture, so this one brings its own assert counter.
  testsupport::TAssertCounter oAsserts;
  AInteriorNetworkPath oPath;
  // The head is the index of the first area; an empty path has it one past the end of the 550
  // slots. Pushing 5 and then 3 fills slots 549 and 548, so the head is 548 and area 0 is the one
  // pushed last.
  EXPECT_EQ(oPath.m_iPathHead, 550);
  EXPECT_EQ(oPath.m_iGoalIndex, -1);
  EXPECT_EQ(oPath.m_iAuxiliaryIndex, -1);
  oPath.PushFront(5);
  oPath.PushFront(3);
  EXPECT_EQ(oPath.GetArea(0), 3);
  EXPECT_EQ(oPath.GetArea(1), 5);
  EXPECT_EQ(oPath.m_iPathHead, 548);
  oPath.PopFront(1);
  EXPECT_EQ(oPath.GetNumAreas(), 1);
  EXPECT_EQ(oPath.GetArea(0), 5);
  oPath.PopFront(0);
  // Popping more areas than are left empties the path without an assert and puts the head back at
  // 550.
  oPath.PopFront(9);
  EXPECT_TRUE(oPath.IsEmpty());
  EXPECT_EQ(oPath.m_iPathHead, 550);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();

  // Outside the route and beyond the array: reported and refused.
  EXPECT_EQ(oPath.GetArea(0), -1);
  EXPECT_TRUE(oAsserts.Saw("a_iIndex >= 0 && a_iIndex < m_iNumPathAreas"));
  // From empty, 550 pushes bring the head down to 0. One more is refused and changes nothing: area
  // 0 is still 549, the last value that went in.
  for (int i = 0; i < 550; i++) ASSERT_TRUE(oPath.PushFront(TUINT16(i)));
  EXPECT_FALSE(oPath.PushFront(1));
  EXPECT_TRUE(oAsserts.Saw("m_iPathHead > 0"));
  EXPECT_EQ(oPath.GetNumAreas(), 550);
  EXPECT_EQ(oPath.GetArea(0), 549);
}

TEST(AInteriorNetworkPathTest, ClearKeepsTheFailureAndResetClearsEverything)
{
  AInteriorNetworkPath oPath;
  const TVector4 vPoint(1, 2, 3, 1), vFacing(0, 0, 1, 1);
  // Waypoint and destination differ by 0.005 in x and z, which still counts as the same place; the
  // heights 2 and 9 are not compared. A gap of 0.02 in x, set next, is too much.
  oPath.SetTargets(vPoint, TVector4(1.005f, 9, 3.005f, 1), vFacing);
  EXPECT_TRUE(oPath.IsWaypointDestination());
  oPath.m_vDestination.x = 1.02f;
  EXPECT_FALSE(oPath.IsWaypointDestination());
  oPath.PushFront(4);
  oPath.m_iGoalIndex = 2;
  oPath.m_iAuxiliaryIndex = 0;
  oPath.m_uiFlags |= AInteriorNetworkPath::FLAG_SEARCH_FAILED;
  oPath.SetOverridePoint(vPoint);
  // SetOverridePoint raises its own flag and leaves the failure flag standing.
  EXPECT_EQ(oPath.m_uiFlags, AInteriorNetworkPath::FLAG_SEARCH_FAILED | AInteriorNetworkPath::FLAG_OVERRIDE_POINT);

  // Clear drops the route, the auxiliary index and the override point with its flag. The goal
  // index, the waypoint and the failure flag outlive it.
  oPath.Clear();
  EXPECT_TRUE(oPath.IsEmpty());
  EXPECT_EQ(oPath.m_uiFlags, AInteriorNetworkPath::FLAG_SEARCH_FAILED);
  EXPECT_EQ(oPath.m_iAuxiliaryIndex, -1);
  EXPECT_EQ(oPath.m_iGoalIndex, 2);
  EXPECT_TRUE(oPath.m_vOverridePoint.IsEqual(TVector4::VEC_ZERO));
  EXPECT_TRUE(oPath.m_vWaypoint.IsEqual(vPoint));

  // Reset also takes what Clear left: the failure flag, the goal index and the waypoint.
  oPath.Reset();
  EXPECT_EQ(oPath.m_uiFlags, 0);
  EXPECT_EQ(oPath.m_iGoalIndex, -1);
  EXPECT_TRUE(oPath.m_vWaypoint.IsEqual(TVector4::VEC_ZERO));
  // Destination and facing stay.
  EXPECT_EQ(oPath.m_vDestination.x, 1.02f);
  EXPECT_TRUE(oPath.m_vFacing.IsEqual(vFacing));
}

TEST(AInteriorNetworkAgentTest, AnAgentSavesItsRadiusAreaAndPosition)
{
  AInteriorNetworkAgent oAgent;
  EXPECT_EQ(oAgent.m_fRadius, 1.0f);
  EXPECT_EQ(oAgent.m_iArea, -1);
  EXPECT_EQ(oAgent.m_uiCollisionMask, 0u);
  oAgent.m_oPath.PushFront(3);
  // Placing an agent empties its path, so the area pushed above is gone.
  oAgent.Place(TVector4(4, 5, 6, 1), 7);
  EXPECT_TRUE(oAgent.m_oPath.IsEmpty());
  oAgent.m_fRadius = 0.45f;
  oAgent.m_oPath.PushFront(7);

  TUINT8 aData[64] = {};
  AHackedQuickSave::Buffer oOut(aData, sizeof(aData));
  oAgent.Save(&oOut);
  // 4 bytes of radius, 4 of area and 16 of position. The path is not part of the record, though
  // one is set here, and the loaded agent's path is empty.
  EXPECT_EQ(oOut.GetCursor(), 24u);
  TFLOAT fRadius;
  // Copied out bytewise, as a byte buffer may not be read through a float pointer. The radius
  // comes first in the record.
  memcpy(&fRadius, aData, 4);
  EXPECT_EQ(fRadius, 0.45f);

  AInteriorNetworkAgent oLoaded;
  AHackedQuickSave::Buffer oIn(aData, sizeof(aData));
  oLoaded.Load(&oIn);
  EXPECT_EQ(oIn.GetCursor(), 24u);
  EXPECT_EQ(oLoaded.m_fRadius, 0.45f);
  EXPECT_EQ(oLoaded.m_iArea, 7);
  EXPECT_TRUE(oLoaded.m_vPosition.IsEqual(TVector4(4, 5, 6, 1)));
  EXPECT_TRUE(oLoaded.m_oPath.IsEmpty());
}

TEST(AInteriorNetworkAgentTest, ASavedRadiusOrPlaceNoAgentCanHaveIsNotTaken)
{
  const float fNaN = std::nanf("");
  const float fInfinity = std::numeric_limits<float>::infinity();
  const struct
  {
    float fRadius;
    float fX;
    // A refused value leaves what the agent had before the load: 0.5 for the radius, 9 for x.
    // Radius and place are judged apart, so a radius of NaN still lets x = 4 in, and an x of NaN
    // still lets the radius 0.3 in.
    float fExpectedRadius;
    float fExpectedX;
  } aCases[] = {
      {0.3f, 4.0f, 0.3f, 4.0f},
      {fNaN, 4.0f, 0.5f, 4.0f},
      {fInfinity, 4.0f, 0.5f, 4.0f},
      {0.0f, 4.0f, 0.5f, 4.0f},
      {-2.0f, 4.0f, 0.5f, 4.0f},
      {1.0e30f, 4.0f, 0.5f, 4.0f},
      {0.3f, fNaN, 0.3f, 9.0f},
      {0.3f, -fInfinity, 0.3f, 9.0f},
  };
  for (const auto& rCase : aCases)
  {
    // Names the failing row in the output, as the checks are the same for each.
    SCOPED_TRACE(testing::Message() << rCase.fRadius << " at " << rCase.fX);
    TUINT8 aData[64] = {};
    AHackedQuickSave::Buffer oOut(aData, sizeof(aData));
    AInteriorNetworkAgent oSaved;
    oSaved.m_fRadius = rCase.fRadius;
    oSaved.Place(TVector4(rCase.fX, 5, 6, 1), 2);
    oSaved.Save(&oOut);
    AInteriorNetworkAgent oLoaded;
    // Set before the load and different from the saved values, so that the result shows which of
    // the two was kept.
    oLoaded.m_fRadius = 0.5f;
    oLoaded.Place(TVector4(9, 5, 6, 1), 0);
    AHackedQuickSave::Buffer oIn(aData, sizeof(aData));
    oLoaded.Load(&oIn);
    // The whole record is read even when part of it is refused, so whatever follows in a save is
    // still found at its place.
    EXPECT_EQ(oIn.GetCursor(), 24u);
    EXPECT_EQ(oLoaded.m_fRadius, rCase.fExpectedRadius);
    EXPECT_EQ(oLoaded.m_vPosition.x, rCase.fExpectedX);
  }
}

}  // namespace
