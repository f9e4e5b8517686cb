/*
 * Checks the containers for element order, storage growth, object lifetimes and their answer to
 * bad arguments. Values are mapped to letters so that an expected order reads as a short string,
 * and a live-instance count shows whether elements are constructed and destroyed in pairs. Tests
 * that count instances keep their containers in an inner block, so the destructors have run before
 * the final check for 0. Misuse is expected to raise an assert, caught by a counter object, and
 * then to leave the container usable.
 */
#include <gtest/gtest.h>

#include <string>

#include "Vorlen/T2Array.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TBitArray.h"
#include "Vorlen/TString8.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Counts live instances, so that a missing or doubled destructor shows.
struct ArraysTracked
{
  static inline int ms_iAlive = 0;
  ArraysTracked(int a_iValue = 0) : m_iValue(a_iValue) { ms_iAlive++; }
  ArraysTracked(const ArraysTracked& a_rOther) : m_iValue(a_rOther.m_iValue) { ms_iAlive++; }
  // Overwrites an object that is already alive, so ms_iAlive stays as it is.
  ArraysTracked& operator=(const ArraysTracked& a_rOther)
  {
    m_iValue = a_rOther.m_iValue;
    return *this;
  }
  ~ArraysTracked() { ms_iAlive--; }
  bool operator==(const ArraysTracked& a_rOther) const { return m_iValue == a_rOther.m_iValue; }
  int m_iValue;
};

template <class Vector>
std::string Letters(Vector& a_rVector)
{
  std::string oText;
  for (int i = 0; i < a_rVector.Size(); i++) oText += char('a' + a_rVector[i].m_iValue);
  return oText;
}

// Appends without clearing first. The temporary dies at the end of each push, so ms_iAlive
// afterwards counts stored elements and not arguments.
template <class Vector>
void Fill(Vector& a_rVector, const char* a_szLetters)
{
  for (const char* p = a_szLetters; *p; ++p) a_rVector.PushBack(ArraysTracked(*p - 'a'));
}

}  // namespace

TEST(T2Vector, EraseKeepsTheOrderAndEraseFastMovesTheLast)
{
  {
    T2Vector<ArraysTracked, 8> oVector;
    Fill(oVector, "abc");
    oVector.Erase(oVector.Begin());
    EXPECT_EQ(Letters(oVector), "bc");
    oVector.Clear();
    Fill(oVector, "abc");
    // The last element fills the hole: c moves into slot 0 of "abc", giving "cb", where Erase
    // would give "bc".
    oVector.EraseFast(oVector.Begin());
    EXPECT_EQ(Letters(oVector), "cb");
    oVector.EraseFast(oVector.Back());
    EXPECT_EQ(Letters(oVector), "c");

    // Appended to the remaining "c", this gives "cdbdb". FindAndErase removes just the first b,
    // leaving "cddb"; the fast form then puts the last b over the first d, giving "cbd".
    Fill(oVector, "dbdb");
    oVector.FindAndErase(ArraysTracked(1));
    EXPECT_EQ(Letters(oVector), "cddb");
    oVector.FindAndEraseFast(ArraysTracked(3));
    EXPECT_EQ(Letters(oVector), "cbd");
    // Value 25 is 'z', which is not stored; a failed search must erase nothing.
    oVector.FindAndErase(ArraysTracked(25));
    EXPECT_EQ(Letters(oVector), "cbd");
    EXPECT_EQ(oVector.Find(ArraysTracked(1)).Index(), 1);
    EXPECT_EQ(ArraysTracked::ms_iAlive, 3);
  }
  EXPECT_EQ(ArraysTracked::ms_iAlive, 0);
}

TEST(T2Vector, InsertMovesElementsEitherWay)
{
  {
    T2Vector<ArraysTracked, 8> oVector;
    Fill(oVector, "ace");
    EXPECT_EQ(oVector.Insert(oVector.Begin() + 1, ArraysTracked(1)).Index(), 1);
    oVector.Insert(oVector.End(), ArraysTracked(5));
    // The inserted value is one of the elements that move.
    oVector.Insert(oVector.Begin(), oVector[4]);
    // Before the last insert the vector was "abcef" and the argument referred to f in slot 4. The
    // shift moves e into that slot, so reading the argument too late would give "eabcef".
    EXPECT_EQ(Letters(oVector), "fabcef");
    EXPECT_EQ(ArraysTracked::ms_iAlive, 6);

    T2Vector<int, 6> oInts;
    for (int i = 0; i < 4; i++) oInts.PushBack(i);
    // Elements 1, 2 and 3 move up by two, which fills the capacity of 6 exactly. The two gap slots
    // are then written by hand.
    EXPECT_TRUE(oInts.InsertGap(1, 2, TTRUE));
    oInts[1] = 10;
    oInts[2] = 11;
    int aiExpected[] = {0, 10, 11, 1, 2, 3};
    for (int i = 0; i < 6; i++) EXPECT_EQ(oInts[i], aiExpected[i]);

    testsupport::TAssertCounter oCounter;
    // 6 + 1 exceeds the capacity of 6, so the gap is refused before anything moves.
    EXPECT_FALSE(oInts.InsertGap(0, 1, TTRUE));
    EXPECT_TRUE(oCounter.Saw("m_iNumElements + a_iGapSize <= CAPACITY"));
    EXPECT_EQ(oInts.Size(), 6);
  }
  EXPECT_EQ(ArraysTracked::ms_iAlive, 0);
}

TEST(T2Vector, AssignmentCopiesConstructsAndDestroys)
{
  {
    T2Vector<ArraysTracked, 8> oShort;
    T2Vector<ArraysTracked, 8> oLong;
    Fill(oShort, "ab");
    Fill(oLong, "wxyz");
    T2Vector<ArraysTracked, 8> oCopy(oLong);
    EXPECT_EQ(Letters(oCopy), "wxyz");
    // Assigning two elements over four must destroy the surplus two: 2 + 4 + 2 = 8 alive.
    oCopy = oShort;
    EXPECT_EQ(Letters(oCopy), "ab");
    EXPECT_EQ(ArraysTracked::ms_iAlive, 8);
    // The other direction: two elements are overwritten and two constructed, so 4 + 4 + 2 = 10 are
    // alive.
    oShort = oLong;
    EXPECT_EQ(Letters(oShort), "wxyz");
    EXPECT_EQ(ArraysTracked::ms_iAlive, 10);
  }
  EXPECT_EQ(ArraysTracked::ms_iAlive, 0);
}

TEST(T2Vector, CapacityAndIndexErrorsAreRefused)
{
  testsupport::TAssertCounter oCounter;
  {
    T2Vector<ArraysTracked, 2> oVector;
    oVector.PopBack();
    EXPECT_TRUE(oCounter.Saw("m_iNumElements > 0"));
    Fill(oVector, "ab");
    EXPECT_TRUE(oVector.IsFull());
    // A full vector answers with End() and not with an iterator to a new element, so callers can
    // detect the refusal.
    EXPECT_EQ(oVector.PushBack(ArraysTracked(2)), oVector.End());
    EXPECT_TRUE(oCounter.Saw("m_iNumElements < CAPACITY"));
    EXPECT_EQ(Letters(oVector), "ab");

    oCounter.Clear();
    // Neither write may reach a stored element; the check for "ab" further down would show it.
    oVector[5].m_iValue = 9;
    oVector[-1].m_iValue = 9;
    EXPECT_EQ(oCounter.Count(), 1);
    EXPECT_TRUE(oCounter.Saw("a_iIndex < m_iNumElements"));
    oVector.Erase(oVector.End());
    oVector.EraseFast(T2Vector<ArraysTracked, 2>::Iterator(&oVector, -1));
    EXPECT_TRUE(oCounter.Saw("uiItemIndex < m_iNumElements"));
    // Index 0 + 2 equals the size, and the iterator's addition requires a result strictly below
    // it, so even stepping to the end this way is reported.
    oVector.Begin() + 2;
    EXPECT_TRUE(oCounter.Saw("m_iIndex + a_uiValue < m_pVector->Size()"));
    EXPECT_EQ(Letters(oVector), "ab");
    EXPECT_EQ(ArraysTracked::ms_iAlive, 2);
  }
  EXPECT_EQ(ArraysTracked::ms_iAlive, 0);
}

TEST(TArray, BeginIsOverForAnEmptyArray)
{
  TArray<int> oArray(4, 0);
  // An empty array gives index -1 and not 0, so a loop has to test IsOver before it dereferences.
  EXPECT_EQ(oArray.Begin().Index(), -1);
  EXPECT_TRUE(oArray.Begin().IsOver());
  oArray.Push(7);
  oArray.Push(8);
  TArray<int>::Iterator it = oArray.Begin();
  EXPECT_EQ(it.Index(), 0);
  int iSum = 0;
  for (; !it.IsOver(); ++it) iSum += *it;
  EXPECT_EQ(iSum, 15);
}

TEST(TArray, GrowsByItsStepAndInsertsGaps)
{
  // The first argument is the growth step, the second the initial storage. Storage therefore goes
  // 2, 5, 8 and finally 11.
  TArray<int> oArray(3, 2);
  EXPECT_EQ(oArray.GetNumAllocElements(), 2);
  for (int i = 0; i < 3; i++) oArray.Push(i);
  EXPECT_EQ(oArray.GetNumAllocElements(), 5);
  // Pushing one of its own elements while the storage moves.
  for (int i = 0; i < 3; i++) oArray.Push(oArray[0]);
  // The fourth and fifth elements still fit in 5 slots. The sixth forces growth to 8, so that push
  // copies element 0 while its storage is being replaced.
  EXPECT_EQ(oArray.GetNumAllocElements(), 8);
  EXPECT_EQ(oArray[5], 0);

  EXPECT_TRUE(oArray.InsertGap(1, 2));
  oArray[1] = 50;
  oArray[2] = 51;
  // The gap has brought the size to 8, the full storage, so this insert at the end also grows it,
  // to 11.
  TArray<int>::Iterator it = oArray.Insert(TArray<int>::Iterator(&oArray, 8), 99);
  EXPECT_EQ(it.Index(), 8);
  int aiExpected[] = {0, 50, 51, 1, 2, 0, 0, 0, 99};
  ASSERT_EQ(oArray.Size(), 9);
  for (int i = 0; i < 9; i++) EXPECT_EQ(oArray[i], aiExpected[i]);

  EXPECT_EQ(*oArray.Pop(), 99);
  EXPECT_EQ(oArray.Size(), 8);
  oArray.Clear();
  EXPECT_EQ(oArray.Size(), 0);
  // Clear drops the elements but keeps the storage for reuse.
  EXPECT_EQ(oArray.GetNumAllocElements(), 11);
}

TEST(TArray, ResizeBelowTheCountIsReportedAndDropsTheRest)
{
  testsupport::TAssertCounter oCounter;
  {
    TArray<ArraysTracked> oArray(2, 0);
    for (int i = 0; i < 5; i++) oArray.Push(ArraysTracked(i));
    // Five elements are stored, so shrinking to 3 must destroy the last two and keep the values 0
    // to 2.
    oArray.Resize(3);
    EXPECT_TRUE(oCounter.Saw("m_iNumElements <= m_iNumAllocElements"));
    EXPECT_EQ(oArray.Size(), 3);
    EXPECT_EQ(ArraysTracked::ms_iAlive, 3);
    EXPECT_EQ(oArray[2].m_iValue, 2);

    oCounter.Clear();
    oArray[3].m_iValue = 1;
    EXPECT_TRUE(oCounter.Saw("a_iIndex < m_iNumElements"));
    oArray[-1].m_iValue = 1;
    EXPECT_TRUE(oCounter.Saw("a_iIndex >= 0"));

    TArray<ArraysTracked> oCopy(oArray);
    EXPECT_EQ(oCopy[1].m_iValue, 1);
    EXPECT_EQ(ArraysTracked::ms_iAlive, 6);
    // Resize(0) frees the storage as well. Three instances remain, those of oCopy, which shows
    // that the copy has elements of its own.
    oArray.Resize(0);
    EXPECT_EQ(oArray.Size(), 0);
    EXPECT_EQ(oArray.GetNumAllocElements(), 0);
    EXPECT_EQ(ArraysTracked::ms_iAlive, 3);
  }
  EXPECT_EQ(ArraysTracked::ms_iAlive, 0);
}

TEST(TArray, WithoutGrowthItRefusesToGrow)
{
  testsupport::TAssertCounter oCounter;
  TArray<int> oArray(0, 0);
  EXPECT_TRUE(oCounter.Saw("m_iGrowSize != 0"));
  oCounter.Clear();
  // With a step of 0 and no storage the push can't make room: it reports and leaves the array
  // empty.
  oArray.Push(1);
  EXPECT_EQ(oArray.Size(), 0);
  EXPECT_TRUE(oCounter.Saw("m_iGrowSize != 0"));
  EXPECT_EQ(oArray.Pop(), nullptr);
  EXPECT_TRUE(oCounter.Saw("m_iNumElements >= 1"));
  EXPECT_FALSE(oArray.InsertGap(1, 1));
  EXPECT_TRUE(oCounter.Saw("a_iIndex <= m_iNumElements"));
}

TEST(TArray, OwnedStringsMoveAsBytesAndAreReleased)
{
  // With a step of 1 and no initial storage, the pushes keep outgrowing the storage, so strings
  // already stored are moved again and again.
  TArray<TString8> oArray(1, 0);
  for (int i = 0; i < 20; i++) oArray.Push(TString8::VarArgs("string number %d", i));
  oArray.Insert(oArray.Begin(), TString8("first"));
  EXPECT_STREQ(oArray[0], "first");
  EXPECT_STREQ(oArray[20], "string number 19");
  oArray.Clear();
  // Reuses a slot whose string Clear has released; the literal is converted to a TString8 first.
  oArray.Push("again");
  EXPECT_STREQ(oArray[0], "again");
}

TEST(T2Array, IndexIsCheckedAndFillAssignsAll)
{
  T2Array<int, 4> oArray;
  oArray.Fill(3);
  for (int i = 0; i < 4; i++) EXPECT_EQ(oArray[i], 3);
  testsupport::TAssertCounter oCounter;
  // An index out of range is reported and then redirected to element 0, which is why the 9 turns
  // up there.
  oArray[4] = 9;
  EXPECT_TRUE(oCounter.Saw("a_iIndex >= 0 && a_iIndex < Capacity"));
  EXPECT_EQ(oArray[0], 9);
}

TEST(TBitArray, SpareBitsTakePartInResetAndSearches)
{
  TBitArray oSet(40, 1);
  // 40 bits need two 32-bit words, so 8 bytes, with 24 spare bits. The initial value fills those
  // too, which is why no clear bit is found next.
  EXPECT_EQ(oSet.GetNumAllocatedBytes(), 8);
  EXPECT_EQ(oSet.FindFirstClearBit(), -1);
  EXPECT_EQ(oSet.FindFirstSetBit(), 0);
  // GetBit returns the masked word and not 0 or 1: bit 5 gives 32, and bit 33, which is bit 1 of
  // the second word, gives 2. Test the result against zero.
  EXPECT_EQ(oSet.GetBit(5), 32u);
  oSet.ClearBit(33);
  EXPECT_EQ(oSet.FindFirstClearBit(), 33);
  oSet.ToggleBit(33);
  EXPECT_EQ(oSet.GetBit(33), 2u);

  TBitArray oClear(40, 0);
  EXPECT_EQ(oClear.FindFirstSetBit(), -1);
  EXPECT_EQ(oClear.GetBit(5), 0u);
  for (int i = 0; i < 40; i++) oClear.SetBit(i);
  // The spare bits are still clear, so the search runs past the 40 used bits and returns 40, the
  // size itself. Callers must compare the result with the size as well as with -1.
  EXPECT_EQ(oClear.FindFirstClearBit(), 40);
  // A second argument of 0 makes SetBit clear the bit.
  oClear.SetBit(7, 0);
  EXPECT_EQ(oClear.FindFirstClearBit(), 7);
  oClear.SetBit(7, 5);
  oClear.Reset();
  EXPECT_EQ(oClear.FindFirstSetBit(), -1);

  // The copy has its own words: clearing bit 0 in it leaves oSet unchanged.
  TBitArray oCopy(oSet);
  oCopy.ClearBit(0);
  EXPECT_EQ(oSet.GetBit(0), 1u);
  EXPECT_EQ(oCopy.GetBit(0), 0u);

  TBitArray oNone;
  EXPECT_EQ(oNone.FindFirstSetBit(), -1);
  EXPECT_EQ(oNone.GetSize(), 0);
}

TEST(TBitArray, OutOfRangeIndicesAreReportedAndIgnored)
{
  testsupport::TAssertCounter oCounter;
  TBitArray oBits(8, 0);
  // Bits 8, 9 and 31 would fit in the first 32-bit word, but the range check goes by the size of
  // 8. Because searches include spare bits, FindFirstSetBit would reveal a stray write there.
  oBits.SetBit(8);
  oBits.ToggleBit(31);
  EXPECT_EQ(oBits.GetBit(9), 0u);
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_TRUE(oCounter.Saw("a_iIndex < m_iSize"));
  EXPECT_EQ(oBits.FindFirstSetBit(), -1);
  oBits.SetBit(-1);
  EXPECT_EQ(oBits.FindFirstSetBit(), -1);
}
