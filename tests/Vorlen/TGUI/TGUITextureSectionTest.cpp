/*
 * Tests texture sections and the animations derived from them: how fields are stored and compared,
 * which frame a time selects, and how frames are inserted and removed. FourFrames gives each frame
 * an x equal to its number and FrameX reads that x back, so one number tells which frame was
 * chosen. The value 99 stands for the animation's own rectangle and cannot be mistaken for a
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TGUI/TGUITextureAnimation.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace guisectiontest {

TUINT16 FrameX(const TGUITextureSection& a_rSection, float a_fTime)
{
  TUINT16 x, y, w, h;
  a_rSection.GetRect(x, y, w, h, a_fTime);
  return x;
}

// Four frames whose x is 1, 2, 3, 4; the own rectangle's x is 99.
TGUITextureAnimation FourFrames(float a_fDuration)
{
  TGUITextureAnimation oAnimation(3, TPString8("walk"), 4, a_fDuration, 99, 0, 8, 8, 0, TFALSE, TFALSE, TFALSE);
  for (TINT32 i = 1; i <= 4; i++) oAnimation.SetFrameRect(TUINT16(i), 0, 8, 8, i);
  return oAnimation;
}

}  // namespace guisectiontest

using namespace guisectiontest;

TEST(TGUITextureSection, SectionsKeepTheirFieldsAndCompareWhole)
{
  const TGUITextureSection oDefault;
  EXPECT_EQ(oDefault.GetTextureID(), 0xFFFF);
  EXPECT_TRUE(oDefault.GetName().IsEmpty());
  EXPECT_EQ(oDefault.GetWidth(), 0);
  EXPECT_EQ(oDefault.GetFlags(), 0u);

  // The rotation 6 reads back as 2, the same quarter turn modulo 4.
  const TGUITextureSection oTurned(1, TPString8("a"), 1, 2, 3, 4, 6, TFALSE, TTRUE, TFALSE);
  EXPECT_EQ(oTurned.GetRotation(), 2u);
  EXPECT_TRUE(oTurned.IsFlipX());
  TGUITextureSection oCopy(oTurned);
  EXPECT_TRUE(oCopy == oTurned);
  EXPECT_FALSE(oCopy.IsLinked());
  // Rotation 2 equals the stored form of 6, so the first flag alone makes the two sections differ.
  oCopy.Set(1, TPString8("a"), 1, 2, 3, 4, 2, TTRUE, TTRUE, TFALSE);
  EXPECT_FALSE(oCopy == oTurned);
  TGUITextureSection* pClone = oTurned.Clone();
  EXPECT_TRUE(*pClone == oTurned);
  EXPECT_TRUE(pClone->IsExactly(&TGetClass(TGUITextureSection)));
  delete pClone;

  // Each flag is the low bit of its value: 2 is clear, 3 set.
  const TGUITextureSection oEven(1, TPString8("b"), 0, 0, 8, 8, 0, 2, 2, 2);
  EXPECT_EQ(oEven.GetFlags(), 0u);
  oCopy.Set(1, TPString8("b"), 0, 0, 8, 8, 0, 3, 2, 3);
  EXPECT_EQ(oCopy.GetFlags(), TGUITextureSection::FLAG_RESERVED | TGUITextureSection::FLAG_FLIP_Y);
}

TEST(TGUITextureSection, AnimationsLoopOverTheirFrames)
{
  const TGUITextureAnimation oWalk = FourFrames(0.25f);
  // The duration is that of one frame, so four frames of 0.25 loop after 1.0. Time 2.6 lies 0.6
  // into its loop; 0.6 / 0.25 is 2.4, which selects the third frame.
  const struct
  {
    float fTime;
    int iFrameX;
  } aCases[] = {{0.0f, 1}, {0.3f, 2}, {0.99f, 4}, {1.0f, 1}, {2.6f, 3}, {1000.3f, 2}};
  for (const auto& rCase : aCases) EXPECT_EQ(FrameX(oWalk, rCase.fTime), rCase.iFrameX) << rCase.fTime;

  // Without a positive duration, and before time 0, the first frame shows.
  for (float fTime : {-0.3f, -5.0f, std::nanf(""), INFINITY}) EXPECT_EQ(FrameX(oWalk, fTime), 1) << fTime;
  EXPECT_EQ(FrameX(FourFrames(0.0f), 2.0f), 1);
  EXPECT_EQ(FrameX(FourFrames(-1.0f), 2.0f), 1);

  TUINT16 x, y, w, h;
  // Frames are numbered from 1; number 0 stands for the section's own rectangle.
  oWalk.GetFrameRect(x, y, w, h, 0);
  EXPECT_EQ(x, 99);
  oWalk.GetFrameRect(x, y, w, h, 2);
  EXPECT_EQ(x, 2);
  // With no frames there is nothing to select, and the own rectangle is given at any time.
  const TGUITextureAnimation oStill(3, TPString8("still"), 0, 0.25f, 42, 0, 8, 8, 0, TFALSE, TFALSE, TFALSE);
  EXPECT_EQ(FrameX(oStill, 0.7f), 42);

  TGUITextureSection* pClone = oWalk.Clone();
  ASSERT_TRUE(pClone->IsExactly(&TGetClass(TGUITextureAnimation)));
  EXPECT_EQ(FrameX(*pClone, 0.3f), 2);
  delete pClone;
}

TEST(TGUITextureSection, FramesAreInsertedAndRemovedByNumber)
{
  TGUITextureAnimation oAnimation(0, TPString8("a"), 2, 1.0f, 0, 0, 8, 8, 0, TFALSE, TFALSE, TFALSE);
  oAnimation.SetFrameRect(10, 0, 8, 8, 1);
  oAnimation.SetFrameRect(20, 0, 8, 8, 2);
  // Number 1 inserts before the first frame. That makes three frames, so 4 is one past the last
  // and appends: 10, 20 becomes 5, 10, 20 and then 5, 10, 20, 30.
  oAnimation.InsertFrame(1, {5, 0, 8, 8});
  oAnimation.InsertFrame(4, {30, 0, 8, 8});
  ASSERT_EQ(oAnimation.GetNumFrames(), 4);
  TUINT16 x, y, w, h;
  const int aiExpected[] = {5, 10, 20, 30};
  for (TINT32 i = 0; i < 4; i++)
  {
    oAnimation.GetFrameRect(x, y, w, h, i + 1);
    EXPECT_EQ(x, aiExpected[i]);
  }
  // Later frames move down by one, so number 2 now gives 20.
  oAnimation.RemoveFrame(2);
  oAnimation.GetFrameRect(x, y, w, h, 2);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(oAnimation.GetNumFrames(), 3);

  // Out of range is reported and refused.
  testsupport::TAssertCounter oAsserts;
  // Three frames are left, so 4 is too high to remove, and 0 lies below the first number. Each
  // call adds one assert and leaves the count at 3.
  oAnimation.RemoveFrame(4);
  oAnimation.InsertFrame(0, {1, 1, 1, 1});
  EXPECT_EQ(oAnimation.GetNumFrames(), 3);
  EXPECT_EQ(oAsserts.Count(), 2);
}
