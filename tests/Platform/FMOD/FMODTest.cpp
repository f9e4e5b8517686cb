// The FMOD stand-in: containers (banks in place, streams from their files),
// the mixer's rate, volume, pan, loops and 3D gain, stale handles, open
// states, reserved channels and SDL output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/TMemory.h"
#include "FMOD/FMOD.h"
#include "FMOD/FMODFSB.h"
#include "FMOD/FMODLayer.h"
#include "FMOD/FMODPrivate.h"
#include "Fixtures/FSBWriter.h"
#include "support/TNoticeRecord.h"
#include "support/TSmallHeap.h"
#include "support/TTempFolder.h"

namespace {

using fixtures::FSBWriter;

// Goes through a std::string built from the iterator range, so zero bytes inside a container
// survive. The name is relative: later calls such as truncate("cut.fsb") find the same file, so a
// TTempFolder has to be alive while this is used.
void FMODTestWrite(const std::string& a_rName, const std::vector<uint8_t>& a_rBytes)
{
  testsupport::TTempFolder::WriteFile(a_rName, std::string(a_rBytes.begin(), a_rBytes.end()));
}

// Fixture for the tests that drive the mixer by hand. They call FMODLayer::Mix with an exact
// number of frames and look at the result, so no test here waits for real time to pass.
class FMODTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Scripted mode is chosen before the set-up. The tests count on its 44,100 Hz output, where
    // 44,100 mixed frames are one second, and on its eight channels.
    FMODLayer::SetScripted(true);
    ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
  }
  // Scripted mode is a global switch, so it is put back here for the plain TEST cases below that
  // need it off.
  void TearDown() override { FMODLayer::SetScripted(false); }

  // A module of the container's entries, polled until ready.
  FMUSIC_MODULE* Load(const std::vector<FSBWriter::Entry>& a_rEntries)
  {
    // Every call writes the same bank.fsb again, so a test that needs two files at once has to
    // name them itself.
    FMODTestWrite("bank.fsb", FSBWriter::Write(a_rEntries));
    FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx("bank.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
    EXPECT_NE(pModule, nullptr);
    // The two polls belong to the contract: with no script for the name, an opening reports
    // pending once and is ready at the next poll. A third state or an extra pending poll would
    // fail here, before the test's own checks.
    EXPECT_EQ(FMUSIC_GetOpenState(pModule), FSOUND_OPEN_PENDING);
    EXPECT_EQ(FMUSIC_GetOpenState(pModule), FSOUND_OPEN_READY);
    return pModule;
  }

  // As a member it exists before SetUp runs and goes after TearDown, so the files outlast every
  // step of a test's body.
  testsupport::TTempFolder m_oFolder;
};

// Mean absolute level of one side of interleaved frames.
double FMODTestLevel(const std::vector<int16_t>& a_rFrames, int a_iSide)
{
  double dSum = 0.0;
  for (size_t i = size_t(a_iSide); i < a_rFrames.size(); i += 2) dSum += std::abs(a_rFrames[i]);
  return dSum / double(a_rFrames.size() / 2);
}

}  // namespace

TEST_F(FMODTest, ASampleAtTwiceItsRateEndsInHalfItsTimeAndItsHandleStaysStale)
{
  // 22,050 frames at 22,050 Hz last a second, or 44,100 output frames. Played at 44,100 Hz, each
  // output frame uses one source frame, so the sound ends after 22,050: still playing at 22,040,
  // over by 22,060.
  FMUSIC_MODULE* pModule = Load({FSBWriter::Constant("one", 1000, 22050, 22050)});
  ASSERT_EQ(FMUSIC_GetNumSamples(pModule), 1);
  FSOUND_SAMPLE* pSample = FMUSIC_GetSample(pModule, 0);
  int iRate = 0;
  ASSERT_TRUE(FSOUND_Sample_GetDefaults(pSample, &iRate, nullptr, nullptr, nullptr));
  EXPECT_EQ(iRate, 22050);
  EXPECT_STREQ(FSOUND_Sample_GetName(pSample), "one");

  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false);
  ASSERT_GE(iHandle, 0);
  FSOUND_SetFrequency(iHandle, 44100);
  FMODLayer::Mix(22050 - 10);
  EXPECT_TRUE(FSOUND_IsPlaying(iHandle));
  FMODLayer::Mix(20);
  EXPECT_FALSE(FSOUND_IsPlaying(iHandle));

  // The channel is taken again: the old handle stays stale.
  const int iAgain = FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false);
  ASSERT_GE(iAgain, 0);
  EXPECT_NE(iAgain, iHandle);
  // The low 12 bits of a handle are the channel's number; the bits above them tell one use of the
  // channel from the next. Equal low bits with different handles show that the same channel was
  // really reused, without which the stale checks would prove little.
  EXPECT_EQ(iAgain & 0xFFF, iHandle & 0xFFF);
  EXPECT_FALSE(FSOUND_IsPlaying(iHandle));
  // A stale handle must be refused, or a late volume change meant for the ended sound would fall
  // on the new one.
  EXPECT_FALSE(FSOUND_SetVolume(iHandle, 10));
  EXPECT_TRUE(FSOUND_IsPlaying(iAgain));
  EXPECT_TRUE(FMUSIC_FreeSong(pModule));
  EXPECT_FALSE(FSOUND_IsPlaying(iAgain)) << "freeing the bank stops its channels";
}

// The output thread never allocates: a mix longer than the buffer reserved
// when the output opened runs in pieces through that same buffer.
TEST_F(FMODTest, LongMixesRunInPiecesThroughTheBufferReservedAtInit)
{
  // Held by reference, with the data pointer taken before the mix: a reallocation would move the
  // storage and show up as a different pointer. The capacity is twice the frame count because each
  // frame has a left and a right sample.
  const auto& rBuffer = FMODState::Get().oMixBuffer;
  ASSERT_GE(rBuffer.capacity(), size_t(FMODState::MIX_BUFFER_FRAMES) * 2);
  const int32_t* pBuffer = rBuffer.data();
  FMUSIC_MODULE* pModule = Load({FSBWriter::Constant("long", 1000, 44100, 44100)});
  ASSERT_GE(FSOUND_PlaySoundEx(FSOUND_FREE, FMUSIC_GetSample(pModule, 0), nullptr, false), 0);
  // Three whole buffers and seven frames, so the last piece is a short one and the split is tested
  // at its remainder too.
  const int iFrames = 3 * FMODState::MIX_BUFFER_FRAMES + 7;
  std::vector<int16_t> oFrames;
  FMODLayer::Mix(iFrames, &oFrames);
  ASSERT_EQ(oFrames.size(), size_t(iFrames) * 2);
  EXPECT_EQ(rBuffer.data(), pBuffer);
  // Every piece carries the tone: the last frames as loud as the first.
  EXPECT_NE(oFrames.front(), 0);
  // The last element is the right sample of the last frame, so it is compared with element 1, the
  // right sample of the first. The sound has 44,100 frames, and the mix has to end within them for
  // the two to match.
  EXPECT_EQ(oFrames.back(), oFrames[1]);
  FMUSIC_FreeSong(pModule);
}

TEST_F(FMODTest, VolumeAndPanScaleTheSides)
{
  FMUSIC_MODULE* pModule = Load({FSBWriter::Constant("level", 10000, 44100, 44100)});
  // Started paused, so volume and pan are in place before the first audible frame.
  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, FMUSIC_GetSample(pModule, 0), nullptr, true);
  FSOUND_SetVolume(iHandle, 128);
  FSOUND_SetPan(iHandle, 0);
  std::vector<int16_t> oFrames;
  FMODLayer::Mix(100, &oFrames);
  EXPECT_EQ(FMODTestLevel(oFrames, 0), 0.0) << "paused";
  FSOUND_SetPaused(iHandle, false);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  // Volume runs to 255: 10000 * 128 / 255 is about 5019.6. The tolerance of 2 leaves room for
  // rounding to whole samples. Pan 0 is fully left, so the right side must be exactly zero.
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 10000.0 * 128 / 255, 2.0);
  EXPECT_EQ(FMODTestLevel(oFrames, 1), 0.0);

  FSOUND_SetVolume(iHandle, 255);
  // The middle position gives both sides the full 10000, not half each; centring a sound does not
  // make it quieter on either side.
  FSOUND_SetPan(iHandle, 128);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 10000.0, 2.0);
  EXPECT_NEAR(FMODTestLevel(oFrames, 1), 10000.0, 2.0);
  FMUSIC_FreeSong(pModule);
}

TEST_F(FMODTest, SubChannelsHaveTheirOwnVolumeAndPan)
{
  // Four sub-channels, as a music stream with a rain layer: 1000, 2000,
  // 4000, 8000.
  FMUSIC_MODULE* pModule = Load({FSBWriter::Interleave("four", {FSBWriter::Constant("a", 1000, 44100, 4410), FSBWriter::Constant("b", 2000, 44100, 4410),
                                                                FSBWriter::Constant("c", 4000, 44100, 4410), FSBWriter::Constant("d", 8000, 44100, 4410)})});
  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, FMUSIC_GetSample(pModule, 0), nullptr, false);
  ASSERT_EQ(FSOUND_GetNumSubChannels(iHandle), 4);
  int aiSub[4];
  for (int i = 0; i < 4; i++)
  {
    aiSub[i] = FSOUND_GetSubChannel(iHandle, i);
    ASSERT_GE(aiSub[i], 0);
    // A sub-channel's handle differs from its channel's, and the same volume and pan calls take
    // both. That is how one layer can be changed without touching the others.
    EXPECT_NE(aiSub[i], iHandle);
  }
  EXPECT_EQ(FSOUND_GetSubChannel(iHandle, 4), -1);
  EXPECT_EQ(FSOUND_GetSubChannel(aiSub[0], 0), -1) << "a sub-channel has none";

  // Even sub-channels on the left, odd ones on the right.
  std::vector<int16_t> oFrames;
  FMODLayer::Mix(100, &oFrames);
  // The left is 1000 + 4000 from sub-channels 0 and 2, the right 2000 + 8000 from 1 and 3.
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 5000.0, 2.0);
  EXPECT_NEAR(FMODTestLevel(oFrames, 1), 10000.0, 2.0);

  // The rain layer silenced leaves the music; the channel's volume stays.
  FSOUND_SetVolume(aiSub[2], 0);
  FSOUND_SetVolume(aiSub[3], 0);
  // The two volumes are kept apart and multiplied in the mix. Were the sub-channel's volume
  // written to its channel, the whole stream would fall silent here.
  EXPECT_EQ(FSOUND_GetVolume(iHandle), 255);
  EXPECT_EQ(FSOUND_GetVolume(aiSub[3]), 0);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 1000.0, 2.0);
  EXPECT_NEAR(FMODTestLevel(oFrames, 1), 2000.0, 2.0);

  // A sub-channel's pan puts it on both sides; the channel's volume scales all.
  FSOUND_SetPan(aiSub[0], 128);
  EXPECT_EQ(FSOUND_GetPan(aiSub[0]), 128);
  // An odd sub-channel starts at pan 255, fully right, and moving its neighbour does not change
  // it.
  EXPECT_EQ(FSOUND_GetPan(aiSub[1]), 255);
  FSOUND_SetVolume(iHandle, 51);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  // 51 / 255 is a fifth. The centred sub-channel gives its full 1000 to both sides, so the left is
  // 1000 / 5 = 200 and the right (1000 + 2000) / 5 = 600.
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 1000.0 * 51 / 255, 2.0);
  EXPECT_NEAR(FMODTestLevel(oFrames, 1), (1000.0 + 2000.0) * 51 / 255, 2.0);

  // A sub-channel's handle goes stale with its channel.
  FSOUND_StopSound(iHandle);
  EXPECT_FALSE(FSOUND_SetVolume(aiSub[0], 255));
  FMUSIC_FreeSong(pModule);
}

TEST_F(FMODTest, LoopedSamplesPlayOnAndThreeDGainFallsWithDistance)
{
  FMUSIC_MODULE* pModule = Load({FSBWriter::Constant("hum", 8000, 44100, 441)});
  FSOUND_SAMPLE* pSample = FMUSIC_GetSample(pModule, 0);
  // The loop setting is a group of bits within the mode: the old choice is cleared before the new
  // one is set, and the other mode bits are kept. Without the loop, 441 frames would be used up
  // before the distance checks below.
  FSOUND_Sample_SetMode(pSample, (FSOUND_Sample_GetMode(pSample) & ~FSOUND_LOOP_BITS) | FSOUND_LOOP_NORMAL);
  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false);
  // Gain is the minimum distance over the real one, held at 1 inside the minimum. With a minimum
  // of 2, distance 1 leaves 8000 as it is, distance 8 gives 8000 * 2 / 8 = 2000, and distance 4
  // gives 4000.
  FSOUND_3D_SetMinMaxDistance(iHandle, 2.0f, 100.0f);
  const float aNear[3] = {0.0f, 0.0f, 1.0f};
  FSOUND_3D_SetAttributes(iHandle, aNear, nullptr);
  std::vector<int16_t> oFrames;
  FMODLayer::Mix(4410, &oFrames);
  EXPECT_TRUE(FSOUND_IsPlaying(iHandle)) << "ten times its length";
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 8000.0, 2.0) << "inside the minimum distance";

  const float aFar[3] = {0.0f, 0.0f, 8.0f};
  FSOUND_3D_SetAttributes(iHandle, aFar, nullptr);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 8000.0 * 2.0 / 8.0, 2.0);

  // To the listener's right (up x forward = +x): the right side only.
  const float aRight[3] = {4.0f, 0.0f, 0.0f};
  FSOUND_3D_SetAttributes(iHandle, aRight, nullptr);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  EXPECT_EQ(FMODTestLevel(oFrames, 0), 0.0);
  EXPECT_NEAR(FMODTestLevel(oFrames, 1), 8000.0 / 2.0, 2.0);

  // Just past the maximum of 100 the sound is cut to silence. The falling gain alone would still
  // leave about 158 of the 8000 at distance 101.
  const float aBeyond[3] = {0.0f, 0.0f, 101.0f};
  FSOUND_3D_SetAttributes(iHandle, aBeyond, nullptr);
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  EXPECT_EQ(FMODTestLevel(oFrames, 0) + FMODTestLevel(oFrames, 1), 0.0);
  FSOUND_StopSound(iHandle);
  EXPECT_FALSE(FSOUND_IsPlaying(iHandle));
  FMUSIC_FreeSong(pModule);
}

TEST_F(FMODTest, ReservedChannelsAreNotGivenOutAndChannelsRunOut)
{
  FMUSIC_MODULE* pModule = Load({FSBWriter::Constant("c", 1, 44100, 44100)});
  FSOUND_SAMPLE* pSample = FMUSIC_GetSample(pModule, 0);
  // Channel 0 of the eight is set aside, so seven automatic plays must succeed and the eighth must
  // fail. Nothing is mixed in between, so no sound can end and free a channel.
  EXPECT_TRUE(FSOUND_SetReserved(0, true));
  EXPECT_TRUE(FSOUND_GetReserved(0));
  std::vector<int> oHandles;
  for (int i = 0; i < 7; i++)
  {
    oHandles.push_back(FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false));
    EXPECT_NE(oHandles.back() & 0xFFF, 0);
  }
  EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false), -1) << "eight channels, one reserved";
  EXPECT_GE(FSOUND_PlaySoundEx(0, pSample, nullptr, false), 0) << "a reserved channel is taken by its number";
  // Stops the reserved channel as well as the seven others, which is why the count must come back
  // as zero.
  FSOUND_StopSound(FSOUND_ALL);
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 0);
  FMUSIC_FreeSong(pModule);
}

TEST_F(FMODTest, BadContainersFailAndScriptedOpensWait)
{
  // Missing or a folder: no module; not a container: opens, then fails.
  EXPECT_EQ(FMUSIC_LoadSongEx("missing.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0), nullptr);
  testsupport::TTempFolder::MakeFolder("folder.fsb");
  EXPECT_EQ(FMUSIC_LoadSongEx("folder.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0), nullptr);
  EXPECT_EQ(FSOUND_Stream_Open("folder.fsb", FSOUND_NONBLOCKING, 0, 0), nullptr);
  std::vector<uint8_t> oBytes = FSBWriter::Write({FSBWriter::Constant("a", 1, 44100, 100)});
  // Two bytes are one 16-bit sample, so the header and the table are whole and the last entry's
  // data runs just past the end.
  oBytes.resize(oBytes.size() - 2);
  FMODTestWrite("short.fsb", oBytes);
  FMUSIC_MODULE* pShort = FMUSIC_LoadSongEx("SHORT.FSB", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  ASSERT_NE(pShort, nullptr) << "names resolve regardless of case";
  EXPECT_EQ(FMUSIC_GetOpenState(pShort), FSOUND_OPEN_PENDING);
  // The failure comes at the second poll, just when a good file would be ready. The module exists
  // all the same: it reports no samples and still has to be freed.
  EXPECT_EQ(FMUSIC_GetOpenState(pShort), FSOUND_OPEN_FAILED);
  EXPECT_EQ(FMUSIC_GetNumSamples(pShort), 0);
  FMUSIC_FreeSong(pShort);

  // A container inside a larger file, at an offset and length.
  std::vector<uint8_t> oInner = FSBWriter::Write({FSBWriter::Constant("x", 1, 44100, 10), FSBWriter::Constant("y", 1, 44100, 10)});
  // Seven bytes in front and five behind. Offsets inside the container count from its own start,
  // so the stream has to add the 7, and its samples lie at odd places in the file.
  std::vector<uint8_t> oOuter(7, 0xEE);
  oOuter.insert(oOuter.end(), oInner.begin(), oInner.end());
  oOuter.resize(oOuter.size() + 5, 0xEE);
  FMODTestWrite("pack.bin", oOuter);
  // Scripted under the file's name before the opening: three pending polls, then the given state.
  FMODLayer::ScriptOpenState("pack.bin", 3, FSOUND_OPEN_READY);
  FSOUND_STREAM* pStream = FSOUND_Stream_Open("pack.bin", FSOUND_NONBLOCKING, 7, int(oInner.size()));
  ASSERT_NE(pStream, nullptr);
  for (int i = 0; i < 3; i++) EXPECT_EQ(FSOUND_Stream_GetOpenState(pStream), FSOUND_OPEN_PENDING);
  EXPECT_EQ(FSOUND_Stream_GetOpenState(pStream), FSOUND_OPEN_READY);
  EXPECT_EQ(FSOUND_Stream_GetNumSubStreams(pStream), 2);
  EXPECT_TRUE(FSOUND_Stream_SetSubStream(pStream, 1));
  // Sub-streams count from 0, so 2 is past the end of two. The refused call leaves the earlier
  // choice in place: the entry played below is still "y".
  EXPECT_FALSE(FSOUND_Stream_SetSubStream(pStream, 2));
  const int iHandle = FSOUND_Stream_PlayEx(FSOUND_FREE, pStream, nullptr, false);
  EXPECT_EQ(FSOUND_GetCurrentSample(iHandle) != nullptr, true);
  EXPECT_STREQ(FSOUND_Sample_GetName(FSOUND_GetCurrentSample(iHandle)), "y");
  FSOUND_Stream_Stop(pStream);
  EXPECT_FALSE(FSOUND_IsPlaying(iHandle));
  FSOUND_Stream_Close(pStream);

  // The bytes written to this file are a valid container, so the failure comes from the script and
  // not from reading it.
  FMODLayer::ScriptOpenState("late.fsb", 1, FSOUND_OPEN_FAILED);
  FMODTestWrite("late.fsb", oInner);
  FMUSIC_MODULE* pLate = FMUSIC_LoadSongEx("late.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  EXPECT_EQ(FMUSIC_GetOpenState(pLate), FSOUND_OPEN_PENDING);
  EXPECT_EQ(FMUSIC_GetOpenState(pLate), FSOUND_OPEN_FAILED);
  FMUSIC_FreeSong(pLate);
}

// A valid container larger than the heap: as a sample bank it is refused,
// with a line, and the next file loads; as a stream it plays from its file,
// its far end as well as its start. A pipe or a folder is refused with a line.
TEST_F(FMODTest, AStreamLargerThanTheHeapPlaysAndABankOfItIsRefused)
{
  // Made before the first refusal, so the lines counted below are caught from the start.
  testsupport::TNoticeRecord oNotices;
  Vorlen::TMemory::MemInfo oHeap;
  Vorlen::TMemory::GetMemInfo(oHeap, Vorlen::TMemory::GetMemory()->GetGlobalBlock());
  // Mono at 44,100 Hz; 1000 at its start, 3000 in its last second, silence
  // (a sparse file) between.
  const uint32_t uiFrames = (oHeap.m_uiTotalSize + (16u << 20)) / 2;
  std::vector<uint8_t> oBytes = FSBWriter::Write({FSBWriter::Constant("huge", 1000, 44100, 1000)});
  // The frame count of the first entry: 16 bytes of file header, then 40 into the entry. It is
  // patched so that the table claims the full length while the writer made 1000 frames.
  memcpy(oBytes.data() + 16 + 40, &uiFrames, 4);
  FMODTestWrite("stream_huge.fsb", oBytes);
  // 64 is the header's 16 bytes and one entry of 48. Growing the file with truncate fills the rest
  // with zeros.
  const off_t iSize = off_t(64) + off_t(uiFrames) * 2;
  ASSERT_EQ(truncate("stream_huge.fsb", iSize), 0);
  {
    const std::vector<int16_t> aEnd(44100, 3000);
    // Opened for both reading and writing so that the existing contents are kept; writing alone
    // would empty the file. The block closes it, and so flushes it, before anything loads it.
    std::fstream oFile("stream_huge.fsb", std::ios::binary | std::ios::in | std::ios::out);
    oFile.seekp(iSize - off_t(aEnd.size() * 2));
    oFile.write(reinterpret_cast<const char*>(aEnd.data()), std::streamsize(aEnd.size() * 2));
  }
  ASSERT_EQ(mkfifo("stream_pipe.fsb", 0600), 0);
  testsupport::TTempFolder::MakeFolder("stream_folder.fsb");
  // Opening a pipe that has no writer can block for good. The alarm then ends the test run instead
  // of leaving it hanging, and is switched off once the openings have returned.
  alarm(60);
  EXPECT_EQ(FMUSIC_LoadSongEx("Stream_Huge.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0), nullptr);
  // The name was asked for in another case; the line shows it as it is on disk, with the size of
  // the whole file.
  EXPECT_EQ(oNotices.Count("stream_huge.fsb: " + std::to_string(iSize) + " bytes are more than the memory can hold, not loaded"), 1) << oNotices.Text();
  EXPECT_EQ(FSOUND_Stream_Open("stream_pipe.fsb", FSOUND_NONBLOCKING, 0, 0), nullptr);
  EXPECT_EQ(FSOUND_Stream_Open("stream_folder.fsb", FSOUND_NONBLOCKING, 0, 0), nullptr);
  alarm(0);
  EXPECT_EQ(oNotices.Count("stream_pipe.fsb: no regular file, or not readable, refused"), 1) << oNotices.Text();
  EXPECT_EQ(oNotices.Count("stream_folder.fsb: a folder, refused"), 1) << oNotices.Text();

  FMUSIC_MODULE* pModule = Load({FSBWriter::Constant("day", 1, 44100, 10)});
  EXPECT_EQ(FMUSIC_GetNumSamples(pModule), 1) << "the next file loads";
  FMUSIC_FreeSong(pModule);

  FSOUND_STREAM* pStream = FSOUND_Stream_Open("stream_huge.fsb", FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(pStream, nullptr);
  EXPECT_EQ(FSOUND_Stream_GetOpenState(pStream), FSOUND_OPEN_PENDING);
  EXPECT_EQ(FSOUND_Stream_GetOpenState(pStream), FSOUND_OPEN_READY);
  EXPECT_EQ(FSOUND_Stream_GetLengthMs(pStream), int(double(uiFrames) * 1000.0 / 44100.0));
  const int iHandle = FSOUND_Stream_PlayEx(FSOUND_FREE, pStream, nullptr, false);
  ASSERT_GE(iHandle, 0);
  std::vector<int16_t> oFrames;
  FMODLayer::Mix(100, &oFrames);
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 1000.0, 2.0);
  // Half a second before the end lies inside the last second, the part that holds 3000. Hearing it
  // proves that the position was found in the file beyond what the heap could hold.
  ASSERT_TRUE(FSOUND_Stream_SetTime(pStream, FSOUND_Stream_GetLengthMs(pStream) - 500));
  oFrames.clear();
  FMODLayer::Mix(100, &oFrames);
  EXPECT_NEAR(FMODTestLevel(oFrames, 0), 3000.0, 2.0);
  unsigned int uiCurrent = 0;
  FSOUND_GetMemoryStats(&uiCurrent, nullptr);
  EXPECT_LT(uiCurrent, 4u << 20) << "a window of the stream, not the stream";
  FSOUND_Stream_Close(pStream);
}

// A stream plays as the same container played from memory, across its
// window's edges and its loop.
TEST_F(FMODTest, AStreamSoundsAsItsContainerInMemory)
{
  // Each pass lasts 1.5 seconds, so the four seconds mixed below go round the loop twice and stop
  // within the third pass. At 22,050 Hz the source is also resampled to twice its rate, which
  // needs neighbouring frames at window edges.
  const FSBWriter::Entry oTwo = FSBWriter::Interleave("two", {FSBWriter::Tone("l", 440.0f, 22050, 1.5f), FSBWriter::Tone("r", 660.0f, 22050, 1.5f)});
  FMODTestWrite("bank.fsb", FSBWriter::Write({oTwo}));
  FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx("bank.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  while (FMUSIC_GetOpenState(pModule) == FSOUND_OPEN_PENDING)
  {
  }
  FSOUND_SAMPLE* pSample = FMUSIC_GetSample(pModule, 0);
  FSOUND_Sample_SetMode(pSample, (FSOUND_Sample_GetMode(pSample) & ~FSOUND_LOOP_BITS) | FSOUND_LOOP_NORMAL);
  std::vector<int16_t> oFromMemory, oStreamed;
  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false);
  FMODLayer::Mix(4 * 44100, &oFromMemory);
  FSOUND_StopSound(iHandle);

  // A tenth of a second a window: the stream is read thirty times and more.
  FSOUND_Stream_SetBufferSize(100);
  FSOUND_STREAM* pStream = FSOUND_Stream_Open("bank.fsb", FSOUND_NONBLOCKING | FSOUND_LOOP_NORMAL, 0, 0);
  while (FSOUND_Stream_GetOpenState(pStream) == FSOUND_OPEN_PENDING)
  {
  }
  FSOUND_Stream_PlayEx(FSOUND_FREE, pStream, nullptr, false);
  FMODLayer::Mix(4 * 44100, &oStreamed);
  // Compared sample for sample, without a tolerance: a frame lost or repeated at a window's edge
  // or at the loop would shift all that follows. The level check after it rules out two equal
  // silences.
  EXPECT_EQ(oStreamed, oFromMemory);
  EXPECT_GT(FMODTestLevel(oStreamed, 0), 1000.0);
  FSOUND_Stream_Close(pStream);
  FMUSIC_FreeSong(pModule);
}

// A stream's file cut short while it plays: the channel ends and the next
// poll of the stream says why.
TEST_F(FMODTest, AStreamCutShortStops)
{
  testsupport::TNoticeRecord oNotices;
  FMODTestWrite("cut.fsb", FSBWriter::Write({FSBWriter::Constant("cut", 500, 44100, 44100)}));
  // 50 ms is 2205 frames here, far less than the file, so the cut below falls on data not yet
  // read.
  FSOUND_Stream_SetBufferSize(50);
  FSOUND_STREAM* pStream = FSOUND_Stream_Open("cut.fsb", FSOUND_NONBLOCKING, 0, 0);
  while (FSOUND_Stream_GetOpenState(pStream) == FSOUND_OPEN_PENDING)
  {
  }
  const int iHandle = FSOUND_Stream_PlayEx(FSOUND_FREE, pStream, nullptr, false);
  FMODLayer::Mix(100);
  // Leaves the 64 bytes of header and table and 20,000 bytes of data: 10,000 of the 44,100 frames,
  // or about 0.23 seconds.
  ASSERT_EQ(truncate("cut.fsb", 64 + 20000), 0);
  FMODLayer::Mix(44100);
  EXPECT_FALSE(FSOUND_IsPlaying(iHandle));
  // This poll has to come before the count, since it is what writes the line. The state stays
  // ready: the opening itself did succeed.
  EXPECT_EQ(FSOUND_Stream_GetOpenState(pStream), FSOUND_OPEN_READY);
  EXPECT_EQ(oNotices.Count("cut.fsb: the stream's data could not be read as it played; it stopped"), 1) << oNotices.Text();
  FSOUND_Stream_Close(pStream);
}

// A bank or a stream's table that outgrows the heap is refused with a line,
// and the next loads. (Not scripted: a recorded call would stay in the
// small heap.)
TEST(FMODHeapTest, WhatOutgrowsTheHeapIsRefusedAndTheNextLoads)
{
  testsupport::TTempFolder oFolder;
  testsupport::TNoticeRecord oNotices;
  FMODTestWrite("bank.fsb", FSBWriter::Write({FSBWriter::Tone("tone", 440.0f, 44100, 1.0f)}));
  // Entries without frames are valid, so this file is all table. It grows with MAX_ENTRIES at 48
  // bytes an entry and has no sound data to blame for the refusal.
  FMODTestWrite("many.fsb", FSBWriter::Write(std::vector<FSBWriter::Entry>(FMODFSB::MAX_ENTRIES, FSBWriter::Constant("e", 0, 8000, 0))));
  // Made after the files are written, so the writer's own work does not touch it. Just the two
  // calls given to Run use it; the loads further down run outside it and must succeed with the
  // very same files.
  testsupport::TSmallHeap oHeap(64u << 10);
  ASSERT_TRUE(oHeap.IsMade());
  EXPECT_EQ(oHeap.Run([] { return FMUSIC_LoadSongEx("bank.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0); }), nullptr);
  EXPECT_EQ(oHeap.Run([] { return FSOUND_Stream_Open("many.fsb", FSOUND_NONBLOCKING, 0, 0); }), nullptr);
  // 44,100 frames of two bytes and 64 bytes of header and table make 88,264 bytes, more than the
  // 65,536 of the small heap.
  EXPECT_EQ(oNotices.Count("bank.fsb: 88264 bytes are more than the memory can hold, not loaded"), 1) << oNotices.Text();
  EXPECT_EQ(oNotices.Count("many.fsb: its table is more than the memory can hold, not opened"), 1) << oNotices.Text();
  FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx("bank.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  while (FMUSIC_GetOpenState(pModule) == FSOUND_OPEN_PENDING)
  {
  }
  EXPECT_EQ(FMUSIC_GetNumSamples(pModule), 1);
  FMUSIC_FreeSong(pModule);
  FSOUND_STREAM* pStream = FSOUND_Stream_Open("many.fsb", FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(pStream, nullptr);
  EXPECT_EQ(FSOUND_Stream_GetNumSubStreams(pStream), int(FMODFSB::MAX_ENTRIES));
  FSOUND_Stream_Close(pStream);
}

// The audio thread mixes while the program may point its allocations at a
// block it later frees whole (the renderer's, at shutdown): the mixer's
// memory never comes from the program's heap.
TEST_F(FMODTest, TheMixerTakesNoMemoryFromTheProgramsHeap)
{
  Vorlen::TMemory* pMemory = Vorlen::TMemory::GetMemory();
  Vorlen::TMemory::MemBlock* pBlock = pMemory->CreateMemBlock(4u << 20, "mixing", pMemory->GetGlobalBlock(), 0);
  ASSERT_NE(pBlock, nullptr);
  Vorlen::TMemory::MemInfo oBefore, oAfter;
  Vorlen::TMemory::GetMemInfo(oBefore, pBlock);
  // From here to the restoring call, allocations from the program's global block would land in
  // pBlock. Just the mix stands between, so a change in the block's use can be laid to the mixer.
  Vorlen::TMemory::MemBlock* pPrevious = pMemory->SetGlobalBlock(pBlock);
  // More frames than any mix before: the mixer's buffer grows.
  FMODLayer::Mix(1 << 18);
  pMemory->SetGlobalBlock(pPrevious);
  Vorlen::TMemory::GetMemInfo(oAfter, pBlock);
  EXPECT_EQ(oAfter.m_uiTotalUsed, oBefore.m_uiTotalUsed);
  pMemory->DestroyMemBlock(pBlock);
  // Mixes once more after the block is gone: had the mixer kept memory from it, this would touch a
  // freed block.
  FMODLayer::Mix(1 << 18);
}

TEST(FMODContainerTest, ReadsEntriesAndRefusesWhatDoesNotFit)
{
  const std::vector<uint8_t> oGood =
      FSBWriter::Write({FSBWriter::Tone("tone", 440.0f, 22050, 0.01f), FSBWriter::Constant("flat", -5, 8000, 3)});
  std::vector<FMODFSB::Entry> oEntries;
  ASSERT_TRUE(FMODFSB::Read(oGood.data(), oGood.size(), oEntries));
  ASSERT_EQ(oEntries.size(), 2u);
  EXPECT_EQ(oEntries[0].oName, "tone");
  EXPECT_EQ(oEntries[1].uiRate, 8000u);
  EXPECT_EQ(oEntries[1].uiFrames, 3u);
  const uint8_t* pFlat = oGood.data() + oEntries[1].uiOffset;
  EXPECT_EQ((std::vector<int16_t>{FMODFSB::SampleAt(pFlat), FMODFSB::SampleAt(pFlat + 2), FMODFSB::SampleAt(pFlat + 4)}), (std::vector<int16_t>{-5, -5, -5}));
  // The table alone reads as the whole container; a table cut short does not.
  std::vector<FMODFSB::Entry> oFromTable;
  // The first size is what is in memory, the second that of the whole container. Offsets are
  // checked against the second, so a stream can read its table without its data: 16 + 2 * 48 = 112
  // bytes here.
  ASSERT_TRUE(FMODFSB::Read(oGood.data(), 16 + 2 * 48, oGood.size(), oFromTable));
  EXPECT_EQ(oFromTable[1].uiOffset, oEntries[1].uiOffset);
  std::string oTableError;
  // 64 bytes hold the header and one entry, while the count says two.
  EXPECT_FALSE(FMODFSB::Read(oGood.data(), 16 + 48, oGood.size(), oFromTable, &oTableError));
  EXPECT_EQ(oTableError, "truncated entry table");

  struct Case
  {
    const char* szName;
    size_t uiAt;
    uint8_t uiValue;
  };
  // Each case spoils one byte. Numbers are stored lowest byte first, so changing a field's last
  // byte makes it huge: 0x10 at byte 43 of the file's first entry adds 268,435,456 frames, far
  // past the end of the data.
  const Case aCases[] = {
      {"magic", 0, 'X'}, {"version", 4, 2}, {"count", 11, 0x7F}, {"rate", 16 + 35, 0x7F}, {"channels", 16 + 36, 0}, {"bits", 16 + 38, 8},
      {"frames", 16 + 43, 0x10}, {"offset", 16 + 47, 0x40},
  };
  for (const Case& rCase : aCases)
  {
    // A fresh copy each time, so a refusal comes from this case's byte and not from an earlier
    // one.
    std::vector<uint8_t> oBad = oGood;
    oBad[rCase.uiAt] = rCase.uiValue;
    std::string oError;
    EXPECT_FALSE(FMODFSB::Read(oBad.data(), oBad.size(), oEntries, &oError)) << rCase.szName;
    EXPECT_FALSE(oError.empty());
  }
  // The last entry's data reaches the end of the file, so every shorter length lacks something:
  // part of the header, of the table or of the samples.
  for (size_t uiSize = 0; uiSize < oGood.size(); uiSize += 7)
    EXPECT_FALSE(FMODFSB::Read(oGood.data(), uiSize, oEntries)) << uiSize;

  // The most entries a container holds, and one more with its whole table.
  for (uint32_t uiCount : {FMODFSB::MAX_ENTRIES, FMODFSB::MAX_ENTRIES + 1})
  {
    const std::vector<uint8_t> oMany = FSBWriter::Write(std::vector<FSBWriter::Entry>(uiCount, FSBWriter::Constant("e", 0, 8000, 0)));
    std::string oError;
    EXPECT_EQ(FMODFSB::Read(oMany.data(), oMany.size(), oEntries, &oError), uiCount == FMODFSB::MAX_ENTRIES) << uiCount;
    EXPECT_EQ(oError, uiCount == FMODFSB::MAX_ENTRIES ? "" : "too many entries");
  }
}

// Two entries never share data: blocks that overlap are refused, blocks that
// only touch are read in any order.
TEST(FMODContainerTest, RefusesEntriesThatShareData)
{
  const std::vector<uint8_t> oGood = FSBWriter::Write(
      {FSBWriter::Constant("a", 1, 8000, 4), FSBWriter::Constant("b", 2, 8000, 4), FSBWriter::Constant("c", 3, 8000, 4)});
  // An entry's offset field is its last four bytes: for entry 2 that is 16 + 2 * 48 + 44 = 156. It
  // is copied with memcpy, since a byte vector promises no alignment for a uint32_t.
  const auto Offset = [](const std::vector<uint8_t>& a_rFile, size_t a_uiEntry) {
    uint32_t uiOffset;
    memcpy(&uiOffset, a_rFile.data() + 16 + a_uiEntry * 48 + 44, 4);
    return uiOffset;
  };
  const auto SetOffset = [](std::vector<uint8_t>& a_rFile, size_t a_uiEntry, uint32_t a_uiOffset) {
    memcpy(a_rFile.data() + 16 + a_uiEntry * 48 + 44, &a_uiOffset, 4);
  };
  std::vector<FMODFSB::Entry> oEntries;
  std::string oError;
  std::vector<uint8_t> oShared = oGood;
  SetOffset(oShared, 2, Offset(oGood, 0));
  EXPECT_FALSE(FMODFSB::Read(oShared.data(), oShared.size(), oEntries, &oError));
  EXPECT_EQ(oError, "entries share data");
  std::vector<uint8_t> oOverlap = oGood;
  // "a" has four samples in eight bytes, so a start at 6 shares its last two bytes. The starts
  // differ, so comparing offsets for equality would miss this one.
  SetOffset(oOverlap, 1, Offset(oGood, 0) + 6);  // the last sample of "a"
  EXPECT_FALSE(FMODFSB::Read(oOverlap.data(), oOverlap.size(), oEntries));
  std::vector<uint8_t> oTouching = oGood;
  SetOffset(oTouching, 0, Offset(oGood, 2));
  SetOffset(oTouching, 2, Offset(oGood, 0));
  ASSERT_TRUE(FMODFSB::Read(oTouching.data(), oTouching.size(), oEntries)) << "blocks in any order that only touch";
  // Entries keep the order of the table, whatever the order of their data. Entry 0 now reads the
  // old block of "c", whose fourth sample, 6 bytes in, is 3.
  EXPECT_EQ(oEntries[0].uiOffset, Offset(oGood, 2));
  EXPECT_EQ(FMODFSB::SampleAt(oTouching.data() + oEntries[0].uiOffset + 6), 3);
}

TEST(FMODOutputTest, SilentOutputRecordsSetUpAndAToneReachesTheCaptureThroughSDL)
{
  // SDL's disk driver is a real SDL device: it writes what SDL played (raw
  // 16-bit stereo at the output rate), beside the mixer's own capture.
  testsupport::TTempFolder oFolder;
  FMODTestWrite("tone.fsb", FSBWriter::Write({FSBWriter::Tone("tone", 1000.0f, 44100, 2.0f, 0.5f)}));
  // The variables are set before FSOUND_Init, because SDL picks its driver when the audio starts
  // and the capture has to be known by then.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (oFolder.Path() + "/sdl.raw").c_str(), 1);
  setenv("VORLEN_SOUND_CAPTURE", (oFolder.Path() + "/capture.wav").c_str(), 1);
  FMODLayer::SetScripted(false);
  ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
  ASSERT_TRUE(FMODLayer::IsDeviceOpen()) << "SDL's disk device opens";
  EXPECT_EQ(FSOUND_GetOutput(), FSOUND_OUTPUT_SDL);
  FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx("tone.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  while (FMUSIC_GetOpenState(pModule) == FSOUND_OPEN_PENDING)
  {
  }
  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, FMUSIC_GetSample(pModule, 0), nullptr, false);
  // Waits at least 10 ms a turn for up to 60 turns, about 0.6 seconds at the least if the tone
  // plays on. The tone lasts two seconds, and the checks below need a tenth of a second of it.
  for (int i = 0; i < 60 && FSOUND_IsPlaying(iHandle); i++)
  {
    struct timespec oSleep = {0, 10000000};
    nanosleep(&oSleep, nullptr);
    FSOUND_Update();
  }
  FSOUND_StopSound(iHandle);
  // Closed before the bank is freed, so the output has stopped using its samples, and before the
  // two files are read back.
  FSOUND_Close();
  FMUSIC_FreeSong(pModule);
  unsetenv("VORLEN_SOUND_CAPTURE");
  unsetenv("SDL_DISKAUDIOFILE");
  // The driver choice belongs to the whole process, so later tests get SDL's dummy driver instead
  // of writing to a file in this folder.
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  auto fnRead = [&oFolder](const char* a_szName) {
    std::ifstream oFile(oFolder.Path() + "/" + a_szName, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  };
  // The caller has to check the size first: with fewer bytes than the header the subtraction would
  // wrap to a huge count. The raw file has no header; the capture's is 44 bytes.
  auto fnFrames = [](const std::vector<char>& a_rBytes, size_t a_uiHeader) {
    std::vector<int16_t> oFrames((a_rBytes.size() - a_uiHeader) / 2);
    std::memcpy(oFrames.data(), a_rBytes.data() + a_uiHeader, oFrames.size() * 2);
    return oFrames;
  };
  const std::vector<char> oPlayed = fnRead("sdl.raw");
  // A stereo 16-bit frame takes four bytes and 4410 frames are a tenth of a second, so the file
  // must exceed 17,640 bytes.
  ASSERT_GT(oPlayed.size(), 4 * 4410u) << "SDL played at least a tenth of a second";
  EXPECT_GT(FMODTestLevel(fnFrames(oPlayed, 0), 0), 1000.0) << "the tone, as SDL played it";
  const std::vector<char> oCaptured = fnRead("capture.wav");
  ASSERT_GT(oCaptured.size(), 44u + 4 * 4410u) << "at least a tenth of a second was mixed";
  EXPECT_EQ(std::string(oCaptured.data(), 4), "RIFF");
  EXPECT_GT(FMODTestLevel(fnFrames(oCaptured, 44), 0), 1000.0);

  // Silent output from the start: the set-up chooses it.
  FMODLayer::SetScripted(true);
  FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
  FSOUND_Init(44100, 8, 0);
  // The whole list is compared, so the record has to start empty when scripted mode is switched
  // on, and the output has to be chosen before the set-up.
  EXPECT_EQ(FMODLayer::GetCalls(), (std::vector<std::string>{"FSOUND_SetOutput(0)", "FSOUND_Init(44100,8,0)"}));
  EXPECT_EQ(FSOUND_GetOutput(), FSOUND_OUTPUT_NOSOUND);
  FMODLayer::SetScripted(false);
}

namespace {

// With a fixed step the silent output mixes that much at every update,
// however fast the updates come: a second's tone ends at the tenth of ten
// steps of 0.1 s.
TEST(FMODOutputTest, AFixedStepClocksTheSilentOutput)
{
  testsupport::TTempFolder oFolder;
  FMODTestWrite("tone.fsb", FSBWriter::Write({FSBWriter::Tone("tone", 1000.0f, 44100, 1.0f, 0.5f)}));
  FMODLayer::SetScripted(false);
  // At 44,100 Hz a step of 0.1 is 4410 frames, and ten of them are the 44,100 frames of the tone.
  // No sleep is needed between updates.
  FMODLayer::SetSilentOutputStep(0.1);
  FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
  ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
  FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx("tone.fsb", 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  while (FMUSIC_GetOpenState(pModule) == FSOUND_OPEN_PENDING)
  {
  }
  const int iHandle = FSOUND_PlaySoundEx(FSOUND_FREE, FMUSIC_GetSample(pModule, 0), nullptr, false);
  int iUpdates = 0;
  // The limit of 100 turns a sound that does not end into a failed count instead of an endless
  // loop.
  while (FSOUND_IsPlaying(iHandle) && iUpdates < 100)
  {
    FSOUND_Update();
    iUpdates++;
  }
  // Exactly ten: the update that uses up the last frame must also end the channel, without needing
  // an eleventh to notice it.
  EXPECT_EQ(iUpdates, 10);
  FSOUND_Close();
  FMUSIC_FreeSong(pModule);
  // The step is a global setting, so it is put back to zero for the tests that follow.
  FMODLayer::SetSilentOutputStep(0.0);
}

}  // namespace
