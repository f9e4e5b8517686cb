#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Render/TSkeleton.h"

using namespace Vorlen;

namespace {

// A track of 4-byte keys (time, rotation index) over the given times.
struct TestTrack
{
  explicit TestTrack(std::vector<TUINT16> a_oTimes)
  {
    oBytes.resize(a_oTimes.size() * 4 + 1);
    for (size_t i = 0; i < a_oTimes.size(); i++) memcpy(&oBytes[i * 4], &a_oTimes[i], 2);
    oTrack.m_uiFlags = 0;
    oTrack.m_uiKeySize = 4;
    oTrack.m_uiKeyCount = TUINT16(a_oTimes.size());
    oTrack.m_pKeys = oBytes.data();
  }
  std::vector<TUINT8> oBytes;
  TSkeletonSequenceBone oTrack;
};

struct SearchCase
{
  std::vector<TUINT16> oTimes;
  TINT32 iKeyTime;
  TUINT16 uiHint;
  TUINT16 uiHintAfter;
  TUINT16 uiFrom;
  TUINT16 uiTo;
  TFLOAT fRatio;
};

}  // namespace

TEST(SkeletonKeySearch, FindsTheKeysAroundATimeFromTheHint)
{
  const std::vector<TUINT16> k3 = {0, 100, 200};
  const SearchCase aCases[] = {
      // One key: always key 0.
      {{500}, 0, 0, 0, 0, 0, 0.0f},
      {{500}, 9999, 0, 0, 0, 0, 0.0f},
      // Between keys, walking forward from behind and backward from ahead.
      {k3, 150, 0, 1, 1, 2, 0.5f},
      {k3, 150, 2, 2, 1, 2, 0.5f},
      // Exactly on a key: the key itself, the key and the next one, or the
      // previous key and the key.
      {k3, 100, 1, 1, 1, 1, 0.0f},
      {k3, 100, 0, 1, 1, 2, 0.0f},
      {k3, 100, 2, 1, 0, 1, 1.0f},
      // At or before the first key, at or after the last one.
      {k3, 0, 2, 0, 0, 0, 0.0f},
      {k3, -40, 1, 0, 0, 0, 0.0f},
      {k3, 200, 0, 2, 2, 2, 0.0f},
      {k3, 70000, 1, 2, 2, 2, 0.0f},
      // Equal key times: the forward walk passes both.
      {{0, 10, 10, 20}, 10, 0, 2, 2, 3, 0.0f},
      {{0, 10, 10, 20}, 10, 3, 1, 0, 1, 1.0f},
      // A hint past the last key starts over at key 0.
      {k3, 150, 40, 1, 1, 2, 0.5f},
  };
  for (const SearchCase& c : aCases)
  {
    SCOPED_TRACE(testing::Message() << "time " << c.iKeyTime << " hint " << c.uiHint << " keys " << c.oTimes.size());
    TestTrack oTrack(c.oTimes);
    TUINT16 uiHint = c.uiHint, uiFrom = 77, uiTo = 77;
    EXPECT_EQ(oTrack.oTrack.GetKeyPair(c.iKeyTime, uiHint, uiFrom, uiTo), c.fRatio);
    EXPECT_EQ(uiHint, c.uiHintAfter);
    EXPECT_EQ(uiFrom, c.uiFrom);
    EXPECT_EQ(uiTo, c.uiTo);
  }
}

TEST(SkeletonKeySearch, RatioIsComputedInSinglePrecisionOverKeyUnits)
{
  TestTrack oTrack({0, 3, 65535});
  TUINT16 uiHint = 0, uiFrom, uiTo;
  const TFLOAT fRatio = oTrack.oTrack.FindKeyInterval(1, uiHint, uiFrom, uiTo);
  const TFLOAT fScale = 1.0f / 65535.0f;
  EXPECT_EQ(fRatio, (1.0f * fScale) / (3.0f * fScale));
  EXPECT_EQ(uiFrom, 0);
  EXPECT_EQ(uiTo, 1);

  // Frame by frame forward, the hint follows the time.
  TestTrack oLong({0, 10, 20, 30, 40, 50});
  uiHint = 0;
  for (TINT32 t = 1; t < 50; t += 3)
  {
    oLong.oTrack.GetKeyPair(t, uiHint, uiFrom, uiTo);
    EXPECT_EQ(uiFrom, t / 10) << t;
    EXPECT_EQ(uiHint, t / 10) << t;
  }
}

TEST(SkeletonKeySearch, TrackWithoutKeysGivesKeyZero)
{
  TSkeletonSequenceBone oTrack{};
  TUINT16 uiHint = 5, uiFrom = 5, uiTo = 5;
  EXPECT_EQ(oTrack.GetKeyPair(100, uiHint, uiFrom, uiTo), 0.0f);
  EXPECT_EQ(uiHint, 0);
  EXPECT_EQ(uiFrom, 0);
  EXPECT_EQ(uiTo, 0);
}

TEST(SkeletonKeySearch, KeyTimeOfAMoment)
{
  EXPECT_EQ(TSkeletonKeyTime(0.5f, 1.0f), TINT32(0.5f * 65535.0f));
  EXPECT_EQ(TSkeletonKeyTime(1.0f, 2.0f), 32767);
  EXPECT_EQ(TSkeletonKeyTime(-0.25f, 1.0f), -16383);
  EXPECT_EQ(TSkeletonKeyTime(1.0f, 1.0f), 65535);
  // No duration: no undefined conversion.
  EXPECT_EQ(TSkeletonKeyTime(0.0f, 0.0f), 0);
  EXPECT_EQ(TSkeletonKeyTime(1.0f, 0.0f), 2147483647);
}
