// The music streams: their descriptions, the states of an open, play,
// stop and close, the layers' volumes and the shared pause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "FMOD/FMOD.h"
#include "FMOD/FMODLayer.h"
#include "Fixtures/FSBWriter.h"
#include "Fixtures/MultiplexStreamWriter.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TNoticeRecord.h"
#include "support/TSoundCues.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::MultiplexStreamDesc;

namespace {

// Runs the player on files written into a temporary folder, and reads its effect back from its
// states and from the sound calls the FMOD layer records. The fixture writes the sound file and
// the description table first, then makes the player, which has its entries as soon as it exists.
// Opening takes time: a selection starts it, updates poll it, and a play succeeds once the state
// is ready. The pause is a static count shared by the tests, so it is reset after every test.
class AMultiplexStreamPlayerTest : public ::testing::Test
{
protected:
  // The members are built before this body runs, so m_oFolder and m_oFiles are in place when the
  // relative folder is made.
  AMultiplexStreamPlayerTest() { std::filesystem::create_directories("data/sound/fsb"); }
  // The count is static and outlives the player. The pause test ends paused, and without this
  // reset a stream played by a later test would start silent.
  ~AMultiplexStreamPlayerTest() override { AMultiplexStreamPlayer::ResetPauseCount(); }

  static void WriteStreamFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
  {
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the path cache is flushed.
    std::ofstream(a_rPath, std::ios::binary).write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
    Win32Layer::FlushPathCache();
  }
  // Streams "day" (two music layers at 0.8 and 1, two rain layers) and
  // "night", each with a sound file of four sub-channels; then the player.
  void MakePlayer(std::vector<MultiplexStreamDesc> a_aStreams = {}, const std::vector<std::pair<std::string, fixtures::PropertyNode>>& a_rOthers = {})
  {
    const fixtures::FSBWriter::Entry oTone = fixtures::FSBWriter::Tone("t", 440.0f, 22050, 0.5f);
    // Written even when a test brings its own descriptions, because those may name layers.fsb too.
    WriteStreamFile("data/sound/fsb/layers.fsb", fixtures::FSBWriter::Write({fixtures::FSBWriter::Interleave("layers", {oTone, oTone, oTone, oTone})}));
    if (a_aStreams.empty())
    {
      // Two pans and two maximum volumes for four layers: the last two layers must get defaults.
      MultiplexStreamDesc oDay{"day", "data/sound/fsb/layers.fsb", {"Music", "Music", "Ingame", "Ingame"}, {0, 255}, {0.8f, 1.0f}, true, 500};
      // Everything after the categories is left out, so this entry shows the defaults for looping
      // and buffer size.
      MultiplexStreamDesc oNight{"night", "data/sound/fsb/layers.fsb", {"Music", "Music", "Ingame", "Ingame"}, {}, {}, {}, {}};
      a_aStreams = {oDay, oNight};
    }
    // The other properties share the table with the streams and get the entries after them, so
    // with the two default streams the first one is entry 2.
    WriteStreamFile("data/sound/multiplexstreams.kvz", fixtures::WriteMultiplexStreams(a_aStreams, a_rOthers));
    m_pPlayer = std::make_unique<AMultiplexStreamPlayer>();
  }
  // Selected and polled until ready.
  void Open(const char* a_szName)
  {
    m_pPlayer->SelectStream(a_szName);
    // At most three updates. A refused file stays in STATE_OPENING, and a loop without this bound
    // would not end.
    for (int i = 0; i < 3 && m_pPlayer->GetState() == AMultiplexStreamPlayer::STATE_OPENING; i++) m_pPlayer->Update(0.0f);
  }
  // The volumes (0-255) the last a_iCount FSOUND_SetVolume calls sent.
  static std::vector<int> SentVolumes(size_t a_uiCount)
  {
    std::vector<int> aVolumes;
    // The volume follows the first comma of the recorded call, and stoi stops at the first
    // character that is no digit.
    for (const std::string& rCall : FMODLayer::FindCalls("FSOUND_SetVolume(")) aVolumes.push_back(std::stoi(rCall.substr(rCall.find(',') + 1)));
    // The record grows through the whole test, so the older calls are dropped. If fewer were made
    // than asked for, the list is shorter and a comparison fails.
    if (aVolumes.size() > a_uiCount) aVolumes.erase(aVolumes.begin(), aVolumes.end() - std::ptrdiff_t(a_uiCount));
    return aVolumes;
  }

  // The order of the members matters: they are destroyed from the last to the first, so the player
  // goes while the sound system and its files still exist.
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TSoundCues m_oSound;
  std::unique_ptr<AMultiplexStreamPlayer> m_pPlayer;
};

TEST_F(AMultiplexStreamPlayerTest, DescriptionsAreReadWithTheirDefaults)
{
  MakePlayer();
  ASSERT_EQ(m_pPlayer->GetNumEntries(), 2);
  const AMultiplexStreamPlayer::MultiplexStream* pDay = m_pPlayer->GetEntry(0);
  EXPECT_EQ(pDay->m_iNumSubChannels, 4);
  EXPECT_EQ(pDay->m_pPans[1], 255);
  // The third layer has no pan of its own and gets the middle, 128.
  EXPECT_EQ(pDay->m_pPans[2], 128);
  EXPECT_FLOAT_EQ(pDay->m_pMaxVolumes[0], 0.8f);
  EXPECT_FLOAT_EQ(pDay->m_pMaxVolumes[3], 1.0f);
  EXPECT_TRUE(pDay->m_bLoop);
  EXPECT_EQ(pDay->m_iBufferSize, 500);
  // "night" gives no buffer size, so it gets 2000.
  EXPECT_EQ(m_pPlayer->GetEntry(1)->m_iBufferSize, 2000);
  EXPECT_FALSE(m_pPlayer->GetEntry(1)->m_bLoop);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
}

TEST_F(AMultiplexStreamPlayerTest, PlayWaitsForTheOpenAndTheLayersTakeCategoryMaximumAndVolume)
{
  MakePlayer();
  m_oSound->SetCategoryVolume("Music", 0.5f, 0.0f);
  // "DAY" finds the entry "day": names are matched without regard to case.
  m_pPlayer->SelectStream("DAY");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_OPENING);
  // A play during the open is refused and not remembered, so the caller has to ask again once the
  // state is ready.
  EXPECT_FALSE(m_pPlayer->Play(1.0f)) << "no update has seen the open";
  m_pPlayer->Update(0.0f);
  m_pPlayer->Update(0.0f);
  ASSERT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_READY);
  ASSERT_TRUE(m_pPlayer->Play(1.0f));
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_PLAYING);
  EXPECT_EQ(m_pPlayer->GetNumSubChannels(), 4);
  // One call a sub-channel: 0.5 x 0.8 x 1.0 x 255, 0.5 x 255, then the
  // "Ingame" layers in full.
  EXPECT_EQ(SentVolumes(4), (std::vector<int>{102, 127, 255, 255}));
  EXPECT_FALSE(FSOUND_GetPaused(m_pPlayer->GetChannel()));

  // Clamped before use and before being kept.
  m_pPlayer->SetChannelVolume(3.0f, 1, TTRUE);
  EXPECT_FLOAT_EQ(m_pPlayer->GetChannelVolume(1), 1.0f);
  // -1 becomes 0 before it is sent, so FMOD gets 0 and the layer keeps 0.
  m_pPlayer->SetChannelVolume(-1.0f, 2, TTRUE);
  EXPECT_EQ(SentVolumes(1), std::vector<int>{0});
  EXPECT_FLOAT_EQ(m_pPlayer->GetChannelVolume(2), 0.0f);
  // With TFALSE the volume is not stored, so layer 3 still reports the 1.0 that the play gave it.
  m_pPlayer->SetChannelVolume(0.5f, 3, TFALSE);
  EXPECT_FLOAT_EQ(m_pPlayer->GetChannelVolume(3), 1.0f) << "not kept";
  // The layers are numbered 0 to 3, so 4 is one past the end and the call returns 0.
  EXPECT_EQ(m_pPlayer->SetChannelVolume(0.5f, 4, TTRUE), 0);

  // Stopped playing, kept open; ready again once the layer says so.
  m_pPlayer->StopPlayback();
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_STOPPING);
  m_pPlayer->Update(0.0f);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_READY);
  // Closing without waiting closes at the next update and forgets the entry.
  m_pPlayer->Stop(TFALSE);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSING);
  // The entry is forgotten at once, while the state still has to go from closing to closed in the
  // next update.
  EXPECT_EQ(m_pPlayer->GetCurrentEntry(), -1);
  m_pPlayer->Update(0.0f);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
  EXPECT_EQ(m_pPlayer->GetChannelVolume(0), 0.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AMultiplexStreamPlayerTest, SelectingTheOpenStreamKeepsItAndAnotherClosesItFirst)
{
  MakePlayer();
  Open("day");
  ASSERT_TRUE(m_pPlayer->Play(1.0f));
  // Calls are recorded from the start of the test, so the closes are compared with this count and
  // not with zero.
  const size_t uiCloses = FMODLayer::FindCalls("FSOUND_Stream_Close").size();
  m_pPlayer->SelectStream("Day");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_PLAYING);
  // The old stream is closed inside this call, with no update between: on return the new one is
  // already opening.
  m_pPlayer->SelectStream("night");
  EXPECT_EQ(FMODLayer::FindCalls("FSOUND_Stream_Close").size(), uiCloses + 1);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_OPENING);
  EXPECT_EQ(m_pPlayer->GetCurrentEntry(), 1);
  // A name no stream has closes the open one and opens nothing.
  m_pPlayer->SelectStream("dusk");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
}

TEST_F(AMultiplexStreamPlayerTest, TwoPausesAndOneResumeStayPausedAndAStreamPlayedPausedWaits)
{
  MakePlayer();
  // Paused before any stream is open. The count is 1, and the later play has to look at it.
  m_pPlayer->SetPaused(TTRUE);
  Open("day");
  ASSERT_TRUE(m_pPlayer->Play(1.0f));
  EXPECT_TRUE(FSOUND_GetPaused(m_pPlayer->GetChannel())) << "played while paused";
  m_pPlayer->SetPaused(TTRUE);
  // Two pauses and one resume leave the count at 1, so the channel stays paused until the next
  // resume brings it to 0.
  m_pPlayer->SetPaused(TFALSE);
  EXPECT_TRUE(AMultiplexStreamPlayer::IsPaused());
  EXPECT_TRUE(FSOUND_GetPaused(m_pPlayer->GetChannel()));
  m_pPlayer->SetPaused(TFALSE);
  EXPECT_FALSE(FSOUND_GetPaused(m_pPlayer->GetChannel()));
  // A resume too many does nothing.
  m_pPlayer->SetPaused(TFALSE);
  // Had the extra resume taken the count to -1, this pause would only bring it back to 0 and the
  // stream would play on.
  m_pPlayer->SetPaused(TTRUE);
  EXPECT_TRUE(FSOUND_GetPaused(m_pPlayer->GetChannel()));
  // The system's pause arrives the same way.
  m_pPlayer->SetPaused(TFALSE);
  TBOOL bPause = TTRUE;
  // The player hears the system manager's emitter, and the pause has taken effect when Throw
  // returns.
  g_oSystemManager.GetPauseEmitter().Throw(&bPause);
  EXPECT_TRUE(AMultiplexStreamPlayer::IsPaused());
}

TEST_F(AMultiplexStreamPlayerTest, DataBeyondTheTableIsClampedAndAStreamWithoutItsFileStaysClosed)
{
  std::vector<MultiplexStreamDesc> aStreams;
  // Eighteen streams, one more than the table takes, with one category each but three pans and
  // three volumes.
  for (int i = 0; i < 18; i++) aStreams.push_back({"s" + std::to_string(i), "data/sound/fsb/layers.fsb", {"Music"}, {0, 255, 7}, {0.5f, 0.5f, 0.5f}, {}, {}});
  aStreams[1].oFSB = "";
  MakePlayer(aStreams);
  EXPECT_EQ(m_pPlayer->GetNumEntries(), AMultiplexStreamPlayer::MAX_NUM_STREAMS);
  // The categories decide the number of layers; the surplus pans and volumes do not add any.
  EXPECT_EQ(m_pPlayer->GetEntry(0)->m_iNumSubChannels, 1);
  EXPECT_EQ(m_pPlayer->GetEntry(0)->m_pPans[0], 0);
  m_pPlayer->SelectStream("s17");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED) << "beyond the seventeen";
  // This entry is in the table, but with no file to open the selection is dropped and no entry is
  // current.
  m_pPlayer->SelectStream("s1");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
  EXPECT_EQ(m_pPlayer->GetCurrentEntry(), -1);
  // One layer named, four in the file: only the named one is set.
  Open("s0");
  ASSERT_TRUE(m_pPlayer->Play(1.0f));
  EXPECT_EQ(m_pPlayer->GetNumSubChannels(), 1);
  // The file has a sub-channel 1, but the description has one layer, so the volume is refused.
  EXPECT_EQ(m_pPlayer->SetChannelVolume(1.0f, 1, TTRUE), 0);
}

// A music stream of 140 MB (over half the heap) opens at once and plays from
// its file: a window of it is in memory, not the stream.
TEST_F(AMultiplexStreamPlayerTest, ALongStreamPlaysFromItsFile)
{
  const fixtures::FSBWriter::Entry oLayer = fixtures::FSBWriter::Constant("t", 2000, 44100, 4410);
  std::vector<uint8_t> oBytes = fixtures::FSBWriter::Write({fixtures::FSBWriter::Interleave("long", {oLayer, oLayer, oLayer, oLayer})});
  // Four 16-bit layers make 8 bytes a frame, so 140 MB is 18350080 frames.
  const uint32_t uiFrames = (140u << 20) / 8;
  // The header still counts the 4410 frames written; it is patched to claim the full length.
  memcpy(oBytes.data() + 16 + 40, &uiFrames, 4);
  WriteStreamFile("data/sound/fsb/long.fsb", oBytes);
  // Growing a file with truncate adds bytes that read as zero, so the full length exists without
  // 140 MB being built in memory. The sound is in the first 4410 frames.
  ASSERT_EQ(truncate("data/sound/fsb/long.fsb", off_t(64) + off_t(uiFrames) * 8), 0);
  MakePlayer({{"long", "data/sound/fsb/long.fsb", {"Music", "Music", "Ingame", "Ingame"}, {}, {}, true, {}}});
  Open("long");
  ASSERT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_READY);
  ASSERT_TRUE(m_pPlayer->Play(1.0f));
  std::vector<int16_t> oFrames;
  FMODLayer::Mix(4410, &oFrames);
  EXPECT_TRUE(FSOUND_IsPlaying(m_pPlayer->GetChannel()));
  // The mix holds two samples a frame, so this is the first sample of frame 100, well inside the
  // part with sound.
  EXPECT_NE(oFrames[2 * 100], 0) << "its first tenth of a second is heard";
  unsigned int uiCurrent = 0;
  FSOUND_GetMemoryStats(&uiCurrent, nullptr);
  // Under 4 MB in use against a file of 140 MB: the stream was not loaded whole.
  EXPECT_LT(uiCurrent, 4u << 20);
  m_pPlayer->Stop(TTRUE);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

// A stream whose file is refused (a pipe) stays opening and silent, and a
// line says why.
TEST_F(AMultiplexStreamPlayerTest, ARefusedStreamIsToldAndStaysSilent)
{
  MakePlayer({{"pipe", "data/sound/fsb/pipe.fsb", {"Music"}, {}, {}, {}, {}}});
  // A plain open of a pipe for reading waits until something opens it for writing, so a player
  // that tried it would hang here.
  ASSERT_EQ(mkfifo("data/sound/fsb/pipe.fsb", 0600), 0);
  // The pipe was not made through WriteStreamFile, so the cache has to be flushed by hand.
  Win32Layer::FlushPathCache();
  testsupport::TNoticeRecord oNotices;
  Open("pipe");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_OPENING);
  EXPECT_FALSE(m_pPlayer->Play(1.0f));
  // Told once, although the state was polled several times.
  EXPECT_EQ(oNotices.Count("pipe.fsb: no regular file, or not readable, refused"), 1) << oNotices.Text();
  // A stream that never became ready can still be closed, and this call closes it without an
  // update.
  m_pPlayer->Stop(TTRUE);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AMultiplexStreamPlayerTest, OtherPropertiesOfMainLeaveEmptyEntries)
{
  MakePlayer({}, {{"Comment", fixtures::PropertyNode::String("not a stream")}});
  // Two streams and the string: a property that is no stream still takes an entry, with no layers
  // in it.
  EXPECT_EQ(m_pPlayer->GetNumEntries(), 3);
  EXPECT_EQ(m_pPlayer->GetEntry(2)->m_iNumSubChannels, 0);
  m_pPlayer->SelectStream("");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
}

}  // namespace
