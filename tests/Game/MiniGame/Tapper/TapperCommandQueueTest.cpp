// The bartender's command queue: what is stored, the full ring, and the
// replay (in order, a press followed by its release, stopping at the first
// entry that fails again).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MiniGame/Tapper/ATapperCommandHandler.h"
#include "MiniGame/Tapper/TapperCommandQueue.h"

using namespace Vorlen;

namespace {

// Carries out a command when the rule says so, through the queue as the
// game's handler does.
class TapperRecordingHandler : public ATapperCommandHandler
{
public:
  explicit TapperRecordingHandler(TapperCommandQueue& a_rQueue) : m_rQueue(a_rQueue) {}
  TBOOL HandleCommand(AInputCommand a_eCommand, TINT32 a_iEventType, TBOOL& a_rbDrain) override
  {
    m_aCalls.push_back({a_eCommand, a_iEventType});
    m_rQueue.Push(m_fnCarriesOut(a_eCommand, a_iEventType), a_rbDrain, a_eCommand, a_iEventType);
    return TTRUE;
  }

  TapperCommandQueue& m_rQueue;
  std::function<bool(AInputCommand, TINT32)> m_fnCarriesOut = [](AInputCommand, TINT32) { return true; };
  std::vector<TapperCommandQueue::Entry> m_aCalls;
};

void ExpectCalls(const std::vector<TapperCommandQueue::Entry>& a_rCalls, const std::vector<TapperCommandQueue::Entry>& a_rExpected)
{
  ASSERT_EQ(a_rCalls.size(), a_rExpected.size());
  for (size_t i = 0; i < a_rCalls.size(); i++)
  {
    EXPECT_EQ(a_rCalls[i].m_eCommand, a_rExpected[i].m_eCommand) << i;
    EXPECT_EQ(a_rCalls[i].m_iEventType, a_rExpected[i].m_iEventType) << i;
  }
}

constexpr AInputCommand kForward = AInputCommand_ForwardWithUp;
constexpr AInputCommand kShoot = AInputCommand_Shoot;

}  // namespace

TEST(TapperCommandQueueTest, OnlyCommandsNotCarriedOutAreStoredAndAFullRingIsEmptiedFirst)
{
  TapperCommandQueue oQueue;
  TBOOL bDrain = TTRUE;
  oQueue.Push(TTRUE, bDrain, kForward, 0);
  EXPECT_FALSE(bDrain) << "a command carried out clears the drain flag";
  EXPECT_TRUE(oQueue.IsEmpty());
  bDrain = TTRUE;
  oQueue.Push(TFALSE, bDrain, kForward, 0);
  EXPECT_TRUE(bDrain) << "a replay that failed again stays where it is";
  EXPECT_TRUE(oQueue.IsEmpty());

  bDrain = TFALSE;
  for (int i = 0; i < TapperCommandQueue::NUM_ENTRIES - 1; i++) oQueue.Push(TFALSE, bDrain, kForward, 0);
  EXPECT_EQ(oQueue.GetCount(), 50);
  oQueue.Push(TFALSE, bDrain, kShoot, 2);
  ASSERT_EQ(oQueue.GetCount(), 1) << "the 51st entry finds the ring full";
  EXPECT_EQ(oQueue.GetEntry(0).m_eCommand, kShoot);
}

TEST(TapperCommandQueueTest, AReplayedPressIsFollowedByItsReleaseAndTheFirstFailureStopsTheReplay)
{
  TapperCommandQueue oQueue;
  TBOOL bDrain = TFALSE;
  oQueue.Push(TFALSE, bDrain, kForward, 0);
  oQueue.Push(TFALSE, bDrain, kShoot, 2);
  oQueue.Push(TFALSE, bDrain, kForward, 0);
  TapperRecordingHandler oHandler(oQueue);
  // The shoot repeat fails: the forward press before it is replayed with
  // its release, the shoot stays with the entry behind it.
  oHandler.m_fnCarriesOut = [](AInputCommand a_eCommand, TINT32) { return a_eCommand != kShoot; };
  oQueue.Drain(oHandler);
  ExpectCalls(oHandler.m_aCalls, {{kForward, 0}, {kForward, 1}, {kShoot, 2}});
  ASSERT_EQ(oQueue.GetCount(), 2);
  EXPECT_EQ(oQueue.GetEntry(0).m_eCommand, kShoot);

  // Now everything is carried out: a repeat gets no release.
  oHandler.m_aCalls.clear();
  oHandler.m_fnCarriesOut = [](AInputCommand, TINT32) { return true; };
  oQueue.Drain(oHandler);
  ExpectCalls(oHandler.m_aCalls, {{kShoot, 2}, {kForward, 0}, {kForward, 1}});
  EXPECT_TRUE(oQueue.IsEmpty());
}

TEST(TapperCommandQueueTest, TheReplayWrapsRoundTheRing)
{
  TapperCommandQueue oQueue;
  TapperRecordingHandler oHandler(oQueue);
  TBOOL bDrain = TFALSE;
  // Forty entries in and out, then twenty across the ring's end.
  for (int i = 0; i < 40; i++) oQueue.Push(TFALSE, bDrain, kShoot, 2);
  oQueue.Drain(oHandler);
  for (int i = 0; i < 20; i++) oQueue.Push(TFALSE, bDrain, i % 2 ? kShoot : kForward, 2);
  EXPECT_EQ(oQueue.GetCount(), 20);
  oHandler.m_aCalls.clear();
  oQueue.Drain(oHandler);
  ASSERT_EQ(oHandler.m_aCalls.size(), 20u);
  EXPECT_EQ(oHandler.m_aCalls[19].m_eCommand, kShoot);
  EXPECT_TRUE(oQueue.IsEmpty());
}
