// The sound manager's events and fades: delays, weighted and random samples,
// tracks, frequency changes, positions and fades in steps.
#include "Game/Sound/SoundTestSupport.h"

#include <map>

#include "FMOD/FMODLayer.h"

using namespace soundtest;
using fixtures::SoundDef;

namespace {

// Plays cues from small sound banks written on the spot and checks what reaches FMOD over time. A
// test writes its sounds, starts cues, moves the clock with Step and then reads the recorded
// FSOUND calls or the cue's own state. Samples start and most changes arrive during an update, so
// a check made before the Step sees the old state. ClearCalls separates the set-up from the part
// under test.
class SoundManagerEvents : public SoundTest
{
protected:
  // The volumes (0-255) that FSOUND_SetVolume sent to the channel, in order.
  static std::vector<int> SentVolumes(int a_iChannel)
  {
    std::vector<int> aVolumes;
    const std::string oPrefix = "FSOUND_SetVolume(" + std::to_string(a_iChannel) + ",";
    // The prefix ends with the comma, so channel 1 does not also match channel 12. stoi stops at
    // the closing bracket: "FSOUND_SetVolume(3,51)" gives 51.
    for (const std::string& rCall : Calls(oPrefix)) aVolumes.push_back(std::stoi(rCall.substr(oPrefix.size())));
    return aVolumes;
  }
};

}  // namespace

TEST_F(SoundManagerEvents, AFadeStepsEveryTenthOfASecondAndEndsAboveZero)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 3)});
  const int iCue = Manager().PlayCue(10);
  Step(0.05f);
  ClearCalls();
  // The channel exists only once an update has started the sample, hence the Step before this
  // line.
  const int iChannel = Manager().GetCue(iCue)->pChannels->iChannel;
  Manager().FadeCue(iCue, 1.0f, 0.0f);
  EXPECT_TRUE(Manager().IsCueFading(iCue));
  // 24 updates of 0.05 s make 1.2 s, enough to run past the 1 s fade.
  Step(0.05f, 24);
  const std::vector<int> aVolumes = SentVolumes(iChannel);
  ASSERT_GE(aVolumes.size(), 9u);
  ASSERT_LE(aVolumes.size(), 10u) << "one step a tenth of a second: " << testing::PrintToString(aVolumes);
  for (size_t i = 1; i < aVolumes.size(); i++) EXPECT_LT(aVolumes[i], aVolumes[i - 1]);
  EXPECT_GT(aVolumes.back(), 0) << "the target itself is not applied";
  EXPECT_FALSE(Manager().IsCueFading(iCue));
  // FadeCue changes the volume but does not stop the cue, so the cue must outlive a fade to zero.
  EXPECT_TRUE(Manager().IsCueUsed(iCue));
  EXPECT_GT(Manager().GetCueVolume(iCue), 0.0f);

  // A fade out that stops ends the cue; one on a paused cue waits.
  Manager().PauseCue(iCue, TTRUE);
  Manager().FadeOutCue(iCue, 0.5f, TTRUE);
  // One second passes, twice the fade's length, and the fade must still be pending because the cue
  // is paused.
  Step(0.05f, 20);
  EXPECT_TRUE(Manager().IsCueFading(iCue));
  Manager().PauseCue(iCue, TFALSE);
  Step(0.05f, 12);
  EXPECT_FALSE(Manager().IsCueUsed(iCue));
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 0);
}

TEST_F(SoundManagerEvents, WithAllFadeRecordsInUseTheTargetIsSetAtOnce)
{
  SoundDef oSound = SoundDef::Simple(10, "sfx", 0);
  oSound.aLoopStarts = {-1};
  WriteSfx({oSound});
  std::vector<int> aCues;
  for (int i = 0; i < ASoundManager::MAX_NUM_FADES + 1; i++) aCues.push_back(Manager().PlayCue(10));
  Step(0.05f);
  // Fades of 5 s keep their records taken while the last cue asks for one.
  for (int i = 0; i < ASoundManager::MAX_NUM_FADES; i++) Manager().FadeCue(aCues[size_t(i)], 5.0f, 0.5f);
  Manager().FadeCue(aCues.back(), 5.0f, 0.25f);
  EXPECT_FALSE(Manager().IsCueFading(aCues.back()));
  Step(0.05f);
  // A real 5 s fade from 1.0 to 0.25 would have moved by about 1% after one update (0.9925), so
  // exactly 0.25 shows that the volume jumped.
  EXPECT_EQ(Manager().GetCueVolume(aCues.back()), 0.25f);
}

TEST_F(SoundManagerEvents, WeightsOneZeroThreeNeverPickTheSecondSample)
{
  SoundDef oSound = SoundOfWaves(10, {0, 1, 2}, ASound::FLAGS_ONE_SAMPLE);
  oSound.aSamples[0].fWeight = 1.0f;
  oSound.aSamples[1].fWeight = 0.0f;
  // The weights add up to 4, so the samples should get 1/4, 0 and 3/4 of the plays: about 100, 0
  // and 300 of 400.
  oSound.aSamples[2].fWeight = 3.0f;
  // The weighted choice is asked for by the top flag bit.
  oSound.iFlags = int(ASound::FLAGS_ONE_SAMPLE | ASound::FLAGS_WEIGHTED);
  WriteSfx({oSound});
  for (int i = 0; i < 400; i++)
  {
    int iCue = Manager().PlayCue(10);
    // The sample is picked and started in the update; a cue stopped before it would leave no play
    // to count.
    Step(0.01f);
    Manager().StopCue(iCue);
  }
  std::map<std::string, int> oCounts;
  for (const std::string& rName : PlayedSamples()) oCounts[rName]++;
  EXPECT_EQ(oCounts["t1"], 0);
  EXPECT_EQ(oCounts["t0"] + oCounts["t2"], 400);
  // The bound is two times instead of three to leave room for chance: it holds while t0 has at
  // most 133 of the 400 plays.
  EXPECT_GT(oCounts["t2"], 2 * oCounts["t0"]) << "three times as often";
}

TEST_F(SoundManagerEvents, TracksPlayTogetherOrOneByIndexAndATrackOfTwoSamplesWithoutOneSamplePlaysNothing)
{
  SoundDef oSound = SoundOfWaves(10, {0, 1, 2, 3}, 0);
  // The counts share out the samples in order: track 0 gets t0, track 1 gets t1 and t2, track 2
  // gets t3.
  oSound.aTracks = {1, 2, 1};
  oSound.aTrackLoop = {false, false, false};
  oSound.aLoopStarts = {0, 0, 0};
  WriteSfx({oSound});
  Manager().PlayCue(10);
  Step(0.05f);
  EXPECT_EQ(PlayedSamples(), (std::vector<std::string>{"t0", "t3"})) << "the track of two samples is silent";
  ClearCalls();
  Manager().PlayCueEx(10, 1.0f, TFALSE, 0.0f, 2);
  Step(0.05f);
  EXPECT_EQ(PlayedSamples(), std::vector<std::string>{"t3"}) << "track 2 only";
}

TEST_F(SoundManagerEvents, ADelayAndASampleStartPostponeThePlay)
{
  SoundDef oSound = SoundDef::Simple(10, "sfx", 0);
  oSound.aSamples[0].fStart = 0.2f;
  WriteSfx({oSound});
  // The cue's delay and the sample's start add up: 0.3 + 0.2 = 0.5 s. Nothing may play after 0.4
  // s, and one play must have come by 0.6 s.
  Manager().PlayCueEx(10, 1.0f, TFALSE, 0.3f, -1);
  Step(0.1f, 4);
  EXPECT_TRUE(PlayedSamples().empty());
  Step(0.1f, 2);
  EXPECT_EQ(PlayedSamples().size(), 1u);
}

TEST_F(SoundManagerEvents, PositionsAndFrequenciesReachThe3DChannel)
{
  SoundDef oSound = SoundDef::Simple(10, "sfx", 0, ASound::FLAGS_3D);
  oSound.fMinDistance = 4.0f;
  oSound.aSamples[0].fPitch = 2.0f;
  WriteSfx({oSound});
  const int iCue = Manager().PlayCueAtPosition(10, Vorlen::TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  ASSERT_NE(iCue, -1);
  Step(0.05f);
  // The 28 characters skipped are the call's name and bracket; what follows up to the comma is the
  // channel handle, needed to spell out the expected calls.
  const std::string oHandle = Calls("FSOUND_3D_SetMinMaxDistance(")[0].substr(28, Calls("FSOUND_3D_SetMinMaxDistance(")[0].find(',') - 28);
  EXPECT_EQ(Calls("FSOUND_3D_SetMinMaxDistance("), std::vector<std::string>{"FSOUND_3D_SetMinMaxDistance(" + oHandle + ",4,10000)"});
  EXPECT_EQ(Calls("FSOUND_3D_SetAttributes(").back(), "FSOUND_3D_SetAttributes(" + oHandle + ",1,2,-3)") << "z is negated";
  EXPECT_EQ(Calls("FSOUND_SetFrequency(").back(), "FSOUND_SetFrequency(" + oHandle + ",44100)") << "22,050 Hz at pitch 2";
  ClearCalls();
  Manager().SetCuePosition(iCue, Vorlen::TVector4(5.0f, 0.0f, -1.0f, 1.0f), 0.1f);
  // The factor works on top of the sample's pitch: 22,050 x 2 x 0.5 = 22,050 Hz. It has no delay,
  // so it arrives with the next update, ahead of the position set before it.
  Manager().SetCueFrequency(iCue, 0.5f);
  Step(0.05f);
  EXPECT_EQ(Calls("FSOUND_SetFrequency("), std::vector<std::string>{"FSOUND_SetFrequency(" + oHandle + ",22050)"});
  EXPECT_TRUE(Calls("FSOUND_3D_SetAttributes(").empty()) << "due after its delay";
  Step(0.1f);
  EXPECT_EQ(Calls("FSOUND_3D_SetAttributes("), std::vector<std::string>{"FSOUND_3D_SetAttributes(" + oHandle + ",5,0,1)"});
}

TEST_F(SoundManagerEvents, CallbacksAreCalledWhenACueStartsAndWhenItIsReleased)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 0)});
  // Static, so that the lambda can reach it without a capture and still convert to a plain
  // function pointer. It outlives the test, hence the clear before use.
  static std::vector<std::pair<int, int>> s_aCalls;
  s_aCalls.clear();
  auto Record = [](Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iCue, void*) { s_aCalls.emplace_back(a_iKind, a_iCue); };
  int iCue = Manager().PlayCue(10);
  // Both callbacks are added before the first update, since that update starts the cue and reports
  // kind 0.
  Manager().AddCueCallback(iCue, 0, Record, nullptr);
  Manager().AddCueCallback(iCue, 1, Record, nullptr);
  Step(0.05f);
  // StopCue overwrites iCue with -1, so the index is kept for comparing with what the callbacks
  // got.
  const int iKept = iCue;
  Manager().StopCue(iCue);
  Step(0.05f);
  EXPECT_EQ(s_aCalls, (std::vector<std::pair<int, int>>{{0, iKept}, {1, iKept}}));
}
