/*
 * Exercises the 8-bit and 16-bit strings through their public calls and checks both the resulting
 * text and what each edit cost in memory. Most tests give a counting allocator to strings that
 * live in an inner block, so the destructors have run by the time allocations and frees are
 * compared. An unchanged text address shows that an edit stayed in its buffer, and the last
 * requested size shows how exactly a new one was cut. Bad arguments are passed while an assert
 * counter is alive, and the test then reads the reports from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/TMemory.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TString16.h"
#include "Vorlen/TString8.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Looked up in the assert reports by the format test, so a change to the reported wording must be
// made here too.
const char* const kStringOverflowMessage =
    "PS2/GC/X360 do not correctly support _vsnprintf, this code will cause memory to be clobbered on those platforms! "
    "Increase the size of the destination string to avoid this problem";

// Hands out heap memory and keeps count of what it gave and got back.
class StringCountingAllocator : public T2Allocator
{
public:
  // The heap call runs while Record's arguments are evaluated, so a request is counted even if it
  // returned null.
  void* Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override { return Record(a_uiSize, TMemalign(a_uiSize, a_uiAlignment)); }
  void* Malloc(TUINT32 a_uiSize) override { return Record(a_uiSize, TMalloc(a_uiSize)); }
  void Free(void* a_pMem) override
  {
    // Counted whatever the pointer is, so freeing null or a foreign block would upset the balance
    // as well.
    m_iFrees++;
    TFree(a_pMem);
  }
  TBOOL CanAllocate(TUINT32) const override { return TTRUE; }
  // Forwards to Malloc, which counts the request once; counting here too would double it.
  void* TryMalloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override { return Malloc(a_uiSize, a_uiAlignment); }
  void* TryMalloc(TUINT32 a_uiSize) override { return Malloc(a_uiSize); }
  TUINT32 GetUsedSize() const override { return 0; }
  TUINT32 GetCapacity() const override { return 0; }

  // Zero means as many frees as allocations, a negative value more frees. It can't show that
  // nothing was allocated, so some tests read the two counters separately.
  int Live() const { return m_iMallocs - m_iFrees; }

  int m_iMallocs = 0;
  int m_iFrees = 0;
  // Bytes of the latest request, terminator included: ten characters give 11 in an 8-bit string
  // and 22 in a 16-bit one.
  TUINT32 m_uiLastSize = 0;

private:
  void* Record(TUINT32 a_uiSize, void* a_pMem)
  {
    m_iMallocs++;
    m_uiLastSize = a_uiSize;
    return a_pMem;
  }
};

std::string Repeat(char a_cChar, int a_iCount)
{
  // a_iCount must not be negative: -1 would become the largest size_t and the constructor would
  // throw.
  return std::string(size_t(a_iCount), a_cChar);
}

std::u16string StringW(const TString16& a_rString)
{
  // Reads up to the first null, so this compares the visible text and not the stored length.
  return std::u16string(a_rString.GetString());
}

}  // namespace

TEST(TString8, EmptyStringsShareOneTextAndAllocateNothing)
{
  StringCountingAllocator oAllocator;
  {
    TString8 oA(&oAllocator);
    TString8 oB("", &oAllocator);
    // The cast gives the null a type, so that the 8-bit text constructor is chosen.
    TString8 oC(static_cast<const char*>(TNULL), &oAllocator);
    EXPECT_EQ(oA.Length(), 0);
    EXPECT_EQ(oA.ExcessLength(), 0);
    EXPECT_TRUE(oA.IsEmpty());
    EXPECT_FALSE(oA);
    // EXPECT_EQ on two char pointers compares addresses, which is what proves the text is shared;
    // EXPECT_STREQ would compare contents.
    EXPECT_EQ(oA.GetString(), oB.GetString());
    EXPECT_EQ(oA.GetString(), oC.GetString());
    EXPECT_STREQ(oA, "");
  }
  // Both counters are checked because a balance of zero would also hide an allocation that was
  // freed again.
  EXPECT_EQ(oAllocator.m_iMallocs, 0);
  EXPECT_EQ(oAllocator.m_iFrees, 0);
}

TEST(TString8, ShrinkKeepsTheBufferWithinTheExcessAndGrowthIsExact)
{
  StringCountingAllocator oAllocator;
  {
    TString8 oString("0123456789", &oAllocator);
    EXPECT_EQ(oAllocator.m_uiLastSize, 11u);
    const char* pBuffer = oString.GetString();

    // The buffer still has room for ten characters, so four used leave an excess of 6.
    oString.Truncate(4);
    EXPECT_STREQ(oString, "0123");
    EXPECT_EQ(oString.ExcessLength(), 6);
    EXPECT_EQ(oString.GetString(), pBuffer);

    // Six more characters use up the excess of 6 exactly, so neither the address nor the
    // allocation count may change.
    oString += "abcdef";
    EXPECT_STREQ(oString, "0123abcdef");
    EXPECT_EQ(oString.ExcessLength(), 0);
    EXPECT_EQ(oString.GetString(), pBuffer);
    EXPECT_EQ(oAllocator.m_iMallocs, 1);

    // No room is left, so the eleventh character needs a new buffer of 11 + 1 = 12 bytes. No slack
    // is added for later appends.
    oString += "g";
    EXPECT_STREQ(oString, "0123abcdefg");
    EXPECT_EQ(oAllocator.m_iMallocs, 2);
    EXPECT_EQ(oAllocator.m_uiLastSize, 12u);
    EXPECT_EQ(oAllocator.m_iFrees, 1);

    // Truncating to a larger length keeps the string.
    oString.Truncate(100);
    EXPECT_STREQ(oString, "0123abcdefg");
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, ShrinkBeyondTheExcessLimitReplacesTheBuffer)
{
  StringCountingAllocator oAllocator;
  {
    std::string oText = Repeat('x', 300);
    TString8 oString(oText.c_str(), &oAllocator);
    // Keeping the buffer would leave 300 - 10 = 290 spare characters, over the limit of 255, so
    // the text moves to a second buffer of 11 bytes.
    oString.Truncate(10);
    EXPECT_EQ(oAllocator.m_iMallocs, 2);
    EXPECT_EQ(oAllocator.m_uiLastSize, 11u);
    EXPECT_EQ(oString.ExcessLength(), 0);
    EXPECT_STREQ(oString, "xxxxxxxxxx");

    // 255 spare characters still fit.
    TString8 oEdge(Repeat('y', 265).c_str(), &oAllocator);
    const char* pBuffer = oEdge.GetString();
    // 265 - 10 = 255 is the largest excess that still keeps the buffer.
    oEdge.Truncate(10);
    EXPECT_EQ(oEdge.GetString(), pBuffer);
    EXPECT_EQ(oEdge.ExcessLength(), 255);

    // Ten spare characters would be within the limit, yet an empty result gives up the buffer and
    // goes back to the shared empty text.
    oString.Truncate(0);
    EXPECT_TRUE(oString.IsEmpty());
    EXPECT_EQ(oString.GetString(), TString8().GetString());
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, SourcesInsideTheOwnBufferAreReadBeforeItIsReleased)
{
  StringCountingAllocator oAllocator;
  {
    TString8 oString("abc", &oAllocator);
    // Source and destination are the same buffer and it has no spare room, so the old text must be
    // copied out before that buffer is freed.
    oString.Concat(oString);
    EXPECT_STREQ(oString, "abcabc");
    // Index 4 of "abcabc" is 'b'. The pointer leads into the buffer that this append has to
    // replace.
    oString.Concat(oString.GetString(4), 1);
    EXPECT_STREQ(oString, "abcabcb");

    // The copy shrinks the text by more than 255, so the buffer is replaced.
    std::string oText = Repeat('x', 290) + "0123456789";
    oString = oText.c_str();
    // Points at the last ten of 300 characters, so the source lies in the very buffer that is
    // given up.
    oString.Copy(oString.GetString(290));
    EXPECT_STREQ(oString, "0123456789");
    // Only six characters shorter, so the limit does not force a new buffer. The source at 3 to 6
    // then overlaps the destination at 0 to 3.
    oString.Copy(oString.GetString(3), 4);
    EXPECT_STREQ(oString, "3456");

    // The reference makes this a self-assignment that compilers do not warn about. The text must
    // survive it.
    const auto& rSame = oString;
    oString = rSame;
    EXPECT_STREQ(oString, "3456");
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, CopiesUseTheirOwnAllocatorAndMovesTakeTheBuffer)
{
  StringCountingAllocator oFirst;
  StringCountingAllocator oSecond;
  {
    TString8 oSource("hello", &oFirst);
    // The second argument decides where the copy allocates; the source's allocator is not taken
    // over.
    TString8 oCopy(oSource, &oSecond);
    EXPECT_STREQ(oCopy, "hello");
    EXPECT_EQ(oSecond.m_iMallocs, 1);
    EXPECT_NE(oCopy.GetString(), oSource.GetString());

    const char* pBuffer = oSource.GetString();
    // The cast does what std::move does. The buffer changes owner without an allocation, and the
    // source is left empty but usable.
    TString8 oMoved(static_cast<TString8&&>(oSource));
    EXPECT_EQ(oMoved.GetString(), pBuffer);
    EXPECT_TRUE(oSource.IsEmpty());
    EXPECT_EQ(oSource.ExcessLength(), 0);

    // The moved-from string still allocates from its own allocator.
    oSource = "again";
    EXPECT_EQ(oFirst.m_iMallocs, 2);

    // oCopy releases its own buffer to oSecond and takes one that came from oFirst. Both Live
    // checks at the end hold only if that buffer is later returned to oFirst.
    oCopy = static_cast<TString8&&>(oMoved);
    EXPECT_EQ(oCopy.GetString(), pBuffer);
    EXPECT_EQ(oSecond.m_iFrees, 1);

    TString8 oSum = "<" + oCopy + ">";
    EXPECT_STREQ(oSum, "<hello>");
    EXPECT_TRUE(oSum == "<hello>");
    EXPECT_TRUE(oSum != "<hello");
  }
  EXPECT_EQ(oFirst.Live(), 0);
  EXPECT_EQ(oSecond.Live(), 0);
}

TEST(TString8, WideSourcesAreNarrowed)
{
  StringCountingAllocator oAllocator;
  {
    // The last character is U+00E9, which narrows to the single byte E9.
    TString16 oWide(u"wide\u00E9");
    TString8 oString(&oAllocator);
    oString.Concat(oWide);
    EXPECT_STREQ(oString, "wide\xE9");
    EXPECT_EQ(oAllocator.m_iMallocs, 1);
    // The shared empty text was not handed to the allocator nor written.
    EXPECT_EQ(oAllocator.m_iFrees, 0);
    EXPECT_STREQ(TString8(), "");

    oString.Concat(oWide, 2);
    // The hex escape ends at 'w' because that is no hex digit; a letter from a to f in its place
    // would be read as part of the number.
    EXPECT_STREQ(oString, "wide\xE9wi");
    oString = u"abc";
    EXPECT_STREQ(oString, "abc");
    oString.Copy(oWide, 3);
    EXPECT_STREQ(oString, "wid");
    // A null source empties the string, here for wide text as in the constructor for 8-bit text.
    oString = static_cast<const TWCHAR*>(TNULL);
    EXPECT_TRUE(oString.IsEmpty());

    // The 8-bit text widened and narrowed again gives the same bytes.
    TString16 oBack("\xE9t\xE9");
    // Widening extends the sign of a char: the byte E9 is -23, which is FFE9 in 16 bits and not
    // 00E9. Narrowing keeps the low byte, so the way back still gives E9.
    EXPECT_EQ(oBack.GetString()[0], 0xFFE9);
    EXPECT_STREQ(TString8(oBack), "\xE9t\xE9");
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, MidLeftAndRightClampTheirRanges)
{
  struct Case
  {
    int iStart;
    int iCount;
    const char* szExpected;
  };
  // A negative start counts as 0 without shortening the count, so {-2, 2} gives "ab". A negative
  // count means up to the end, a count that is too large is cut, and a start at or past the end
  // gives an empty string.
  const Case aCases[] = {
      {0, 5, "abcde"}, {3, 100, "de"}, {7, 1, ""}, {5, 1, ""}, {-2, 2, "ab"}, {1, -1, "bcde"}, {2, 0, ""}, {4, 1, "e"},
  };
  TString8 oString("abcde");
  for (const Case& rCase : aCases)
  {
    TString8 oMid = oString.Mid(rCase.iStart, rCase.iCount);
    EXPECT_STREQ(oMid, rCase.szExpected) << rCase.iStart << "," << rCase.iCount;
    // Checked apart from the text, because a comparison up to the null would miss a stored length
    // that is too large.
    EXPECT_EQ(oMid.Length(), int(strlen(rCase.szExpected)));
  }
  // The argument is the index where the result starts, not a number of characters: 2 skips "ab", 0
  // keeps everything and 5 leaves nothing.
  EXPECT_STREQ(oString.Right(2), "cde");
  EXPECT_STREQ(oString.Right(0), "abcde");
  EXPECT_STREQ(oString.Right(5), "");
  EXPECT_STREQ(oString.Left(2), "ab");
  EXPECT_STREQ(oString.Left(-1), "abcde");
  EXPECT_STREQ(TString8().Mid(0, -1), "");
}

TEST(TString8, FindAndFindReverseAtTheEdges)
{
  // The terminator at index 5 can be searched for and found. Starts outside 0 to 5 give -1.
  TString8 oString("xaxa.");
  struct Case
  {
    int iResult;
    int iExpected;
  };
  // The second argument is the start index. FindReverse goes down from it, so from 2 the nearest
  // 'a' is the one at 1, and from 0 there is none.
  const Case aCases[] = {
      {oString.Find('a'), 1},
      {oString.Find('a', 2), 3},
      {oString.Find('a', 4), -1},
      {oString.Find('\0'), 5},
      {oString.Find('x', 5), -1},
      {oString.Find('.', 6), -1},
      {oString.Find('x', -1), -1},
      {oString.Find("xa"), 0},
      {oString.Find("xa", 1), 2},
      {oString.Find("a.", 0), 3},
      {oString.Find("", 5), 5},
      {oString.Find("zz"), -1},
      {oString.Find("xa", 9), -1},
      {oString.FindReverse('a'), 3},
      {oString.FindReverse('a', 2), 1},
      {oString.FindReverse('a', 0), -1},
      {oString.FindReverse('\0'), 5},
      {oString.FindReverse('x', 0), 0},
      {oString.FindReverse('x', 6), -1},
      {oString.FindReverse('x', -2), -1},
      {TString8().Find('\0'), 0},
      {TString8().FindReverse('a'), -1},
  };
  // The searches already ran while the table was built, so a failure can only name its row,
  // counted from 0.
  for (size_t i = 0; i < sizeof(aCases) / sizeof(aCases[0]); i++) EXPECT_EQ(aCases[i].iResult, aCases[i].iExpected) << "case " << i;
}

TEST(TString8, ComparisonsAndAffixes)
{
  TString8 oString("Hello.txt");
  EXPECT_EQ(oString.Compare("Hello.txt"), 0);
  // The first difference is at index 7, where 'x' is less than 'z'.
  EXPECT_LT(oString.Compare("Hello.tzt"), 0);
  // A count limits the comparison to that many characters, here "Hel" on both sides.
  EXPECT_EQ(oString.Compare("Help", 3), 0);
  EXPECT_EQ(oString.CompareNoCase("HELLO.TXT"), 0);
  EXPECT_GT(oString.CompareNoCase("hello.a"), 0);
  EXPECT_TRUE(oString < "Z");
  EXPECT_TRUE(oString <= TString8("Hello.txt"));

  EXPECT_TRUE(oString.StartsWith("Hell"));
  EXPECT_TRUE(oString.StartsWith("Help", 3));
  EXPECT_FALSE(oString.StartsWith("hell"));
  EXPECT_TRUE(oString.StartsWithNoCase("hell"));
  // An affix longer than the string can't match, even if the whole string agrees with its start.
  EXPECT_FALSE(oString.StartsWith("Hello.txt2"));
  EXPECT_TRUE(oString.EndsWith(".txt"));
  EXPECT_FALSE(oString.EndsWith(".TXT"));
  EXPECT_TRUE(oString.EndsWithNoCase(".TXT"));
  // The count shortens the suffix before it is matched, so "txtXX" with 3 is tested as "txt".
  EXPECT_TRUE(oString.EndsWith("txtXX", 3));
  EXPECT_FALSE(oString.EndsWith("xHello.txt"));
  EXPECT_TRUE(oString.EndsWith(""));

  testsupport::TAssertCounter oCounter;
  // A null is reported and then compares like an empty text: less than "Hello.txt" and equal to an
  // empty string.
  EXPECT_GT(oString.Compare(TNULL), 0);
  EXPECT_EQ(TString8().CompareNoCase(TNULL), 0);
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_TRUE(oCounter.Saw("TCString::Compare - Passed string cannot be TNULL"));
  EXPECT_TRUE(oCounter.Saw("TCString::CompareNoCase - Passed string cannot be TNULL"));
  EXPECT_TRUE(oCounter.Saw("a_pcString != TNULL"));
}

TEST(TString8, CaseQueriesAndMapping)
{
  // Digits, spaces and punctuation do not count against a string; only a letter of the other case
  // does. An empty string therefore passes.
  EXPECT_TRUE(TString8("abc123 _!").IsAllLowerCase());
  EXPECT_FALSE(TString8("abC").IsAllLowerCase());
  EXPECT_TRUE(TString8("ABC123").IsAllUpperCase());
  EXPECT_TRUE(TString8().IsAllLowerCase());
  EXPECT_FALSE(TString8().IsUnicode());

  // The wide test wants letters only.
  EXPECT_TRUE(TString16(u"abc").IsAllLowerCase());
  EXPECT_FALSE(TString16(u"abc123").IsAllLowerCase());
  EXPECT_FALSE(TString16(u"AB C").IsAllUpperCase());
  EXPECT_TRUE(TString16(u"ABC").IsAllUpperCase());
  EXPECT_TRUE(TString16().IsAllLowerCase());

  TString8 oString("MiXed 1");
  EXPECT_STREQ(oString.MakeUpper(), "MIXED 1");
  EXPECT_STREQ(oString.MakeLower(), "mixed 1");
}

TEST(TString8, ReserveHoldsTheRoomAsExcess)
{
  StringCountingAllocator oAllocator;
  {
    TString8 oString("0123456789", &oAllocator);
    // The argument is the whole room, not an addition: 50 less the 10 in use leaves an excess of
    // 40, and the terminator makes it 51 bytes.
    oString.Reserve(50);
    EXPECT_EQ(oString.Length(), 10);
    EXPECT_EQ(oString.ExcessLength(), 40);
    EXPECT_STREQ(oString, "0123456789");
    EXPECT_EQ(oAllocator.m_uiLastSize, 51u);
    EXPECT_EQ(oAllocator.Live(), 1);

    // A request below the present room changes nothing and does not shrink the buffer.
    oString.Reserve(5);
    EXPECT_EQ(oString.ExcessLength(), 40);
    EXPECT_EQ(oAllocator.m_iMallocs, 2);

    const char* pBuffer = oString.GetString();
    // Fills the reserved room to the last character, so the buffer must stay where it is.
    oString += Repeat('a', 40).c_str();
    EXPECT_EQ(oString.GetString(), pBuffer);
    EXPECT_EQ(oString.Length(), 50);

    // The excess cannot hold more than 255 spare characters.
    oString.Reserve(1000);
    EXPECT_EQ(oString.Length(), 50);
    EXPECT_EQ(oString.ExcessLength(), 255);
    EXPECT_EQ(oAllocator.Live(), 1);

    // An empty string keeps the shared text.
    TString8 oEmpty(&oAllocator);
    oEmpty.Reserve(20);
    EXPECT_EQ(oEmpty.ExcessLength(), 0);
    // The one live block belongs to oString; oEmpty added none.
    EXPECT_EQ(oAllocator.Live(), 1);
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, LengthLimitsAreReportedAndRefused)
{
  testsupport::TAssertCounter oCounter;
  StringCountingAllocator oAllocator;
  {
    TString8 oString("keep", &oAllocator);
    EXPECT_FALSE(oString.AllocBuffer(-1));
    EXPECT_TRUE(oCounter.Saw("Length can't be less than 0"));
    EXPECT_STREQ(oString, "keep");

    oCounter.Clear();
    // One more than 0xFFFFFF, the largest length the asserted condition accepts.
    EXPECT_FALSE(oString.AllocBuffer(0x1000000));
    EXPECT_EQ(oCounter.Count(), 1);
    EXPECT_TRUE(oCounter.Saw("a_iLength <= 0xFFFFFF"));
    EXPECT_TRUE(oCounter.Saw("Too big string"));

    // 2^23 characters would read back as a negative length.
    oCounter.Clear();
    std::string oHuge = Repeat('h', TString8::MAX_LENGTH + 1);
    oString = oHuge.c_str();
    EXPECT_EQ(oCounter.Count(), 1);
    EXPECT_STREQ(oString, "keep");

    oCounter.Clear();
    // Leaves exactly MAX_LENGTH characters, the longest text that is taken without a report.
    oHuge.pop_back();
    oString = oHuge.c_str();
    EXPECT_EQ(oCounter.Count(), 0);
    EXPECT_EQ(oString.Length(), TString8::MAX_LENGTH);
    // One character too many is refused as a whole; the string keeps its text and length.
    oString.Concat("x");
    EXPECT_EQ(oCounter.Count(), 1);
    EXPECT_EQ(oString.Length(), TString8::MAX_LENGTH);
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, IndexAccessOutsideTheTextGivesNull)
{
  TString8 oString("abc");
  // The position of the terminator is a valid index, so "abc" accepts 0 to 3.
  EXPECT_EQ(*oString.GetString(3), '\0');
  EXPECT_EQ(oString[1], 'b');
  EXPECT_TRUE(oString.IsIndexValid(3));
  EXPECT_FALSE(oString.IsIndexValid(4));

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(oString.GetString(4), nullptr);
  // This variant checks its index as well and gives null for -1.
  EXPECT_EQ(oString.GetStringUnsafe(-1), nullptr);
  const TString8& rConst = oString;
  // Indexing returns a character, so an index outside the text yields a null character where
  // GetString yields a null pointer.
  EXPECT_EQ(rConst[9], '\0');
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_TRUE(oCounter.Saw("a_iIndex >= 0 && a_iIndex <= (TINT)m_iStrLen"));
}

TEST(TString8, LengthConstructorAndAdoptedBuffers)
{
  StringCountingAllocator oAllocator;
  {
    // Sets the length without supplying a text: Length is 5 while the first character is already a
    // terminator.
    TString8 oString(5, &oAllocator);
    EXPECT_EQ(oString.Length(), 5);
    EXPECT_EQ(oString.GetString()[0], '\0');
    EXPECT_EQ(oAllocator.m_uiLastSize, 6u);

    char aData[] = "adopted";
    TString8 oAdopted(&oAllocator);
    // The string points at the caller's array without copying it, so the array must outlive its
    // use here. The length 7 is measured from the text.
    oAdopted.ForceSetData(aData);
    EXPECT_EQ(oAdopted.Length(), 7);
    EXPECT_EQ(oAdopted.GetString(), aData);
    // A given length is taken as it stands, although the text goes on after it.
    oAdopted.ForceSetData(aData, 3);
    EXPECT_EQ(oAdopted.Length(), 3);
    // Detaches the stack array before the string is destroyed. The single free counted below is
    // oString's buffer, so the array never reached the allocator.
    oAdopted.UndoForceSetData();
    EXPECT_TRUE(oAdopted.IsEmpty());
  }
  EXPECT_EQ(oAllocator.m_iFrees, 1);
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString8, FormatCutsLongOutputTo1023Characters)
{
  TString8 oString;
  // The second hyphen is the sign of -7, and 10 in hex padded to three digits is 00a.
  EXPECT_STREQ(oString.Format("%s-%d-%03x", "id", -7, 10), "id--7-00a");
  EXPECT_STREQ(TString8::VarArgs("%c%c", 'o', 'k'), "ok");

  testsupport::TAssertCounter oCounter;
  // 1,024 characters lose the last one to the terminator without a report.
  std::string oExact = Repeat('e', 1024);
  oString.Format("%s", oExact.c_str());
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_EQ(oString.Length(), 1023);

  // From 1,025 characters on the cut is reported; the result has the same 1,023 characters.
  std::string oLong = Repeat('l', 1025);
  oString.Format("%s", oLong.c_str());
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("iResult != -1"));
  EXPECT_TRUE(oCounter.Saw(kStringOverflowMessage));
  EXPECT_EQ(oString.Length(), 1023);
  EXPECT_EQ(std::string(oString.GetString()), Repeat('l', 1023));
}

TEST(TString16, EditsKeepOrReplaceTheBuffer)
{
  StringCountingAllocator oAllocator;
  {
    TString16 oString(u"0123456789", &oAllocator);
    // Ten characters and the terminator at two bytes each.
    EXPECT_EQ(oAllocator.m_uiLastSize, 22u);
    const TWCHAR* pBuffer = oString.GetString();

    // Removes "234" and closes the gap in place, leaving three characters of excess.
    oString.Erase(2, 3);
    EXPECT_EQ(StringW(oString), u"0156789");
    EXPECT_EQ(oString.GetString(), pBuffer);
    EXPECT_EQ(oString.ExcessLength(), 3);

    // Fits the excess: shifted in place.
    oString.Insert(u"abcXYZ", 1, 3);
    EXPECT_EQ(StringW(oString), u"0abc156789");
    EXPECT_EQ(oString.GetString(), pBuffer);

    // Does not fit: a new buffer of exactly the new length.
    oString.Insert(u"!!", 10);
    EXPECT_EQ(StringW(oString), u"0abc156789!!");
    // Twelve characters and the terminator at two bytes each. Index 10 was the text's end, which
    // is a valid place to insert.
    EXPECT_EQ(oAllocator.m_uiLastSize, 26u);
    oString.Insert(u"<", 0);
    EXPECT_EQ(StringW(oString), u"<0abc156789!!");

    // Without a count, everything from the index on is removed.
    oString.Erase(5);
    EXPECT_EQ(StringW(oString), u"<0abc");
    oString.Erase(0, 5);
    EXPECT_TRUE(oString.IsEmpty());
    oString.Insert(u"new", 0);
    EXPECT_EQ(StringW(oString), u"new");

    // A long erase gives a buffer of exactly the rest.
    std::u16string oLong = std::u16string(300, u'z') + u"end";
    oString = oLong.c_str();
    oString.Erase(0, 300);
    EXPECT_EQ(StringW(oString), u"end");
    // Three characters and the terminator take 8 bytes; keeping the old buffer would have left 300
    // spare characters, over the limit of 255.
    EXPECT_EQ(oAllocator.m_uiLastSize, 8u);

    testsupport::TAssertCounter oCounter;
    // The text has three characters, so 3 is the last valid insert position, and erasing 2 from
    // index 2 would run past the end. Both calls are reported and change nothing.
    oString.Insert(u"x", 4);
    oString.Erase(2, 2);
    EXPECT_EQ(oCounter.Count(), 2);
    EXPECT_EQ(StringW(oString), u"end");
  }
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(TString16, MatchesTheNarrowStringsRules)
{
  StringCountingAllocator oAllocator;
  {
    TString16 oString(u"0123456789", &oAllocator);
    oString.Truncate(4);
    EXPECT_EQ(oString.ExcessLength(), 6);
    // 4 + 7 = 11 characters do not fit the room for ten, so 12 units of two bytes are requested.
    oString.Concat(u"abcdefg");
    EXPECT_EQ(StringW(oString), u"0123abcdefg");
    EXPECT_EQ(oAllocator.m_uiLastSize, 24u);
    // Appends the first two characters of the string's own text.
    oString.Concat(oString, 2);
    EXPECT_EQ(StringW(oString), u"0123abcdefg01");

    oString.Reserve(20);
    // 20 reserved less 13 in use.
    EXPECT_EQ(oString.ExcessLength(), 7);
    EXPECT_EQ(StringW(oString), u"0123abcdefg01");

    EXPECT_EQ(StringW(oString.Right(11)), u"01");
    EXPECT_EQ(StringW(oString.Mid(-3, 2)), u"01");
    EXPECT_EQ(oString.Find(u'a'), 4);
    // Starting at 1 passes over the match at 0 and finds the one at the end.
    EXPECT_EQ(oString.Find(u"01", 1), 11);
    EXPECT_EQ(oString.Find(u'\0'), 13);
    EXPECT_EQ(oString.FindReverse(u'1'), 12);
    // Going down from 11 misses the '1' at 12. A start of 14 lies past the terminator at 13 and
    // finds nothing.
    EXPECT_EQ(oString.FindReverse(u'1', 11), 1);
    EXPECT_EQ(oString.FindReverse(u'1', 14), -1);

    TString16 oCopy(oString);
    EXPECT_EQ(StringW(oCopy), u"0123abcdefg01");
    oCopy = TString8("narrow");
    EXPECT_EQ(StringW(oCopy), u"narrow");
    oCopy = "text";
    EXPECT_EQ(StringW(oCopy), u"text");
    oCopy = oString;
    EXPECT_EQ(oCopy.Compare(oString), 0);
    EXPECT_EQ(oCopy.CompareNoCase(u"0123ABCDEFG01"), 0);
    // Only the first seven characters count, so the 'x' after them does not matter.
    EXPECT_EQ(oCopy.CompareNoCase(u"0123ABCx", 7), 0);
    EXPECT_LT(oCopy.Compare(u"1"), 0);
  }
  EXPECT_EQ(oAllocator.Live(), 0);

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TString16().Compare(TNULL), 0);
  EXPECT_TRUE(oCounter.Saw("TWString::Compare - Passed string cannot be TNULL"));
  EXPECT_EQ(TString16(u"ab").GetString(3), nullptr);
  EXPECT_TRUE(oCounter.Saw("a_iIndex >= 0 && a_iIndex <= m_iStrLen"));
}

TEST(TString16, FormatTakesWideStrings)
{
  TString16 oString;
  // In a wide format, %s takes a wide argument.
  oString.Format(u"%s=%d", u"n\u00E9", 42);
  EXPECT_EQ(StringW(oString), u"n\u00E9=42");

  testsupport::TAssertCounter oCounter;
  std::u16string oLong(1100, u'w');
  oString.Format(u"%s", oLong.c_str());
  EXPECT_TRUE(oCounter.Saw("iResult != -1"));
  // The limit of 1,023 counts characters and not bytes, so it is the same as for the 8-bit string.
  EXPECT_EQ(oString.Length(), 1023);
}
