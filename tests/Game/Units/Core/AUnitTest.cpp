// The unit: its state after construction, spawn and despawn, its steer
// class and traits, the flag setters, perception, interactions, and its
// script functions; and spawn points.
#include <string>
#include <vector>

#include "FSM/ATaggedObjectRef.h"
#include "Game/Units/InteractionTestSupport.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AUnitComponentManagerList.h"
#include "Units/Core/ASpawnPoint.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;
using namespace unitstest;

namespace {

// Follows a unit from bare construction through spawning to despawning, and checks its flags,
// steering, perception, interactions and script functions on the way. The fixture writes types
// that differ in the point under test, such as a missing or unknown steer class, then makes the
// managers that spawn from them. Despawning strips and marks a unit, and its memory goes only when
// the manager deletes marked units. Interaction tests also need an interaction manager, which is
// created inside the test. The spawn point test at the end uses no fixture.
class AUnitTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    // Cow names no steer class and ghost names one that does not exist, so the two reach the
    // fallback in different ways. An empty interaction data block is enough to give talker its
    // component.
    WriteUnitTypes({{"cow", TypeNode("cow", "ATestUnit", nullptr)},
                    {"ghost", TypeNode("ghost", "ATestUnit", "NoSuchSteer")},
                    {"round", RoundTypeNode("round", 2.0f)},
                    {"player", TypeNode("player")},
                    {"talker", TypeNode("talker", "ATestUnit", nullptr, {{"AInteractionComponentData", PropertyNode::Block({})}})}});
    MakeManager();
  }
};

TEST_F(AUnitTest, AFreshUnitHoldsNothingButTheHashFlag)
{
  AUnit oUnit;
  EXPECT_EQ(oUnit.GetFlags(), AUnit::STATE_HASHED);
  EXPECT_EQ(oUnit.GetSteer(), nullptr);
  EXPECT_EQ(oUnit.GetUnitType(), nullptr);
  EXPECT_EQ(oUnit.GetKinematicsObstruction(), nullptr);
  EXPECT_TRUE(oUnit.IsHashable());
  // The setter returns the previous value, so 1 here means the unit was hashable until now.
  EXPECT_EQ(oUnit.SetHashable(0), 1);
  EXPECT_FALSE(oUnit.IsHashable());
  EXPECT_EQ(oUnit.GetQueryMark(), 0);
  EXPECT_FALSE(oUnit.IsLinked());
  EXPECT_EQ(oUnit.GetUnitCountIdentifier(), 1u);
  // A unit without a type reports a maximum of 0.
  EXPECT_EQ(oUnit.GetUnitCountMaximum(), 0u);
  EXPECT_EQ(std::u16string(oUnit.GetDisplayName()), u"");
  TRef<AUnitProxy> oProxy;
  EXPECT_EQ(oUnit.GetProxyRef(oProxy).Get(), nullptr);
}

TEST_F(AUnitTest, SteerClassesFallBackToTheStationarySteerAndTraitsToOneSharedDefault)
{
  AUnit* pCow = Spawn("cow");
  AUnit* pGhost = Spawn("ghost");
  AUnit* pRound = Spawn("round");
  // IsExactly rejects derived classes as well, so a subclass of the stationary steer would fail
  // here.
  EXPECT_TRUE(pCow->GetSteer()->IsExactly(&TGetClass(AStationarySteer)));
  EXPECT_TRUE(pGhost->GetSteer()->IsExactly(&TGetClass(AStationarySteer)));
  EXPECT_TRUE(pRound->GetSteer()->IsExactly(&TGetClass(ATestHashSteer)));
  // Pointers are compared: cow and ghost share one default object, so a change made through either
  // would show in both. Round uses the traits stored with its type.
  EXPECT_EQ(pCow->GetSteerTraits(), pGhost->GetSteerTraits());
  EXPECT_EQ(pCow->GetSteerTraits(), ASteerTraits::GetDefault());
  EXPECT_EQ(pRound->GetSteerTraits(), Type("round")->GetStaticData(&TGetClass(ASteerTraits)));
}

TEST_F(AUnitTest, FlagSettersLeaveTheWordAloneWhenTheBitHasTheAskedValue)
{
  AUnit* pUnit = Spawn("cow");
  // SetMovement returns the state from before the call: off after spawning, then on twice.
  EXPECT_FALSE(pUnit->SetMovement(TTRUE));
  EXPECT_TRUE(pUnit->SetMovement(TTRUE));
  EXPECT_TRUE(pUnit->SetMovement(TFALSE));
  EXPECT_FALSE(pUnit->GetFlags() & AUnit::STATE_MOVEMENT);
  struct Case
  {
    // The lambdas capture nothing and so convert to plain function pointers. Two of them also
    // check that the setter returns the unit itself.
    void (*m_fnSet)(AUnit*, TBOOL);
    TUINT32 m_uiBit;
  };
  const Case aCases[] = {
      {[](AUnit* u, TBOOL b) { u->SetStateBit2(b); }, 0x04},
      {[](AUnit* u, TBOOL b) { u->SetStateBit4(b); }, 0x10},
      {[](AUnit* u, TBOOL b) { EXPECT_EQ(u->SetStateBit5(b), u); }, 0x20},
      {[](AUnit* u, TBOOL b) { u->SetStateBit6(b); }, 0x40},
      {[](AUnit* u, TBOOL b) { EXPECT_EQ(u->SetStateBit7(b), u); }, 0x80},
  };
  for (const Case& rCase : aCases)
  {
    const TUINT32 uiBefore = pUnit->GetFlags();
    rCase.m_fnSet(pUnit, TTRUE);
    // Setting the bit twice catches a setter that toggles it.
    rCase.m_fnSet(pUnit, TTRUE);
    EXPECT_EQ(pUnit->GetFlags(), uiBefore | rCase.m_uiBit) << rCase.m_uiBit;
    rCase.m_fnSet(pUnit, TFALSE);
    // The bit has to end up clear even if it was already set before the case began; the other bits
    // keep their earlier values.
    EXPECT_EQ(pUnit->GetFlags(), uiBefore & ~rCase.m_uiBit) << rCase.m_uiBit;
  }
}

TEST_F(AUnitTest, ADespawnedUnitIsMarkedAndHoldsNoSteerComponentsOrUpdateFlags)
{
  AUnit* pUnit = Spawn("talker");
  AInteractionComponent* pComponent = AInteractionComponentManager::GetSingleton()->AllocateComponent();
  pUnit->AddComponent(pComponent);
  pUnit->SetStateBit2(TTRUE);
  pUnit->SetMovement(TTRUE);
  pUnit->SetStateBit4(TTRUE);
  // Taken before the despawn, so the smaller number afterwards shows that the steer went back to
  // its pool.
  const int iSteersUsed = int(m_pSteers->GetSmallPool().GetUsedSize());
  pUnit->OnDespawn();
  EXPECT_TRUE(pUnit->IsMarkedForDeletion());
  EXPECT_EQ(pUnit->GetSteer(), nullptr);
  EXPECT_TRUE(pUnit->GetComponents().IsEmpty());
  // 0x1C is 0x04 + 0x08 + 0x10, bits 2 to 4. The hash flag survives the despawn.
  EXPECT_EQ(pUnit->GetFlags() & 0x1C, 0u);
  EXPECT_TRUE(pUnit->GetFlags() & AUnit::STATE_HASHED);
  EXPECT_LT(int(m_pSteers->GetSmallPool().GetUsedSize()), iSteersUsed);
  // A unit marked already is not retired again.
  m_pUnits->DestroyUnit(pUnit);
  // The type still counts one unit: OnDespawn does not lower the count, and DestroyUnit does
  // nothing for a unit that is already marked.
  EXPECT_EQ(Type("talker")->GetUnitCount(), 1);
  m_pUnits->DeleteMarkedUnits();
}

TEST_F(AUnitTest, PerceptionIsARangeAndAViewCone)
{
  AUnit* pWatcher = Spawn("cow", Point(0, 0, 0));
  AUnit* pAhead = Spawn("cow", Point(0, 0, 5));
  AUnit* pBehind = Spawn("cow", Point(0, 0, -5));
  // Both face +z.
  EXPECT_FLOAT_EQ(pWatcher->GetDistanceSqToUnit(pAhead), 25.0f);
  EXPECT_TRUE(pWatcher->CanPerceiveUnit(pAhead, 6.0f, 0.5f));
  // The range is strict: the unit is exactly 5 away, and 5 is not less than 5.
  EXPECT_FALSE(pWatcher->CanPerceiveUnit(pAhead, 5.0f, 0.5f));
  EXPECT_FALSE(pWatcher->CanPerceiveUnit(pBehind, 6.0f, 0.5f));
  // The last argument behaves like a cosine limit. Straight ahead is 1 and straight behind is -1,
  // so 0.5 shuts out the unit behind while -1.5 lets every direction pass.
  EXPECT_TRUE(pWatcher->CanPerceiveUnit(pBehind, 6.0f, -1.5f));
  // The other way round: the unit ahead does not see the watcher behind it.
  EXPECT_FALSE(pWatcher->CanPerceiveUnitMe(pAhead, 6.0f, 0.5f));
  EXPECT_TRUE(pWatcher->CanPerceiveUnitMe(pBehind, 6.0f, 0.5f));
  // A null unit is accepted and simply not perceived.
  EXPECT_FALSE(pWatcher->CanPerceiveUnit(nullptr, 6.0f, 0.5f));
}

TEST_F(AUnitTest, CanInteractNeedsInteractionDataAManagerAnEnabledComponentAndAFreeOrInterruptibleUnit)
{
  AUnit* pTalker = Spawn("talker");
  AUnit* pCow = Spawn("cow");
  // Talker has its interaction data already, but there is no interaction manager yet.
  EXPECT_FALSE(pTalker->CanInteract());
  interactiontest::InteractionManagerPtr pInteractions = interactiontest::MakeInteractionManager(
      {{"teststep", interactiontest::Step(1000)}},
      {{"i1", interactiontest::Interaction({{"trigger", PropertyNode::String("still")}}, {0})},
       {"i2", interactiontest::Interaction({{"trigger", PropertyNode::String("loose")}, {"interruptible", PropertyNode::Bool(true)}}, {0})}});
  EXPECT_TRUE(pTalker->CanInteract());
  EXPECT_FALSE(pCow->CanInteract());

  // The type's interaction data gave it its component.
  AInteractionComponent* pComponent = pTalker->GetComponent<AInteractionComponent>();
  ASSERT_NE(pComponent, nullptr);
  pComponent->SetInteractionDisabled(TTRUE);
  EXPECT_FALSE(pTalker->CanInteract());
  pComponent->SetInteractionDisabled(TFALSE);

  // Both assignments use the same flags, so the different answers of CanInteract come from the
  // interruptible setting of the two interactions.
  const TINT32 iFlags = AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS;
  AInteractionSequence* pSequence = pInteractions->AssignInteraction(pTalker, TPString8("still"), iFlags);
  ASSERT_NE(pSequence, nullptr);
  EXPECT_TRUE(pTalker->IsInteracting());
  EXPECT_EQ(pComponent->GetCurrentInteraction(), pSequence);
  EXPECT_FALSE(pTalker->CanInteract());
  // The first sequence is finished before the next is assigned, so that talker is free again.
  pInteractions->FinishSequence(pSequence, TFALSE);
  pSequence = pInteractions->AssignInteraction(pTalker, TPString8("loose"), iFlags);
  ASSERT_NE(pSequence, nullptr);
  // Talker is busy here too, but its interaction can be interrupted.
  EXPECT_TRUE(pTalker->CanInteract());
  pInteractions->FinishSequence(pSequence, TFALSE);
  EXPECT_FALSE(pTalker->IsInteracting());
  EXPECT_EQ(pComponent->GetCurrentInteraction(), nullptr);
}

TEST_F(AUnitTest, OnlyTheTypeNamedPlayerIsThePlayer)
{
  EXPECT_TRUE(Spawn("player")->IsPlayer());
  EXPECT_FALSE(Spawn("cow")->IsPlayer());
}

TEST_F(AUnitTest, ScriptFunctionsReachTheUnitOfAUnitContext)
{
  // The class is initialised first, because the eight functions of the static table are counted
  // below and copied into the derived table.
  TGetClass(AUnit).Initialize();
  AUnit* pUnit = Spawn("cow");
  AUnit* pOther = Spawn("cow", Point(0, 0, 3));
  AFunctionTable& rTable = AUnit::ms_oFunctionTable;
  EXPECT_STREQ(rTable.GetName().GetString(), "aunit");
  EXPECT_EQ(rTable.GetNumFunctions(), 8);
  // A derived class's table starts as a copy.
  TGetClass(ATestUnit).Initialize();
  AFunctionTable oDerived(&TGetClass(ATestUnit), &rTable);
  oDerived.Initialise(nullptr);
  EXPECT_EQ(oDerived.GetNumFunctions(), 8);

  ATaggedObjectRef oUnitContext(ATaggedObjectRef::Tag_Unit, pUnit);
  ATaggedObjectRef oObjectContext(ATaggedObjectRef::Tag_Object, pUnit);
  EXPECT_EQ(oDerived.GetInstance(&oUnitContext), static_cast<void*>(pUnit));
  // The tag decides, not the pointer: the same unit under an object tag is not accepted.
  EXPECT_EQ(rTable.GetInstance(&oObjectContext), nullptr);

  auto fCall = [&](const char* a_szName, std::vector<PPropertyValue> a_aArgs) {
    PProperties::PPropertyValueArray oArgs(a_aArgs.data(), TINT32(a_aArgs.size()));
    PPropertyValue oResult;
    AFunction* pFunction = oDerived.FindFunction(TPString8(a_szName));
    // A missing function is reported and the call skipped, and an empty value is returned, so the
    // remaining calls still run.
    EXPECT_NE(pFunction, nullptr) << a_szName;
    if (pFunction) pFunction->Call(oDerived.GetInstance(&oUnitContext), &oResult, oArgs);
    return oResult;
  };
  // The script function returns the previous state as the method does: false, although the flag is
  // set afterwards.
  EXPECT_TRUE(fCall("setmovement", {PPropertyValue(true)}) == false);
  EXPECT_TRUE(pUnit->GetFlags() & AUnit::STATE_MOVEMENT);
  EXPECT_TRUE(fCall("hasinteraction", {}) == false);
  EXPECT_TRUE(fCall("getdistancesqtounit", {PPropertyValue(static_cast<TObject*>(pOther))}) == 9.0f);
  // The other unit stands 3 away, straight ahead, so it lies within range 4 and inside the cone.
  EXPECT_TRUE(fCall("canperceiveunit", {PPropertyValue(static_cast<TObject*>(pOther)), PPropertyValue(4.0f), PPropertyValue(0.5f)}) == true);
  EXPECT_TRUE(fCall("getunitcountmaximum", {}).GetUINT32() == 2u);
  EXPECT_TRUE(fCall("doeshaveunitcountidentifier", {}) == false);
}

TEST(ASpawnPoint, WithinIsStrictAndIgnoresWAndAssignmentKeepsTheOwnFlags)
{
  ASpawnPoint oPoint;
  EXPECT_FALSE(oPoint.IsPositioned());
  EXPECT_EQ(oPoint.GetRadius(), 2.0f);
  EXPECT_EQ(oPoint.GetColour(), 0xAA00AAAAu);
  EXPECT_TRUE(oPoint.GetDirection().IsEqual(TVector4(0, 0, 0, 1)));
  oPoint.SetPosition(TVector4(3, 4, 0, 7));
  oPoint.SetType(5);
  EXPECT_TRUE(oPoint.IsPositioned());
  // The distance is the root of 9 + 16, exactly 5, and so not within 5. The w values 7 and 100
  // play no part in the next check either.
  EXPECT_FALSE(oPoint.IsWithin(TVector4(0, 0, 0, 0), 5.0f));
  EXPECT_TRUE(oPoint.IsWithin(TVector4(0, 0, 0, 100), 5.01f));

  ASpawnPoint oFresh;
  oFresh = oPoint;
  EXPECT_TRUE(oFresh.GetPosition().IsEqual(TVector4(3, 4, 0, 7)));
  EXPECT_EQ(oFresh.GetType(), 5);
  // Position and type were copied, but the target keeps its own flag and still counts as not
  // positioned.
  EXPECT_FALSE(oFresh.IsPositioned());
}

}  // namespace
