// Object traits: defaults, flags, triggers and their settings, vectors of
// three or four floats, and what firing a trigger asks of the interactions.
#include <gtest/gtest.h>

#include "Game/Units/InteractionFilesSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using unittest::BlockBuilder;

namespace {

// Property blocks built in code are parsed into object traits, whose values are then compared with
// the settings given or with the defaults. Parse frees the block tree before returning, so the
// tests read from the traits alone. The last test takes the traits from a unit type instead and
// fires their triggers between two spawned units, using the number of sequences in use to see
// whether an interaction was started. Each sequence has to be finished before the next trigger is
// fired, since a busy object is refused.
TVector4 ObjectTraitsPoint(float x, float y, float z, float w = 1.0f)
{
  return TVector4(x, y, z, w);
}

// The caller owns the traits and gets them even when parsing fails. The check is an EXPECT because
// googletest's ASSERT macros can't be used in a function that returns a value.
std::unique_ptr<AObjectTraits> Parse(const BlockBuilder& a_rBlock)
{
  unittest::TreePtr pTree(a_rBlock.Build());
  std::unique_ptr<AObjectTraits> pTraits(new AObjectTraits);
  EXPECT_TRUE(pTraits->Parse(pTree.get()));
  return pTraits;
}

}  // namespace

TEST(AObjectTraits, DefaultsForAnEmptyBlock)
{
  // Locals are destroyed in reverse order, so declaring the string pool first keeps it alive until
  // the traits and their pooled strings are gone.
  testsupport::TStringPoolScope oStrings;
  testsupport::TAssertCounter oAsserts;
  std::unique_ptr<AObjectTraits> pTraits = Parse(BlockBuilder());
  // An empty block still parses successfully: every key is optional, and a missing one leaves the
  // default in place.
  EXPECT_EQ(pTraits->GetFlags(), 0);
  EXPECT_EQ(pTraits->GetThrowTrigger(), nullptr);
  EXPECT_EQ(pTraits->GetUseTrigger(), nullptr);
  EXPECT_EQ(pTraits->GetAreaTrigger(), nullptr);
  EXPECT_EQ(pTraits->GetEquipTrigger(), nullptr);
  EXPECT_EQ(pTraits->GetBreakTrigger(), nullptr);
  EXPECT_TRUE(pTraits->GetHoldRotate().IsEqual(TVector4::VEC_ZERO));
  EXPECT_TRUE(pTraits->GetHoldOffset().IsEqual(TVector4::VEC_ZERO));
  EXPECT_TRUE(pTraits->GetItemOffset().IsEqual(TVector4::VEC_ZERO));
  // The facing defaults to the X axis, unlike the other vectors, which default to zero. The vector
  // test further down needs a special case for it.
  EXPECT_TRUE(pTraits->GetItemFacing().IsEqual(TVector4::VEC_POSX));
  EXPECT_TRUE(pTraits->GetItemOffsetHud().IsEqual(TVector4::VEC_ZERO));
  EXPECT_EQ(pTraits->GetHoldScale(), 1.0f);
  EXPECT_EQ(pTraits->GetItemScale(), 1.0f);
  EXPECT_EQ(pTraits->GetRestitution(), 0.5f);
  EXPECT_EQ(pTraits->GetTangentialRestitution(), 0.5f);
  // One is also the limit for a carried item whose type has no traits at all.
  EXPECT_EQ(pTraits->GetMaxCarry(), 1);
  EXPECT_TRUE(pTraits->GetInventoryForUse().IsEmpty());
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AObjectTraits, FlagsTriggersAndValues)
{
  testsupport::TStringPoolScope oStrings;
  testsupport::TAssertCounter oAsserts;
  std::unique_ptr<AObjectTraits> pTraits = Parse(BlockBuilder()
                                                     .Bool("Heavy", true)
                                                     .Bool("Detector", false)
                                                     .Bool("AutoPickup", true)
                                                     .Bool("Obstruction", true)
                                                     .Block("WhenThrow", BlockBuilder().Float("Strength", 7.0f).Bool("CanSpin", false))
                                                     .Block("WhenUse", BlockBuilder().Bool("Drop", true))
                                                     .Block("WhenArea", BlockBuilder().String("AreaName", "pond"))
                                                     .Block("WhenEquip", BlockBuilder())
                                                     .Block("WhenBreak", BlockBuilder())
                                                     .Float("Restitution", 0.25f)
                                                     .Float("TangentialRestitution", 0.75f)
                                                     .String("InventoryForUse", "Hand")
                                                     .String("InventoryForStore", "Bag")
                                                     .Float("ItemScale", 2.0f)
                                                     .Float("HoldScale", 0.5f)
                                                     .Int("MaxCarry", 4));
  // "Detector" is in the block with the value false, so its flag must stay clear: the value
  // decides, not the presence of the key. The exact comparison would also catch a flag that nobody
  // asked for.
  EXPECT_EQ(pTraits->GetFlags(), AObjectTraits::FLAG_HEAVY | AObjectTraits::FLAG_AUTO_PICKUP | AObjectTraits::FLAG_OBSTRUCTION);
  EXPECT_TRUE(pTraits->IsHeavy());
  EXPECT_FALSE(pTraits->IsDetector());
  ASSERT_NE(pTraits->GetThrowTrigger(), nullptr);
  EXPECT_EQ(pTraits->GetThrowTrigger()->m_fStrength, 7.0f);
  // The block sets just the strength and the spin. The base speed of 15, the up direction of 0 and
  // the destroy setting are the trigger's own defaults, so a partly filled block leaves the rest
  // untouched.
  EXPECT_EQ(pTraits->GetThrowTrigger()->m_fBaseThrowSpeed, 15.0f);
  EXPECT_EQ(pTraits->GetThrowTrigger()->m_fUpDirection, 0.0f);
  EXPECT_FALSE(pTraits->GetThrowTrigger()->m_bCanSpin);
  EXPECT_TRUE(pTraits->GetThrowTrigger()->m_bDestroy);
  ASSERT_NE(pTraits->GetUseTrigger(), nullptr);
  EXPECT_TRUE(pTraits->GetUseTrigger()->IsDrop());
  ASSERT_NE(pTraits->GetAreaTrigger(), nullptr);
  EXPECT_EQ(pTraits->GetAreaTrigger()->m_strAreaName, TPString8("pond"));
  // The "WhenEquip" block is empty and still gives a trigger. What creates one is a block under
  // the key, not the settings inside it.
  EXPECT_NE(pTraits->GetEquipTrigger(), nullptr);
  // A break trigger without settings breaks when thrown.
  ASSERT_NE(pTraits->GetBreakTrigger(), nullptr);
  EXPECT_TRUE(pTraits->GetBreakTrigger()->BreakWhenThrown());
  EXPECT_EQ(pTraits->GetRestitution(), 0.25f);
  EXPECT_EQ(pTraits->GetTangentialRestitution(), 0.75f);
  EXPECT_EQ(pTraits->GetInventoryForUse(), TPString8("Hand"));
  EXPECT_EQ(pTraits->GetInventoryForStore(), TPString8("Bag"));
  EXPECT_EQ(pTraits->GetItemScale(), 2.0f);
  EXPECT_EQ(pTraits->GetHoldScale(), 0.5f);
  EXPECT_EQ(pTraits->GetMaxCarry(), 4);

  // A trigger key that holds no block gives no trigger; a break trigger can
  // be told not to break when thrown.
  pTraits = Parse(BlockBuilder().Int("WhenUse", 1).Block("WhenBreak", BlockBuilder().Bool("BreakWhenThrown", false)));
  // The integer is ignored without an assert, as the count at the end shows. The earlier traits
  // were deleted when pTraits was assigned again, so pointers taken from them can't be used from
  // here on.
  EXPECT_EQ(pTraits->GetUseTrigger(), nullptr);
  ASSERT_NE(pTraits->GetBreakTrigger(), nullptr);
  EXPECT_FALSE(pTraits->GetBreakTrigger()->BreakWhenThrown());
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AObjectTraits, VectorsAreThreeOrFourFloats)
{
  testsupport::TStringPoolScope oStrings;
  testsupport::TAssertCounter oAsserts;
  struct Case
  {
    const char* szName;
    // The children have empty names, as the elements of an array; their order decides which
    // component each one fills.
    BlockBuilder oElements;
    TVector4 vExpected;
  };
  const TVector4 vDefault = TVector4::VEC_ZERO;
  // Three floats fill x, y and z and leave w at 1; a fourth sets w, here 0.5. Two or five
  // elements, or one integer among floats, reject the vector as a whole: 1, 2 (integer), 3 gives
  // the default and not a partly filled (1, 0, 3).
  const Case aCases[] = {
      {"three", BlockBuilder().Float("", 1.0f).Float("", 2.0f).Float("", 3.0f), ObjectTraitsPoint(1.0f, 2.0f, 3.0f, 1.0f)},
      {"four", BlockBuilder().Float("", 1.0f).Float("", 2.0f).Float("", 3.0f).Float("", 0.5f), ObjectTraitsPoint(1.0f, 2.0f, 3.0f, 0.5f)},
      {"an integer", BlockBuilder().Float("", 1.0f).Int("", 2).Float("", 3.0f), vDefault},
      {"two", BlockBuilder().Float("", 1.0f).Float("", 2.0f), vDefault},
      {"five", BlockBuilder().Float("", 1.0f).Float("", 2.0f).Float("", 3.0f).Float("", 4.0f).Float("", 5.0f), vDefault},
  };
  for (const Case& rCase : aCases)
  {
    // The same elements go under three keys, so that one table covers vectors with different
    // defaults.
    std::unique_ptr<AObjectTraits> pTraits =
        Parse(BlockBuilder().Array("HoldOffset", rCase.oElements).Array("ItemFacing", rCase.oElements).Array("HoldRotate", rCase.oElements));
    EXPECT_TRUE(pTraits->GetHoldOffset().IsEqual(rCase.vExpected)) << rCase.szName;
    // For the rejected cases this expects zero, which is also the default of the hold rotation.
    EXPECT_TRUE(pTraits->GetHoldRotate().IsEqual(rCase.vExpected)) << rCase.szName;
    // A rejected facing keeps its own default.
    EXPECT_TRUE(pTraits->GetItemFacing().IsEqual(rCase.vExpected.IsEqual(vDefault) ? TVector4::VEC_POSX : rCase.vExpected)) << rCase.szName;
  }
  // A single float under a vector key is not spread over the components; the offset keeps its
  // default.
  std::unique_ptr<AObjectTraits> pTraits = Parse(BlockBuilder().Float("ItemOffset", 2.0f));
  EXPECT_TRUE(pTraits->GetItemOffset().IsEqual(vDefault)) << "a float is no vector";
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AObjectTraits, TriggersAskForTheirInteractionWhenTheObjectIsFree)
{
  testsupport::TAssertCounter oAsserts;
  testsupport::TTempFolder oFolder;
  unittest::UnitWorld oWorld;
  interactiontest::InteractionManagerPtr pInteractions =
      interactiontest::MakeTriggeredInteractions({"ObjectThrow", "ObjectEquip", "ObjectUnEquip"}, 2);
  // The manager must exist before a trigger is fired, and its sequence pool is used throughout the
  // test.
  ASSERT_NE(pInteractions, nullptr);
  // A ball steer is in no interior area: the pair test lets the ball and
  // the kid play together.
  AUnitType* pBallType = oWorld.MakeType(unittest::TypeBlock("ball", "ABallSteer").Block(
      "AObjectTraits", BlockBuilder().Block("WhenThrow", BlockBuilder()).Block("WhenEquip", BlockBuilder()).Float("HoldScale", 0.5f)));
  AUnit* pBall = oWorld.Spawn(pBallType);
  AUnit* pKid = oWorld.Spawn(oWorld.MakeType(unittest::TypeBlock("kid")));
  ASSERT_NE(pBall, nullptr);
  ASSERT_NE(pKid, nullptr);
  // The kid gets its interaction component now and the ball gets one later, so the first refusal
  // can be put down to the ball.
  pKid->AddComponent(AInteractionComponentManager::GetSingleton()->AllocateComponent());
  const AObjectTraits* pTraits = static_cast<const AObjectTraits*>(pBallType->GetStaticData(&TGetClass(AObjectTraits)));
  ASSERT_NE(pTraits, nullptr);
  // The trigger belongs to the traits in the type's static data, so every ball of this type shares
  // it. The test borrows the pointer and must not delete it.
  AObjectTraits::ThrowTrigger* pThrow = pTraits->GetThrowTrigger();
  ASSERT_NE(pThrow, nullptr);
  AInteractionSequencePool& rPool = pInteractions->GetSequencePool();

  // Without an interaction component the ball takes no interaction.
  EXPECT_FALSE(pThrow->Fire(pKid, pBall));
  // The pool is checked as well as the result, so a sequence that was started and then reported as
  // a failure would be noticed.
  EXPECT_EQ(rPool.GetNumUsed(), 0);

  AInteractionComponent* pComponent = AInteractionComponentManager::GetSingleton()->AllocateComponent();
  ASSERT_NE(pComponent, nullptr);
  pBall->AddComponent(pComponent);
  EXPECT_TRUE(pThrow->Fire(pKid, pBall)) << "an interaction for the ball";
  // An ASSERT, because the head of the used list is dereferenced next and an empty list would have
  // none.
  ASSERT_EQ(rPool.GetNumUsed(), 1);
  AInteractionSequence* pSequence = rPool.GetUsed().Head();
  EXPECT_EQ(pSequence->GetInteraction()->GetTrigger(), TPString8("ObjectThrow"));
  ASSERT_EQ(pSequence->GetNumParticipants(), 2);
  // Fire takes the carrier first and the object second, but the participants come the other way
  // round: the ball is 0 and the kid 1. Code that reads a sequence by index depends on this order.
  EXPECT_EQ(pSequence->GetParticipantUnit(0), pBall) << "the object first";
  EXPECT_EQ(pSequence->GetParticipantUnit(1), pKid);

  // Busy in that interaction: nothing more is asked.
  EXPECT_FALSE(pThrow->Fire(pKid, pBall));
  // The count stays at 1, so the refused call neither added a sequence nor ended the running one.
  EXPECT_EQ(rPool.GetNumUsed(), 1);
  // Finishing frees the ball again. Without it the equip triggers below would be refused as well.
  pInteractions->FinishSequence(pSequence, TFALSE);

  // Runs the unequip case first and the equip case second. Both calls belong to the equip trigger,
  // but they ask for different interactions, "ObjectUnEquip" and "ObjectEquip".
  for (bool bEquip : {false, true})
  {
    EXPECT_TRUE(bEquip ? pTraits->GetEquipTrigger()->Fire(pKid, pBall) : pTraits->GetEquipTrigger()->FireUnEquip(pKid, pBall));
    ASSERT_EQ(rPool.GetNumUsed(), 1);
    pSequence = rPool.GetUsed().Head();
    EXPECT_EQ(pSequence->GetInteraction()->GetTrigger(), TPString8(bEquip ? "ObjectEquip" : "ObjectUnEquip"));
    // Returns the sequence before the next turn, which expects exactly one in use. pSequence must
    // be fetched again after this.
    pInteractions->FinishSequence(pSequence, TFALSE);
  }

  // With interactions disabled: nothing asked.
  pComponent->SetInteractionDisabled(TTRUE);
  EXPECT_FALSE(pThrow->Fire(pKid, pBall));
  EXPECT_EQ(rPool.GetNumUsed(), 0);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}
