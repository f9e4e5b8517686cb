// The coin rush as a scene: a trail file that cannot be read ends the run
// with an error before anything is taken; a run over a readable trail
// holds the clock and the replay markers and ends after its result
// message, and its removal lets both go. "Leave" while loading does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/SplineWriter.h"
#include "Game/MiniGame/MicroGameSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "MiniGame/AReplayManager.h"
#include "MiniGame/CoinPickup/ACoinPickupMicroGame.h"
#include "support/TLogRecord.h"
#include "support/TRecordingStateStack.h"

namespace {

using namespace Vorlen;
using fixtures::SplineSegmentDesc;

using CoinRush = microgametest::MicroGameTest;

void CoinRushTrailFile(const char* a_szSymbol)
{
  fixtures::KVZWriter oWriter;
  fixtures::AddSpline(oWriter, a_szSymbol, {SplineSegmentDesc::Line({0, 0, 0}, {10, 0, 0})});
  const std::vector<uint8_t> aBytes = oWriter.Write(false);
  std::filesystem::create_directories("Data/treasure");
  std::ofstream oOut("Data/treasure/coinspline4.kvz", std::ios::binary | std::ios::trunc);
  oOut.write(reinterpret_cast<const char*>(aBytes.data()), std::streamsize(aBytes.size()));
}

// Frames of 0.1 s until the scene leaves, at most the count; the frames run.
int CoinRushFrames(CoinRush& a_rTest, ACoinPickupMicroGame* a_pScene, int a_iMost, bool (*a_pfnRunning)(CoinRush&))
{
  int i = 0;
  while (i < a_iMost && a_pfnRunning(a_rTest))
  {
    a_pScene->OnUpdate(0.1f);
    i++;
  }
  return i;
}

}  // namespace

// The fixture's own view of whether the scene is still under its owner.
class CoinRushProbe : public CoinRush
{
public:
  static bool IsRunning(CoinRush& a_rTest) { return static_cast<CoinRushProbe&>(a_rTest).Running(); }
};

TEST_F(CoinRushProbe, AMissingTrailEndsTheRunWithAnError)
{
  testsupport::TRecordingStateStack oStates;
  testsupport::TLogRecord oLog;
  ACoinPickupMicroGame::SetSplineID(2);
  CoinRushTrailFile("cointrail1");  // the file lacks "cointrail3"
  ACoinPickupMicroGame* pScene = Insert(new ACoinPickupMicroGame);
  const int iFrames = CoinRushFrames(*this, pScene, 10, &CoinRushProbe::IsRunning);
  EXPECT_FALSE(Running());
  EXPECT_LE(iFrames, 3);
  EXPECT_FALSE(oLog.Lines(TUtil::LogType_Error).empty()) << "the run's end is an error";
  EXPECT_EQ(pScene->GetNumCoins(), 0);
  ACoinPickupMicroGame::SetSplineID(0);
}

TEST_F(CoinRushProbe, ARunHoldsTheClockUntilItsResultIsShownAndReleasesItOnRemoval)
{
  testsupport::TRecordingStateStack oStates;
  AReplayManager oReplays;
  ACoinPickupMicroGame::SetSplineID(0);
  CoinRushTrailFile("cointrail1");
  ACoinPickupMicroGame* pScene = Insert(new ACoinPickupMicroGame);
  pScene->OnUpdate(0.1f);
  ASSERT_TRUE(Running());
  EXPECT_TRUE(m_pTime->IsUpdateStopped()) << "game time waits while the run goes on";
  EXPECT_TRUE(oReplays.AreMarkersSuppressed()) << "no replay marker shows during the run";
  // Without a unit manager no coin lies on the trail: the run ends at once
  // and shows its result.
  CoinRushFrames(*this, pScene, 3, &CoinRushProbe::IsRunning);
  EXPECT_EQ(pScene->GetPhase(), ACoinPickupMicroGame::PHASE_RESULT);
  EXPECT_EQ(pScene->GetScore(), 0);
  const int iFrames = CoinRushFrames(*this, pScene, 100, &CoinRushProbe::IsRunning);
  EXPECT_FALSE(Running()) << "gone after the result message";
  EXPECT_GE(iFrames, 20) << "the message is held 2 s";
  EXPECT_FALSE(m_pTime->IsUpdateStopped()) << "removal starts the clock again";
  EXPECT_FALSE(oReplays.AreMarkersSuppressed()) << "and lets the replay markers show";
}

TEST_F(CoinRushProbe, LeaveDoesNothingWhileLoadingAndEndsTheRunAfter)
{
  testsupport::TRecordingStateStack oStates;
  ACoinPickupMicroGame::SetSplineID(0);
  CoinRushTrailFile("cointrail1");
  ACoinPickupMicroGame* pScene = Insert(new ACoinPickupMicroGame);
  TBOOL bStop = TFALSE;
  EXPECT_TRUE(pScene->ProcessCommand(AInputCommand_Leave, nullptr, bStop)) << "taken";
  EXPECT_TRUE(Running()) << "the run has not started";
  pScene->OnUpdate(0.1f);
  ASSERT_TRUE(m_pTime->IsUpdateStopped());
  EXPECT_TRUE(pScene->ProcessCommand(AInputCommand_Leave, nullptr, bStop));
  EXPECT_FALSE(Running());
  EXPECT_FALSE(m_pTime->IsUpdateStopped()) << "removal starts the clock again";
}
