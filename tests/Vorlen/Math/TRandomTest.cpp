/*
 * Checks the random generator's word sequence and the conversions built on it. A seed fills a
 * batch of 16 words, RandRaw hands them out from the last to the first, and Isaac makes the next
 * batch once they are used up. Each ranged or float getter tested here consumes one word, so the
 * tests can reseed or copy a generator to replay a word and work out the expected result by hand.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Math/TRandom.h"
#include "support/TAssertCounter.h"
#include "Win32/Win32.h"

using namespace Vorlen;

namespace {

// Opens the generator's state to the tests.
class TOpenRandom : public TRandom
{
public:
  using TRandom::Isaac;
  using TRandom::m_aRandResults;
  using TRandom::m_uiRandIndex;
};

}  // namespace

TEST(TRandom, SequencesForKnownSeeds)
{
  TRandom oRandom;
  oRandom.SetSeed(0);
  EXPECT_EQ(oRandom.GetSeed(), 0u);
  EXPECT_EQ(oRandom.RandRaw(), 2647833043u);
  EXPECT_EQ(oRandom.RandRaw(), 4265404366u);
  EXPECT_EQ(oRandom.RandRaw(), 286624105u);
  EXPECT_EQ(oRandom.RandRaw(), 3393946889u);

  oRandom.SetSeed(12345);
  EXPECT_EQ(oRandom.GetSeed(), 12345u);
  EXPECT_EQ(oRandom.RandRaw(), 2879544384u);
  EXPECT_EQ(oRandom.RandRaw(), 2769007664u);
  EXPECT_EQ(oRandom.RandRaw(), 179717001u);

  oRandom.SetSeed(0);
  // The range is scaled by the word over 2^32: 0.6165 * 10 = 6.165, cut down to 6.
  EXPECT_EQ(oRandom.GetInt(0, 10), 6);
  oRandom.SetSeed(0);
  EXPECT_EQ(oRandom.GetInt(10u), 6);
  oRandom.SetSeed(0);
  EXPECT_EQ(oRandom.GetFloat(), 0.6164967f);
  EXPECT_EQ(oRandom.GetFloat(), float(double(4265404366u >> 1)) * 0x1p-31f);
  EXPECT_EQ(oRandom.GetFloat2(), float(double(286624105u >> 1)) * 0x1p-30f - 1.0f);
  // Without a range the whole word is reinterpreted as signed, so this one, above 2^31, comes out
  // negative.
  EXPECT_EQ(oRandom.GetInt(), int(3393946889u));

  // GetFloatMinMax scales a GetFloat-style value drawn from a fresh word.
  TRandom oTwin = oRandom;
  EXPECT_EQ(oRandom.GetFloatMinMax(2.0f, 6.0f), oTwin.GetFloat() * 4.0f + 2.0f);
}

TEST(TRandom, EachStepIsReadLastWordFirst)
{
  TOpenRandom oRandom;
  oRandom.SetSeed(77);
  // The index counts the words still unread, so 16 means a full batch and 0 makes the next draw
  // refill it.
  EXPECT_EQ(oRandom.m_uiRandIndex, 16u);
  TOpenRandom oTwin = oRandom;

  for (int i = 15; i >= 0; i--) EXPECT_EQ(oRandom.RandRaw(), oTwin.m_aRandResults[i]) << i;
  EXPECT_EQ(oRandom.m_uiRandIndex, 0u);

  // The seventeenth word is the last word of the second step.
  oTwin.Isaac();
  EXPECT_EQ(oRandom.RandRaw(), oTwin.m_aRandResults[15]);
  EXPECT_EQ(oRandom.m_uiRandIndex, 15u);
  EXPECT_EQ(oRandom.RandRaw(), oTwin.m_aRandResults[14]);
}

TEST(TRandom, CopiesContinueTheSameSequence)
{
  TRandom oRandom;
  oRandom.SetSeed(4242);
  for (int i = 0; i < 5; i++) oRandom.RandRaw();

  TRandom oCopy;
  oCopy.SetSeed(1);
  oCopy = oRandom;
  TRandom oMoved;
  oMoved.SetSeed(2);
  oMoved = TRandom(oRandom);
  EXPECT_EQ(oCopy.GetSeed(), 4242u);
  // After 5 draws 11 words remain, so 40 more cross two refills. The copies must therefore carry
  // the generator's internal state as well as the current batch.
  for (int i = 0; i < 40; i++)
  {
    TUINT32 uiWord = oRandom.RandRaw();
    ASSERT_EQ(oCopy.RandRaw(), uiWord);
    ASSERT_EQ(oMoved.RandRaw(), uiWord);
  }
}

TEST(TRandom, DefaultSeedIsTheCounterValue)
{
  LARGE_INTEGER oBefore, oAfter;
  QueryPerformanceCounter(&oBefore);
  TRandom oRandom;
  QueryPerformanceCounter(&oAfter);

  TUINT32 uiLow = TUINT32(oBefore.QuadPart);
  TUINT32 uiHigh = TUINT32(oAfter.QuadPart);
  // Unsigned subtraction keeps the check valid if the low 32 bits wrap between the readings: from
  // 0xFFFFFFF0 to 0x10 is still 0x20.
  EXPECT_LE(oRandom.GetSeed() - uiLow, uiHigh - uiLow);

  TRandom oReseeded;
  oReseeded.SetSeed(oRandom.GetSeed());
  EXPECT_EQ(oReseeded.RandRaw(), oRandom.RandRaw());
}

TEST(TRandom, GetIntRange)
{
  TRandom oRandom;
  oRandom.SetSeed(99);
  testsupport::TAssertCounter oCounter;
  // The upper bound is exclusive, so a width of 1 leaves 5 as the only result.
  for (int i = 0; i < 200; i++) ASSERT_EQ(oRandom.GetInt(5, 6), 5);
  for (int i = 0; i < 200; i++)
  {
    int iValue = oRandom.GetInt(3, 9);
    ASSERT_GE(iValue, 3);
    ASSERT_LT(iValue, 9);
  }
  EXPECT_EQ(oCounter.Count(), 0);

  // An empty or reversed range reports and still returns a value.
  EXPECT_EQ(oRandom.GetInt(7, 7), 7);
  // Stops the test on failure, since the next lines index the first report.
  ASSERT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "a_iUpper > a_iLower");
  EXPECT_EQ(oCounter.Reports()[0].oMessage, "a_iLower can't be higher than a_iUpper");

  oRandom.SetSeed(0);
  // The width 4 - 10 wraps to 4294967290, so the result is nowhere near either bound.
  TUINT32 uiExpected = 10u + TUINT32((TUINT64(4u - 10u) * 2647833043u) >> 32);
  EXPECT_EQ(oRandom.GetInt(10, 4), int(uiExpected));
  EXPECT_EQ(oCounter.Count(), 2);
}

TEST(TRandom, FloatsReachTheirUpperBound)
{
  TOpenRandom oRandom;
  oRandom.SetSeed(5);
  // The 64 largest words round up to 2^31.
  oRandom.m_aRandResults[15] = 0xFFFFFFFFu;
  oRandom.m_aRandResults[14] = 0xFFFFFF80u;
  oRandom.m_aRandResults[13] = 0xFFFFFF80u;
  oRandom.m_aRandResults[12] = 0u;
  oRandom.m_aRandResults[11] = 0u;
  oRandom.m_uiRandIndex = 16;
  EXPECT_EQ(oRandom.GetFloat(), 1.0f);
  EXPECT_EQ(oRandom.GetFloat2(), 1.0f);
  EXPECT_EQ(oRandom.GetFloatMinMax(2.0f, 5.0f), 5.0f);
  EXPECT_EQ(oRandom.GetFloat(), 0.0f);
  EXPECT_EQ(oRandom.GetFloat2(), -1.0f);
}
