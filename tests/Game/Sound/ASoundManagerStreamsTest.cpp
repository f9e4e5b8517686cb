// Stream cues and the streamed voice-over slots: polling the open state,
// starting, failing and freeing.
#include "Game/Sound/SoundTestSupport.h"

#include "FMOD/FMOD.h"
#include "FMOD/FMODLayer.h"

using namespace soundtest;
using fixtures::SoundDef;

namespace {

// Follows streamed sounds and voice lines from the request through the opening of their stream to
// the play and the release. ScriptOpenState decides how long a stream reports that it is opening
// and whether it ends ready or failed, so it has to be called before the sound is played. Updates
// then poll that state: a ready stream is started, a failed one gives back its cue or voice slot.
// Cues and voice slots are separate index ranges with their own queries.
class SoundManagerStreams : public SoundTest
{
protected:
  // The sfx world with the streamed sound 20 (music wave 1) and the voice
  // bank "lines" of the lines 7 and 8 (music waves 0 and 1), loaded.
  void WriteStreams()
  {
    SoundDef oStream = SoundDef::Simple(20, "music", 1, ASound::FLAGS_STREAMED);
    WriteSfx({oStream});
    WriteFile("Data/Sound/soundbank_lines.kvz", fixtures::SoundBankWriter::WriteSoundBank("lines", std::vector<fixtures::PropertyNode>{
                                                                                             fixtures::SoundBankWriter::VOBlock(7, 0, "music", 0),
                                                                                             fixtures::SoundBankWriter::VOBlock(8, 0, "music", 1)}));
    ASSERT_TRUE(Manager().LoadSoundBank("lines", TTRUE, TTRUE));
  }
  // The streamed sound's cue stopped (after the delay) while its stream
  // still opens: the stream never plays and the cue is freed.
  void StopWhileOpening(float a_fDelay)
  {
    FMODLayer::ScriptOpenState("music.fsb", 6, FSOUND_OPEN_READY);
    WriteStreams();
    int iCue = Manager().PlayCue(20);
    ASSERT_NE(iCue, -1);
    // StopCueAsync sets the caller's variable to -1 at once, even when the stop itself is delayed,
    // so the checks need a copy.
    const int iPlayed = iCue;
    // Two updates are fewer than the six polls scripted, so the stop meets a stream that is still
    // opening.
    Step(0.05f, 2);
    ASSERT_TRUE(Manager().IsCuePlaying(iPlayed)) << "still opening";
    Manager().StopCueAsync(iCue, a_fDelay);
    EXPECT_EQ(iCue, -1);
    // One second of updates runs past both the opening and the longest delay used (0.5 s), so a
    // stream that was going to start would have done so.
    Step(0.05f, 20);
    EXPECT_TRUE(Calls("FSOUND_Stream_PlayEx(").empty());
    EXPECT_FALSE(Manager().IsCueUsed(iPlayed));
  }
};

}  // namespace

TEST_F(SoundManagerStreams, WhileItsStreamOpensACueIsPlayingButNotReadyAndHasNoTime)
{
  FMODLayer::ScriptOpenState("music.fsb", 6, FSOUND_OPEN_READY);
  WriteStreams();
  const int iCue = Manager().PlayCue(20);
  ASSERT_NE(iCue, -1);
  Step(0.05f);
  EXPECT_FALSE(Manager().IsCueStreamReady(iCue));
  EXPECT_TRUE(Manager().IsCuePlaying(iCue));
  // -1 stands for no time yet, which differs from 0, the time of a stream that has just started.
  EXPECT_EQ(Manager().GetStreamCueTime(iCue), -1);
  EXPECT_FALSE(Manager().IsStreamCueActive(iCue)) << "its sound has never started";
  // Eight more updates take the stream past its six scripted polls.
  Step(0.05f, 8);
  EXPECT_TRUE(Manager().IsCueStreamReady(iCue));
  EXPECT_TRUE(Manager().IsStreamCueActive(iCue));
  EXPECT_GE(Manager().GetStreamCueTime(iCue), 0);
  ASSERT_EQ(Calls("FSOUND_Stream_PlayEx(").size(), 1u);
  // Sound 20 uses wave 1 of the music bank, so substream 1 must be chosen.
  EXPECT_EQ(Calls("FSOUND_Stream_SetSubStream("), std::vector<std::string>{"FSOUND_Stream_SetSubStream(1)"});
  // Stopping it stops the stream as well as its channel.
  ClearCalls();
  // StopCue writes -1 into its argument; the copy keeps iCue for the last check.
  int iStop = iCue;
  Manager().StopCue(iStop);
  Step(0.05f);
  EXPECT_EQ(Calls("FSOUND_Stream_Stop(").size(), 1u);
  EXPECT_FALSE(Manager().IsCueUsed(iCue));
}

TEST_F(SoundManagerStreams, AStreamCueStoppedWhileItsStreamOpensNeverStarts)
{
  StopWhileOpening(0.0f);
}

TEST_F(SoundManagerStreams, AStreamCueStoppedLaterWhileItsStreamOpensNeverStarts)
{
  // The stop falls due about 0.6 s after the play, while the same script is ready and playing by
  // 0.45 s in the first test. The request itself must therefore keep the stream from starting, not
  // the stop when it falls due.
  StopWhileOpening(0.5f);
}

TEST_F(SoundManagerStreams, AStreamCueThatFailsToOpenIsReleased)
{
  FMODLayer::ScriptOpenState("music.fsb", 1, FSOUND_OPEN_FAILED);
  WriteStreams();
  const int iCue = Manager().PlayCue(20);
  // Nobody stops this cue; the updates that find the failed state must release it.
  Step(0.05f, 3);
  EXPECT_FALSE(Manager().IsCueUsed(iCue));
  EXPECT_TRUE(Calls("FSOUND_Stream_PlayEx(").empty());
}

TEST_F(SoundManagerStreams, AVoiceLinePlaysInASlotThatIsFreedWhenTheLineEnds)
{
  WriteStreams();
  EXPECT_EQ(Manager().PlayStreamedVO(-1), -1);
  EXPECT_EQ(Manager().PlayStreamedVO(99), -1);
  const int iSlot = Manager().PlayStreamedVO(7);
  ASSERT_GE(iSlot, 0);
  ASSERT_LT(iSlot, ASoundManager::MAX_NUM_STREAMED_VO);
  // The slot counts as queued and used from the call on, before an update has started the stream.
  EXPECT_TRUE(Manager().IsStreamedVOQueued(iSlot));
  EXPECT_EQ(Manager().GetNumUsedVOSlots(), 1);
  Step(0.05f, 2);
  ASSERT_EQ(Calls("FSOUND_Stream_PlayEx(").size(), 1u);
  // Cutting at the comma drops the channel handle. 255 is the highest priority FMOD takes.
  EXPECT_EQ(Calls("FSOUND_SetPriority(").back().substr(Calls("FSOUND_SetPriority(").back().find(',')), ",255)");
  Manager().SetStreamedVOPosition(iSlot, Vorlen::TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  // The position reaches the channel without an update in between, unlike SetCuePosition, which
  // waits for one. Z changes sign here too.
  EXPECT_NE(Calls("FSOUND_3D_SetAttributes(").back().find(",1,2,-3)"), std::string::npos);
  // 2.5 s of updates outlast the 2 s line, and the slot is freed without a call to stop it.
  Step(0.1f, 25);
  EXPECT_EQ(Manager().GetNumUsedVOSlots(), 0) << "the 2 s line ended";
  EXPECT_FALSE(Manager().IsStreamedVOQueued(iSlot));
}

TEST_F(SoundManagerStreams, AVoiceLineWhoseStreamFailsFreesItsSlotInTheSameUpdate)
{
  // With no polls before the failure, the first look at the stream already finds it failed.
  FMODLayer::ScriptOpenState("music.fsb", 0, FSOUND_OPEN_FAILED);
  WriteStreams();
  const int iSlot = Manager().PlayStreamedVO(8);
  ASSERT_GE(iSlot, 0);
  Step(0.05f);
  EXPECT_EQ(Manager().GetNumUsedVOSlots(), 0);
  EXPECT_FALSE(Manager().IsStreamedVOQueued(iSlot));
  // Every slot can be had again.
  for (int i = 0; i < ASoundManager::MAX_NUM_STREAMED_VO; i++) EXPECT_NE(Manager().PlayStreamedVO(8), -1);
  EXPECT_EQ(Manager().PlayStreamedVO(8), -1) << "eight slots";
  EXPECT_EQ(Manager().GetNumUsedVOSlots(), ASoundManager::MAX_NUM_STREAMED_VO);
}

TEST_F(SoundManagerStreams, AWaveOfTheOtherKindOfBankIsNeverUsedAsItsHandle)
{
  // A streamed sound and a voice line over the sample bank, a plain sound
  // over the stream bank: none starts, and their cue or slot is freed.
  WriteSfx({SoundDef::Simple(30, "sfx", 0, ASound::FLAGS_STREAMED), SoundDef::Simple(31, "music", 0)});
  WriteFile("Data/Sound/soundbank_mixed.kvz", fixtures::SoundBankWriter::WriteSoundBank("mixed", std::vector<fixtures::PropertyNode>{
                                                                                             fixtures::SoundBankWriter::VOBlock(9, 0, "sfx", 1)}));
  ASSERT_TRUE(Manager().LoadSoundBank("mixed", TTRUE, TTRUE));
  ClearCalls();
  const int iStream = Manager().PlayCue(30);
  const int iPlain = Manager().PlayCue(31);
  const int iSlot = Manager().PlayStreamedVO(9);
  // The request still gets a slot, because the wrong kind of bank only shows when the update tries
  // to start the line.
  ASSERT_NE(iSlot, -1);
  Step(0.05f);
  m_iExpectedAsserts = 2;  // the plain sound's play
  EXPECT_TRUE(m_pAsserts->Saw("Couldn't play sound sample"));
  EXPECT_FALSE(Manager().IsCueUsed(iStream));
  EXPECT_FALSE(Manager().IsCueUsed(iPlain));
  EXPECT_EQ(Manager().GetNumUsedVOSlots(), 0);
  // The short prefix catches opening, choosing a substream, playing and stopping alike: no stream
  // call may be made for these three.
  EXPECT_TRUE(Calls("FSOUND_Stream_").empty());
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 0);
}

TEST_F(SoundManagerStreams, UnloadingAVoiceBankEndsItsLines)
{
  // Fifty polls keep the line waiting on its stream, so the unload hits a slot that has not
  // started.
  FMODLayer::ScriptOpenState("music.fsb", 50, FSOUND_OPEN_READY);
  WriteStreams();
  const int iWaiting = Manager().PlayStreamedVO(7);
  ASSERT_NE(iWaiting, -1);
  Manager().UnloadSoundBank("lines", TTRUE);
  // The slot is freed inside the unload, before another update could look up the line in a bank
  // that is gone.
  EXPECT_EQ(Manager().GetNumUsedVOSlots(), 0);
  EXPECT_FALSE(Manager().IsStreamedVOQueued(iWaiting));
  EXPECT_EQ(Manager().PlayStreamedVO(7), -1) << "the line is gone";
  Step(0.05f, 3);
}
