// Scripted sequences: the file image (relocation through both fix-up lists,
// the checks that refuse damaged files) and playback (instant commands,
// master-track timing, labels and jumps, skips, the voice clock).
#include <functional>

#include "Core/TMemory.h"
#include "Fixtures/ByteBuffer.h"
#include "Game/Presentation/Sequences/SSeqTestSupport.h"

using namespace Vorlen;
using fixtures::SSeqWriter;

namespace sseqtest {

namespace {

// A scene with a master track, the farmer's track and a voice track.
SSeqWriter SceneWriter(const char* a_szName)
{
  SSeqWriter oWriter(a_szName);
  // Tracks are numbered in the order they are added: master 0, farmer 1, voice 2. The tests below
  // use these numbers as plain indices, also into the layout's oTrackStarts, so the order must
  // stay.
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  // Flag 0 makes this a wait for time alone. The damage cases overwrite words of this record, its
  // opcode at byte 0, its flag at 8 and the awaited flag at 12, so it must stay the first record
  // of track 0.
  oWriter.Wait(iMaster, 0, 2.0f);
  oWriter.SetFlag(iMaster, 3);
  const int iFarmer = oWriter.AddTrack(16);
  oWriter.Animation(iFarmer, "walk", 2);
  oWriter.Named(iFarmer, "attachToParentNode", "ss_farmer", "Hand");
  const int iVoice = oWriter.AddTrack(ASSeq::KIND_VOICE);
  oWriter.Sound(iVoice, 12, 1);
  return oWriter;
}

class SSeqFiles : public SSeqTest
{
protected:
  // Loads the bytes as "Scene.qmx" into a new sequence.
  bool LoadBytes(const std::vector<uint8_t>& a_rBytes)
  {
    // Each call overwrites the same file, so a case never reads the bytes of the one before.
    WriteSequence("Scene.qmx", a_rBytes);
    // A new sequence for each load, because one that already holds an image refuses a second.
    ASSeq oSequence;
    return oSequence.Load("Scene.qmx", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  }
};

}  // namespace

TEST_F(SSeqFiles, AGeneratedFileLoadsWithReadableNamesAndASecondLoadFails)
{
  WriteSequence("SS01_start.qmx", SceneWriter("SS01_start").Write());
  WriteSequence("Other.qmx", SceneWriter("Other").Write());
  ASSeq oSequence(m_pController.get());
  ASSERT_TRUE(oSequence.Load("SS01_start.qmx", TVector4(1.0f, 2.0f, 3.0f, 1.0f)));
  EXPECT_STREQ(oSequence.GetName(), "SS01_start");
  EXPECT_STREQ(oSequence.GetFileName(), "SS01_start.qmx");
  ASSERT_EQ(oSequence.GetNumTracks(), 3);
  EXPECT_EQ(oSequence.GetTrackActorKind(1), 16);
  EXPECT_EQ(oSequence.GetTrackActorKind(2), ASSeq::KIND_VOICE);
  EXPECT_FLOAT_EQ(oSequence.GetOrigin().y, 2.0f);

  // Strings of both lists are relocated into the image.
  ASSERT_TRUE(oSequence.Start(0.0f, 0.0f));
  // Start has put the farmer's track on its first record. The indices below count 32-bit words
  // from the record's opcode: the animation has its name in word 4 and its number in 5, the named
  // command its strings in 3, 4 and 5.
  const ASSeqCommand* pWalk = oSequence.GetCommand(1);
  EXPECT_EQ(pWalk->GetType(), SSEQCMD_ANIMATION);
  EXPECT_STREQ(pWalk->GetString(4), "walk");
  EXPECT_EQ(pWalk->GetInt(5), 2);
  const ASSeqCommand* pAttach = pWalk->GetNext();
  EXPECT_STREQ(pAttach->GetString(3), "attachToParentNode");
  EXPECT_STREQ(pAttach->GetString(4), "ss_farmer");
  EXPECT_STREQ(pAttach->GetString(5), "Hand");
  // Three names were given; the word after them reads as null and not as a pointer into the image.
  EXPECT_EQ(pAttach->GetString(6), nullptr);
  oSequence.Stop();

  // Other.qmx is a valid file, so the refusal comes from the image the sequence already holds.
  EXPECT_FALSE(oSequence.Load("Other.qmx", TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_STREQ(oSequence.GetName(), "SS01_start") << "the first image stays";
  EXPECT_FALSE(LoadBytes({})) << "missing or empty";
  ASSeq oMissing;
  EXPECT_FALSE(oMissing.Load("Nothing.qmx", TVector4()));
  EXPECT_FALSE(oMissing.Load("../Scene.qmx", TVector4())) << "a base name is one path component";
  EXPECT_FALSE(oMissing.Load("sub\\Scene.qmx", TVector4()));
}

TEST_F(SSeqFiles, DamagedImagesAreRefused)
{
  SSeqWriter::Layout oLayout;
  const std::vector<uint8_t> oGood = SceneWriter("Scene").Write(&oLayout);
  // The undamaged image has to load first, or the refusals below would prove nothing.
  ASSERT_TRUE(LoadBytes(oGood));
  // The data follows a header of 24 bytes. The layout's positions count from the data, so the
  // cases add this to them, while the header's own words are addressed from 0.
  const uint32_t uiData = 24;
  struct Case
  {
    const char* m_szWhat;
    std::function<void(fixtures::ByteBuffer&)> m_fnDamage;
  };
  // Each case changes one 32-bit word. Zeroing the list size at byte 4 stops that list's
  // relocation, so its pointers stay plain offsets; adding 2 to a track's start breaks the
  // alignment although the track still lies inside the data.
  const Case aCases[] = {
      {"a fix-up entry outside the data", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(uiData + oLayout.uiFixUpA, 0x7FFFFF00u); }},
      {"a fix-up list outside the data", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(0, 0x00FFFFFFu); }},
      {"a list size past the data", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(16, 0x10000000u); }},
      {"a base outside the data", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(20, 0xFFFFFFF0u); }},
      {"a relocated value of 2^31 or more", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(uiData + 0, 0x90000000u); }},
      {"a pointer left unrelocated", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(4, 0); }},
      {"a track outside the data", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(uiData + oLayout.uiOffsets + 4, 0x00100000u); }},
      {"an unaligned track", [&](fixtures::ByteBuffer& b) { b.Set<uint32_t>(uiData + oLayout.uiOffsets + 4, oLayout.oTrackStarts[1] + 2); }},
      {"opcode 14", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + oLayout.oTrackStarts[0], 14); }},
      {"a negative opcode", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + oLayout.oTrackStarts[2], -1); }},
      {"flag 256", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + oLayout.oTrackStarts[0] + 8, 256); }},
      {"a wait for flag 300", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + oLayout.oTrackStarts[0] + 12, 300); }},
      {"kind 265", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + oLayout.uiKinds + 4, 265); }},
      {"a negative track count", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + 8, -1); }},
      {"too many tracks", [&](fixtures::ByteBuffer& b) { b.Set<int32_t>(uiData + 8, 0x01000000); }},
  };
  for (const Case& rCase : aCases)
  {
    // Every case damages its own copy of the good image, so damages do not add up and a refusal
    // belongs to the case named.
    fixtures::ByteBuffer oBytes(oGood);
    rCase.m_fnDamage(oBytes);
    EXPECT_FALSE(LoadBytes(oBytes.Bytes())) << rCase.m_szWhat;
  }
  EXPECT_TRUE(m_pLog->Saw("is not a valid sequence file"));

  // A track without its end record runs off its records.
  SSeqWriter oOpen = SceneWriter("Open");
  oOpen.SetNoEnd(2);
  EXPECT_FALSE(LoadBytes(oOpen.Write()));
  // Every shorter file is refused (a short read or a cut image).
  for (size_t uiSize = 0; uiSize < oGood.size(); uiSize++)
    EXPECT_FALSE(LoadBytes(std::vector<uint8_t>(oGood.begin(), oGood.begin() + long(uiSize)))) << uiSize;
  // A list size that is not a multiple of 4 relocates the whole entries.
  fixtures::ByteBuffer oRagged(oGood);
  // For n entries the size becomes 4n + 3 bytes: still n whole entries, and the three spare bytes
  // are ignored.
  oRagged.Set<uint32_t>(4, oRagged.Get<uint32_t>(4) + 3);
  EXPECT_TRUE(LoadBytes(oRagged.Bytes()));
  fixtures::ByteBuffer oShortList(oGood);
  // One byte less, 4n - 1, leaves n - 1 whole entries.
  oShortList.Set<uint32_t>(16, oShortList.Get<uint32_t>(16) - 1);
  EXPECT_FALSE(LoadBytes(oShortList.Bytes())) << "the last entry of list B is dropped: its pointer stays an offset";
}

// Playback

TEST_F(SSeqTest, CommandsThatCompleteAtOnceRunToTheEndInOneFrame)
{
  // There is no master track here: a scene of one actor track plays and ends by itself.
  SSeqWriter oWriter("Instant");
  const int iFarmer = oWriter.AddTrack(16);
  oWriter.Position(iFarmer, 1.0f, 2.0f, 3.0f);
  oWriter.Add(iFarmer, SSEQCMD_NOP, 0, 0, {});
  oWriter.ActorBit(iFarmer, 5);
  oWriter.SetFlag(iFarmer, 7);
  oWriter.Animation(iFarmer, "walk", 1);
  oWriter.Add(iFarmer, SSEQCMD_ACTOR2, ASSeqCommand::FLAGMODE_ON_FIRST_UPDATE, 9, {});
  oWriter.Wait(iFarmer, 0, 0.0f);
  ASSeq* pScene = Play(oWriter, "Instant");
  ASSERT_NE(pScene, nullptr);
  // Play has already run a frame of no time, which begins the scene but does not end it.
  EXPECT_TRUE(pScene->IsPlaying());
  Frames(1, 1.0f / 30.0f);
  EXPECT_FALSE(pScene->IsPlaying());
  EXPECT_TRUE(pScene->GetFlags().IsSet(7));
  EXPECT_TRUE(pScene->GetFlags().IsSet(9));
  EXPECT_FALSE(m_pController->IsSeqPlaying());
  // Ending the scene does not unload it.
  EXPECT_EQ(m_pController->GetNumLoadedSequences(), 1);
}

TEST_F(SSeqTest, AMasterSetFlagTakesTwoFramesAndResetsTheWaitSum)
{
  SSeqWriter oWriter("Master");
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  oWriter.Wait(iMaster, 0, 1.0f);
  oWriter.SetFlag(iMaster, 3);
  oWriter.Wait(iMaster, 0, 0.5f);
  const int iFarmer = oWriter.AddTrack(16);
  oWriter.SetFlag(iFarmer, 4);
  oWriter.Wait(iFarmer, 0, 5.0f);
  ASSeq* pScene = Play(oWriter, "Master");
  ASSERT_NE(pScene, nullptr);
  // The target is the sum of the master's waits since its last set-flag, here the first wait
  // alone.
  EXPECT_FLOAT_EQ(pScene->GetMasterWaitTarget(), 1.0f);
  Frames(1, 0.5f);
  EXPECT_TRUE(pScene->GetFlags().IsSet(4)) << "an actor track's set-flag completes in its frame";
  EXPECT_EQ(Opcode(pScene, 1), SSEQCMD_WAIT);
  // With these the frames add up to 1.5 s, past the wait of 1 s.
  Frames(2, 0.5f);
  EXPECT_EQ(Opcode(pScene, 0), SSEQCMD_SETFLAG) << "the wait ended and the set-flag holds its first frame";
  EXPECT_TRUE(pScene->GetFlags().IsSet(3));
  EXPECT_FLOAT_EQ(pScene->GetMasterWaitTarget(), 0.0f);
  Frames(1, 0.5f);
  EXPECT_EQ(Opcode(pScene, 0), SSEQCMD_WAIT);
  // The sum began anew at the set-flag: 0.5, where 1.5 would mean that the first wait was still
  // counted.
  EXPECT_FLOAT_EQ(pScene->GetMasterWaitTarget(), 0.5f);
}

TEST_F(SSeqTest, ALabelBlocksUntilAnotherTracksJump)
{
  SSeqWriter oWriter("Label");
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  oWriter.Label(iMaster);
  const int iFarmer = oWriter.AddTrack(16);
  oWriter.Add(iFarmer, SSEQCMD_NOP, ASSeqCommand::FLAGMODE_ON_COMPLETE, 20, {});
  oWriter.Label(iFarmer);
  oWriter.SetFlag(iFarmer, 4);
  const int iPig = oWriter.AddTrack(17);
  oWriter.Wait(iPig, 0, 1.0f);
  oWriter.JumpToLabel(iPig);
  const int iCow = oWriter.AddTrack(66);
  oWriter.SetFlag(iCow, 6);
  ASSeq* pScene = Play(oWriter, "Label");
  ASSERT_NE(pScene, nullptr);
  // Three frames make 1.2 s, past the pig's wait of 1 s, but the jump moves the farmer only in the
  // fourth.
  Frames(3, 0.4f);
  EXPECT_EQ(Opcode(pScene, 1), SSEQCMD_LABEL);
  EXPECT_FALSE(pScene->GetFlags().IsSet(4));
  Frames(1, 0.4f);
  EXPECT_TRUE(pScene->GetFlags().IsSet(20));
  EXPECT_EQ(Opcode(pScene, 1), SSEQCMD_SETFLAG) << "moved past its label";
  EXPECT_EQ(Opcode(pScene, 0), SSEQCMD_LABEL) << "the master track is not jumped";
  EXPECT_EQ(Opcode(pScene, 3), SSEQCMD_END) << "a track without a label stays";
  // The jump only makes the set-flag current; the record itself runs in this next frame.
  Frames(1, 0.4f);
  EXPECT_TRUE(pScene->GetFlags().IsSet(4));
  EXPECT_TRUE(pScene->IsPlaying()) << "the master's label still holds";
}

// A track that jumps to a label of its own moves once: the record after the
// label runs, and an end record reached so counts once.
TEST_F(SSeqTest, AJumpToTheTracksOwnLabelMovesItOnce)
{
  SSeqWriter oWriter("OwnLabel");
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  oWriter.Wait(iMaster, 0, 1.0f);
  const int iFarmer = oWriter.AddTrack(16);
  oWriter.JumpToLabel(iFarmer);
  oWriter.Label(iFarmer);
  oWriter.SetFlag(iFarmer, 7);
  const int iPig = oWriter.AddTrack(17);
  oWriter.JumpToLabel(iPig);
  // The label is the pig's last written record, so its jump lands on the end record.
  oWriter.Label(iPig);
  ASSeq* pScene = Play(oWriter, "OwnLabel");
  ASSERT_NE(pScene, nullptr);
  Frames(1, 0.1f);
  EXPECT_EQ(Opcode(pScene, 1), SSEQCMD_SETFLAG) << "the record after the label is not skipped";
  EXPECT_EQ(Opcode(pScene, 2), SSEQCMD_END);
  Frames(1, 0.1f);
  EXPECT_TRUE(pScene->GetFlags().IsSet(7));
  // The scene ends when its three tracks have ended. Were the pig's end counted twice, it would
  // make three with the farmer's and could stop the scene under the master's wait.
  EXPECT_TRUE(pScene->IsPlaying()) << "the master's wait still runs";
  // Eleven frames of 0.1 s in all, past the master's wait of 1 s.
  Frames(9, 0.1f);
  EXPECT_FALSE(pScene->IsPlaying()) << "every end counted once";
}

TEST_F(SSeqTest, JumpToFlagMovesActorTracksToTheirWaitAndTheMasterToItsSetFlag)
{
  SSeqWriter oWriter("Skip");
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  oWriter.Wait(iMaster, 0, 10.0f);
  oWriter.SetFlag(iMaster, 1);
  oWriter.Wait(iMaster, 0, 10.0f);
  oWriter.SetFlag(iMaster, 3);
  const int iFarmer = oWriter.AddTrack(16);
  oWriter.Wait(iFarmer, 0, 10.0f);
  oWriter.Add(iFarmer, SSEQCMD_NOP, ASSeqCommand::FLAGMODE_ON_COMPLETE, 11, {});
  // This wait names flag 3, so it is the mark that JumpToFlag(3) looks for on an actor track; on
  // the master track the mark is the set-flag of 3.
  oWriter.Wait(iFarmer, 3, 0.0f);
  oWriter.SetFlag(iFarmer, 12);
  const int iPig = oWriter.AddTrack(17);
  oWriter.Wait(iPig, 0, 10.0f);
  ASSeq* pScene = Play(oWriter, "Skip");
  ASSERT_NE(pScene, nullptr);
  Frames(1, 0.1f);
  // Only 0.1 s of the 10 s waits has passed, so the new positions come from the jump. The records
  // passed over still set their flags: 1 on the master track, 11 on the farmer's.
  pScene->JumpToFlag(3);
  EXPECT_EQ(Opcode(pScene, 0), SSEQCMD_SETFLAG);
  EXPECT_EQ(pScene->GetCommand(0)->GetFlag(), 3);
  EXPECT_TRUE(pScene->GetFlags().IsSet(1)) << "a passed set-flag counts as run";
  EXPECT_TRUE(pScene->GetFlags().IsSet(11));
  EXPECT_EQ(Opcode(pScene, 1), SSEQCMD_WAIT);
  EXPECT_EQ(pScene->GetCommand(1)->GetInt(3), 3);
  EXPECT_EQ(Opcode(pScene, 2), SSEQCMD_WAIT) << "a track without the mark stays where it was";
  Frames(1, 0.1f);
  EXPECT_TRUE(pScene->GetFlags().IsSet(12)) << "the master's set-flag released the actor track";
}

TEST_F(SSeqTest, TheVoiceClockStretchesOrShrinksTheFrameByTheSyncRate)
{
  const float fFrame = 1.0f / 30.0f;
  struct Case
  {
    float m_fVoice;
    float m_fSync;
    float m_fExpected;
  };
  // The frame moves towards the voice by at most the sync rate's share of it. At rate 0.2 a frame
  // of 0.0333 s may change by 0.0067 s: a lead of 0.3 s is cut to that, giving 0.04 s or 0.0267 s,
  // while a lead of 0.005 s fits and is added whole.
  const Case aCases[] = {{0.3f, 0.0f, 1.2f * fFrame}, {0.0f, 0.3f, 0.8f * fFrame}, {0.005f, 0.0f, fFrame + 0.005f}, {0.0f, 0.0f, fFrame}};
  for (const Case& rCase : aCases)
  {
    // The clocks and the rate are static, shared by all sequences, so each case sets them all.
    ASSeq::ms_iVoiceSubStream = -1;
    ASSeq::ms_fSyncRate = 0.2f;
    ASSeq::ms_fVoiceClock = rCase.m_fVoice;
    ASSeq::ms_fSyncClock = rCase.m_fSync;
    ASSeq::ms_fMasterClock = 0.0f;
    EXPECT_NEAR(ASSeq::VoiceSyncDeltaTime(fFrame), rCase.m_fExpected, 1e-6f) << rCase.m_fVoice << " " << rCase.m_fSync;
  }
  // The last case's clocks must not reach the scene played next.
  ASSeq::ms_fVoiceClock = ASSeq::ms_fSyncClock = 0.0f;

  SSeqWriter oWriter("Rates");
  oWriter.Wait(oWriter.AddTrack(ASSeq::KIND_MASTER), 0, 10.0f);
  ASSeq* pScene = Play(oWriter, "Rates");
  ASSERT_NE(pScene, nullptr);
  for (float fRate : {0.0f, 1.0f, 2.0f, 0.5f})
  {
    pScene->Stop();
    ASSERT_TRUE(pScene->Start(0.0f, fRate));
    // Of these rates only 0.5, strictly between 0 and 1, is taken; 0, 1 and 2 fall back to 0.2.
    EXPECT_FLOAT_EQ(ASSeq::ms_fSyncRate, fRate == 0.5f ? 0.5f : 0.2f) << fRate;
  }
  pScene->Stop();
  // Stop puts the default back after the 0.5 of the last round.
  EXPECT_FLOAT_EQ(ASSeq::ms_fSyncRate, 0.2f);
}

namespace {
// The real time the test pretends, in seconds. It lives outside the test so that the lambda given
// to SetRealClock can read it without a capture.
float s_fSSeqTestSeconds = 0.0f;
}  // namespace

TEST_F(SSeqTest, AVoiceThatNeverStartsStopsBlockingAfterFiveRealSeconds)
{
  // TearDown takes this clock away again.
  ASSeq::SetRealClock([] { return s_fSSeqTestSeconds; });
  s_fSSeqTestSeconds = 100.0f;
  SSeqWriter oWriter("Voice");
  // The voice track comes first here, so it is track 0 and the master is track 1.
  const int iVoice = oWriter.AddTrack(ASSeq::KIND_VOICE);
  oWriter.Sound(iVoice, 21, 0);
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  oWriter.Wait(iMaster, 0, 0.2f);
  ASSeq* pScene = Play(oWriter, "Voice");
  ASSERT_NE(pScene, nullptr);
  Frames(1, 0.1f);
  EXPECT_TRUE(pScene->IsWaitingForVoice());
  EXPECT_EQ(ASSeq::ms_iVoiceSubStream, 21);
  const float fMasterTime = pScene->GetTrackTime(1);
  // 4.9 s after the wait began at 100: still within the five seconds.
  s_fSSeqTestSeconds = 104.9f;
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(pScene->GetTrackTime(1), fMasterTime) << "no track advances while the voice is awaited";
  EXPECT_FALSE(m_pLog->Saw("did not start"));
  // 5.1 s have now passed on the real clock but only about half a second of frames, so the limit
  // cannot come from the frame time.
  s_fSSeqTestSeconds = 105.1f;
  Frames(1, 0.1f);
  EXPECT_TRUE(m_pLog->Saw("voice-over 21 did not start"));
  EXPECT_FALSE(pScene->IsWaitingForVoice());
  EXPECT_EQ(ASSeq::ms_iVoiceSubStream, -1);
  EXPECT_EQ(Opcode(pScene, 0), SSEQCMD_END) << "the sound command completed";
  // Another 0.3 s is enough for the master's wait of 0.2 s, which was held while the voice was
  // awaited.
  Frames(3, 0.1f);
  EXPECT_FALSE(pScene->IsPlaying());
}

}  // namespace sseqtest
