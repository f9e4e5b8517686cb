// The car chase's instance pool: the instance manager's dynamic records live
// exactly as long as the pool.
#include <gtest/gtest.h>

#include <memory>

#include "Helpers/ACarChaseInstancePool.h"
#include "Helpers/AInstanceManager.h"
#include "WorldTestSupport.h"

using namespace Vorlen;

namespace {

class CarChasePool : public worldtest::WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    // The manager is created after the base set-up and released before the base tear-down, so it
    // lives wholly within the world.
    m_pInstances = std::make_unique<AInstanceManager>();
  }
  void TearDown() override
  {
    m_pInstances.reset();
    WorldTest::TearDown();
  }
  static int Count(const T2GenericSList& a_rList)
  {
    int iCount = 0;
    // Walks the links up to the end marker, so an empty list gives 0.
    for (const T2GenericSList::Node* p = a_rList.Begin(); p != a_rList.End(); p = p->Next()) iCount++;
    return iCount;
  }

  std::unique_ptr<AInstanceManager> m_pInstances;
};

TEST_F(CarChasePool, HoldsFiftyDynamicRecordsWhileItExists)
{
  EXPECT_EQ(m_pInstances->GetNumDynamicInstances(), 0);
  {
    // The pool is handed no manager, so the one from SetUp must already exist when it is built.
    ACarChaseInstancePool oPool;
    EXPECT_EQ(m_pInstances->GetNumDynamicInstances(), 50);
    EXPECT_EQ(Count(m_pInstances->GetFreeDynamicInstances()), 50);
    EXPECT_TRUE(m_pInstances->GetDynamicInstances().IsEmpty());
    EXPECT_EQ(Count(oPool.GetFreeList()), 50);
    EXPECT_EQ(&*oPool.GetFreeList().Begin(), &oPool.GetEntry(49)) << "the last entry heads the free list";
    EXPECT_TRUE(oPool.GetUsedList().IsEmpty());
  }
  // The inner scope has ended and destroyed the pool, which takes its 50 records out of both the
  // count and the free list.
  EXPECT_EQ(m_pInstances->GetNumDynamicInstances(), 0);
  EXPECT_TRUE(m_pInstances->GetFreeDynamicInstances().IsEmpty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
