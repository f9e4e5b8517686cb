// The unit manager: ids, the three update passes and their times, retiring
// and freeing, deferred destruction, lookups, events, references in the quick
// save and spawning at interior goals.
#include <string>
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Game/Units/UnitsTestSupport.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUIDMap.h"
#include "Units/Core/AUnitActor.h"
#include "Units/Core/AUnitDestroyedEvent.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitReference.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TGenericListener.h"

using namespace Vorlen;
using namespace unitstest;

// An interior steer that records how the manager places it.
class ATestInteriorSteer : public AInteriorSteer
{
  TDECLARE_CLASS(ATestInteriorSteer, AInteriorSteer)

public:
  // The overrides only record their arguments and report success without calling the base class,
  // so a bare network and a hand-filled goal are enough for the spawning test.
  TBOOL EnterNetwork(AInteriorNetwork* a_pNetwork, TBOOL a_bFlag) override
  {
    m_pEntered = a_pNetwork;
    m_bEnterFlag = a_bFlag;
    return TTRUE;
  }
  TBOOL PlaceAtGoal(AInteriorGoal* a_pGoal) override
  {
    m_pPlacedAt = a_pGoal;
    return TTRUE;
  }
  void ResetPath() override { m_iResets++; }

  AInteriorNetwork* m_pEntered = TNULL;
  // Starts as TTRUE so that the TFALSE expected later can only come from a real EnterNetwork call.
  TBOOL m_bEnterFlag = TTRUE;
  AInteriorGoal* m_pPlacedAt = TNULL;
  int m_iResets = 0;
};

TDEFINE_CLASS(ATestInteriorSteer, AInteriorSteer, 0, 1)

namespace {

class AUnitManagerTest : public UnitsTest
{
protected:
  // The types are written before the manager is made, and the tests spawn by these names. "post"
  // gives a unit with visibility and a goal, "walker" one with the recording steer, and "refuses"
  // one whose spawn fails.
  void SetUp() override
  {
    UnitsTest::SetUp();
    WriteUnitTypes({{"cow", TypeNode("cow")},
                    {"hen", TypeNode("hen")},
                    {"post", TypeNode("post", "ATestVisibleUnit")},
                    {"walker", TypeNode("walker", "ATestUnit", "ATestInteriorSteer")},
                    {"refuses", TypeNode("refuses")},
                    {"actor", TypeNode("actor", "AUnitActor", nullptr, {{"ASSeqActorData", PropertyNode::Block({})}})}});
    MakeManager();
  }
};

TEST_F(AUnitManagerTest, IdsStartAtOneAndKeepRisingAcrossResetAndDestroyAll)
{
  // Ids run 1, 2, then 3 after DestroyAllUnits and 4 after Reset, which leaves 5 as the next.
  // Since no id is handed out twice here, an id kept from before a reset cannot match a newer
  // unit.
  EXPECT_EQ(Spawn("cow")->GetId(), 1);
  EXPECT_EQ(Spawn("hen")->GetId(), 2);
  m_pUnits->DestroyAllUnits();
  EXPECT_TRUE(m_pUnits->GetUnitList().IsEmpty());
  EXPECT_EQ(Spawn("cow")->GetId(), 3);
  EXPECT_TRUE(m_pUnits->Reset());
  EXPECT_TRUE(m_pUnits->GetUnitList().IsEmpty());
  // The types stay.
  EXPECT_EQ(Spawn("cow")->GetId(), 4);
  EXPECT_EQ(m_pUnits->GetNextUnitId(), 5);
}

TEST_F(AUnitManagerTest, TheFirstUpdateAddsAHundredthOfASecondAndAFrameOfNoTimeOnlyUpdatesAndFrees)
{
  ATestUnit* pUnit = SpawnTest("cow");
  // Bit 2 opts the unit into the component pass and SetMovement into the movement pass. The
  // per-frame update needs neither.
  pUnit->SetStateBit2(TTRUE);
  pUnit->SetMovement(TTRUE);
  EXPECT_EQ(pUnit->m_aCalls, (std::vector<std::string>{"spawned"}));
  pUnit->m_aCalls.clear();

  m_pUnits->OnUpdate(0.1f);
  // The extra hundredth reaches only the first two passes: 0.1 + 0.01 = 0.11 for components and
  // movement, while the per-frame update still gets 0.1.
  EXPECT_EQ(pUnit->m_aCalls, (std::vector<std::string>{"components 0.11", "movement 0.11", "update 0.1"}));
  pUnit->m_aCalls.clear();
  m_pUnits->OnUpdate(0.1f);
  EXPECT_EQ(pUnit->m_aCalls, (std::vector<std::string>{"components 0.1", "movement 0.1", "update 0.1"}));
  pUnit->m_aCalls.clear();

  // No time: no component or movement pass, but the per-frame pass and the
  // freeing of destroyed units.
  ATestUnit* pGone = SpawnTest("hen");
  // Destroyed just before the frame of no time, so its absence from the list afterwards shows that
  // freeing does not depend on the time step.
  m_pUnits->DestroyUnit(pGone);
  m_pUnits->OnUpdate(0.0f);
  EXPECT_EQ(pUnit->m_aCalls, (std::vector<std::string>{"update 0"}));
  EXPECT_EQ(Units(), (std::vector<AUnit*>{pUnit}));
}

TEST_F(AUnitManagerTest, FlagsChooseThePassesAndLateUnitsAreLeftToTheRenderer)
{
  ATestUnit* pIdle = SpawnTest("cow");
  ATestUnit* pLate = SpawnTest("cow");
  // Bit 4 takes the unit out of the per-frame pass of OnUpdate and into LateUpdateUnits. Both
  // units are otherwise alike, so the bit alone explains the difference in their calls.
  pLate->SetStateBit4(TTRUE);
  pIdle->m_aCalls.clear();
  pLate->m_aCalls.clear();

  m_pUnits->OnUpdate(0.5f);
  EXPECT_EQ(pIdle->m_aCalls, (std::vector<std::string>{"update 0.5"}));
  EXPECT_TRUE(pLate->m_aCalls.empty());
  m_pUnits->LateUpdateUnits(0.25f);
  EXPECT_EQ(pLate->m_aCalls, (std::vector<std::string>{"late 0.25"}));
  // Still one call, the earlier "update 0.5": the late pass left the unit without the bit alone.
  EXPECT_EQ(pIdle->m_aCalls.size(), 1u);
}

TEST_F(AUnitManagerTest, ARetiredUnitStaysListedMarkedUntilTheEndOfTheUpdate)
{
  ATestUnit* pUnit = SpawnTest("cow");
  pUnit->SetMovement(TTRUE);
  // This reference is taken while the unit lives and keeps the proxy in use after the unit is
  // gone. That lets the test see the proxy emptied first and returned to the pool later.
  TRef<AUnitProxy> oProxy;
  pUnit->GetProxyRef(oProxy);
  ASSERT_EQ(oProxy->GetUnit(), pUnit);
  EXPECT_EQ(Type("cow")->GetUnitCount(), 1);

  struct Listener
  {
    // The first argument is the pointer given to Connect, here the vector, so the cast must match
    // what was connected.
    static TBOOL OnDestroyed(void* a_pThis, AUnitDestroyedEvent* a_pEvent)
    {
      static_cast<std::vector<AUnit*>*>(a_pThis)->push_back(a_pEvent->GetUnit());
      return TTRUE;
    }
  };
  std::vector<AUnit*> aDestroyed;
  TGlobalListener<AUnitDestroyedEvent> oListener;
  oListener.Connect(&aDestroyed, &Listener::OnDestroyed);

  // Only the first call has an effect. Repeating it on a marked unit or passing null does nothing,
  // hence a single event in the list.
  m_pUnits->DestroyUnit(pUnit);
  m_pUnits->DestroyUnit(pUnit);
  m_pUnits->DestroyUnit(nullptr);
  EXPECT_EQ(aDestroyed, (std::vector<AUnit*>{pUnit}));
  EXPECT_TRUE(pUnit->IsMarkedForDeletion());
  // Retiring takes effect at once on what others see: the steer is gone, the proxy is empty and
  // the type's count has dropped. The unit object itself stays valid until the next full update.
  EXPECT_EQ(pUnit->GetSteer(), nullptr);
  EXPECT_EQ(oProxy->GetUnit(), nullptr);
  EXPECT_EQ(Type("cow")->GetUnitCount(), 0);
  // Still found by the lookups that do not skip retired units.
  EXPECT_EQ(m_pUnits->FindUnitById(pUnit->GetId()), pUnit);
  EXPECT_EQ(m_pUnits->FindUnitOfType(TPString8("cow")), pUnit);
  // FindNextUnitOfType does skip marked units, so it runs past the only cow and leaves the
  // iterator at the end of the list.
  AUnitManager::UnitIterator it = m_pUnits->GetUnitListBegin();
  EXPECT_EQ(m_pUnits->FindNextUnitOfType(Type("cow"), it), nullptr);
  EXPECT_TRUE(it == m_pUnits->GetUnitListEnd());

  // The passes skip it (its update flags are clear, it is marked) and the
  // update frees it.
  pUnit->m_aCalls.clear();
  pUnit->m_bMoves = TFALSE;
  AUnit* pLive = Spawn("hen");
  // This update frees pUnit, so the pointer must not be used from here on.
  m_pUnits->OnUpdate(0.1f);
  EXPECT_EQ(Units(), (std::vector<AUnit*>{pLive}));
  // The proxy goes back once the last reference goes.
  const TINT32 iFree = m_pUnits->GetUIDMap()->GetNumFreeProxies();
  oProxy = TNULL;
  EXPECT_EQ(m_pUnits->GetUIDMap()->GetNumFreeProxies(), iFree + 1);
}

TEST_F(AUnitManagerTest, ADeletionRequestRetiresAtTheNextUpdateAndOnceWithDestroyAll)
{
  AUnit* pUnit = Spawn("cow");
  AUnit* pOther = Spawn("hen");
  // The request only sets a flag. The next update then retires and frees the unit in the same
  // call, so just pOther remains listed.
  m_pUnits->RequestUnitDeletion(pUnit);
  EXPECT_FALSE(pUnit->IsMarkedForDeletion());
  EXPECT_TRUE(pUnit->GetFlags() & AUnit::STATE_DESTROY_NEXT_UPDATE);
  m_pUnits->OnUpdate(0.1f);
  EXPECT_EQ(Units(), (std::vector<AUnit*>{pOther}));

  // Requested, then everything destroyed in the same frame: destroyed once.
  int iDestroyed = 0;
  struct Counter
  {
    static TBOOL OnDestroyed(void* a_pCount, AUnitDestroyedEvent*)
    {
      ++*static_cast<int*>(a_pCount);
      return TTRUE;
    }
  };
  TGlobalListener<AUnitDestroyedEvent> oListener;
  oListener.Connect(&iDestroyed, &Counter::OnDestroyed);
  // The unit now has a pending request and is also destroyed directly. If the request were still
  // carried out in the update below, the event would arrive twice and the count would be 2.
  m_pUnits->RequestUnitDeletion(pOther);
  m_pUnits->DestroyAllUnits();
  m_pUnits->OnUpdate(0.1f);
  EXPECT_EQ(iDestroyed, 1);
}

TEST_F(AUnitManagerTest, CreatedAndRemovedUnitsAreAnnounced)
{
  struct Record
  {
    std::vector<AUnit*> aCreated;
    std::vector<TUINT32> aRemoved;
    static TBOOL OnCreated(void* a_pThis, void*, void* a_pData)
    {
      // The emitter passes the address of a unit pointer, not the pointer itself, so the data is
      // cast to AUnit** and dereferenced once. The removal event carries a TUINT32 in the same
      // way.
      static_cast<Record*>(a_pThis)->aCreated.push_back(*static_cast<AUnit**>(a_pData));
      return TTRUE;
    }
    static TBOOL OnRemoved(void* a_pThis, void*, void* a_pData)
    {
      static_cast<Record*>(a_pThis)->aRemoved.push_back(*static_cast<TUINT32*>(a_pData));
      return TTRUE;
    }
  } oRecord;
  TGenericListener oCreated, oRemoved;
  oCreated.Connect(m_pUnits->GetUnitCreatedEmitter(), &oRecord, &Record::OnCreated, 0);
  oRemoved.Connect(m_pUnits->GetUnitsRemovedEmitter(), &oRecord, &Record::OnRemoved, 0);

  AUnit* pUnit = Spawn("cow");
  // Neither a spawn that fails nor an unknown type name may announce a unit, so the record holds
  // only the cow.
  EXPECT_EQ(m_pUnits->SpawnUnitByNameAt("refuses", Point(0, 0, 0), Point(0, 0, 1)), nullptr);
  EXPECT_EQ(m_pUnits->SpawnUnitByNameAt("nosuchtype", Point(0, 0, 0), Point(0, 0, 1)), nullptr);
  EXPECT_EQ(oRecord.aCreated, (std::vector<AUnit*>{pUnit}));
  m_pUnits->DestroyAllUnits();
  // Destroying everything is announced a single time, with the value 0.
  EXPECT_EQ(oRecord.aRemoved, (std::vector<TUINT32>{0}));
  oCreated.Disconnect();
  oRemoved.Disconnect();
}

TEST_F(AUnitManagerTest, AUnitWhoseSpawnFailsIsGoneAtOnceAndUncounted)
{
  // Taken before the attempt. An equal count afterwards shows that the failed unit holds no proxy,
  // and no OnUpdate is needed to get there, unlike with DestroyUnit.
  const TINT32 iFree = m_pUnits->GetUIDMap()->GetNumFreeProxies();
  EXPECT_EQ(m_pUnits->SpawnUnitByNameAt("refuses", Point(0, 0, 0), Point(0, 0, 1)), nullptr);
  EXPECT_TRUE(m_pUnits->GetUnitList().IsEmpty());
  EXPECT_EQ(Type("refuses")->GetUnitCount(), 0);
  EXPECT_EQ(m_pUnits->GetUIDMap()->GetNumFreeProxies(), iFree);
  // Its id is used up all the same.
  EXPECT_EQ(Spawn("cow")->GetId(), 2);
}

TEST_F(AUnitManagerTest, LookupsByTypeIdActorAndPlace)
{
  // The distances from the origin are 10, 3, 2, 1 and 40. They differ from the spawn order, so a
  // nearest search cannot pass by merely taking the first unit.
  AUnit* pCow = Spawn("cow", Point(10, 0, 0));
  AUnit* pHen = Spawn("hen", Point(3, 0, 0));
  AUnit* pCow2 = Spawn("cow", Point(2, 0, 0));
  ATestVisibleUnit* pPost = static_cast<ATestVisibleUnit*>(Spawn("post", Point(1, 0, 0)));
  AUnit* pActor = Spawn("actor", Point(0, 0, 40));
  // The kind is set on the static data of the type, not on the unit, so the lookup by kind has to
  // go through each unit's type.
  static_cast<ASSeqActorData*>(Type("actor")->GetStaticData(&TGetClass(ASSeqActorData)))->SetActorKind(7);

  EXPECT_EQ(m_pUnits->FindUnitOfType(TPString8("cow")), pCow);
  AUnitManager::UnitIterator it = m_pUnits->GetUnitListBegin();
  // The iterator is taken by reference and moves past each match, so repeated calls walk the cows
  // in list order until null.
  EXPECT_EQ(m_pUnits->FindNextUnitOfType(Type("cow"), it), pCow);
  EXPECT_EQ(m_pUnits->FindNextUnitOfType(Type("cow"), it), pCow2);
  EXPECT_EQ(m_pUnits->FindNextUnitOfType(Type("cow"), it), nullptr);
  EXPECT_EQ(m_pUnits->FindUnitById(pHen->GetId()), pHen);
  EXPECT_EQ(m_pUnits->FindUnitById(99), nullptr);
  EXPECT_EQ(m_pUnits->FindActorByKind(7), pActor);
  EXPECT_EQ(m_pUnits->FindActorByKind(8), nullptr);
  EXPECT_EQ(m_pUnits->GetUnitCountOfType("cow"), 2);
  EXPECT_EQ(m_pUnits->GetUnitCountOfType("nosuchtype"), 0);

  // Nearest: 3D distance among the units the hash finds, visible ones only.
  EXPECT_EQ(m_pUnits->FindNearestUnit(Point(0, 0, 0), nullptr, 20.0f, nullptr), pPost);
  // With the post at distance 1 hidden, the cow at 2 wins over the hen at 3.
  pPost->m_bVisible = TFALSE;
  EXPECT_EQ(m_pUnits->FindNearestUnit(Point(0, 0, 0), nullptr, 20.0f, nullptr), pCow2);
  EXPECT_EQ(m_pUnits->FindNearestUnit(Point(0, 0, 0), Type("cow"), 20.0f, nullptr), pCow2);
  // The last argument leaves one unit out. Without pCow2 the nearest cow is the one at distance
  // 10, which lies within a radius of 20 but not within 5, so the next call finds nothing.
  EXPECT_EQ(m_pUnits->FindNearestUnit(Point(0, 0, 0), Type("cow"), 20.0f, pCow2), pCow);
  EXPECT_EQ(m_pUnits->FindNearestUnit(Point(0, 0, 0), Type("cow"), 5.0f, pCow2), nullptr);
}

TEST_F(AUnitManagerTest, SetUnitActiveSwitchesTheUpdatesAndTheModel)
{
  ATestVisibleUnit* pPost = static_cast<ATestVisibleUnit*>(Spawn("post"));
  m_pUnits->SetUnitActive(pPost, TTRUE);
  // 0x1C is 0x04, 0x08 and 0x10 together, that is state bits 2, 3 and 4. Activating sets all three
  // and deactivating clears them all and hides the model.
  EXPECT_EQ(pPost->GetFlags() & 0x1C, 0x1Cu);
  m_pUnits->SetUnitActive(pPost, TFALSE);
  EXPECT_EQ(pPost->GetFlags() & 0x1C, 0u);
  EXPECT_FALSE(pPost->m_bVisible);
  EXPECT_FALSE(m_pUnits->SetUnitInTypeList(pPost, TTRUE));
}

TEST_F(AUnitManagerTest, DestroyingATypeRemovesTheNamesOfItsUnits)
{
  AUnit* pCow = Spawn("cow");
  AUnit* pHen = Spawn("hen");
  m_pNames->SetUnitName(TPString8("daisy"), pCow->GetId());
  m_pNames->SetUnitName(TPString8("henny"), pHen->GetId());
  // Both the marking and the removal of the name happen within this call, before any update. The
  // hen keeps its name because only units of the given type are touched.
  m_pUnits->DestroyUnitsOfType(TPString8("cow"));
  EXPECT_TRUE(pCow->IsMarkedForDeletion());
  EXPECT_FALSE(pHen->IsMarkedForDeletion());
  EXPECT_EQ(m_pNames->GetUnitId(TPString8("daisy")), -1);
  EXPECT_EQ(m_pNames->GetUnitId(TPString8("henny")), pHen->GetId());
}

TEST_F(AUnitManagerTest, UnitReferencesComeBackByNameThenByTypeElseRememberTheirName)
{
  // Zero-filled, so reading the start of the buffer as a C string below is sure to end.
  TUINT8 aData[256] = {};
  AUnit* pNamed = Spawn("cow");
  // The only hen while the references are saved and loaded. It has no name, so its reference can
  // come back only by type, and a second hen at that point would make the match ambiguous.
  AUnit* pPlain = Spawn("hen");
  m_pNames->SetUnitName(TPString8("daisy"), pNamed->GetId());

  AUnitReference oNamed, oPlain, oLost;
  pNamed->GetProxyRef(oNamed.m_oProxy);
  pPlain->GetProxyRef(oPlain.m_oProxy);
  // This reference has no proxy, just a name nobody is registered under and a type with no spawned
  // unit, so both ways of finding a unit fail.
  oLost.m_oUnitName = "ghost";
  oLost.m_pUnitType = Type("walker");
  AHackedQuickSave::Buffer oOut(aData, sizeof(aData));
  m_pUnits->SaveUnitReference(&oOut, oNamed);
  m_pUnits->SaveUnitReference(&oOut, oPlain);
  m_pUnits->SaveUnitReference(&oOut, oLost);
  EXPECT_FALSE(oOut.HasOverflowed());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(aData)), "daisy");

  AUnitReference oIn[3];
  // A second buffer over the same bytes reads from the start. The references have to be loaded in
  // the order they were saved: named, plain, lost.
  AHackedQuickSave::Buffer oRead(aData, sizeof(aData));
  for (AUnitReference& rReference : oIn) m_pUnits->LoadUnitReference(&oRead, rReference);
  EXPECT_EQ(oIn[0].Resolve(), pNamed);
  EXPECT_EQ(oIn[1].Resolve(), pPlain);
  // A lost unit of a type with no unit: the name and the type are kept.
  EXPECT_EQ(oIn[2].Resolve(), nullptr);
  EXPECT_STREQ(oIn[2].m_oUnitName.GetString(), "ghost");
  EXPECT_EQ(oIn[2].m_pUnitType, Type("walker"));

  // A unit registered under the remembered name is found later.
  AUnit* pGhost = Spawn("hen");
  m_pNames->SetUnitName(TPString8("ghost"), pGhost->GetId());
  // The ghost is a hen although the reference remembers the walker type, so the name alone
  // decides. Resolving also stores the unit's proxy in the reference, as the next check shows.
  EXPECT_EQ(oIn[2].Resolve(), pGhost);
  EXPECT_EQ(oIn[2].m_oProxy->GetUnit(), pGhost);
}

TEST_F(AUnitManagerTest, SpawningAtAGoal)
{
  // The network and the goal are locals that spawned units are registered with, so the units have
  // to go before these do.
  AInteriorNetwork oNetwork;
  // A goal record of no network's data, in collision group 2.
  AInteriorGoal oGoal{};
  oGoal.m_fX = 5.0f;
  oGoal.m_fZ = -3.0f;
  oGoal.m_vFacing = TVector4(0.0f, 0.0f, -1.0f, 1.0f);
  oGoal.m_fFloorY = AInteriorGoal::UNKNOWN_HEIGHT;
  oGoal.m_iGroup = 2;
  oGoal.m_iArea = -1;

  // A unit of another steer at a goal without a floor height: y -100, not
  // placed again, registered with the goal with the height offset.
  AUnitSpawnParams oParams(Point(1, 0.5f, 1), Point(1, 0, 0));
  AUnit* pPost = m_pUnits->SpawnUnitAtGoalByName(TPString8("post"), oParams, &oNetwork, &oGoal, nullptr);
  ASSERT_NE(pPost, nullptr);
  TVector4 vPosition;
  pPost->GetSteer()->GetPosition(vPosition);
  // The offset is added to the goal in x and z: 5 + 1 = 6 and -3 + 1 = -2. The height offset of
  // 0.5 is not added to -100 but kept as the goal height offset checked below.
  EXPECT_TRUE(vPosition.IsEqual(Point(6, -100, -2)));
  // The caller's parameters are changed by the spawn: the direction (1, 0, 0) is replaced by the
  // facing of the goal.
  EXPECT_TRUE(oParams.m_vDirection.IsEqual(oGoal.m_vFacing));
  ATestVisibleUnit* pVisible = static_cast<ATestVisibleUnit*>(pPost);
  EXPECT_EQ(pVisible->GetGoal(), &oGoal);
  EXPECT_EQ(pVisible->GetGoalHeightOffset(), 0.5f);
  EXPECT_EQ(oNetwork.GetGroupSize(2), 1);

  // With a floor height: placed at the goal plus the offset.
  oGoal.m_fFloorY = 2.0f;
  AUnit* pCow = m_pUnits->SpawnUnitInInterior(TPString8("cow"), Point(0, 1, 0), &oNetwork, &oGoal, nullptr);
  ASSERT_NE(pCow, nullptr);
  pCow->GetSteer()->GetPosition(vPosition);
  // The floor height is known now, so y is 2 + 1 = 3, while x and z are those of the goal because
  // the offset there is 0.
  EXPECT_TRUE(vPosition.IsEqual(Point(5, 3, -3)));

  // An interior steer enters the network and is placed on the goal.
  AUnit* pWalker = m_pUnits->SpawnUnitOnGoal(TPString8("walker"), &oNetwork, &oGoal, nullptr);
  ASSERT_NE(pWalker, nullptr);
  // The cast is valid only because the "walker" type was written with ATestInteriorSteer as its
  // steer.
  ATestInteriorSteer* pSteer = static_cast<ATestInteriorSteer*>(pWalker->GetSteer());
  EXPECT_EQ(pSteer->m_pEntered, &oNetwork);
  EXPECT_FALSE(pSteer->m_bEnterFlag);
  EXPECT_EQ(pSteer->m_pPlacedAt, &oGoal);
  pWalker->ResetInteriorSteer();
  EXPECT_EQ(pSteer->m_iResets, 1);

  // An unknown type touches nothing.
  EXPECT_EQ(m_pUnits->SpawnUnitOnGoal(TPString8("nosuchtype"), &oNetwork, &oGoal, nullptr), nullptr);
  // pPost still points at oGoal and counts in group 2 of oNetwork, so the units are destroyed
  // while both locals exist.
  m_pUnits->DestroyAllUnits();
}

TEST_F(AUnitManagerTest, ScriptFunctionsActOnTheManager)
{
  // The class is initialized before its function table is read, and the fixed count of five has to
  // change along with the set of script functions.
  TGetClass(AUnitManager).Initialize();
  AFunctionTable* pTable = m_pUnits->GetFunctionTable();
  EXPECT_STREQ(pTable->GetName().GetString(), "aunitmanager");
  ASSERT_EQ(pTable->GetNumFunctions(), 5);
  AUnit* pCow = Spawn("cow");

  // One argument, the type name, serves both calls: the first finds the cow through the script
  // table and the second destroys it.
  PPropertyValue aValues[1] = {PPropertyValue(TPString8("cow"))};
  PProperties::PPropertyValueArray oArgs(aValues, 1);
  PPropertyValue oResult;
  pTable->FindFunction(TPString8("findunitbytypename"))->Call(pTable->GetInstance(nullptr), &oResult, oArgs);
  // The expected pointer is converted to TObject* first, so that both sides are compared as the
  // same base class.
  EXPECT_EQ(oResult.GetPointer(), static_cast<TObject*>(pCow));
  // No result is wanted from this function, so the result slot is null. The effect is checked on
  // the unit, which is marked but not yet freed.
  pTable->FindFunction(TPString8("destroyunitsoftype"))->Call(pTable->GetInstance(nullptr), nullptr, oArgs);
  EXPECT_TRUE(pCow->IsMarkedForDeletion());
}

}  // namespace
