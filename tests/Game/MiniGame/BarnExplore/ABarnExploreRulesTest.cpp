// The barn's plain rules: floor levels at and around the thresholds, the
// ladder's fall and bounces, the goal order, locator names and random
// characters, which entries place a character tonight, skin variants, the
// end-of-game test and the saved dishes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnExploreRules.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
using namespace BarnExploreRules;

// Checks the barn's rules as free functions over plain values, with no world and no state object.
// The caller keeps whatever has to last between calls, such as the ladder, the goal and skin
// counters or the flag byte, and hands it in each time. Names are rewritten in the caller's
// buffer, and random choices draw from a generator passed in, so a run can be repeated from a
// seed. Input that cannot be honoured gives a refusal value, in some cases with a log line that
// the tests look for.
TEST(ABarnExploreRulesTest, FloorLevelKeepsTheLevelExactlyOnAThreshold)
{
  struct Case
  {
    float fY;
    int iCurrent, iExpected;
  };
  // Heights above 3.246 belong to level 0, those below -4.0 to level 2 and those between to level
  // 1. The result is -1 when nothing changes, which includes standing exactly on a threshold from
  // either side: 3.246 keeps both 0 and 1.
  const Case aCases[] = {{3.3f, 1, 0},  {3.3f, 0, -1},   {3.246f, 1, -1}, {3.246f, 0, -1}, {0.0f, 0, 1}, {0.0f, 2, 1},
                         {0.0f, 1, -1}, {-4.0f, 1, -1}, {-4.0f, 2, -1},  {-4.1f, 1, 2},   {-4.1f, 2, -1}};
  for (const Case& rCase : aCases) EXPECT_EQ(ChooseFloorLevel(rCase.fY, rCase.iCurrent), rCase.iExpected) << rCase.fY << " from " << rCase.iCurrent;
}

TEST(ABarnExploreRulesTest, LadderFallsTwoUnitsBouncesAndStopsBelowHalfAUnitASecond)
{
  LadderDrop oLadder;
  oLadder.m_bDropping = true;
  const float fFrame = 1.0f / 60.0f;
  std::vector<float> aBounces;
  int iStopFrame = -1;
  // 600 frames are ten seconds, a bound that ends the loop if the ladder never stops.
  for (int i = 0; i < 600 && iStopFrame < 0; i++)
  {
    // The speed before the step is kept because a bounce shows only as a change of sign, from
    // falling to rising, within one step.
    const float fSpeed = oLadder.m_fSpeed;
    if (AdvanceLadder(oLadder, fFrame)) iStopFrame = i;
    // Even the frame that hits the bottom must not carry the ladder past its drop.
    EXPECT_LE(oLadder.m_fOffset, LADDER_DROP);
    if (oLadder.m_fSpeed < 0.0f && fSpeed >= 0.0f) aBounces.push_back(-oLadder.m_fSpeed);
  }
  ASSERT_GE(iStopFrame, 0);
  EXPECT_FALSE(oLadder.m_bDropping);
  EXPECT_FLOAT_EQ(oLadder.m_fOffset, LADDER_DROP);
  // 2 units at 4 u/s^2: about 1 s to the bottom at about 4 u/s, so the
  // first bounce leaves at about 2 u/s, then about 1; the stop comes at the
  // first bounce under 0.5.
  ASSERT_GE(aBounces.size(), 2u);
  EXPECT_NEAR(aBounces[0], 2.0f, 0.1f);
  EXPECT_NEAR(aBounces[1], 1.0f, 0.1f);
  // Each bounce halves the speed, so a third would leave at about 0.5, right at the limit. That is
  // why only two bounces are demanded above.
  for (float fBounce : aBounces) EXPECT_GE(fBounce, LADDER_STOP_SPEED);
  EXPECT_FALSE(AdvanceLadder(oLadder, fFrame)) << "a stopped ladder stays";
}

TEST(ABarnExploreRulesTest, GoalsWalkInTheirOrderAndStopAtTheSixth)
{
  std::string oDances, oBenches;
  int iCounter = 0;
  // Eight reads go two past the sixth goal, showing that the counter stays put instead of wrapping
  // or running off the list.
  for (int i = 0; i < 8; i++)
  {
    oDances += GetDanceGoal(iCounter) + std::string(" ");
    oBenches += GetBenchGoal(iCounter) + std::string(" ");
    iCounter = NextGoalCounter(iCounter);
  }
  EXPECT_EQ(oDances, "dance1 dance2 dance3 dance6 dance4 dance5 dance5 dance5 ");
  EXPECT_EQ(oBenches, "bench1 bench2 bench3 bench6 bench4 bench5 bench5 bench5 ");
}

TEST(ABarnExploreRulesTest, LocatorNamesResolveToUnitTypes)
{
  struct Case
  {
    const char* szBone;
    const char* szExpected;
  };
  // The "_loc" ending goes in any letter case and the name becomes lower case. A trailing digit is
  // dropped, so "bn_fan_1" keeps its underscore, and "gen_" becomes "nb_generic_" with or without
  // "nb_" in front.
  const Case aCases[] = {{"NB_Halvard_loc", "nb_halvard"}, {"nb_pig2_loc", "nb_pig"},        {"nb_gen_cow_loc", "nb_generic_cow"},
                         {"gen_sheep1_loc", "nb_generic_sheep"}, {"vase_LOC", "vase"}, {"bn_fan_1_loc", "bn_fan_"}};
  TRandom oRandom;
  for (const Case& rCase : aCases)
  {
    char szName[NAME_SIZE];
    // Two steps on one buffer: the first cuts the bone name down, the second turns what is left
    // into a unit type in place.
    ASSERT_TRUE(LocatorBaseName(rCase.szBone, szName)) << rCase.szBone;
    ASSERT_TRUE(ResolveNpcName("bn_table_1_add", szName, oRandom)) << rCase.szBone;
    EXPECT_STREQ(szName, rCase.szExpected) << rCase.szBone;
  }
  char szName[NAME_SIZE];
  EXPECT_FALSE(LocatorBaseName("pig_bone", szName));
  // The underscore is part of the ending, so "loc" alone is not a locator.
  EXPECT_FALSE(LocatorBaseName("loc", szName));
  // A very long bone name is cut to the buffer.
  const std::string oLong(300, 'a');
  ASSERT_TRUE(LocatorBaseName((oLong + "_loc").c_str(), szName));
  EXPECT_EQ(std::strlen(szName), size_t(NAME_SIZE - 1));
}

TEST(ABarnExploreRulesTest, RandomLocatorAtATableOrBoothIsEmptyOneDrawInFive)
{
  TRandom oRandom;
  // A fixed seed makes the counts the same on every run.
  oRandom.SetSeed(105);
  int iEmptyAtBooth = 0, iEmptyElsewhere = 0;
  const int iDraws = 5000;
  for (int i = 0; i < iDraws; i++)
  {
    // The call overwrites the buffer with the chosen name, so "random" has to be written afresh
    // for each draw.
    char szBooth[NAME_SIZE] = "random";
    if (!ResolveNpcName("bn_booth_3_add", szBooth, oRandom))
      iEmptyAtBooth++;
    else
      EXPECT_EQ(std::strncmp(szBooth, "nb_generic_", 11), 0) << szBooth;
    char szOther[NAME_SIZE] = "random";
    if (!ResolveNpcName("bn_stage_add", szOther, oRandom)) iEmptyElsewhere++;
  }
  // One in five of 5000 is 1000 empty places; the tolerance allows 150 either way, over five
  // standard deviations.
  EXPECT_NEAR(double(iEmptyAtBooth) / iDraws, 0.2, 0.03);
  EXPECT_EQ(iEmptyElsewhere, 0);
  char szTable[NAME_SIZE] = "random";
  int iTableEmpty = 0;
  for (int i = 0; i < 200; i++)
  {
    std::strcpy(szTable, "random");
    // The upper-case prop name shows that tables are recognised in any letter case.
    iTableEmpty += !ResolveNpcName("NB_GENERIC_TABLE", szTable, oRandom);
  }
  EXPECT_GT(iTableEmpty, 0);
}

TEST(ABarnExploreRulesTest, EntriesPlaceByTierAndBandNight)
{
  struct Case
  {
    const char* szWhat;
    bool bEntry;
    unsigned uiFlags;
    int iFirst, iLast;
    const char* szGroup;
    PlacementNight oNight;
    bool bPlaced;
  };
  // The night lists the tier, whether the band plays and whether Old Tavish is on stage. A last
  // tier of 0 means no end, so tier 50 passes a first tier of 5. Flag 0x008 keeps an entry off
  // band nights and 0x010 limits it to them. Old Tavish displaces only the group "band", in any
  // letter case; "seated" stays.
  const Case aCases[] = {
      {"no entry", false, 0, 0, 0, nullptr, {0, true, true}, true},
      {"before its first tier", true, 0, 5, 0, "seated", {4, false, false}, false},
      {"open end", true, 0, 5, 0, "seated", {50, false, false}, true},
      {"after its last tier", true, 0, 5, 9, "seated", {10, false, false}, false},
      {"0x008 on a band night", true, 0x008, 0, 0, "seated", {3, true, false}, false},
      {"0x008 on another night", true, 0x008, 0, 0, "seated", {3, false, false}, true},
      {"0x010 on another night", true, 0x010, 0, 0, "seated", {3, false, false}, false},
      {"0x010 on a band night", true, 0x010, 0, 0, "seated", {3, true, true}, true},
      {"band member, Old Tavish on stage", true, 0x010, 0, 0, "BAND", {3, true, true}, false},
      {"band member, no stage", true, 0x010, 0, 0, "band", {3, true, false}, true},
  };
  for (const Case& rCase : aCases)
    EXPECT_EQ(IsEntryPlaced(rCase.bEntry, rCase.uiFlags, rCase.iFirst, rCase.iLast, rCase.szGroup, rCase.oNight), rCase.bPlaced) << rCase.szWhat;
}

TEST(ABarnExploreRulesTest, SkinVariantsSkipThePlayersAndEndWhenAllAreHis)
{
  const char* const aszVariants[] = {"brown", "spotted", "white"};
  int iCounter = 0;
  std::vector<int> aPicked;
  for (int i = 0; i < 4; i++) aPicked.push_back(PickSkinVariant(aszVariants, 3, iCounter, "spotted"));
  // From 0 the counter steps to 1, "spotted", which the player wears, so it moves on to 2. Next
  // comes 0, then 1 is skipped again.
  EXPECT_EQ(aPicked, (std::vector<int>{2, 0, 2, 0}));
  const char* const aszAllHis[] = {"spotted", "spotted"};
  testsupport::TLogRecord oLog;
  iCounter = 0;
  // With nothing else to choose, a variant the player wears is still given and logged; -1 is kept
  // for an empty list.
  EXPECT_EQ(PickSkinVariant(aszAllHis, 2, iCounter, "spotted"), 1);
  EXPECT_TRUE(oLog.Saw("every skin variant is the player's"));
  EXPECT_EQ(PickSkinVariant(aszVariants, 0, iCounter, "spotted"), -1);
}

TEST(ABarnExploreRulesTest, CheckEndOfGameClearsTheBitEvenWhenItFails)
{
  struct Case
  {
    bool bChampion, bDetailed;
    int iTier;
    bool bEnd;
  };
  // Tier 40 is enough and 39 is not, while 41 does not make up for either condition missing.
  const Case aCases[] = {{true, true, 40, true}, {true, true, 39, false}, {false, true, 41, false}, {true, false, 41, false}};
  for (const Case& rCase : aCases)
  {
    TUINT8 uiFlags = 0x0F;
    EXPECT_EQ(CheckEndOfGame(uiFlags, rCase.bChampion, rCase.bDetailed, rCase.iTier, 40), rCase.bEnd);
    // Only bit 0x08 goes, on success and failure alike; the three lower bits survive.
    EXPECT_EQ(uiFlags, 0x07);
  }
}

TEST(ABarnExploreRulesTest, SavedDishesReadInOrderAndADamagedRecordPlacesNone)
{
  // Builds a record of a 5-byte header, one byte and a 4-byte count, followed by 6 bytes a dish:
  // recipe, kind and one more byte. The count is given apart from the dishes so that a record can
  // claim more than it holds.
  auto fnRecord = [](unsigned a_uiCount, const std::vector<std::pair<int, int>>& a_rDishes) {
    std::vector<TUINT8> oBytes(5, 0);
    oBytes[0] = 1;
    // The count starts at offset 1, so it is copied bytewise rather than written through a
    // misaligned pointer.
    std::memcpy(&oBytes[1], &a_uiCount, 4);
    for (const auto& rDish : a_rDishes)
    {
      const size_t uiAt = oBytes.size();
      oBytes.resize(uiAt + 6, 0);
      std::memcpy(&oBytes[uiAt], &rDish.first, 4);
      oBytes[uiAt + 4] = TUINT8(rDish.second);
      oBytes[uiAt + 5] = 1;
    }
    return oBytes;
  };
  CookedDish aDishes[4];
  std::vector<TUINT8> oGood = fnRecord(3, {{900, 2}, {901, 1}, {902, 2}});
  ASSERT_EQ(ReadCookedDishes(oGood.data(), TUINT32(oGood.size()), aDishes, 4), 3);
  EXPECT_EQ(aDishes[1].m_iRecipe, 901);
  EXPECT_EQ(aDishes[2].m_uiKind, DISH_KIND_COUNTER);
  EXPECT_EQ(ReadCookedDishes(oGood.data(), TUINT32(oGood.size()), aDishes, 2), 2) << "more than the room: the first";
  testsupport::TLogRecord oLog;
  // Three dishes need 23 bytes and this record has 17. The two complete dishes are not placed
  // either.
  std::vector<TUINT8> oCut = fnRecord(3, {{900, 2}, {901, 1}});
  EXPECT_EQ(ReadCookedDishes(oCut.data(), TUINT32(oCut.size()), aDishes, 4), 0);
  // The largest 32-bit count, which would be -1 if read as signed, must be refused like any other
  // that does not fit.
  std::vector<TUINT8> oHuge = fnRecord(0xFFFFFFFFu, {{900, 2}});
  EXPECT_EQ(ReadCookedDishes(oHuge.data(), TUINT32(oHuge.size()), aDishes, 4), 0);
  EXPECT_TRUE(oLog.Saw("do not fit their record"));
  EXPECT_EQ(ReadCookedDishes(oGood.data(), 3, aDishes, 4), 0) << "a record shorter than its header";
}

TEST(ABarnExploreRulesTest, BoothDecorationsShowOnlyAtBoothsWhoseModelIsLoaded)
{
  const char* const aszProps[] = {"bn_saloon_bar_add", "BN_BOOTH_2_ADD", "bn_booth_4_sub"};
  struct Case
  {
    const char* szDecoration;
    bool bShown;
  };
  // Booth 2 matches its "_add" prop despite the capitals. Booth 4 has only its "_sub" model, booth
  // 1 has none, and a name without a number, or a null one, shows nothing.
  const Case aCases[] = {{"bn_booth_2_deco", true}, {"bn_booth_4_deco", false}, {"bn_booth_1_deco", false}, {"bn_booth", false}, {nullptr, false}};
  for (const Case& rCase : aCases)
    EXPECT_EQ(bool(IsBoothDecorationShown(rCase.szDecoration, aszProps, 3)), rCase.bShown) << (rCase.szDecoration ? rCase.szDecoration : "null");
  EXPECT_FALSE(IsBoothDecorationShown("bn_booth_2_deco", aszProps, 0));
}
