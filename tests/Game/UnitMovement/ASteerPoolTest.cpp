/*
 * Exercises the fixed-size pools that steers and their kinematics are made from. A request names a
 * class, the pool picks a slot and builds the object there, and a null result stands for a full
 * pool or a class that cannot be used. Releasing gives the slot back for the next request. The
 * tests count free slots before and after, so a slot lost on a refused request would show up at
 * the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Game/UnitMovement/SteerTestClasses.h"
#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASSeqSteer.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace unittest;

// The class, not the caller, decides between the two pools, and Delete finds the right one again
// from the steer alone.
TEST(ASteerPool, TheRegisteredSizeChoosesThePool)
{
  testsupport::TAssertCounter oAsserts;
  ASteerPool oPool;
  ASSERT_EQ(ASteerPool::GetSingleton(), &oPool);
  EXPECT_EQ(oPool.GetSmallPool().GetObjectSize(), 304u);
  // The large slots must hold the biggest class derived from ASteer, so a bigger steer added later
  // has to raise this size too.
  EXPECT_GE(oPool.GetLargePool().GetObjectSize(), TGetClass(ASteer).GetMaxSizeOfDerivedClasses());

  ASteer* pLarge = oPool.New(&TGetClass(ATestLargeSteer));
  ASteer* pSmall = oPool.New(&TGetClass(ATestSmallSteer));
  ASteer* pStationary = oPool.New(&TGetClass(AStationarySteer));
  ASteer* pSSeq = oPool.New(&TGetClass(ASSeqSteer));
  ASSERT_TRUE(pLarge && pSmall && pStationary && pSSeq);
  EXPECT_TRUE(pLarge->IsExactly(&TGetClass(ATestLargeSteer)));
  EXPECT_TRUE(oPool.GetLargePool().IsAddressInPool(pLarge));
  EXPECT_TRUE(oPool.GetSmallPool().IsAddressInPool(pSmall));
  EXPECT_TRUE(oPool.GetSmallPool().IsAddressInPool(pStationary));
  EXPECT_TRUE(oPool.GetSmallPool().IsAddressInPool(pSSeq));
  EXPECT_EQ(CountFreeSlots(oPool.GetLargePool()), ASteerPool::MAX_NUM_LARGE_STEERS - 1);
  // Three of the four steers went to the small pool and one to the large pool.
  EXPECT_EQ(CountFreeSlots(oPool.GetSmallPool()), ASteerPool::MAX_NUM_SMALL_STEERS - 3);

  for (ASteer* pSteer : {pLarge, pSmall, pStationary, pSSeq}) oPool.Delete(pSteer);
  EXPECT_EQ(CountFreeSlots(oPool.GetLargePool()), ASteerPool::MAX_NUM_LARGE_STEERS);
  EXPECT_EQ(CountFreeSlots(oPool.GetSmallPool()), ASteerPool::MAX_NUM_SMALL_STEERS);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// Filling the small pool first makes each later refusal tell its cause: either no room or an
// unusable class.
TEST(ASteerPool, AFullPoolRefusesWithItsAssertionAndForeignSteersAreLeftAlone)
{
  testsupport::TAssertCounter oAsserts;
  ASteerPool oPool;
  std::vector<ASteer*> oSteers;
  for (int i = 0; i < ASteerPool::MAX_NUM_SMALL_STEERS; i++)
  {
    oSteers.push_back(oPool.New(&TGetClass(AStationarySteer)));
    ASSERT_NE(oSteers.back(), nullptr) << i;
  }
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  EXPECT_EQ(oPool.New(&TGetClass(AStationarySteer)), nullptr);
  // One refused request gives one assertion, and the caller gets null instead of a steer from the
  // large pool.
  EXPECT_EQ(oAsserts.Count(), 1);
  EXPECT_TRUE(oAsserts.Saw("TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize )"));
  // The large pool is apart.
  ASteer* pLarge = oPool.New(&TGetClass(ATestLargeSteer));
  EXPECT_NE(pLarge, nullptr);
  oAsserts.Clear();

  // Classes that are no steers, or cannot be made, are refused, and the slot
  // given back stays free for the next steer.
  ASteer* pFreed = oSteers.back();
  oSteers.pop_back();
  oPool.Delete(pFreed);
  oPool.Delete(pLarge);
  EXPECT_EQ(oPool.New(&TGetClass(AKinematicsPool)), nullptr);
  EXPECT_EQ(oPool.New(nullptr), nullptr);
  // ACommonSteer is a steer but cannot be created, so it passes the check of the base class and
  // fails at creation. A slot has been freed in both pools, so neither refusal can come from a
  // lack of room.
  EXPECT_EQ(oPool.New(&TGetClass(ACommonSteer)), nullptr);
  EXPECT_TRUE(oAsserts.Saw("This class cannot be created at runtime!"));
  // No complaint about room means that the refusals came from the classes alone.
  EXPECT_FALSE(oAsserts.Saw("CanAllocate"));
  ASteer* pAgain = oPool.New(&TGetClass(ASSeqSteer));
  // Getting the same address shows that the refused requests before did not use up the one free
  // slot.
  EXPECT_EQ(static_cast<void*>(pAgain), static_cast<void*>(pFreed));
  oSteers.push_back(pAgain);
  EXPECT_EQ(CountFreeSlots(oPool.GetSmallPool()), 0);
  EXPECT_EQ(CountFreeSlots(oPool.GetLargePool()), ASteerPool::MAX_NUM_LARGE_STEERS);
  oAsserts.Clear();

  // A steer on the stack belongs to neither pool. Deleting it raises the assertion and must not
  // add it to the free slots, which the final count confirms.
  AStationarySteer oForeign;
  oPool.Delete(&oForeign);
  EXPECT_TRUE(oAsserts.Saw("TTRUE == IsAddressInPool( a_pObject )"));
  oPool.Delete(nullptr);
  for (ASteer* pSteer : oSteers) oPool.Delete(pSteer);
  EXPECT_EQ(CountFreeSlots(oPool.GetSmallPool()), ASteerPool::MAX_NUM_SMALL_STEERS);
}

// The same rules as for steers, with a single pool whose slots fit the largest class derived from
// ASteerKinematics.
TEST(AKinematicsPool, HoldsTwoHundredObjectsAndReusesReleasedSlots)
{
  testsupport::TAssertCounter oAsserts;
  AKinematicsPool oPool;
  ASSERT_EQ(AKinematicsPool::GetSingleton(), &oPool);
  EXPECT_GE(oPool.GetPool().GetObjectSize(), TGetClass(ASteerKinematics).GetMaxSizeOfDerivedClasses());

  std::vector<ASteerKinematics*> oObjects;
  for (int i = 0; i < AKinematicsPool::MAX_NUM_OBJECTS; i++)
  {
    oObjects.push_back(oPool.Allocate(&TGetClass(ATestKinematics)));
    ASSERT_NE(oObjects.back(), nullptr) << i;
    EXPECT_TRUE(oObjects.back()->IsExactly(&TGetClass(ATestKinematics)));
    // New kinematics are in no list yet, whatever the slot held before.
    EXPECT_FALSE(oObjects.back()->IsLinked());
  }
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  EXPECT_EQ(oPool.Allocate(&TGetClass(ATestKinematics)), nullptr);
  EXPECT_EQ(oAsserts.Count(), 1);
  EXPECT_TRUE(oAsserts.Saw("TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize )"));
  oAsserts.Clear();

  // A slot from the middle rather than the last one, so reuse does not depend on releasing in
  // reverse order.
  ASteerKinematics* pFreed = oObjects[17];
  oPool.Release(pFreed);
  oObjects.erase(oObjects.begin() + 17);
  // The abstract base cannot be made: the slot stays free for the next.
  EXPECT_EQ(oPool.Allocate(&TGetClass(ASteerKinematics)), nullptr);
  EXPECT_TRUE(oAsserts.Saw("This class cannot be created at runtime!"));
  // ASteerPool is no kinematics class. It is refused like the base class, and the slot stays free
  // for the request below.
  EXPECT_EQ(oPool.Allocate(&TGetClass(ASteerPool)), nullptr);
  oAsserts.Clear();
  ASteerKinematics* pAgain = oPool.Allocate(&TGetClass(ATestKinematics));
  EXPECT_EQ(static_cast<void*>(pAgain), static_cast<void*>(pFreed));
  oObjects.push_back(pAgain);

  ATestKinematics oForeign;
  oPool.Release(&oForeign);
  EXPECT_TRUE(oAsserts.Saw("TTRUE == IsAddressInPool( a_pObject )"));
  oPool.Release(nullptr);
  for (ASteerKinematics* pObject : oObjects) oPool.Release(pObject);
  // All slots are free again: the stack object and the null released above have not changed the
  // count.
  EXPECT_EQ(CountFreeSlots(oPool.GetPool()), AKinematicsPool::MAX_NUM_OBJECTS);
}
