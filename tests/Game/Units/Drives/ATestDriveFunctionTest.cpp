// The test drive function read from blocks.
#include <gtest/gtest.h>

#include "ARandom.h"
#include "Game/Units/UnitTestSupport.h"
#include "Units/Drives/ATestDriveFunction.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// Parses a small block into the function, evaluates it once and checks what became of the input.
// An empty block leaves 0.3 alone, a fixed action puts its value in place in either letter case,
// and random stays from 0 to just under the value.
TEST(ATestDriveFunctionTest, TheTestFunctionGivesRandomFixedOrNothing)
{
  testsupport::TStringPoolScope oStrings;
  ARandom oRandom;
  auto fnEvaluate = [](unittest::BlockBuilder a_oBlock, float a_fIn) {
    unittest::TreePtr pTree(a_oBlock.Build());
    ATestDriveFunction oFunction;
    TINT32 iStateSize = 0;
    EXPECT_TRUE(oFunction.Parse(pTree.get(), iStateSize));
    // Evaluate changes its argument in place, so the lambda's own copy carries the result out.
    oFunction.Evaluate(nullptr, nullptr, a_fIn);
    return a_fIn;
  };
  EXPECT_FLOAT_EQ(fnEvaluate(unittest::BlockBuilder(), 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(fnEvaluate(unittest::BlockBuilder().String("action", "FIXED").Float("value", 0.6f), 0.3f), 0.6f);
  EXPECT_FLOAT_EQ(fnEvaluate(unittest::BlockBuilder().String("action", "fixed").Int("nullchance", 1), 0.3f), 0.0f);
  for (int i = 0; i < 20; i++)
  {
    const float fRandom = fnEvaluate(unittest::BlockBuilder().String("action", "random").Float("value", 0.5f), 0.9f);
    EXPECT_GE(fRandom, 0.0f);
    EXPECT_LT(fRandom, 0.5f);
  }
}

}  // namespace
