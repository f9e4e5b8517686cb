// The game's pooled-string constants: empty without a pool, bound to the
// entries of the pool that exists.
#include <gtest/gtest.h>

#include <cstring>

#include "APStringConstants.h"

using namespace Vorlen;

namespace {

// Follows the pooled-string constants through the life of a pool: empty before it, bound to its
// entries while it lives, empty again after it is destroyed. The tests call the two helpers at
// those points, and each helper walks the whole table. An ASSERT in a helper ends only that
// helper; the calling test is marked as failed but carries on.
void ExpectAllEmpty()
{
  for (const TPString8Initialiser::Entry& rEntry : g_aPStringConstants)
  {
    ASSERT_EQ(rEntry.m_pString->GetPooledString(), nullptr) << rEntry.m_szString;
    ASSERT_STREQ(rEntry.m_pString->GetString(), "") << rEntry.m_szString;
  }
}

// Every constant holds the entry that the pool gives its text.
void ExpectAllBoundTo(TPString8Pool* a_pPool)
{
  for (const TPString8Initialiser::Entry& rEntry : g_aPStringConstants)
  {
    // Adds a second reference that is dropped at the end of each turn, so the count of 2 below
    // holds only if nobody else keeps this text.
    const TPString8 oFresh(a_pPool, rEntry.m_szString);
    ASSERT_NE(oFresh.GetPooledString(), nullptr) << rEntry.m_szString;
    ASSERT_EQ(*rEntry.m_pString, oFresh) << rEntry.m_szString;
    ASSERT_STREQ(rEntry.m_pString->GetString(), rEntry.m_szString);
    ASSERT_EQ(rEntry.m_pString->GetPooledString()->GetStringPool(), a_pPool) << rEntry.m_szString;
    // The constant's reference and this one.
    ASSERT_EQ(oFresh.GetPooledString()->GetRefCount(), 2) << rEntry.m_szString;
  }
}

}  // namespace

TEST(PStringConstants, TheTableHoldsEveryTextOnce)
{
  ASSERT_EQ(kNumPStringConstants, 1619u);
  EXPECT_STREQ(g_aPStringConstants[0].m_szString, "AAnimalConversationState");
  EXPECT_EQ(g_aPStringConstants[0].m_pString, &g_oPS_AAnimalConversationState);
  EXPECT_STREQ(g_aPStringConstants[kNumPStringConstants - 1].m_szString, "Loader_Cow_02");
  // Compares each pair once, about 1.3 million in all, for a repeated text as well as a repeated
  // constant.
  for (TUINT32 i = 0; i < kNumPStringConstants; i++)
    for (TUINT32 j = i + 1; j < kNumPStringConstants; j++)
      ASSERT_TRUE(strcmp(g_aPStringConstants[i].m_szString, g_aPStringConstants[j].m_szString) != 0 &&
                  g_aPStringConstants[i].m_pString != g_aPStringConstants[j].m_pString)
          << i << " " << j;
}

TEST(PStringConstants, EmptyWithoutAPool)
{
  ExpectAllEmpty();
  // A pool made with just an allocator leaves the constants unbound, so its "idle" differs from
  // the empty one.
  TPString8Pool oPool(GetGlobalAllocator());
  const TPString8 oIdle(&oPool, "idle");
  EXPECT_NE(g_oPS_idle, oIdle);
}

TEST(PStringConstants, EqualFreshlyPooledStringsWhileThePoolLives)
{
  {
    TPString8Pool oPool(1024, 0, GetGlobalAllocator(), nullptr);
    // Checked before other strings are added: a new pool holds just the constants' entries.
    EXPECT_EQ(oPool.GetNumEntries(), kNumPStringConstants);
    ExpectAllBoundTo(&oPool);

    EXPECT_EQ(g_oPS_idle, TPString8(&oPool, "idle"));
    EXPECT_STREQ(g_oPS_default.GetString(), "default");
    // Pooling is case-sensitive.
    EXPECT_NE(g_oPS_Count, g_oPS_count);
    EXPECT_STREQ(g_oPS_Count.GetString(), "Count");
  }
  ExpectAllEmpty();
}

TEST(PStringConstants, ASecondPoolRebindsEveryConstant)
{
  TPString8Pool* pFirst = new TPString8Pool(1024, 0, GetGlobalAllocator(), nullptr);
  ExpectAllBoundTo(pFirst);
  // The first pool has to be gone before the constants can be empty again.
  delete pFirst;
  ExpectAllEmpty();

  TPString8Pool oSecond(1024, 0, GetGlobalAllocator(), nullptr);
  ExpectAllBoundTo(&oSecond);
}
