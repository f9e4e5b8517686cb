// Carried objects: the pick-up into the carrier's "cb_rlocator" and its
// decoration copies, release, throws and breaks, and the pick-up delay.
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/CarryTestSupport.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnit.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "support/TGameClock.h"
#include "support/TGameServices.h"

using namespace carrytest;

namespace {

// Carried objects are put through pick-up, release, put-away, throw and break with one carrier
// spawned per test. Carry spawns an item and tells its helper who the carrier is; the helper then
// attaches the item's object to the carrier's "cb_rlocator" bone and hangs decoration copies on
// the item itself. Most checks therefore look at the helper's marks, at the objects attached to
// that bone, or at the total number of animatable objects. A carrier has to be set before an item
// can be picked up into its hand.
class CarryableUnits : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    // The third argument is the steer class; null names none, so this carrier has no alien steer.
    // The throw test relies on that and makes a second carrier for the other case.
    m_pCarrierType = MakeTypeWith("farmer", "AMovableUnit", nullptr, "carrier");
    ASSERT_NE(m_pCarrierType, nullptr);
    m_pCarrier = SpawnAnimated(m_pCarrierType);
    testsupport::TGameServices::Set();
  }

  // Sets the carrier but picks nothing up, so a test decides when the item reaches the hand. The
  // result is null when the spawn fails or the unit has no carryable helper.
  ACarryableUnitHelper* Carry(AUnitType* a_pType)
  {
    AUnit* pItem = Spawn(a_pType);
    ACarryableUnitHelper* pHelper = pItem ? pItem->GetCarryableHelper() : nullptr;
    if (pHelper) pHelper->SetCarrier(m_pCarrier);
    return pHelper;
  }

  // Counts what hangs on the carrier's bone itself. Decoration copies hang on the item's object,
  // so an item with ten copies still counts as one.
  TINT32 HeldDirectly() { return m_pObjects->CountAttachedObjectsAtBone(m_pCarrier->GetAnimatableObject(), TPString8("cb_rlocator")); }

  AUnitType* m_pCarrierType = nullptr;
  AAnimatedUnit* m_pCarrier = nullptr;
};

TEST_F(CarryableUnits, ALightObjectIsHeldAtTheLocatorWithCopiesUpToMaxCarry)
{
  AUnitType* pEgg = MakeItemType("egg", {{"AObjectTraits", Traits(3)}});
  ACarryableUnitHelper* pFirst = Carry(pEgg);
  ASSERT_NE(pFirst, nullptr);
  // The two flags are joined with OR, so this passes when at least one of them is set.
  EXPECT_TRUE(pFirst->GetCarriedUnit()->GetFlags() & (AUnit::STATE_UPDATE_COMPONENTS | AUnit::STATE_MOVEMENT));
  EXPECT_TRUE(pFirst->PickUp(TFALSE, 0));
  EXPECT_EQ(m_pCarrier->GetAttachedUnit(TPString8("cb_rlocator"), -1), pFirst->GetCarriedUnit());
  EXPECT_EQ(pFirst->GetCopies().Size(), 0) << "nothing was held before";

  // A second egg joins the first: one held before, so one copy on it.
  ACarryableUnitHelper* pSecond = Carry(pEgg);
  pSecond->PickUp(TFALSE, 0);
  // The number of copies follows what the hand held before the pick-up: none for the first egg,
  // one for the second, which is still below the limit of 3.
  ASSERT_EQ(pSecond->GetCopies().Size(), 1);
  AAnimatableObject* pCopy = pSecond->GetCopies()[0];
  // A copy is an object without a unit, attached to the second egg's object and not to the hand.
  // It therefore moves with that egg and has to go when the egg is released.
  EXPECT_EQ(pCopy->GetUnit(), nullptr);
  EXPECT_EQ(pCopy->GetAttachedParent(), static_cast<AAnimatedUnit*>(pSecond->GetCarriedUnit())->GetAnimatableObject());
  EXPECT_TRUE(pCopy->GetModelInstance()->IsVisible());

  // Released: the egg leaves the hand and its copy is destroyed.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  EXPECT_EQ(pSecond->Release(), pSecond->GetCarriedUnit());
  EXPECT_EQ(pSecond->GetCopies().Size(), 0);
  // Exactly one object goes, the copy. The egg keeps its own object, since a release detaches the
  // unit without despawning it.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects - 1);
  EXPECT_FALSE(static_cast<AAnimatedUnit*>(pSecond->GetCarriedUnit())->IsAttachedToParent(m_pCarrier));
}

TEST_F(CarryableUnits, MaxCarryOneGivesNoCopiesAndCopiesNeverExceedTen)
{
  ACarryableUnitHelper* pSingle = Carry(MakeItemType("apple", {{"AObjectTraits", Traits(1)}}));
  ACarryableUnitHelper* pOther = Carry(MakeItemType("pear", {{"AObjectTraits", Traits(1)}}));
  pSingle->PickUp(TFALSE, 0);
  pOther->PickUp(TFALSE, 0);
  // One object is in the hand and the limit is 1, so there is no room for a copy, although one was
  // held before.
  EXPECT_EQ(pOther->GetCopies().Size(), 0) << "the hand already holds MaxCarry objects";

  // Twelve loose objects in the hand: at most ten copies.
  for (int i = 0; i < 12; i++)
  {
    AAnimatableObject* pLoose = m_pObjects->CreateAnimatableObject(m_pHatType, nullptr, 0);
    m_pObjects->AttachObjectToBone(pLoose, m_pCarrier->GetAnimatableObject(), TPString8(), TPString8("cb_rlocator"), TVector4(0, 0, 0, 0),
                                   TQuaternion::IDENTITY, 1.0f);
  }
  // With a limit of 50 and at least twelve objects in the hand, MaxCarry doesn't restrict anything
  // here; MAX_COPIES alone keeps the number at ten.
  ACarryableUnitHelper* pPile = Carry(MakeItemType("plum", {{"AObjectTraits", Traits(50)}}));
  pPile->PickUp(TTRUE, 0);
  EXPECT_EQ(pPile->GetCopies().Size(), ACarryableUnitHelper::MAX_COPIES);

  // The unit goes with its copies (they are taken away before its object).
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  m_pUnits->DestroyUnit(pPile->GetCarriedUnit());
  // Eleven objects go: ten copies and the plum's own. The loose objects in the hand belong to the
  // carrier's bone and stay.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects - 11);
  UpdateUnits();
}

TEST_F(CarryableUnits, AHeavyObjectNeedsTheFlagAndReleaseLeavesAnotherUnitAlone)
{
  AUnitType* pCrate = MakeItemType("crate", {{"AObjectTraits", Traits(1, PropertyBlock().Add("Heavy", PropertyValue::Bool(true)))}});
  ACarryableUnitHelper* pCrateHelper = Carry(pCrate);
  // PickUp returns true even though the crate isn't taken, so its result does not tell whether
  // anything is held. The count at the bone does.
  EXPECT_TRUE(pCrateHelper->PickUp(TFALSE, 0));
  EXPECT_EQ(HeldDirectly(), 0) << "without the flag a heavy object stays where it is";
  EXPECT_TRUE(pCrateHelper->PickUp(TTRUE, 0));
  EXPECT_EQ(HeldDirectly(), 1);

  // Another unit in the hand: releasing an object not held changes nothing.
  ACarryableUnitHelper* pEgg = Carry(MakeItemType("egg"));
  // Release returns the unit found in the hand, whether or not it is the helper's own, and
  // detaches it only if it is. A caller must compare the result with its own unit before treating
  // it as released.
  EXPECT_EQ(pEgg->Release(), pCrateHelper->GetCarriedUnit());
  EXPECT_EQ(HeldDirectly(), 1);
  EXPECT_EQ(pEgg->GetMaxCarry(), 1) << "a type without traits has the shared defaults";
  // A type without traits has no use or equip trigger, so there is nothing to fire and both calls
  // return false.
  EXPECT_FALSE(pEgg->Use());
  EXPECT_FALSE(pEgg->UnEquip());

  // Put away while the carrier plays "putaway": the release is left to it.
  m_pCarrier->GetAnimatableObject()->TryPlayAnimation(TPString8("putaway"));
  // PutAway returns true both times, so again the count at the bone tells the cases apart: still 1
  // while "putaway" plays, 0 once the animations are killed and the helper releases the crate
  // itself.
  EXPECT_TRUE(pCrateHelper->PutAway());
  EXPECT_EQ(HeldDirectly(), 1);
  m_pCarrier->GetAnimatableObject()->KillAllAnimations();
  EXPECT_TRUE(pCrateHelper->PutAway());
  EXPECT_EQ(HeldDirectly(), 0);
}

TEST_F(CarryableUnits, AThrownVisibleObjectBreaksOnceOnReachingTheGround)
{
  PropertyBlock oBreakable;
  // An empty block is enough to create the break trigger, which by default breaks the object when
  // thrown.
  oBreakable.Add("WhenBreak", PropertyValue::Block(PropertyBlock()));
  AUnitType* pEgg = MakeItemType("egg", {{"AObjectTraits", Traits(1, oBreakable)}});
  ACarryableUnitHelper* pHelper = Carry(pEgg);
  AAnimatedUnit* pUnit = static_cast<AAnimatedUnit*>(pHelper->GetCarriedUnit());
  // Up is negative y, so -5 is five units above the ground at 0.
  pUnit->SetPosition(TVector4(0.0f, -5.0f, 0.0f, 1.0f));

  EXPECT_FALSE(pHelper->UpdateThrown(0.1f));
  EXPECT_FALSE(pHelper->IsBroken()) << "not thrown";
  pHelper->Throw();
  EXPECT_TRUE(pHelper->IsThrown());
  UpdateUnits(0.1f);
  EXPECT_FALSE(pHelper->IsBroken()) << "still five above the ground";

  // On the ground, but hidden: no break.
  pUnit->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  pUnit->SetVisible(TFALSE);
  // Called directly with the object at ground height, which leaves the hidden model as the reason
  // for not breaking. The thrown mark survives, so the object can still break once it is shown.
  pHelper->UpdateThrown(0.1f);
  EXPECT_FALSE(pHelper->IsBroken());
  pUnit->SetVisible(TTRUE);
  UpdateUnits(0.1f);
  EXPECT_TRUE(pHelper->IsBroken());
  EXPECT_FALSE(pHelper->UpdateThrown(0.1f)) << "once only";

  // A catch clears the thrown mark, never the broken one.
  pHelper->Equip();
  EXPECT_FALSE(pHelper->IsThrown());
  EXPECT_TRUE(pHelper->IsBroken());
}

TEST_F(CarryableUnits, AThrowStartsOnlyFromAnAlienSteerStandingInIdle)
{
  PropertyBlock oThrowable;
  oThrowable.Add("WhenThrow", PropertyValue::Block(PropertyBlock()));
  AUnitType* pBall = MakeItemType("ball", {{"AObjectTraits", Traits(1, oThrowable)}});
  ACarryableUnitHelper* pPlain = Carry(MakeItemType("egg"));
  EXPECT_FALSE(pPlain->StartThrow()) << "no throw trigger";

  ACarryableUnitHelper* pHelper = Carry(pBall);
  // With the throw trigger present and the idle animation playing, the carrier's steer is the one
  // condition left that can refuse the throw.
  m_pCarrier->GetAnimatableObject()->TryPlayAnimation(TPString8("idle_lp"));
  EXPECT_FALSE(pHelper->StartThrow()) << "the carrier's steer is no alien steer";
  EXPECT_FALSE(pHelper->IsThrown());

  AAnimatedUnit* pAlien = SpawnAnimated(MakeTypeWith("alien", "AMovableUnit", "AAlienSteer", "carrier"));
  pHelper->SetCarrier(pAlien);
  EXPECT_FALSE(pHelper->StartThrow()) << "not in idle_lp";
  // A refused start leaves no thrown mark; otherwise an object still in the hand could break at
  // the next update.
  EXPECT_FALSE(pHelper->IsThrown());
  pAlien->GetAnimatableObject()->TryPlayAnimation(TPString8("idle_lp"));
  ASSERT_TRUE(pAlien->GetAnimatableObject()->IsAnimationPlaying(TPString8("idle_lp"), 0.0f));
  EXPECT_FALSE(pHelper->StartThrow()) << "the steer's throw state answers";
  // The thrown mark is set although StartThrow returned false: that result is the steer's answer,
  // given once the conditions are met. Whoever needs to know whether the object counts as thrown
  // must ask IsThrown.
  EXPECT_TRUE(pHelper->IsThrown());
}

// The thrown object leaves the hand at the size its type holds it: the
// throw trigger gives its model the hold scale before the interaction is
// asked for (none can be taken here).
TEST_F(CarryableUnits, AThrowTriggerGivesTheModelItsHoldScale)
{
  PropertyBlock oThrowable;
  oThrowable.Add("WhenThrow", PropertyValue::Block(PropertyBlock())).Add("HoldScale", PropertyValue::Float(0.5f));
  AUnitType* pBall = MakeItemType("ball", {{"AObjectTraits", Traits(1, oThrowable)}});
  AVisibleUnit* pUnit = static_cast<AVisibleUnit*>(Carry(pBall)->GetCarriedUnit());
  AModelInstance* pModel = pUnit->GetModelInstance();
  ASSERT_NE(pModel, nullptr);
  // Starting from 2 separates setting from multiplying: a scale set to 0.5 gives 0.5, while a
  // factor of 0.5 would give 1.
  pModel->SetScale(TVector4(2.0f, 2.0f, 2.0f, 1.0f));
  const AObjectTraits* pTraits = static_cast<const AObjectTraits*>(pBall->GetStaticData(&TGetClass(AObjectTraits)));
  ASSERT_TRUE(pTraits && pTraits->GetThrowTrigger());
  // False means that no interaction was started. The hold scale is applied all the same, so a
  // failed Fire still leaves a change on the model.
  EXPECT_FALSE(pTraits->GetThrowTrigger()->Fire(m_pCarrier, pUnit));
  EXPECT_TRUE(pModel->GetScale().IsEqual(TVector4(0.5f, 0.5f, 0.5f, 1.0f)));
}

TEST_F(CarryableUnits, ThePickupDelayRunsOnGameTime)
{
  ACarryableUnitHelper* pHelper = Carry(MakeItemType("egg"));
  // The clock has to be set before the delay, because the deadline is stored as an absolute time:
  // 10 + 3 = 13.
  testsupport::TGameClock::SetTotalTime(*m_pTime, 10.0f);
  pHelper->SetPickupDelay(3.0f);
  EXPECT_EQ(pHelper->GetPickupDeadline(), 13.0f);
  testsupport::TGameClock::SetTotalTime(*m_pTime, 13.0f);
  // At exactly 13.0 the delay is still running; the time must be past the deadline, as it is at
  // 13.5.
  EXPECT_FALSE(pHelper->IsPickupDelayOver());
  testsupport::TGameClock::SetTotalTime(*m_pTime, 13.5f);
  EXPECT_TRUE(pHelper->IsPickupDelayOver());
}

}  // namespace
