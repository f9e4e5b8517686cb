/*
 * Checks the growable array in its two modes: with an allocator, where it owns and moves its
 * storage, and over a caller's buffer, where its room is fixed. Capacities show when storage is
 * replaced, and the allocator's balance after each inner block shows that it was released. Vectors
 * of strings add elements that own memory, so that copying, shifting and destroying them matters.
 * The fixed-buffer test expects reports and refusals in place of growth.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/TMemory.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TString8.h"
#include "VorlenTools/T2DynamicVector.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Serves requests from the heap and counts them, so that after the vectors are gone Live must be
// 0. The Try variants go through Malloc and are counted there.
class T2DynamicVectorCountingAllocator : public T2Allocator
{
public:
  void* Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override
  {
    m_iMallocs++;
    return TMemalign(a_uiSize, a_uiAlignment);
  }
  void* Malloc(TUINT32 a_uiSize) override
  {
    m_iMallocs++;
    return TMalloc(a_uiSize);
  }
  void Free(void* a_pMem) override
  {
    m_iFrees++;
    TFree(a_pMem);
  }
  TBOOL CanAllocate(TUINT32) const override { return TTRUE; }
  void* TryMalloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override { return Malloc(a_uiSize, a_uiAlignment); }
  void* TryMalloc(TUINT32 a_uiSize) override { return Malloc(a_uiSize); }
  TUINT32 GetUsedSize() const override { return 0; }
  TUINT32 GetCapacity() const override { return 0; }

  int Live() const { return m_iMallocs - m_iFrees; }

  int m_iMallocs = 0;
  int m_iFrees = 0;
};

// Each element is followed by a comma, so an empty element still shows and an empty vector gives
// an empty text.
std::string Joined(T2DynamicVector<TString8>& a_rVector)
{
  std::string oText;
  for (auto it = a_rVector.Begin(); it != a_rVector.End(); ++it) oText += std::string(it->GetString()) + ",";
  return oText;
}

}  // namespace

TEST(T2DynamicVector, GrowthFollowsTheGrowSize)
{
  T2DynamicVectorCountingAllocator oAllocator;
  {
    // A grow size of -1 doubles the capacity, starting with 2: pushes one, three and five trigger
    // growth to 2, 4 and 8.
    T2DynamicVector<int> oDouble(&oAllocator, 0, -1);
    EXPECT_EQ(oDouble.Capacity(), 0);
    std::vector<int> oCapacities;
    for (int i = 0; i < 5; i++)
    {
      oDouble.PushBack(i);
      oCapacities.push_back(oDouble.Capacity());
    }
    EXPECT_EQ(oCapacities, (std::vector<int>{2, 2, 4, 4, 8}));
    for (int i = 0; i < 5; i++) EXPECT_EQ(oDouble[i], i);

    // A positive grow size is a fixed step. The 100 slots asked for at the start hold the first
    // 100 values, and the next push makes 100 + 50.
    T2DynamicVector<int> oStep(&oAllocator, 100, 50);
    for (int i = 0; i < 100; i++) oStep.PushBack(i);
    EXPECT_EQ(oStep.Capacity(), 100);
    oStep.PushBack(100);
    EXPECT_EQ(oStep.Capacity(), 150);
    EXPECT_EQ(oStep[100], 100);
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(T2DynamicVector, ReallocateAndResize)
{
  T2DynamicVectorCountingAllocator oAllocator;
  {
    T2DynamicVector<int> oVector(&oAllocator, 4, -1);
    for (int i = 1; i <= 3; i++) oVector.PushBack(i);
    // Reallocating to 0 drops the three elements and returns the storage at once, not only in the
    // destructor.
    oVector.Reallocate(0);
    EXPECT_EQ(oVector.Size(), 0);
    EXPECT_EQ(oVector.Capacity(), 0);
    EXPECT_EQ(oAllocator.Live(), 0);

    oVector.PushBack(5);
    oVector.Resize(4);
    // Fatal on failure, because the indexing below needs four elements.
    ASSERT_EQ(oVector.Size(), 4);
    EXPECT_EQ(oVector[0], 5);
    // Elements added by Resize start at zero.
    for (int i = 1; i < 4; i++) EXPECT_EQ(oVector[i], 0);
    oVector.Resize(1);
    EXPECT_EQ(oVector.Size(), 1);
    // Shrinking lowers the size and keeps the storage.
    EXPECT_EQ(oVector.Capacity(), 4);
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(T2DynamicVector, InsertEraseAndCopyWithOwnedElements)
{
  T2DynamicVectorCountingAllocator oAllocator;
  {
    T2DynamicVector<TString8> oVector(&oAllocator, 0, 2);
    oVector.PushBack("b");
    oVector.PushBack("d");
    // Begin is taken anew for each insert, and each goes in front, so "z" ends up before "a".
    oVector.Insert(oVector.Begin(), TString8("a"));
    oVector.Insert(oVector.Begin(), TString8("z"));
    EXPECT_EQ(Joined(oVector), "z,a,b,d,");
    // The value lies in the vector and the storage moves (capacity 4 is full).
    EXPECT_EQ(oVector.Capacity(), 4);
    // oVector[2] is a reference to the "b" in the old storage. It has to be read before that
    // storage is released, while the capacity goes from 4 to 6.
    oVector.Insert(T2DynamicVector<TString8>::Iterator(&oVector, 3), oVector[2]);
    EXPECT_EQ(Joined(oVector), "z,a,b,b,d,");
    EXPECT_EQ(oVector.Capacity(), 6);
    // Five of six slots are used, so this value is also taken from the vector but nothing moves.
    oVector.PushBack(oVector[0]);
    EXPECT_EQ(Joined(oVector), "z,a,b,b,d,z,");

    oVector.Erase(oVector.Begin());
    EXPECT_EQ(Joined(oVector), "a,b,b,d,z,");
    // The end of the range is not erased: 1 to 3 removes the two "b" at 1 and 2.
    oVector.Erase(T2DynamicVector<TString8>::Iterator(&oVector, 1), T2DynamicVector<TString8>::Iterator(&oVector, 3));
    EXPECT_EQ(Joined(oVector), "a,d,z,");
    EXPECT_EQ(oVector.Find(TString8("z")).Index(), 2);
    EXPECT_EQ(oVector.Find(TString8("q")), oVector.End());

    T2DynamicVector<TString8> oCopy(oVector);
    // Changes the copy only, which shows that the elements were copied and the storage is not
    // shared.
    oCopy[0] = "changed";
    EXPECT_EQ(Joined(oVector), "a,d,z,");
    EXPECT_EQ(Joined(oCopy), "changed,d,z,");
    T2DynamicVector<TString8> oMoved(static_cast<T2DynamicVector<TString8>&&>(oCopy));
    EXPECT_EQ(oCopy.Size(), 0);
    EXPECT_EQ(Joined(oMoved), "changed,d,z,");
    // Replaces three existing strings; oMoved keeps its own.
    oVector = oMoved;
    EXPECT_EQ(Joined(oVector), "changed,d,z,");
    oVector.Resize(1);
    EXPECT_EQ(Joined(oVector), "changed,");
  }
  // The strings were made without oAllocator, so this balance covers only the vectors' storage.
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(T2DynamicVector, OverACallersBufferItNeverGrows)
{
  int aiBuffer[3] = {7, 8, -1};
  testsupport::TAssertCounter oCounter;
  {
    // Room for three with two already in use: the vector takes over the values 7 and 8 as its
    // elements, and the -1 lies in the free slot.
    T2DynamicVector<int> oVector(aiBuffer, 3, 2);
    EXPECT_EQ(oVector[1], 8);
    // Uses the last free slot and so writes straight into the caller's array.
    oVector.PushBack(9);
    EXPECT_EQ(aiBuffer[2], 9);
    EXPECT_EQ(oCounter.Count(), 0);

    // The buffer is full and can't grow, so the value is dropped and End is returned.
    EXPECT_EQ(oVector.PushBack(10), oVector.End());
    EXPECT_TRUE(oCounter.Saw("m_iGrowSize != 0"));
    EXPECT_FALSE(oVector.InsertGap(0, 1));
    EXPECT_TRUE(oCounter.Saw("Cannot reallocate a T2DynamicVector with no allocator specified!"));
    EXPECT_EQ(oVector.Size(), 3);

    oCounter.Clear();
    // A resize beyond the room is refused as a whole, and the size stays 3.
    oVector.Resize(5);
    EXPECT_TRUE(oCounter.Saw("m_pAllocator != TNULL"));
    EXPECT_EQ(oVector.Size(), 3);
    oVector.At(3) = 1;
    EXPECT_TRUE(oCounter.Saw("a_iIndex < m_iNumElements"));
  }
  // Read after the vector is gone: its destructor leaves the caller's values alone.
  EXPECT_EQ(aiBuffer[0], 7);
  EXPECT_EQ(aiBuffer[2], 9);
}
