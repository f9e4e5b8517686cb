// The treasure hunt: the detector's cadence, rumble and pools, the pay-out
// of money, and the hunt's digs and repairs against the treasure manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/StoryWriter.h"
#include "Fixtures/TreasureWriter.h"
#include "Game/MiniGame/MicroGameSupport.h"
#include "Helpers/ATreasureManager.h"
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"
#include "Quests/AQuestManager.h"
#include "Terrain/ATerrainLocatorList.h"

namespace {

using namespace Vorlen;
namespace HuntRules = ATreasureHuntRules;
using TRM = ATreasureManager;

// Seconds between the first two beeps heard at a steady signal.
float BeepInterval(float a_fDistance, bool a_bLeak)
{
  // The signal is held steady while small frames of 0.0005 s are stepped, so a measured gap is off
  // by about one frame at most, well inside the 0.002 s the test allows.
  HuntRules::BeepState oState;
  const float fFrame = 1.0f / 2000.0f;
  std::vector<float> aBeeps;
  for (int i = 0; i < 20000 && aBeeps.size() < 3; i++)
    if (HuntRules::StepBeep(oState, fFrame, 0.0f, a_fDistance, a_bLeak, TTRUE, TTRUE).bBeepDue) aBeeps.push_back(float(i) * fFrame);
  // The gap is taken from the second beep to the third, so whatever part of a cycle the fresh
  // state starts with does not count. Fewer than three beeps in 20000 frames, which is 10 s, gives
  // -1 and fails any comparison with an interval.
  return aBeeps.size() < 3 ? -1.0f : aBeeps[2] - aBeeps[1];
}

TEST(TreasureHuntRules, BeepIntervalFollowsTheSignal)
{
  struct Case
  {
    float fDistance;
    bool bLeak;
    float fInterval;
  };
  // The expected intervals are all a signal divided by 9: 10 / 9 = 1.111, 1.4 / 9 = 0.1556, 0.5 /
  // 9 = 0.0556 and 2 / 9 = 0.2222. A treasure at 2.8 and one at 2.0 share the 1.4, so coming
  // closer than 2.8 no longer quickens the beeps, while a leak at 2.0 and one at 1.0 still differ
  // by a factor of four.
  for (const Case& rCase : {Case{10.0f, false, 1.111f}, Case{2.8f, false, 0.1556f}, Case{2.0f, false, 0.1556f}, Case{1.0f, true, 0.0556f},
                            Case{2.0f, true, 0.2222f}})
  {
    SCOPED_TRACE(testing::Message() << rCase.fDistance << (rCase.bLeak ? " leak" : ""));
    EXPECT_NEAR(BeepInterval(rCase.fDistance, rCase.bLeak), rCase.fInterval, 0.002f);
  }
}

// The beeps (1-based) that rumble among the first n heard at the distance.
std::vector<int> RumblingBeeps(float a_fDistance, bool a_bLeak, int a_iBeeps)
{
  HuntRules::BeepState oState;
  std::vector<int> aRumbles;
  // The count moves on frames with a beep and not on the others, so the loop ends after the asked
  // number of beeps however many frames they take.
  for (int iBeep = 0; iBeep < a_iBeeps;)
  {
    // One frame of 0.05 s never passes two beeps.
    const HuntRules::BeepResult oBeep = HuntRules::StepBeep(oState, 0.01f, 0.5f, a_fDistance, a_bLeak, TTRUE, TTRUE);
    if (!oBeep.bBeepDue) continue;
    iBeep++;
    if (oBeep.bRumble) aRumbles.push_back(iBeep);
  }
  return aRumbles;
}

TEST(TreasureHuntRules, RumbleOnTheFirstCloseBeepThenAfterTheCounterRunsOut)
{
  // The counter starts at 30 far off; the first close beep zeroes it and
  // rumbles; then 20 (a treasure) or 30 (a leak) beeps pass before the next.
  EXPECT_EQ(RumblingBeeps(2.5f, false, 50), (std::vector<int>{1, 22, 43}));
  // Rumbles lie one beep further apart than the counter's value, as the rumbling beep itself is
  // not counted: 1 + 20 + 1 = 22 for the treasure above, 1 + 30 + 1 = 32 for the leak here.
  EXPECT_EQ(RumblingBeeps(0.5f, true, 70), (std::vector<int>{1, 32, 63}));
  // At 9 units no beep is close enough to zero the counter, so the starting 30 run down first and
  // beep 31 rumbles. The next one would fall past the 40 beeps counted.
  EXPECT_EQ(RumblingBeeps(9.0f, false, 40), (std::vector<int>{31}));
  HuntRules::BeepState oState;
  HuntRules::BeepResult oFirst;
  // Steps until the first beep, because the strength and volume checked below belong to the frame
  // in which it falls due.
  while (!(oFirst = HuntRules::StepBeep(oState, 0.01f, 0.8f, 2.0f, false, TTRUE, TTRUE)).bBeepDue) {}
  EXPECT_NEAR(oFirst.fRumbleStrength, 0.744f, 1e-5f) << "(20 - 1.4) x 0.04";
  // The 0.93 is (20 - 1.4) / 20, from the same signal of 1.4 as the strength, and the 0.8 is the
  // value passed to StepBeep. The volume comes to 1 - 0.692 - 0.1 = 0.208.
  EXPECT_NEAR(oFirst.fVolume, 1.0f - 0.8f * 0.93f * 0.93f - 0.1f, 1e-5f);
}

TEST(TreasureHuntRules, HiddenDetectorKeepsItsCadenceSilently)
{
  HuntRules::BeepState oState;
  int iDue = 0;
  // 200 frames of 0.01 s make 2 s, in which at least 30 beeps must fall due although none is
  // heard.
  for (int i = 0; i < 200; i++)
  {
    const HuntRules::BeepResult oBeep = HuntRules::StepBeep(oState, 0.01f, 1.0f, 0.5f, true, TFALSE, TTRUE);
    iDue += oBeep.bBeepDue;
    EXPECT_FALSE(oBeep.bPlayCue || oBeep.bRumble || oBeep.bStartRing);
  }
  EXPECT_GE(iDue, 30);
  // Close beeps while hidden must leave the counter at its start. Were it zeroed here, the first
  // beep after the detector is shown would find the counter already running and stay without its
  // rumble.
  EXPECT_EQ(oState.iRumbleCounter, HuntRules::RUMBLE_START);
  EXPECT_FALSE(oState.bRingPending);
  // Shown again: the next beep is heard and rumbles at once.
  HuntRules::BeepResult oBeep;
  while (!(oBeep = HuntRules::StepBeep(oState, 0.01f, 1.0f, 0.5f, true, TTRUE, TTRUE)).bBeepDue) {}
  EXPECT_TRUE(oBeep.bPlayCue && oBeep.bRumble);
}

TEST(TreasureHuntRules, RingWaitsForItsTimerAndAFreeRecord)
{
  HuntRules::BeepState oState;
  // With the ring timer at zero a ring is due at once, and a phase of 1.99 puts the beep on the
  // very next frame, so a single step covers both.
  oState.fRingTimer = 0.0f;
  oState.fPhase = 1.99f;
  HuntRules::BeepResult oBeep = HuntRules::StepBeep(oState, 0.01f, 0.0f, 10.0f, false, TTRUE, TFALSE);
  ASSERT_TRUE(oBeep.bPlayCue);
  EXPECT_FALSE(oBeep.bStartRing) << "no free record";
  EXPECT_TRUE(oState.bRingPending);
  // The held ring starts on the next frame that has a free record and does not wait for another
  // beep, which at 10 units would be more than a second away.
  oBeep = HuntRules::StepBeep(oState, 0.01f, 0.0f, 10.0f, false, TTRUE, TTRUE);
  EXPECT_TRUE(oBeep.bStartRing);
  // The timer is refilled in the frame that starts the ring, so a ring that had to wait for a
  // record also delays the one after it.
  EXPECT_FLOAT_EQ(oState.fRingTimer, HuntRules::RING_INTERVAL);
  EXPECT_NEAR(HuntRules::RingLifetime(0.0f), 0.2f * 0.0277f + 0.172f, 1e-6f);
  EXPECT_NEAR(HuntRules::RingGrowth(20.0f), 3.0f, 1e-6f);
}

TEST(TreasureHuntRules, MoneyIsPaidInTwentiesFivesAndOnes)
{
  struct Case
  {
    int iValue, iTwenties, iFives, iOnes;
  };
  // One is taken off the value before it is split, largest note first: 74 leaves 73, which is 3 x
  // 20 + 2 x 5 + 3 x 1, and 45 leaves 44, which is 2 x 20 + 4 x 1 with no five. A value of 1
  // leaves nothing to pay.
  for (const Case& rCase : {Case{21, 1, 0, 0}, Case{26, 1, 1, 0}, Case{7, 0, 1, 1}, Case{1, 0, 0, 0}, Case{45, 2, 0, 4}, Case{74, 3, 2, 3}})
  {
    SCOPED_TRACE(rCase.iValue);
    const HuntRules::Payout oPay = HuntRules::SplitMoney(rCase.iValue);
    EXPECT_EQ(oPay.iTwenties, rCase.iTwenties);
    EXPECT_EQ(oPay.iFives, rCase.iFives);
    EXPECT_EQ(oPay.iOnes, rCase.iOnes);
    // Checks the sum apart from the split, so a wrong table entry and a wrong split cannot agree
    // by chance.
    EXPECT_EQ(oPay.iTwenties * 20 + oPay.iFives * 5 + oPay.iOnes, rCase.iValue > 1 ? rCase.iValue - 1 : 0);
  }
}

TEST(TreasureHuntRules, FullPoolReusesItsOldestRecord)
{
  HuntRules::RecordPool<10> oPool;
  std::vector<int> aTaken;
  TBOOL bReused = TTRUE;
  for (int i = 0; i < 10; i++)
  {
    // The flag went in as TTRUE, so the check also shows that Acquire writes it on a free record
    // instead of leaving it alone.
    aTaken.push_back(oPool.Acquire(bReused));
    EXPECT_FALSE(bReused);
  }
  EXPECT_EQ(oPool.Acquire(bReused), aTaken[0]);
  EXPECT_TRUE(bReused);
  EXPECT_EQ(oPool.GetActive(9), aTaken[0]) << "moved to the end";
  EXPECT_EQ(oPool.GetActive(0), aTaken[1]);
  // ReleaseAt takes a place in the active order, not a record's index. Place 0 now belongs to
  // aTaken[1], so that is the one free record and the next Acquire returns it without reusing a
  // live one.
  oPool.ReleaseAt(0);
  EXPECT_EQ(oPool.Acquire(bReused), aTaken[1]);
  EXPECT_FALSE(bReused);
}

// A hunt with its detector head and the player placed by the test, its
// throws and interactions recorded.
class THunt : public ATreasueHuntMicroGame
{
public:
  using ATreasueHuntMicroGame::Act;
  // Both the detector head and the player are read from here, so one assignment moves the two
  // together.
  TVector4 m_vHead = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  std::vector<std::string> m_aThrown;
  std::vector<std::string> m_aAssigned;

protected:
  TBOOL GetDetectorHead(TVector4& a_rOut) const override
  {
    a_rOut = m_vHead;
    return TTRUE;
  }
  TBOOL GetPlayerPosition(TVector4& a_rOut) const override
  {
    a_rOut = m_vHead;
    return TTRUE;
  }
  TBOOL IsDetectorVisible() const override { return TTRUE; }
  // Records the type and makes no item, which lets a test count the notes and tins without a world
  // to throw them into.
  void ThrowItem(const char* a_szType, const TVector4&) override { m_aThrown.push_back(a_szType); }
  void AssignInteraction(const char* a_szName) override { m_aAssigned.push_back(a_szName); }
};

// Builds a hunt on a real quest manager and a real treasure manager, both fed from files written
// for the test.
class TreasureHunt : public microgametest::MicroGameTest
{
protected:
  // The order matters: the quest files are written before the quest manager is created, the
  // treasure file before the treasure manager is initialised, and the hunt comes last because it
  // reads the quests when it starts.
  void SetUp() override
  {
    MicroGameTest::SetUp();
    using fixtures::PropertyNode;
    std::filesystem::create_directories("Data/Quests");
    std::vector<std::pair<std::string, PropertyNode>> aQuests;
    // The tests assign quests by these exact names, and each is listed both in the story file and
    // in the tier data.
    const char* aszNames[] = {"Leofric Raccoon Sabotage", "Leofric Raccoon Sabotage 2", "TAMSIN Gopher Treasure", "Marek Gopher Trap"};
    std::vector<fixtures::TierEntry> aTiers;
    for (int i = 0; i < 4; i++)
    {
      aQuests.push_back({"q" + std::to_string(i), PropertyNode::Block({{"name", PropertyNode::String(aszNames[i])}, {"qgiver", PropertyNode::String("hen")}})});
      aTiers.push_back({0, 0, aszNames[i]});
    }
    assettest::WriteFile("Data/QuestLst.kvz", fixtures::QuestListFile({"story"}));
    assettest::WriteFile("Data/Quests/story.kvz", fixtures::QuestFile(aQuests));
    assettest::WriteFile("Data/Quests/tier_data.kvz", fixtures::TierDataFile(aTiers));
    m_pQuests = new AQuestManager;
    ASSERT_TRUE(m_pQuests->Create());
    fixtures::TreasureFile oFile;
    for (int i = 0; i < 3; i++) oFile.aKinds[i] = {0.0f, 10, 10};
    assettest::WriteFile("Data/Treasure/Treasure.kvz", fixtures::WriteTreasure(oFile));
    m_pTreasure = new TRM;
    m_pTreasure->Initialise();
    m_pTreasure->Activate();
    m_pHunt = Insert(new THunt);
    // An update of no time takes the hunt into its running phase without using up any cooldown or
    // beep time.
    m_pHunt->OnUpdate(0.0f);
    ASSERT_EQ(m_pHunt->GetPhase(), ATreasueHuntMicroGame::PHASE_RUNNING);
  }
  // The hunt goes before the two managers it works with, and the treasure manager before the
  // locator lists that were handed to it.
  void TearDown() override
  {
    RemoveScenes();
    delete m_pTreasure;
    delete m_pQuests;
    for (ATerrainLocatorList* pList : m_aLists) delete pList;
    MicroGameTest::TearDown();
  }
  void Frames(float a_fSeconds)
  {
    // Time passes in frames of 0.05 s, so a shorter span still runs one whole frame: Frames(0.05f)
    // is a single update.
    for (float f = 0.0f; f < a_fSeconds; f += 0.05f) m_pHunt->OnUpdate(0.05f);
  }

  AQuestManager* m_pQuests = nullptr;
  TRM* m_pTreasure = nullptr;
  THunt* m_pHunt = nullptr;
  std::vector<ATerrainLocatorList*> m_aLists;
};

TEST_F(TreasureHunt, WithoutGopherQuestsOnlyTinsAreFound)
{
  // The low three bits of the flags hold one bit for each kind that can be found, and the mask
  // drops the rest.
  EXPECT_EQ(m_pTreasure->GetFlags() & 7, 1 << TRM::KIND_CANS);
  // The flowers lie nearer to the head than the tin, 0.5 against 1.0, so taking the tin shows that
  // a kind without its quest is passed over and not merely beaten by distance.
  m_pTreasure->AddTreasureAt(TVector4(0.5f, 0.0f, 0.0f, 1.0f), TRM::KIND_FLOWERS);
  m_pTreasure->AddTreasureAt(TVector4(1.0f, 0.0f, 0.0f, 1.0f), TRM::KIND_CANS);
  m_pHunt->Act();
  EXPECT_EQ(m_pHunt->m_aThrown, std::vector<std::string>{"tin"});
  EXPECT_EQ(m_pTreasure->CountTreasures(TRM::KIND_FLOWERS), 1);
  // The trap quest assigned: traps count too, read at the start.
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Marek Gopher Trap")), nullptr);
  m_pHunt->OnInsertion();
  m_pHunt->OnUpdate(0.0f);
  EXPECT_EQ(m_pTreasure->GetFlags() & 7, (1 << TRM::KIND_CANS) | (1 << TRM::KIND_TRAPS));
}

TEST_F(TreasureHunt, MoneyFindPaysNotesAndIsAnnounced)
{
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("TAMSIN Gopher Treasure")), nullptr);
  m_pHunt->OnInsertion();
  m_pHunt->OnUpdate(0.0f);
  // Placed at 2.7 units to show that a dig reaches well beyond the spot under the detector.
  TRM::Treasure* pMoney = m_pTreasure->AddTreasureAt(TVector4(2.7f, 0.0f, 0.0f, 1.0f), TRM::KIND_FLOWERS);
  ASSERT_NE(pMoney, nullptr);
  m_pHunt->Act();
  ASSERT_FALSE(m_pHunt->m_aThrown.empty());
  EXPECT_EQ(m_pHunt->m_aAssigned, std::vector<std::string>{"treasurefound"});
  int iTotal = 0;
  // A type that is no note counts as 1000, which breaks the upper bound below and so fails the
  // test.
  for (const std::string& rType : m_pHunt->m_aThrown) iTotal += rType == "buck_20" ? 20 : rType == "buck_5" ? 5 : rType == "buck_1" ? 1 : 1000;
  // Found long after it was hidden: worth 100 to 124, paid as value - 1.
  EXPECT_GE(iTotal, 99);
  // The bounds are the worth less one: 100 pays 99, and 124 pays 123 as six twenties and three
  // ones.
  EXPECT_LE(iTotal, 123);
  EXPECT_EQ(m_pHunt->GetClodPool().GetNumActive(), 0) << "no ground to throw a clod from";
}

TEST_F(TreasureHunt, DigsWaitForTheirCooldown)
{
  // Two tins lie within reach, so a second dig that finds nothing can be put down to the cooldown.
  m_pTreasure->AddTreasureAt(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TRM::KIND_CANS);
  m_pTreasure->AddTreasureAt(TVector4(0.1f, 0.0f, 0.0f, 1.0f), TRM::KIND_CANS);
  m_pHunt->Act();
  EXPECT_EQ(m_pHunt->m_aThrown.size(), 1u);
  Frames(0.4f);
  m_pHunt->Act();
  EXPECT_EQ(m_pHunt->m_aThrown.size(), 1u) << "0.5 s between digs";
  // With the 0.4 s before it this makes 0.55 s since the first dig, just past the 0.5 s wait.
  Frames(0.15f);
  m_pHunt->Act();
  EXPECT_EQ(m_pHunt->m_aThrown.size(), 2u);
}

TEST_F(TreasureHunt, RepairsKeepTheHuntUntilTheLastLeak)
{
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Leofric Raccoon Sabotage")), nullptr);
  // The manager notices the assigned quest in its own update, and the leak round has to be 1
  // before the leaks are added.
  m_pTreasure->Update(10.5f);
  ASSERT_EQ(m_pTreasure->GetLeakRound(), 1);
  // The leaks sit at x = 0 and x = 1. The list is kept by the fixture because it must outlive the
  // treasure manager.
  m_aLists.push_back(MakeList({worldtest::WorldLocator("leak01B", 0, 0, 0), worldtest::WorldLocator("leak02B", 1, 0, 0)}));
  m_pTreasure->AddLocatorTreasures(m_aLists.back(), TRM::KIND_LEAK, "leak");
  ASSERT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 2);
  // A tin within reach of a dig, but farther than the leak.
  m_pTreasure->AddTreasureAt(TVector4(0.5f, 0.0f, 0.0f, 1.0f), TRM::KIND_CANS);
  // The repair target is chosen during an update, so one frame must pass before Act can use it.
  Frames(0.05f);
  ASSERT_NE(m_pHunt->GetRepairTarget(), nullptr) << "the leak within 2 units";
  // The leak under the head is repaired and the tin at 0.5 stays in the ground, since one Act does
  // not do both.
  m_pHunt->Act();
  EXPECT_TRUE(Running());
  EXPECT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 1);
  EXPECT_TRUE(m_pHunt->m_aThrown.empty()) << "the dig after a repair is refused";
  EXPECT_FLOAT_EQ(m_pHunt->GetActionCooldown(), 2.5f);
  // These 2.4 s and the two single frames below add up to the 2.5 s of the cooldown, so it cannot
  // be what decides the second Act.
  Frames(2.4f);
  // From here the remaining leak is about 6.4 units away, past the 2 units of a repair, so the
  // target must be dropped and not kept from an earlier frame.
  m_pHunt->m_vHead = TVector4(5.0f, 0.0f, 5.0f, 1.0f);
  Frames(0.05f);
  EXPECT_EQ(m_pHunt->GetRepairTarget(), nullptr);
  m_pHunt->m_vHead = TVector4(1.0f, 0.0f, 0.0f, 1.0f);
  Frames(0.05f);
  m_pHunt->Act();
  // The last repair ends the hunt and assigns the follow-up, which the first repair did not do
  // while a leak was left.
  EXPECT_FALSE(Running());
  EXPECT_EQ(m_pHunt->m_aAssigned, std::vector<std::string>{"allleaksfixed"});
}

TEST_F(TreasureHunt, LastLeakOfTheSecondQuestAssignsItsOwnFollowUp)
{
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Leofric Raccoon Sabotage 2")), nullptr);
  // Two updates are needed here, since the round under test is the second.
  m_pTreasure->Update(10.5f);
  m_pTreasure->Update(10.5f);
  ASSERT_EQ(m_pTreasure->GetLeakRound(), 2);
  m_aLists.push_back(MakeList({worldtest::WorldLocator("leak01", 0, 0, 0)}));
  m_pTreasure->AddLocatorTreasures(m_aLists.back(), TRM::KIND_LEAK, "leak");
  ASSERT_EQ(m_pTreasure->CountTreasures(TRM::KIND_LEAK), 1);
  Frames(0.05f);
  ASSERT_NE(m_pHunt->GetRepairTarget(), nullptr);
  m_pHunt->Act();
  EXPECT_FALSE(Running());
  // The second round hands out "allleaksfixed2", so the quest line does not fall back to the first
  // round's follow-up.
  EXPECT_EQ(m_pHunt->m_aAssigned, std::vector<std::string>{"allleaksfixed2"});
}

}  // namespace
