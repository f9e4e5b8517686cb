// A mini-game's tuning read by its field table: the keys it names land in
// their members, Ints serve floats and bools, a key of the wrong type leaves
// its member.
#include <gtest/gtest.h>

#include <memory>

#include "Game/Units/UnitTestSupport.h"
#include "MiniGame/AMiniGameTuning.h"
#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

namespace {

// The defaults differ from the values in the first block, so a key that did not land shows. No
// block names "untouched", so its member must keep 5.
struct TuningOfATest
{
  TFLOAT fSpeed = 1.0f;
  TINT32 iLives = 3;
  TBOOL bNight = TFALSE;
  TFLOAT fUntouched = 5.0f;
};

// The tests pass the number of rows to Apply by hand, so a row added here needs the 4 there
// changed too.
const AMiniGameTuning::Field s_aTuningOfATest[] = {
    AMINIGAME_TUNING_FIELD(TuningOfATest, "speed", FLOAT, fSpeed),
    AMINIGAME_TUNING_FIELD(TuningOfATest, "lives", INT, iLives),
    AMINIGAME_TUNING_FIELD(TuningOfATest, "night", BOOL, bNight),
    AMINIGAME_TUNING_FIELD(TuningOfATest, "untouched", FLOAT, fUntouched),
};

}  // namespace

TEST(AMiniGameTuningTest, TheTablesKeysLandInTheirMembersAndAWrongTypeIsRefused)
{
  // "other" has no row in the table and is passed over; the Int 2 makes the bool true, as any
  // value but zero would in C++.
  std::unique_ptr<PBProperties> pBlock(unittest::BlockBuilder().Int("speed", 4).Int("lives", 7).Int("night", 2).String("other", "x").Build());
  TuningOfATest oTuning;
  EXPECT_EQ(AMiniGameTuning::Apply(pBlock.get(), s_aTuningOfATest, 4, &oTuning, "ATestGame"), 3);
  EXPECT_EQ(oTuning.fSpeed, 4.0f);
  EXPECT_EQ(oTuning.iLives, 7);
  EXPECT_TRUE(oTuning.bNight);
  EXPECT_EQ(oTuning.fUntouched, 5.0f);

  std::unique_ptr<PBProperties> pWrong(unittest::BlockBuilder().Float("lives", 2.5f).Float("speed", 0.5f).Bool("night", false).Build());
  // Applied over the first result, so the refused "lives" keeps 7, not its default 3, and is not
  // counted.
  EXPECT_EQ(AMiniGameTuning::Apply(pWrong.get(), s_aTuningOfATest, 4, &oTuning, "ATestGame"), 2);
  EXPECT_EQ(oTuning.iLives, 7) << "a float is no count";
  EXPECT_EQ(oTuning.fSpeed, 0.5f);
  EXPECT_FALSE(oTuning.bNight);
  EXPECT_EQ(AMiniGameTuning::Apply(nullptr, s_aTuningOfATest, 4, &oTuning, "ATestGame"), 0);
}
