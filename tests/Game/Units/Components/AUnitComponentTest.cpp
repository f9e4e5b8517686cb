/*
 * Exercises how unit types turn parsed data blocks into static data records, how those records
 * give spawned units their components, and how the component managers hand components out and take
 * them back. The test classes make this visible: a data record creates a logging component, the
 * log shows which calls arrived in which order, and static counters survive the objects they
 * count. Because those counters run on across tests, they are compared as differences from a value
 * taken just before the step. An assertion counter sits beside most cases, to tell a quiet refusal
 * from a reported one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSM/AFunctionTable.h"
#include "FSM/ATaggedObjectRef.h"
#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Components/AUnitComponentManagerList.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace unittest;

// A component kind that records what it is told, and the data that gives
// units one.
class ATestUnitComponent : public AUnitComponent
{
  TDECLARE_CLASS(ATestUnitComponent, AUnitComponent)

public:
  ATestUnitComponent() = default;
  // Counts in a static, because the component and its log are gone by the time a test checks that
  // it was destroyed.
  ~ATestUnitComponent() override { ms_iDestroyed++; }

  AUnitComponentManager* GetManager() override { return AGeneralUnitComponentManager::GetSingleton(); }
  void Update(TFLOAT) override { m_oLog.push_back("update"); }
  void OnVisibilityChanged(TBOOL a_bShown) override { m_oLog.push_back(a_bShown ? "shown" : "hidden"); }
  void OnModelFlagChanged(TBOOL a_bSet) override { m_oLog.push_back(a_bSet ? "flag" : "noflag"); }
  // The pointer is only compared with null and never followed, so tests may pass made-up
  // addresses.
  void OnInteractionChanged(AInteractionSequence* a_pSequence) override { m_oLog.push_back(a_pSequence ? "joined" : "left"); }
  void OnUnitNotify(TINT32 a_iValue) override { m_oLog.push_back("notify " + std::to_string(a_iValue)); }

  // Writes the inherited flag directly instead of going through SetEnabled, so that only the
  // effect of the flag itself is under test.
  void SetEnabledForTest(TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }

  // Copied from the data record; -1 marks a component that no record has filled in, since a record
  // with a negative index fails to parse.
  TINT32 m_iIndex = -1;
  std::vector<std::string> m_oLog;
  static int ms_iDestroyed;
};

int ATestUnitComponent::ms_iDestroyed = 0;

TDEFINE_CLASS(ATestUnitComponent, AUnitComponent, 0, 1)

class ATestComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(ATestComponentData, AUnitStaticData)

public:
  TBOOL Parse(const PBProperties* a_pProperties) override
  {
    a_pProperties->GetOptionalInt("Index", m_iIndex);
    // A negative index makes the parse fail, which gives tests a simple way to produce a bad
    // record: Index 2 is kept, Index -1 is rejected.
    return m_iIndex >= 0;
  }

  // Runs for each record of this class, so a type with two such blocks gives its unit two
  // components, told apart by their index. The new component is handed to the unit and must not be
  // deleted here.
  void CreateComponent(AUnit* a_pUnit) override
  {
    ATestUnitComponent* pComponent = new ATestUnitComponent;
    pComponent->m_iIndex = m_iIndex;
    a_pUnit->AddComponent(pComponent);
  }

  TINT32 m_iIndex = 0;
};

TDEFINE_CLASS(ATestComponentData, AUnitStaticData, 0, 1)

class ATestControlComponent : public AControlComponent
{
  TDECLARE_CLASS(ATestControlComponent, AControlComponent)

public:
  void OnEnabled() override { m_iEnables++; }
  // Static, unlike the enable count, because disabling is observed while the component is being
  // given back and its own members can't be read afterwards.
  void OnDisabled() override { ms_iDisables++; }

  int m_iEnables = 0;
  static int ms_iDisables;
};

int ATestControlComponent::ms_iDisables = 0;

TDEFINE_CLASS(ATestControlComponent, AControlComponent, 0, 1)

namespace {

// The cast is unchecked: the caller must already know that the component is an ATestUnitComponent.
ATestUnitComponent* TestComponent(AUnitComponent* a_pComponent)
{
  return static_cast<ATestUnitComponent*>(a_pComponent);
}

// Collects the components in list order. Every entry is cast without a check, so use it only on
// units whose components are all ATestUnitComponent.
std::vector<ATestUnitComponent*> TestComponents(const AUnit* a_pUnit)
{
  std::vector<ATestUnitComponent*> oComponents;
  for (AUnit::ComponentList::Iterator it = a_pUnit->GetComponents().Begin(); it != a_pUnit->GetComponents().End(); ++it)
    oComponents.push_back(TestComponent(it.Get()));
  return oComponents;
}

}  // namespace

TEST(AUnitCollisionComponentData, AbsentKeysAndValuesOfOtherTypesKeepTheDefaults)
{
  // Declared first so that it is destroyed last, after the blocks and types built below it.
  testsupport::TStringPoolScope oStrings;
  struct Case
  {
    const char* m_szName;
    BlockBuilder m_oBlock;
    float m_fRadius, m_fRaise, m_fHeight;
    bool m_bIgnore;
    int m_iFlags;
  };
  // Height follows the radius when it is absent: a radius of 0.5 alone gives a height of 0.5. An
  // integer is accepted for a float, so 2 reads as 2.0, but a string for a float, an integer for a
  // bool or a float for an integer leaves the default. The default for the flags is -1.
  const Case aCases[] = {
      {"radius only", BlockBuilder().Float("CollisionRadius", 0.5f), 0.5f, 0.0f, 0.5f, false, -1},
      {"empty", BlockBuilder(), 0.0f, 0.0f, 0.0f, false, -1},
      {"integers for floats", BlockBuilder().Int("CollisionRadius", 2).Int("SphereRaise", 1).Float("Height", 3.5f), 2.0f, 1.0f, 3.5f, false, -1},
      {"every key", BlockBuilder().Float("CollisionRadius", 1.0f).Float("SphereRaise", 0.25f).Float("Height", 2.0f).Bool("IgnoreObjectCollision", true).Int("CollideFlags", 8),
       1.0f, 0.25f, 2.0f, true, 8},
      {"wrong types", BlockBuilder().String("CollisionRadius", "big").Int("IgnoreObjectCollision", 1).Float("CollideFlags", 3.0f), 0.0f, 0.0f, 0.0f, false, -1},
  };
  for (const Case& rCase : aCases)
  {
    // Adds the case name to any failure message, since all cases share the same expectations.
    SCOPED_TRACE(rCase.m_szName);
    std::unique_ptr<AUnitType> pType = MakeUnitType(TypeBlock("crate").Block("AUnitCollisionComponentData", rCase.m_oBlock));
    const AUnitCollisionComponentData* pData =
        static_cast<const AUnitCollisionComponentData*>(pType->GetStaticData(&TGetClass(AUnitCollisionComponentData)));
    // Must stop the test here, because the lines below dereference the record.
    ASSERT_NE(pData, nullptr);
    EXPECT_FLOAT_EQ(pData->GetCollisionRadius(), rCase.m_fRadius);
    EXPECT_FLOAT_EQ(pData->GetSphereRaise(), rCase.m_fRaise);
    EXPECT_FLOAT_EQ(pData->GetHeight(), rCase.m_fHeight);
    EXPECT_EQ(pData->IsIgnoringObjectCollision(), rCase.m_bIgnore);
    EXPECT_EQ(pData->GetCollideFlags(), rCase.m_iFlags);
  }
}

TEST(AUnitType, EntriesNamingStaticDataClassesBecomeRecordsInOrder)
{
  testsupport::TStringPoolScope oStrings;
  testsupport::TAssertCounter oAsserts;
  // Of the six entries three survive: Index 1, Index 2 under the lower-case class name, and the
  // ASteerTraits block. The unknown class, the record with Index -1 and the integer under
  // ASteerTraits leave nothing behind.
  std::unique_ptr<AUnitType> pType = MakeUnitType(TypeBlock("Goose", "ASSeqSteer")
                                                      .Block("ATestComponentData", BlockBuilder().Int("Index", 1))
                                                      .Block("NoSuchClass", BlockBuilder())
                                                      .Block("atestcomponentdata", BlockBuilder().Int("Index", 2))
                                                      .Block("ATestComponentData", BlockBuilder().Int("Index", -1))
                                                      .Int("ASteerTraits", 3)
                                                      .Block("ASteerTraits", BlockBuilder()));
  // The type name is read back in lower case, while the steer class name keeps its spelling.
  EXPECT_STREQ(pType->GetName().GetString(), "goose");
  EXPECT_STREQ(pType->GetSteerClassName().GetString(), "ASSeqSteer");

  // Class names match in any case; a record whose parse fails and a value
  // that is no block are dropped.
  std::vector<TClass*> oClasses;
  std::vector<int> oIndices;
  for (AUnitStaticData* pData = pType->GetStaticDataList().Begin(); pData != pType->GetStaticDataList().End();
       pData = TDList<AUnitStaticData>::Next(pData))
  {
    oClasses.push_back(pData->GetClass());
    // The list mixes record classes, so the class is compared before the cast.
    if (pData->GetClass() == &TGetClass(ATestComponentData)) oIndices.push_back(static_cast<ATestComponentData*>(pData)->m_iIndex);
  }
  // Guards the access to the third element below.
  ASSERT_EQ(oClasses.size(), 3u);
  EXPECT_EQ(oClasses[2], &TGetClass(ASteerTraits));
  EXPECT_EQ(oIndices, (std::vector<int>{1, 2}));
  // The lookup wants the record's own class: asking for the base class finds nothing, although all
  // three records derive from it.
  EXPECT_EQ(pType->GetStaticData(&TGetClass(AUnitStaticData)), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AUnitComponent, ComponentsComeFromTheTypeInDataOrderAndGoBackToTheirManager)
{
  UnitWorld oWorld;
  testsupport::TAssertCounter oAsserts;
  // The collision block stands between the two test blocks to show that a record need not create a
  // component: three blocks, two components.
  AUnitType* pType = oWorld.MakeType(TypeBlock("hen")
                                                      .Block("ATestComponentData", BlockBuilder().Int("Index", 1))
                                                      .Block("AUnitCollisionComponentData", BlockBuilder().Float("CollisionRadius", 0.5f))
                                                      .Block("ATestComponentData", BlockBuilder().Int("Index", 2)));
  AUnit* pUnit = oWorld.Spawn(pType);
  ASSERT_NE(pUnit, nullptr);

  std::vector<ATestUnitComponent*> oComponents = TestComponents(pUnit);
  ASSERT_EQ(oComponents.size(), 2u);
  EXPECT_EQ(oComponents[0]->m_iIndex, 1);
  EXPECT_EQ(oComponents[1]->m_iIndex, 2);
  // GetComponent also accepts a base class and returns the first match in list order.
  // GetComponentExact compares the class itself, so the base class finds nothing.
  EXPECT_EQ(pUnit->GetComponent(&TGetClass(ATestUnitComponent)), oComponents[0]);
  EXPECT_EQ(pUnit->GetComponent(&TGetClass(AUnitComponent)), oComponents[0]);
  EXPECT_EQ(pUnit->GetComponentExact(&TGetClass(ATestUnitComponent)), oComponents[0]);
  EXPECT_EQ(pUnit->GetComponentExact(&TGetClass(AUnitComponent)), nullptr);
  for (ATestUnitComponent* pComponent : oComponents)
  {
    EXPECT_EQ(pComponent->GetUnit(), pUnit);
    EXPECT_TRUE(pComponent->IsEnabled());
  }

  // A disabled component gets no update but every other call.
  oComponents[0]->SetEnabledForTest(TFALSE);
  // The order of these calls is the order expected in the logs. The three model events together
  // add only "shown" and "noflag".
  pUnit->UpdateComponents(0.1f);
  pUnit->NotifyComponents(7);
  pUnit->NotifyModelInstanceEvent(2);
  pUnit->NotifyModelInstanceEvent(1);
  pUnit->NotifyModelInstanceEvent(9);
  EXPECT_EQ(oComponents[0]->m_oLog, (std::vector<std::string>{"notify 7", "shown", "noflag"}));
  EXPECT_EQ(oComponents[1]->m_oLog, (std::vector<std::string>{"update", "notify 7", "shown", "noflag"}));

  // Taken before the unit goes, since the pointers in oComponents must not be used after Destroy.
  const int iDestroyed = ATestUnitComponent::ms_iDestroyed;
  oWorld.Destroy(pUnit);
  EXPECT_EQ(ATestUnitComponent::ms_iDestroyed - iDestroyed, 2);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AUnitComponent, AUnitWithoutComponentDataOrWithoutASteerHasNoComponents)
{
  UnitWorld oWorld;
  AUnitType* pPlain = oWorld.MakeType(TypeBlock("stone"));
  AUnit* pUnit = oWorld.Spawn(pPlain);
  ASSERT_NE(pUnit, nullptr);
  EXPECT_TRUE(pUnit->GetComponents().IsEmpty());
  EXPECT_EQ(pUnit->GetComponent(&TGetClass(AUnitComponent)), nullptr);
  // With an empty component list each of these calls has nobody to reach and must simply return.
  pUnit->UpdateComponents(0.1f);
  pUnit->NotifyComponents(1);
  // A made-up address that serves only as a value other than null; nothing may dereference it.
  pUnit->SetInteraction(reinterpret_cast<AInteractionSequence*>(0x10));
  pUnit->RemoveAllComponents();

  // A steer class that cannot be made: the spawn fails before any component.
  testsupport::TAssertCounter oAsserts;
  // Both counts are taken before the failing spawn. Unchanged afterwards, they show that no steer
  // slot stays occupied and that no component was made and then thrown away.
  const int iFree = CountFreeSlots(oWorld.SteerPool().GetSmallPool());
  const int iDestroyed = ATestUnitComponent::ms_iDestroyed;
  AUnitType* pBroken = oWorld.MakeType(TypeBlock("broken", "ACommonSteer").Block("ATestComponentData", BlockBuilder().Int("Index", 1)));
  EXPECT_EQ(oWorld.Spawn(pBroken), nullptr);
  EXPECT_TRUE(oAsserts.Saw("This class cannot be created at runtime!"));
  EXPECT_EQ(ATestUnitComponent::ms_iDestroyed, iDestroyed);
  EXPECT_EQ(CountFreeSlots(oWorld.SteerPool().GetSmallPool()), iFree);
}

TEST(AUnitComponent, OnlyAChangeOfTheInteractingStateIsDelivered)
{
  UnitWorld oWorld;
  AUnitType* pType = oWorld.MakeType(TypeBlock("pig").Block("ATestComponentData", BlockBuilder().Int("Index", 1)));
  AUnit* pUnit = oWorld.Spawn(pType);
  ASSERT_NE(pUnit, nullptr);
  ATestUnitComponent* pComponent = TestComponent(pUnit->GetComponent(&TGetClass(ATestUnitComponent)));
  AInteractionSequence* pFirst = reinterpret_cast<AInteractionSequence*>(0x100);
  AInteractionSequence* pSecond = reinterpret_cast<AInteractionSequence*>(0x200);

  // Going from none to pFirst logs "joined". Swapping to pSecond logs nothing, as the unit is
  // interacting before and after. The first null logs "left" and the second changes nothing, so
  // four calls leave two entries.
  pUnit->SetInteraction(pFirst);
  pUnit->SetInteraction(pSecond);
  EXPECT_TRUE(pUnit->IsInteracting());
  pUnit->SetInteraction(nullptr);
  pUnit->SetInteraction(nullptr);
  EXPECT_FALSE(pUnit->IsInteracting());
  EXPECT_EQ(pComponent->m_oLog, (std::vector<std::string>{"joined", "left"}));
}

TEST(AUnitComponent, GetOwnerReachesTheComponentOfExactlyTheTablesClass)
{
  UnitWorld oWorld;
  testsupport::TAssertCounter oAsserts;
  // Has to come before the lookups in the function table, and is paired with the Deinitialize at
  // the end, after which the table holds no functions.
  TGetClass(AUnitComponent).Initialize();
  AUnitType* pType = oWorld.MakeType(TypeBlock("cow").Block("ATestComponentData", BlockBuilder().Int("Index", 1)));
  AUnit* pUnit = oWorld.Spawn(pType);
  ASSERT_NE(pUnit, nullptr);
  AUnitComponent* pComponent = pUnit->GetComponent(&TGetClass(ATestUnitComponent));

  AFunctionTable& rTable = AUnitComponent::ms_oFunctionTable;
  EXPECT_STREQ(rTable.GetName().GetString(), "aunitcomponent");
  // Function names are looked up by exact case, in lower case: "getowner" is found and "GetOwner"
  // is not.
  AFunction* pGetOwner = rTable.FindFunction(TPString8("getowner"));
  ASSERT_NE(pGetOwner, nullptr);
  EXPECT_EQ(rTable.FindFunction(TPString8("GetOwner")), nullptr);

  // A component context is that component.
  ATaggedObjectRef oComponentContext(ATaggedObjectRef::Tag_UnitComponent, pComponent);
  PProperties::PPropertyValueArray oArgs;
  PPropertyValue oResult;
  pGetOwner->Call(rTable.GetInstance(&oComponentContext), &oResult, oArgs);
  // The result holds the unit as a TObject pointer, so the expected value is cast the same way
  // before comparing. The type stored beside it is still AUnit.
  EXPECT_EQ(oResult.GetPointer(), static_cast<TObject*>(pUnit));
  EXPECT_EQ(oResult.GetType(), &TGetClass(AUnit));

  // A unit context: the base table's class is abstract, so no component is exactly of it.
  ATaggedObjectRef oUnitContext(ATaggedObjectRef::Tag_Unit, pUnit);
  EXPECT_EQ(rTable.GetInstance(&oUnitContext), nullptr);
  // The same unit under another tag gives no instance: the tag, not the object behind it, decides
  // how the context is resolved.
  ATaggedObjectRef oObjectContext(ATaggedObjectRef::Tag_Object, pUnit);
  EXPECT_EQ(rTable.GetInstance(&oObjectContext), nullptr);

  // A table of the kind's own class, built on the base table, finds it.
  {
    // Lives in its own scope and is deinitialised there, because it refers to the base table and
    // has to be finished before that table is emptied.
    AFunctionTable oKindTable(&TGetClass(ATestUnitComponent), &rTable);
    oKindTable.Initialise(nullptr);
    EXPECT_EQ(oKindTable.GetNumFunctions(), 1);
    EXPECT_EQ(oKindTable.GetInstance(&oUnitContext), static_cast<void*>(pComponent));
    oKindTable.Deinitialise();
  }
  TGetClass(AUnitComponent).Deinitialize();
  EXPECT_EQ(rTable.GetNumFunctions(), 0);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AUnitComponentManagerList, CreatesTheThreeManagersInOrderAndDeletesThem)
{
  testsupport::TAssertCounter oAsserts;
  {
    // The inner scope ends the list's life before the singletons are checked: they are set while
    // the list exists and null once it is destroyed.
    AUnitComponentManagerList oList;
    std::vector<TClass*> oClasses;
    for (AUnitComponentManager* pManager = oList.GetManagers().Begin(); pManager != oList.GetManagers().End();
         pManager = TDList<AUnitComponentManager>::Next(pManager))
      oClasses.push_back(pManager->GetClass());
    EXPECT_EQ(oClasses, (std::vector<TClass*>{&TGetClass(AGeneralUnitComponentManager), &TGetClass(AInteractionComponentManager),
                                               &TGetClass(AControlComponentManager)}));
    EXPECT_NE(AGeneralUnitComponentManager::GetSingleton(), nullptr);
    EXPECT_NE(AInteractionComponentManager::GetSingleton(), nullptr);
    EXPECT_NE(AControlComponentManager::GetSingleton(), nullptr);
    // Updating managers that hold no components must pass without an assertion.
    oList.Update(0.5f);
  }
  EXPECT_EQ(AGeneralUnitComponentManager::GetSingleton(), nullptr);
  EXPECT_EQ(AInteractionComponentManager::GetSingleton(), nullptr);
  EXPECT_EQ(AControlComponentManager::GetSingleton(), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AUnitComponentManager, PooledManagersRefuseBeyondTheirCapacityAndTakeComponentsBack)
{
  UnitWorld oWorld;
  testsupport::TAssertCounter oAsserts;

  AControlComponentManager* pControl = AControlComponentManager::GetSingleton();
  std::vector<AControlComponent*> oControls;
  // Fills the pool to its last slot, which both the refusal and the reuse check below depend on.
  // Components come out of the manager disabled.
  for (int i = 0; i < AControlComponentManager::MAX_NUM_COMPONENTS; i++)
  {
    AControlComponent* pComponent = pControl->AllocateComponent(&TGetClass(ATestControlComponent));
    ASSERT_NE(pComponent, nullptr) << i;
    EXPECT_FALSE(pComponent->IsEnabled());
    EXPECT_EQ(pComponent->GetManager(), pControl);
    oControls.push_back(pComponent);
  }
  // A 17th is refused with a warning, not an assertion.
  EXPECT_EQ(pControl->AllocateComponent(&TGetClass(ATestControlComponent)), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();

  // Taking one back disables it (once) and frees its slot for the next.
  oControls[0]->SetEnabled(TTRUE);
  // The second call finds the component already enabled, so OnEnabled runs once.
  oControls[0]->SetEnabled(TTRUE);
  EXPECT_EQ(static_cast<ATestControlComponent*>(oControls[0])->m_iEnables, 1);
  const int iDisables = ATestControlComponent::ms_iDisables;
  pControl->DestroyComponent(oControls[0]);
  EXPECT_EQ(ATestControlComponent::ms_iDisables - iDisables, 1);
  // The pool was full, so the slot just freed is the only one available and the same address must
  // come back. That also makes oControls[0] valid again, and the loop below gives each component
  // back exactly once.
  EXPECT_EQ(pControl->AllocateComponent(&TGetClass(ATestControlComponent)), oControls[0]);
  for (AControlComponent* pComponent : oControls) pControl->DestroyComponent(pComponent);
  // All slots are free at this point, so the null comes from the class and not from a lack of
  // room.
  EXPECT_EQ(pControl->AllocateComponent(&TGetClass(AControlComponent)), nullptr);
  EXPECT_TRUE(oAsserts.Saw("This class cannot be created at runtime!"));
  // Forgets the expected assertion so that the later checks for zero count only new ones.
  oAsserts.Clear();

  AInteractionComponentManager* pInteraction = AInteractionComponentManager::GetSingleton();
  std::vector<AInteractionComponent*> oInteractions;
  for (TUINT32 i = 0; i < AInteractionComponentManager::MAX_NUM_COMPONENTS; i++) oInteractions.push_back(pInteraction->AllocateComponent());
  for (AInteractionComponent* pComponent : oInteractions) ASSERT_NE(pComponent, nullptr);
  // A 201st is refused with a warning, not an assertion.
  EXPECT_EQ(pInteraction->AllocateComponent(), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();

  // An interaction component that stands in a unit goes back with the unit.
  AUnitType* pType = oWorld.MakeType(TypeBlock("duck"));
  AUnit* pUnit = oWorld.Spawn(pType);
  ASSERT_NE(pUnit, nullptr);
  pUnit->AddComponent(oInteractions.back());
  // The unit now holds this component and returns it when destroyed. Dropping the pointer keeps
  // the final loop from giving it back a second time.
  oInteractions.pop_back();
  oWorld.Destroy(pUnit);
  // The pool had no free slot before the duck was destroyed, so this succeeds only if the unit's
  // component really went back.
  AInteractionComponent* pReused = pInteraction->AllocateComponent();
  EXPECT_NE(pReused, nullptr);
  oInteractions.push_back(pReused);

  // A component from elsewhere is reported and left alone.
  AInteractionComponent oStray;
  pInteraction->DestroyComponent(&oStray);
  EXPECT_TRUE(oAsserts.Saw("TTRUE == IsAddressInPool( a_pObject )"));
  oAsserts.Clear();
  // The manager is left with none.
  for (AInteractionComponent* pComponent : oInteractions) pInteraction->DestroyComponent(pComponent);
  EXPECT_TRUE(pInteraction->GetIdleComponents().IsEmpty());
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}
