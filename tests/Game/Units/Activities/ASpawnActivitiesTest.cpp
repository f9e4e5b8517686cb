// The spawn, add-units and remove-units activities on the interaction
// fixture's units.
#include <algorithm>
#include <memory>
#include <vector>

#include "Fixtures/NetworkWriter.h"

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/ASpawnActivity.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Plays spawn, addunits and removeunits blocks and checks which units exist, where they stand and
// who takes part afterwards. Play builds the activities and a sequence on the given units; a test
// then runs Frame or calls Update on an activity itself to see whether it is still waiting.
// Results are read back from the unit list, the steers, the sequence and the assert record. A test
// that plays more than once resets m_pManager first and takes its sequence and activity pointers
// anew. The derived network fixture adds two interior networks and a named goat, to follow a unit
// from one network to another.
class ASpawnActivitiesTest : public KindsTest
{
protected:
  // Leaves out units marked for deletion, so a destroyed unit stops counting even while it is
  // still listed. The result keeps the order of Units(), which the unspawn test relies on.
  std::vector<AUnit*> OfType(const char* a_szType)
  {
    std::vector<AUnit*> aUnits;
    for (AUnit* pUnit : Units())
      if (pUnit->GetUnitType() == Type(a_szType) && !pUnit->IsMarkedForDeletion()) aUnits.push_back(pUnit);
    return aUnits;
  }
  // Uses the steer without a check, so the unit must have one.
  static TVector4 Position(AUnit* a_pUnit)
  {
    TVector4 vPosition;
    a_pUnit->GetSteer()->GetPosition(vPosition);
    return vPosition;
  }
  // Hides the fixture's Spawn, which makes units. That is why the tests write KindsTest::Spawn for
  // a unit and plain Spawn for an activity block.
  static PropertyNode Spawn(Entries a_aKeys) { return PropertyNode::Block(a_aKeys); }
};

TEST_F(ASpawnActivitiesTest, SpawnUpToCountsTheLiveUnitsOfTheType)
{
  // The block asks for 3 with "spawnupto". With 2 live lambs one is added, giving 3; with 4 the
  // count is already passed, so none is added and none removed.
  const struct
  {
    int iLive;
    size_t uiAfter;
  } aCases[] = {{2, 3}, {4, 4}};
  for (const auto& rCase : aCases)
  {
    m_pManager.reset();
    // Clears the lambs of the round before; otherwise the second case would start with 3 + 4 lambs
    // instead of 4.
    for (AUnit* pLamb : OfType("lamb")) m_pUnits->DestroyUnit(pLamb);
    for (int i = 0; i < rCase.iLive; i++) KindsTest::Spawn("lamb");
    AUnit* pCow = KindsTest::Spawn("cow");
    ASSERT_NE(Play({{"spawn", Spawn({{"unittype", PropertyNode::String("lamb")}, {"count", PropertyNode::Int(3)}, {"spawnupto", PropertyNode::Bool(true)}})}},
                   {pCow}),
              nullptr);
    Frame();
    EXPECT_EQ(OfType("lamb").size(), rCase.uiAfter) << rCase.iLive;
  }
}

TEST_F(ASpawnActivitiesTest, RandomHeightsAddUpFromPassToPass)
{
  AUnit* pCow = KindsTest::Spawn("cow");
  // Both ends of the range are 1, so the draw is fixed. The heights become 1, 1 + 1 = 2 and 2 + 1
  // = 3, since a pass adds to the height the last one left.
  ASSERT_NE(Play({{"spawn", Spawn({{"unittype", PropertyNode::String("lamb")},
                                   {"count", PropertyNode::Int(3)},
                                   {"randomy", PropertyNode::Array({PropertyNode::Float(1.0f), PropertyNode::Float(1.0f)})}})}},
                 {pCow}),
            nullptr);
  Frame();
  std::vector<float> aHeights;
  for (AUnit* pLamb : OfType("lamb")) aHeights.push_back(Position(pLamb).y);
  // Sorted, so the check does not depend on the order of the unit list.
  std::sort(aHeights.begin(), aHeights.end());
  EXPECT_EQ(aHeights, (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST_F(ASpawnActivitiesTest, ATeleportWaitsWhileTheUnitIsInView)
{
  ViewCameras oCameras;
  // The box around the origin takes in the lamb at (2, 0, 2).
  oCameras.SetBox(unitstest::Point(0.0f, 0.0f, 0.0f), 10.0f);
  AUnit* pCow = KindsTest::Spawn("cow");
  AUnit* pLamb = KindsTest::Spawn("lamb", unitstest::Point(2.0f, 0.0f, 2.0f));
  m_pNames->SetUnitName(TPString8("dolly"), pLamb->GetId());
  // Without an area or a goal the unit goes to the origin.
  auto fnTeleport = [](bool a_bIgnore) {
    return PropertyNode::Block({{"teleport", PropertyNode::Bool(true)}, {"name", PropertyNode::String("dolly")}, {"ignorefrustrum", PropertyNode::Bool(a_bIgnore)}});
  };
  AInteractionSequence* pSequence = Play({{"spawn", fnTeleport(false)}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  AInteractionActivity* pTeleport = m_pManager->GetActivityByIndex(0);
  // Being in view is a reason to wait, not to fail: the activity stays running and the lamb keeps
  // its place.
  EXPECT_EQ(pTeleport->Update(pSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_FLOAT_EQ(Position(pLamb).x, 2.0f);
  // Out of the box: it moves, and no unit is made.
  oCameras.SetBox(unitstest::Point(100.0f, 0.0f, 0.0f), 10.0f);
  // The same activity object is updated again, which shows that the wait ends by itself once the
  // view has moved.
  EXPECT_EQ(pTeleport->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FLOAT_EQ(Position(pLamb).x, 0.0f);
  EXPECT_EQ(OfType("lamb").size(), 1u);

  oCameras.SetBox(unitstest::Point(0.0f, 0.0f, 0.0f), 10.0f);
  // Put back to x 2, because the first teleport left the lamb at x 0 and the last check would pass
  // without any move.
  pLamb->GetSteer()->SetPosition(unitstest::Point(2.0f, 0.0f, 2.0f));
  m_pManager.reset();
  pSequence = Play({{"spawn", fnTeleport(true)}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  // The lamb is in view again, but with "ignorefrustrum" the first update already finishes.
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FLOAT_EQ(Position(pLamb).x, 0.0f);
}

TEST_F(ASpawnActivitiesTest, UnspawnByTypeAndNothingWithoutAType)
{
  AUnit* pCow = KindsTest::Spawn("cow");
  for (int i = 0; i < 3; i++) KindsTest::Spawn("lamb");
  // Taken before the play, to know the original order. Afterwards the pointers are only compared,
  // never followed, as two of the lambs are gone by then.
  const std::vector<AUnit*> aLambs = OfType("lamb");
  ASSERT_NE(Play({{"spawn", Spawn({{"unspawn", PropertyNode::Bool(true)}, {"unittype", PropertyNode::String("lamb")}, {"count", PropertyNode::Int(2)}})},
                  {"spawn", Spawn({{"unittype", PropertyNode::String("nosuchtype")}, {"count", PropertyNode::Int(2)}})}},
                 {pCow}),
            nullptr);
  Frame();
  // The first two in unit-list order went; a type that is not there spawns nothing.
  EXPECT_EQ(OfType("lamb"), std::vector<AUnit*>{aLambs[2]});
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASpawnActivitiesTest, RemovingFromAPairReleasesTheObstructionFromThreeKeepsIt)
{
  // Starts once with two participants and once with three, so that one and two are left after the
  // removal.
  for (int iUnits : {2, 3})
  {
    m_pManager.reset();
    std::vector<AUnit*> aUnits = {KindsTest::Spawn("cow"), KindsTest::Spawn("chicken")};
    if (iUnits == 3) aUnits.push_back(KindsTest::Spawn("farmer"));
    AInteractionSequence* pSequence = Play({{"removeunits", PropertyNode::Block({{"category", PropertyNode::String("primary")}})}}, aUnits);
    ASSERT_NE(pSequence, nullptr);
    auto* pMessage = static_cast<AKinematicsObstructionActivityMessage*>(
        pSequence->AttachMessage(&TGetClass(AKinematicsObstructionActivityMessage), TPString8()));
    ASSERT_NE(pMessage, nullptr);
    // The obstruction must exist before the update, or there would be nothing to release or keep.
    ASSERT_TRUE(pMessage->CreateObstruction());
    EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
    EXPECT_EQ(pSequence->GetNumParticipants(), iUnits - 1);
    // Started with two, the obstruction is gone; started with three, two participants remain and
    // it stays.
    EXPECT_EQ(pMessage->GetObstruction() == nullptr, iUnits == 2) << iUnits;
    // Ends the sequence while its manager still exists, as the next round resets the manager.
    pSequence->Finish(TFALSE);
  }
}

TEST_F(ASpawnActivitiesTest, AddUnitsWithoutANameAndNobodyNearAddsNobody)
{
  AUnit* pCow = KindsTest::Spawn("cow");
  // Placed 20 units off, so that a unit exists but is not near.
  KindsTest::Spawn("chicken", unitstest::Point(20.0f, 0.0f, 0.0f));
  AInteractionSequence* pSequence = Play({{"addunits", PropertyNode::Block({})}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  // With no unit found the activity finishes at once and does not hold up the sequence.
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pSequence->GetNumParticipants(), 1);
}

TEST_F(ASpawnActivitiesTest, AddUnitsWaitsForABusyNamedUnitOrPullsItOut)
{
  AUnit* pCow = KindsTest::Spawn("cow");
  AUnit* pFarmer = KindsTest::Spawn("farmer");
  m_pNames->SetUnitName(TPString8("tam"), pFarmer->GetId());
  // Both blocks name the same farmer and differ in "block" and "force", so the two ways can be
  // compared on one busy unit.
  AInteractionSequence* pSequence = Play({{"addunits", PropertyNode::Block({{"unitname", PropertyNode::String("tam")}, {"block", PropertyNode::Bool(true)}})},
                                          {"addunits", PropertyNode::Block({{"unitname", PropertyNode::String("tam")}, {"force", PropertyNode::Bool(true)}})}},
                                         {pCow});
  ASSERT_NE(pSequence, nullptr);
  // The farmer is busy in an interaction of his own.
  const AUnit* apFarmer[] = {pFarmer};
  ASSERT_NE(m_pManager->AssignInteractionToUnits(apFarmer, 1, TPString8("run"), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK),
            nullptr);
  // Updated twice to show that the wait goes on and that a second try does not add him either.
  for (int i = 0; i < 2; i++) EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pSequence->GetNumParticipants(), 1);
  // Read before the forced add, because that add raises the limit.
  const TINT32 iMax = pSequence->GetInteraction()->GetMaxUnits();
  EXPECT_EQ(m_pManager->GetActivityByIndex(1)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pSequence->GetNumParticipants(), 2);
  EXPECT_EQ(pSequence->GetParticipantUnit(1), pFarmer);
  // The limit grows by one along with the participant, making room for the unit that was pulled
  // in.
  EXPECT_EQ(pSequence->GetInteraction()->GetMaxUnits(), iMax + 1);
}

// Two interior networks: "yard" (the pen, x 20..28, z 0..8) loaded first and
// "barn" (cells 0 and 1, x 0..8, z 0..4) loaded second and made current, and
// "billy", a unit on the barn's network with its obstruction.
class ASpawnActivitiesNetworkTest : public ASpawnActivitiesTest
{
protected:
  // The type gives the goat an AInteriorSteer, which the unchecked cast in GoatSteer needs.
  Entries ExtraUnitTypes() const override { return {{"goat", unitstest::TypeNode("goat", "ATestVisibleUnit", "AInteriorSteer")}}; }
  // The order matters: files are written before they are loaded, and the networks exist before the
  // goat's steer is put on one. The closing asserts make sure that a test starts with billy on the
  // barn's network.
  void SetUp() override
  {
    ASpawnActivitiesTest::SetUp();
    fixtures::Network oYard;
    oYard.oAreas.push_back(fixtures::PolygonArea({{20, 0}, {20, 8}, {28, 8}, {28, 0}}, "pen"));
    unitstest::WriteFile("Data/Networks/yard.kvz", fixtures::NetworkFile(oYard));
    // The barn's one goal, goal 0, stands in its second cell.
    fixtures::Network oBarn = fixtures::GridNetwork(2, 1, 4.0f);
    // The cells are 4 wide, so x 6 is the middle of the second one, which covers x 4 to 8.
    oBarn.oGoals.push_back(fixtures::NetworkGoal::At(6.0f, 2.0f, 1, "trough"));
    unitstest::WriteFile("Data/Networks/barn.kvz", fixtures::NetworkFile(oBarn));
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    m_pYard = m_pNetworks->LoadNetwork(TPString8("yard"));
    m_pBarn = m_pNetworks->LoadNetwork(TPString8("barn"));
    ASSERT_TRUE(m_pYard && m_pBarn);
    // The barn is loaded second and made current, so taking the first loaded network by mistake
    // would show.
    ASSERT_EQ(m_pNetworks->SetCurrentNetwork(TPString8("barn")), m_pBarn);
    m_pGoat = KindsTest::Spawn("goat", unitstest::Point(2.0f, 0.0f, 2.0f));
    m_pNames->SetUnitName(TPString8("billy"), m_pGoat->GetId());
    ASSERT_TRUE(GoatSteer()->SetNetwork(m_pBarn));
    ASSERT_TRUE(m_pBarn->HasUnit(m_pGoat));
  }
  void TearDown() override
  {
    // The steers find their network gone and leave nothing behind.
    m_pNetworks.reset();
    ASpawnActivitiesTest::TearDown();
  }
  // The cast is not checked; it holds as long as billy keeps the steer of the goat type.
  AInteriorSteer* GoatSteer() const { return static_cast<AInteriorSteer*>(m_pGoat->GetSteer()); }
  // A teleport of billy with the further keys, played and updated once.
  AInteractionActivity::Result Teleport(Entries a_aKeys)
  {
    // The list is a copy, so the caller's keys stay as they were. "ignorefrustrum" rules out the
    // wait for the view, which is why a single update is enough.
    a_aKeys.insert(a_aKeys.begin(), {{"teleport", PropertyNode::Bool(true)}, {"name", PropertyNode::String("billy")}, {"ignorefrustrum", PropertyNode::Bool(true)}});
    m_pManager.reset();
    // A fresh cow is the participant; billy is reached by name alone.
    AInteractionSequence* pSequence = Play({{"spawn", Spawn(a_aKeys)}}, {KindsTest::Spawn("cow")});
    // A play that did not start becomes a failure result, so the caller's comparison reports it
    // instead of a null pointer being used.
    if (!pSequence) return AInteractionActivity::RESULT_FAILED;
    return AInteractionActivity::Result(m_pManager->GetActivityByIndex(0)->Update(pSequence));
  }
  // The index found for the name goes straight to GetNode, so the name must be an area of that
  // network.
  static AInteriorArea* Area(AInteriorNetwork* a_pNetwork, const char* a_szName) { return a_pNetwork->GetNode(a_pNetwork->GetAreaIndex(TPString8(a_szName))); }

  // Owns the manager from which the two network pointers below come; they must not be used after
  // TearDown has reset it.
  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  AInteriorNetwork* m_pYard = nullptr;
  AInteriorNetwork* m_pBarn = nullptr;
  AUnit* m_pGoat = nullptr;
};

TEST_F(ASpawnActivitiesNetworkTest, ATeleportToAnAreaMovesTheUnitOntoThatAreasNetwork)
{
  // A walk under way ends with the jump.
  ASSERT_TRUE(GoatSteer()->SeekPoint(unitstest::Point(6.0f, 0.0f, 2.0f)));
  // Makes sure a path is really under way, or the check that it has ended would prove nothing.
  ASSERT_TRUE(GoatSteer()->IsPathActive());
  EXPECT_EQ(Teleport({{"network", PropertyNode::String("yard")}, {"area", PropertyNode::String("pen")}}), AInteractionActivity::RESULT_FINISHED);
  const TVector4 vPosition = Position(m_pGoat);
  // Tests the bounds of the pen rather than a point, as the block names only an area.
  EXPECT_TRUE(vPosition.x >= 20.0f && vPosition.x <= 28.0f && vPosition.z >= 0.0f && vPosition.z <= 8.0f) << vPosition.x << " " << vPosition.z;
  EXPECT_EQ(GoatSteer()->GetNetwork(), m_pYard);
  EXPECT_EQ(GoatSteer()->GetCurrentArea(), Area(m_pYard, "pen"));
  EXPECT_TRUE(m_pYard->HasUnit(m_pGoat));
  EXPECT_FALSE(m_pBarn->HasUnit(m_pGoat));
  EXPECT_FALSE(GoatSteer()->IsPathActive());
  EXPECT_FALSE(GoatSteer()->IsSeeking());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASpawnActivitiesNetworkTest, ATeleportTakesTheNamedNetworkOrTheCurrentOneAndTheOldOneForgetsTheUnit)
{
  // Named, without an area: the unit goes to the origin, outside the yard,
  // and makes for the pen; the barn it left no longer holds its obstruction.
  EXPECT_EQ(Teleport({{"network", PropertyNode::String("yard")}}), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FLOAT_EQ(Position(m_pGoat).x, 0.0f);
  EXPECT_EQ(GoatSteer()->GetNetwork(), m_pYard);
  // The pen becomes the current area although the unit stands at x 0, and the pen begins at x 20.
  EXPECT_EQ(GoatSteer()->GetCurrentArea(), Area(m_pYard, "pen"));
  EXPECT_TRUE(GoatSteer()->IsPathActive());
  EXPECT_TRUE(m_pYard->HasUnit(m_pGoat));
  EXPECT_FALSE(m_pBarn->HasUnit(m_pGoat));
  // No name: the manager's current network (the barn, not the first loaded).
  EXPECT_EQ(Teleport({}), AInteractionActivity::RESULT_FINISHED);
  // Coming from the yard, the unit has to change networks again, so this is not just the barn left
  // over from SetUp. The origin is a corner of the barn's first cell, hence "cell0".
  EXPECT_EQ(GoatSteer()->GetNetwork(), m_pBarn);
  EXPECT_EQ(GoatSteer()->GetCurrentArea(), Area(m_pBarn, "cell0"));
  EXPECT_TRUE(m_pBarn->HasUnit(m_pGoat));
  EXPECT_FALSE(m_pYard->HasUnit(m_pGoat));
  // Within the same network the unit is found in its new area.
  EXPECT_EQ(Teleport({{"network", PropertyNode::String("barn")}, {"area", PropertyNode::String("cell1")}}), AInteractionActivity::RESULT_FINISHED);
  // The second cell begins at x 4.
  EXPECT_GE(Position(m_pGoat).x, 4.0f);
  EXPECT_EQ(GoatSteer()->GetCurrentArea(), Area(m_pBarn, "cell1"));
  EXPECT_TRUE(m_pBarn->HasUnit(m_pGoat));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASpawnActivitiesNetworkTest, ASpawnedUnitGivenAnInteriorSteerJoinsTheNetwork)
{
  m_pManager.reset();
  // The goat type already has an interior steer, while the lamb is given one by "steeringclass".
  // Different networks show that a block's own "network" key is followed, not the current network
  // alone.
  ASSERT_NE(Play({{"spawn", Spawn({{"unittype", PropertyNode::String("goat")},
                                   {"network", PropertyNode::String("barn")},
                                   {"area", PropertyNode::String("cell1")},
                                   {"steeringclass", PropertyNode::String("AInteriorSteer")}})},
                  {"spawn", Spawn({{"unittype", PropertyNode::String("lamb")},
                                   {"network", PropertyNode::String("yard")},
                                   {"area", PropertyNode::String("pen")},
                                   {"steeringclass", PropertyNode::String("AInteriorSteer")}})}},
                 {KindsTest::Spawn("cow")}),
            nullptr);
  Frame();
  std::vector<AUnit*> aGoats = OfType("goat");
  // Billy from SetUp and the new goat.
  ASSERT_EQ(aGoats.size(), 2u);
  // Picks the goat that is not billy, whichever of them is listed first.
  AUnit* pNew = aGoats[0] == m_pGoat ? aGoats[1] : aGoats[0];
  // The class is confirmed before the casts below, and a failed assert leaves the test before they
  // are reached.
  ASSERT_TRUE(pNew->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  EXPECT_EQ(static_cast<AInteriorSteer*>(pNew->GetSteer())->GetCurrentArea(), Area(m_pBarn, "cell1"));
  EXPECT_TRUE(m_pBarn->HasUnit(pNew));
  const std::vector<AUnit*> aLambs = OfType("lamb");
  ASSERT_EQ(aLambs.size(), 1u);
  ASSERT_TRUE(aLambs[0]->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  EXPECT_EQ(static_cast<AInteriorSteer*>(aLambs[0]->GetSteer())->GetNetwork(), m_pYard);
  EXPECT_EQ(static_cast<AInteriorSteer*>(aLambs[0]->GetSteer())->GetCurrentArea(), Area(m_pYard, "pen"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A goal the network has places the unit there; one it lacks (goal 0 is the
// trough) spawns nothing, moves nobody and is logged once.
TEST_F(ASpawnActivitiesNetworkTest, AGoalTheNetworkLacksSpawnsAndMovesNothing)
{
  // Created before the first play, so it counts the messages of both plays and of the teleport.
  testsupport::TLogRecord oLog;
  auto fnAtGoal = [](const char* a_szGoal) {
    return Spawn({{"unittype", PropertyNode::String("lamb")},
                  {"network", PropertyNode::String("barn")},
                  {"goal", PropertyNode::String(a_szGoal)},
                  {"count", PropertyNode::Int(2)}});
  };
  m_pManager.reset();
  ASSERT_NE(Play({{"spawn", fnAtGoal("trough")}}, {KindsTest::Spawn("cow")}), nullptr);
  Frame();
  std::vector<AUnit*> aLambs = OfType("lamb");
  ASSERT_EQ(aLambs.size(), 2u);
  // The trough stands at x 6.
  EXPECT_FLOAT_EQ(Position(aLambs[0]).x, 6.0f);
  // Without this the lambs of the first play would still be there when the list is expected to be
  // empty.
  for (AUnit* pLamb : aLambs) m_pUnits->DestroyUnit(pLamb);

  m_pManager.reset();
  ASSERT_NE(Play({{"spawn", fnAtGoal("manger")}}, {KindsTest::Spawn("cow")}), nullptr);
  Frame();
  EXPECT_TRUE(OfType("lamb").empty());
  // The missing goal still ends in a finished result, so a sequence is not held up by it.
  EXPECT_EQ(Teleport({{"network", PropertyNode::String("barn")}, {"goal", PropertyNode::String("manger")}}), AInteractionActivity::RESULT_FINISHED);
  // The goat's x from SetUp.
  EXPECT_FLOAT_EQ(Position(m_pGoat).x, 2.0f) << "billy stays";
  // A spawn of two lambs and a teleport both asked for "manger", yet the message appears a single
  // time.
  EXPECT_EQ(oLog.Count("missing network goal 'manger'"), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace
