// The sound manager's set-up and its cues: slots, volumes, stops, loops,
// pauses and the search for a playing cue.
#include "Game/Sound/SoundTestSupport.h"

#include "FMOD/FMODLayer.h"
#include "FSM/AFunctionTable.h"
#include "Win32/Win32Layer.h"

using namespace soundtest;
using fixtures::SoundDef;

namespace {

// Takes cues through their whole life: a play call hands out a slot index, the next update starts
// the samples, and the slot is released when they end or the cue is stopped. Between those points
// the tests change volumes and pauses and compare the FSOUND calls with the cue's stored fields.
// The pause count is a static of the manager class, so a test that pauses everything has to bring
// it back to 0. The first test builds managers of its own, because it checks what their creation
// sends to FMOD.
class SoundManagerCues : public SoundTest
{
};

}  // namespace

TEST_F(SoundManagerCues, CreationProbesTheDeviceThenStartsWithHardwareChannelsAndMuteSilencesEachStart)
{
  WriteWaveBankInfo({});
  for (const char* szLine : {"pastrel", "pastrel -mute"})
  {
    // The command line has to be in place before OnCreate, which starts FMOD muted or not
    // according to it.
    Win32Layer::SetCommandLine(szLine);
    ClearCalls();
    ASoundManager oManager;
    oManager.OnCreate();
    std::vector<std::string> aStart;
    // Only the calls that start or close the device are kept; rfind with position 0 tests whether
    // a call begins with the name.
    for (const std::string& rCall : FMODLayer::GetCalls())
      if (rCall.rfind("FSOUND_Init", 0) == 0 || rCall.rfind("FSOUND_Close", 0) == 0 || rCall.rfind("FSOUND_SetMinHardwareChannels", 0) == 0 ||
          rCall.rfind("FSOUND_SetOutput", 0) == 0)
        aStart.push_back(rCall);
    // The first start asks for 64 channels and is closed again as a probe; the second, with 32, is
    // the one that stays.
    std::vector<std::string> aExpected = {"FSOUND_Init(44100,64,0)", "FSOUND_Close()", "FSOUND_SetMinHardwareChannels(32)", "FSOUND_Init(44100,32,0)"};
    if (std::string(szLine).find("-mute") != std::string::npos)
    {
      // The later position is filled first, so that index 2 still means "after Init and Close".
      // The result is output, init, close, output, minimum, init: the silent output is chosen
      // before both starts.
      aExpected.insert(aExpected.begin() + 2, "FSOUND_SetOutput(0)");
      aExpected.insert(aExpected.begin(), "FSOUND_SetOutput(0)");
    }
    EXPECT_EQ(aStart, aExpected) << szLine;
    oManager.OnDestroy();
  }
  // The command line belongs to the whole process, so it is reset for the tests that follow.
  Win32Layer::SetCommandLine(nullptr);
}

TEST_F(SoundManagerCues, NoCueForNoSoundAnUnknownIdOrWhenAllSlotsAreBusy)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 0), SoundDef{11}});
  EXPECT_EQ(Manager().PlayCue(-1), -1);
  EXPECT_EQ(Manager().PlayCue(99), -1);
  EXPECT_EQ(Manager().PlayCue(11), -1) << "a sound without samples";
  // No update runs in this loop, so no cue can end and the indices climb from 0 until the table is
  // full.
  for (int i = 0; i < ASOUNDMANAGER_MAX_NUM_CUE; i++) ASSERT_EQ(Manager().PlayCueEx(10, 1.0f, TTRUE, 0.0f, -1), i) << "slots in rotation";
  EXPECT_EQ(Manager().PlayCue(10), -1);
  EXPECT_EQ(Manager().GetNumUsedCues(), ASOUNDMANAGER_MAX_NUM_CUE);
  // Indices outside the table answer the empty values.
  for (int iBad : {-1, 128, 1000})
  {
    // -1 is also what a failed play returns, so a caller may pass that result on to these queries
    // without checking it.
    EXPECT_FALSE(Manager().IsCueUsed(iBad));
    EXPECT_EQ(Manager().GetCueSoundId(iBad), -1);
    EXPECT_EQ(Manager().GetCueVolume(iBad), 0.0f);
  }
}

TEST_F(SoundManagerCues, APlayedCueStartsItsSampleAtTheNextUpdateAndIsReleasedWhenItEnds)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 2)});
  const int iCue = Manager().PlayCueEx(10, 2.0f, TFALSE, 0.0f, -1);
  ASSERT_EQ(iCue, 0);
  EXPECT_TRUE(Manager().IsCueUsed(iCue));
  EXPECT_EQ(Manager().GetCueVolume(iCue), 1.0f) << "volume 2.0 is stored as 1.0";
  EXPECT_TRUE(PlayedSamples().empty()) << "nothing before the update";
  Step(0.05f);
  EXPECT_EQ(PlayedSamples(), std::vector<std::string>{"t2"});
  ASSERT_EQ(Calls("FSOUND_SetPan(").size(), 1u);
  EXPECT_NE(Calls("FSOUND_SetPan(")[0].find(",128)"), std::string::npos) << "a flat cue is centred";
  EXPECT_TRUE(Manager().IsCuePlaying(iCue));
  // The sample started in the 0.05 s update, so 0.4 s more leaves its 0.5 s wave unfinished; the
  // 0.2 s after that takes it past the end.
  Step(0.1f, 4);
  EXPECT_TRUE(Manager().IsCueUsed(iCue));
  Step(0.1f, 2);
  EXPECT_FALSE(Manager().IsCueUsed(iCue)) << "released once its 0.5 s wave ended";
  EXPECT_EQ(Manager().GetCueSoundId(iCue), -1);
}

TEST_F(SoundManagerCues, StopCueSetsTheCallersIndexToMinusOneAndStopsTheChannel)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 0)});
  int iCue = Manager().PlayCue(10);
  Step(0.05f);
  ASSERT_EQ(FMODLayer::GetNumActiveChannels(), 1);
  const int iKept = iCue;
  Manager().StopCue(iCue);
  EXPECT_EQ(iCue, -1);
  // A cue that has a channel is checked after an update, whereas the cue further down, stopped
  // before it got one, must be free straight after the call.
  Step(0.05f);
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 0);
  EXPECT_FALSE(Manager().IsCueUsed(iKept));
  // -1 is ignored and stays -1; a cue with no channel yet is released at once.
  Manager().StopCue(iCue);
  EXPECT_EQ(iCue, -1);
  iCue = Manager().PlayCue(10);
  const int iSecond = iCue;
  Manager().StopCue(iCue);
  EXPECT_FALSE(Manager().IsCueUsed(iSecond)) << "pending events only: released at once";
}

TEST_F(SoundManagerCues, ATrackPlaysOnceMoreForEachLoopStart)
{
  for (int iLoops : {0, 2})
  {
    SoundDef oSound = SoundDef::Simple(10, "sfx", 1);
    // The value counts repeats, not plays: 0 gives one play and 2 gives three.
    oSound.aLoopStarts = {iLoops};
    WriteSfx({oSound});
    Manager().PlayCue(10);
    Step(0.05f, 60);
    EXPECT_EQ(PlayedSamples(), std::vector<std::string>(size_t(iLoops + 1), "t1")) << "loopstarts " << iLoops;
    EXPECT_EQ(Manager().GetNumUsedCues(), 0);
  }
}

TEST_F(SoundManagerCues, AnEndlessTrackOfAWaveOfNoLengthPlaysOnce)
{
  // Restarted after its length, a wave of none would start again at every
  // update.
  WriteFSB("short", {fixtures::FSBWriter::Constant("z0", 0, 22050, 1)});
  WriteWaveBankInfo({fixtures::SoundWaveBank{"short", "File", "short", {{1, 22050, 0.0f}}}});
  SoundDef oSound = SoundDef::Simple(10, "short", 0);
  oSound.aLoopStarts = {-1};
  WriteSoundBank("farm", {oSound});
  CreateManager();
  ASSERT_TRUE(Manager().LoadSoundBank("farm", TFALSE, TTRUE));
  const int iCue = Manager().PlayCue(10);
  Step(0.05f, 20);
  // Twenty updates could have brought up to twenty plays, had the endless loop restarted a wave of
  // length 0.
  EXPECT_EQ(PlayedSamples(), std::vector<std::string>{"z0"});
  Step(0.05f, 20);
  EXPECT_FALSE(Manager().IsCueUsed(iCue)) << "the cue ends with its one play";
}

TEST_F(SoundManagerCues, FindPlayingCueSkipsSlotZero)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 0), SoundDef::Simple(12, "sfx", 1)});
  ASSERT_EQ(Manager().PlayCue(10), 0);
  EXPECT_EQ(Manager().FindPlayingCue(10), -1) << "slot 0 is not searched";
  ASSERT_EQ(Manager().PlayCue(12), 1);
  ASSERT_EQ(Manager().PlayCue(10), 2);
  // Sound 10 plays in slots 0 and 2, and the search reports 2. A result of -1 therefore means that
  // slots 1 and up do not hold the sound.
  EXPECT_EQ(Manager().FindPlayingCue(10), 2);
  EXPECT_EQ(Manager().FindPlayingCue(12), 1);
  EXPECT_EQ(Manager().FindPlayingCue(13), -1);
}

TEST_F(SoundManagerCues, TwoGlobalPausesAndOneResumeUnpauseAllButACuePausedByItself)
{
  SoundDef oLong = SoundDef::Simple(10, "sfx", 0);
  oLong.aLoopStarts = {-1};
  WriteSfx({oLong});
  const int iFree = Manager().PlayCue(10);
  const int iHeld = Manager().PlayCue(10);
  // The channels must exist before the pauses, or there would be no FSOUND_SetPaused call to look
  // at later.
  Step(0.05f);
  ASSERT_EQ(FMODLayer::GetNumActiveChannels(), 2);
  Manager().PauseCue(iHeld, TTRUE);
  Manager().PauseAllCues(TTRUE);
  Manager().PauseAllCues(TTRUE);
  // The second global pause does not add to the count, so a single resume is enough to undo both.
  EXPECT_EQ(ASoundManager::ms_iNumPauses, 1);
  ClearCalls();
  Manager().PauseAllCues(TFALSE);
  EXPECT_EQ(ASoundManager::ms_iNumPauses, 0);
  const std::vector<std::string> aResumed = Calls("FSOUND_SetPaused(");
  // One call ending in 0 means that one channel was resumed: the channel of iHeld has to stay
  // paused, because its cue was paused by itself.
  ASSERT_EQ(aResumed.size(), 1u);
  EXPECT_NE(aResumed[0].find(",0)"), std::string::npos);
  EXPECT_TRUE(Manager().IsCuePlaying(iFree));
  EXPECT_TRUE(Manager().IsCuePlaying(iHeld)) << "a paused cue counts as playing";
  const ASoundManager::Cue* pHeld = Manager().GetCue(iHeld);
  ASSERT_NE(pHeld, nullptr);
  EXPECT_GT(pHeld->fPauseTime, 0.0f) << "still paused by itself";
}

TEST_F(SoundManagerCues, VolumesMultiplyCategoryCueAndSampleAndAPausedCueKeepsItsTime)
{
  SoundDef oSound = SoundDef::Simple(10, "sfx", 0);
  oSound.oCategory = "VO";
  oSound.aSamples[0].fVolume = 0.5f;
  oSound.aLoopStarts = {-1};
  WriteSfx({oSound});
  // Set before the cue is played, so that the first volume sent already contains it.
  Manager().SetCategoryVolume("VO", 0.5f, 0.0f);
  EXPECT_EQ(Manager().GetCategoryVolume("VO"), 0.5f);
  // An unknown category answers 0.0, the same as one that is turned down fully.
  EXPECT_EQ(Manager().GetCategoryVolume("Nowhere"), 0.0f);
  const int iCue = Manager().PlayCueEx(10, 0.8f, TFALSE, 0.0f, -1);
  Step(0.05f);
  // 0.5 x 0.8 x 0.5 = 0.2 of 255.
  EXPECT_EQ(Calls("FSOUND_SetVolume(").back().substr(Calls("FSOUND_SetVolume(").back().find(',')), ",51)");
  ClearCalls();
  // The new product is 0.5 x 0.5 x 0.4 = 0.1, and 0.1 x 255 = 25.5 is sent as 25: the fraction is
  // dropped.
  Manager().SetCueVolume(iCue, 0.4f);
  Step(0.05f);
  EXPECT_EQ(Manager().GetCueVolume(iCue), 0.4f);
  // The volume event uses the sample's volume, not its random factor: 0.5 x 0.5 x 0.4.
  EXPECT_EQ(Calls("FSOUND_SetVolume(").back().substr(Calls("FSOUND_SetVolume(").back().find(',')), ",25)");
  Manager().PauseCue(iCue, TTRUE);
  // Read while the cue is paused. After the 0.5 s pause the start must lie 0.5 s later, so that
  // the time since the start leaves out the pause.
  const float fStart = Manager().GetCue(iCue)->fStartTime;
  Step(0.5f);
  Manager().PauseCue(iCue, TFALSE);
  EXPECT_NEAR(Manager().GetCue(iCue)->fStartTime, fStart + 0.5f, 1e-4f) << "the start moves by the pause";
}

TEST_F(SoundManagerCues, ScriptsPlaySetPauseAndStopCuesThroughTheManagersFunctions)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 3)});
  Vorlen::TClass& rClass = TGetClass(ASoundManager);
  // The class is initialized by hand before its function table is used, and the Deinitialize at
  // the end undoes it.
  rClass.Initialize();
  AFunctionTable* pTable = Manager().GetFunctionTable();
  ASSERT_EQ(pTable->GetInstance(nullptr), &Manager());
  // Calls a function by its script name the way a script would. The lambda returns a value, so it
  // cannot use ASSERT_ macros, which need a void function; the null test after the EXPECT takes
  // their place.
  auto Call = [pTable](const char* a_szName, PProperties::PPropertyValueArray& a_rArgs) {
    PPropertyValue oResult;
    AFunction* pFunction = pTable->FindFunction(Vorlen::TPString8(a_szName));
    EXPECT_NE(pFunction, nullptr) << a_szName;
    if (pFunction) pFunction->Call(pTable->GetInstance(nullptr), &oResult, a_rArgs);
    return oResult;
  };
  PProperties::PPropertyValueArray oPlay(1);
  oPlay.PushBack(PPropertyValue(10));
  const int iCue = Call("play", oPlay).GetInteger();
  ASSERT_NE(iCue, -1);
  EXPECT_EQ(Manager().GetCueSoundId(iCue), 10);
  Step(0.05f);
  PProperties::PPropertyValueArray oVolume(2);
  oVolume.PushBack(PPropertyValue(iCue));
  oVolume.PushBack(PPropertyValue(0.5f));
  Call("setvolume", oVolume);
  Step(0.05f);
  EXPECT_EQ(Manager().GetCueVolume(iCue), 0.5f);
  PProperties::PPropertyValueArray oPause(2);
  oPause.PushBack(PPropertyValue(iCue));
  oPause.PushBack(PPropertyValue(true));
  Call("setpaused", oPause);
  EXPECT_GT(Manager().GetCue(iCue)->fPauseTime, 0.0f);
  // A paused cue that is stopped is released all the same.
  PProperties::PPropertyValueArray oStop(1);
  // The arguments go in by reference, so "stop" can write -1 back into this element just as
  // StopCue does to a C++ caller's variable.
  oStop.PushBack(PPropertyValue(iCue));
  Call("stop", oStop);
  EXPECT_EQ(oStop.GetValue(0)->GetInteger(), -1) << "the script's variable";
  Step(0.05f);
  EXPECT_FALSE(Manager().IsCueUsed(iCue));
  PProperties::PPropertyValueArray oUnit(2);
  oUnit.PushBack(PPropertyValue(10));
  // An empty value stands for a missing unit; the call must still give a cue.
  oUnit.PushBack(PPropertyValue());
  EXPECT_NE(Call("play3dfromunit", oUnit).GetInteger(), -1) << "no unit: at the origin";
  rClass.Deinitialize();
}
