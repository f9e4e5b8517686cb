/*
 * Checks that a bit field sets, clears and tests bits within its width, while a number outside it
 * raises an assertion and changes nothing.
 */
#include <gtest/gtest.h>

#include "Vorlen/TBitField.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

TEST(TBitField, SetsAndTestsBitsAndRefusesNumbersOutOfRange)
{
  testsupport::TAssertCounter oAsserts;
  TBitField<32> oBits;
  EXPECT_EQ(oBits.GetBits(), 0u);
  oBits.SetBit(0);
  oBits.SetBit(31, TTRUE);
  oBits.SetBit(5, TTRUE);
  oBits.ClearBit(5);
  // Bits 31 and 0 remain, 0x80000000 + 1, since bit 5 was cleared again.
  EXPECT_EQ(oBits.GetBits(), 0x80000001u);
  EXPECT_TRUE(oBits.IsBitSet(31));
  EXPECT_FALSE(oBits.IsBitSet(5));
  EXPECT_EQ(oAsserts.Count(), 0);

  oBits.SetBit(32);
  oBits.SetBit(-1);
  EXPECT_FALSE(oBits.IsBitSet(40));
  EXPECT_EQ(oBits.GetBits(), 0x80000001u);
  EXPECT_TRUE(oAsserts.Saw("a_iBitNum < NUM_BITS"));
  EXPECT_TRUE(oAsserts.Saw("a_iBitNum >= 0"));

  TBitField<4> oSmall;
  // With a width of 4 the highest valid number is 3.
  oSmall.SetBit(4);
  EXPECT_EQ(oSmall.GetBits(), 0u);
}
