// The Bink stand-in: its container (with damaged ones), the frame clock,
// copies into every surface type and cut to the surface, and the track on
// the FMOD stand-in's mixer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "Bink/Bink.h"
#include "Bink/BinkFile.h"
#include "Bink/BinkLayer.h"
#include "Core/TMemory.h"
#include "FMOD/FMOD.h"
#include "FMOD/FMODLayer.h"
#include "Fixtures/MovieWriter.h"
#include "Win32/Win32File.h"
#include "support/TTempFolder.h"

using fixtures::MovieWriter;

namespace {

// Runs Bink on a clock that the test owns: time stands still until AdvanceMs moves it, so frame
// timing is exact and does not depend on the machine's speed.
class BinkTest : public ::testing::Test
{
protected:
  BinkTest() { BinkLayer::SetClockSource(&BinkTest::Now, this); }
  ~BinkTest() override
  {
    BinkLayer::ResetLayer();
    EXPECT_EQ(BinkLayer::GetNumOpenMovies(), 0);
  }

  static uint64_t Now(void* a_pUser) { return static_cast<BinkTest*>(a_pUser)->m_uiNow; }
  static void Write(const std::string& a_rName, const std::vector<uint8_t>& a_rBytes)
  {
    std::ofstream(a_rName, std::ios::binary).write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
    // The file was written past the Win32 layer, so its cached view of the folder has to be
    // dropped before a movie is opened by name.
    Win32Layer::FlushPathCache();
  }
  // The clock counts in nanoseconds, so one millisecond adds 1,000,000.
  void AdvanceMs(uint64_t a_uiMs) { m_uiNow += a_uiMs * 1000000ull; }

  testsupport::TTempFolder m_oFolder;
  uint64_t m_uiNow = 1000000000ull;
};

TEST_F(BinkTest, FramesFallDueOnTheClockAndWaitWhilePaused)
{
  MovieWriter::Movie oMovie = MovieWriter::Solid(8, 4, 3, 0xFF102030);
  // At 10 frames a second a frame lasts 100 ms, which is what the steps of 99 ms and 1 ms below
  // are measured against.
  oMovie.uiRate = 10;
  Write("Clip.bik", MovieWriter::Write(oMovie));
  HBINK hBink = BinkOpen("clip.BIK", 0);
  ASSERT_NE(hBink, nullptr) << "names go through the resolver";
  EXPECT_EQ(hBink->Width, 8u);
  EXPECT_EQ(hBink->Height, 4u);
  EXPECT_EQ(hBink->Frames, 3u);
  EXPECT_EQ(hBink->LastFrameNum, 0u);
  EXPECT_EQ(hBink->NumTracks, 0u);
  EXPECT_EQ(BinkWait(hBink), 0) << "the first frame is due at once";
  EXPECT_EQ(BinkDoFrame(hBink), 0);
  EXPECT_EQ(hBink->LastFrameNum, 1u);
  BinkNextFrame(hBink);
  EXPECT_EQ(BinkWait(hBink), 1);
  AdvanceMs(99);
  EXPECT_EQ(BinkWait(hBink), 1);
  BinkPause(hBink, 1);
  AdvanceMs(500);
  EXPECT_EQ(BinkWait(hBink), 1) << "paused";
  BinkPause(hBink, 0);
  EXPECT_EQ(BinkWait(hBink), 1) << "the pause does not count";
  // The running time is now 99 + 1 = 100 ms, with the 500 ms of the pause left out, so the second
  // frame falls due exactly here.
  AdvanceMs(1);
  EXPECT_EQ(BinkWait(hBink), 0);
  BinkClose(hBink);
  EXPECT_EQ(BinkOpen("missing.bik", 0), nullptr);
  // A folder can be found under a movie's name but cannot be read as one, so the open has to fail
  // just as for a missing name.
  testsupport::TTempFolder::MakeFolder("folder.bik");
  EXPECT_EQ(BinkOpen("folder.bik", 0), nullptr);
}

TEST_F(BinkTest, AMovieLargerThanTheHeapOrAPipeIsRefusedAsAMissingOne)
{
  Vorlen::TMemory::MemInfo oHeap;
  Vorlen::TMemory::GetMemInfo(oHeap, Vorlen::TMemory::GetMemory()->GetGlobalBlock());
  // The size is taken from the heap as it is configured, plus 16 MiB, so the file stays too large
  // if the heap's size is changed.
  const off_t iTooLarge = off_t(oHeap.m_uiTotalSize) + (16 << 20);
  Write("Huge.bik", {});
  // Extending the empty file with truncate sets its size without writing the data, so the test
  // does not have to produce a heap's worth of bytes.
  ASSERT_EQ(truncate("Huge.bik", iTooLarge), 0);
  ASSERT_EQ(mkfifo("pipe.bik", 0600), 0);
  // truncate and mkfifo changed the folder after the flush in Write, so the cache has to be
  // dropped again.
  Win32Layer::FlushPathCache();
  // Opening a pipe that has no writer can block for good. The alarm then ends the process after 60
  // seconds instead of letting the run hang, and alarm(0) cancels it once both opens have
  // returned.
  alarm(60);
  testing::internal::CaptureStderr();
  EXPECT_EQ(BinkOpen("huge.BIK", 0), nullptr);
  EXPECT_EQ(BinkOpen("pipe.bik", 0), nullptr);
  const std::string oLog = testing::internal::GetCapturedStderr();
  alarm(0);
  // The message carries the name as it is on disk, Huge.bik, although the open asked for huge.BIK.
  EXPECT_NE(oLog.find("Huge.bik: " + std::to_string(iTooLarge) + " bytes are more than the memory can hold, not played"), std::string::npos) << oLog;
  // An ordinary movie must still open after the two refusals, which shows that they left the layer
  // usable.
  Write("next.bik", MovieWriter::Write(MovieWriter::Solid(8, 4, 1, 0xFF102030)));
  HBINK hBink = BinkOpen("next.bik", 0);
  ASSERT_NE(hBink, nullptr);
  BinkClose(hBink);
}

TEST_F(BinkTest, CopiesWriteEverySurfaceTypeInsideTheSurface)
{
  // The colour is alpha 0x80, red 0xFF, green 0x80 and blue 0x40: four different roles with values
  // that show up swapped channels and lost alpha.
  Write("one.bik", MovieWriter::Write(MovieWriter::Solid(4, 2, 1, 0x80FF8040)));
  HBINK hBink = BinkOpen("one.bik", 0);
  ASSERT_NE(hBink, nullptr);
  std::vector<uint8_t> aSurface(64, 0xCD);
  EXPECT_EQ(BinkCopyToBuffer(hBink, aSurface.data(), 16, 2, 0, 0, BINKSURFACE32), -1) << "no frame decoded yet";
  ASSERT_EQ(BinkDoFrame(hBink), 0);

  // Expected bytes of one pixel, lowest byte first. For 565, red 31, green 32 and blue 8 make
  // 0xF800 + 0x0400 + 0x0008 = 0xFC08, stored as 08 FC. For 4444 the nibbles 8, F, 8, 4 make
  // 0x8F84, stored as 84 8F. BINKSURFACE32 gets an opaque alpha, while 32A keeps the movie's 0x80.
  const struct
  {
    uint32_t uiType;
    std::vector<uint8_t> aPixel;
  } aCases[] = {{BINKSURFACE24R, {0x40, 0x80, 0xFF}},  {BINKSURFACE32, {0x40, 0x80, 0xFF, 0xFF}}, {BINKSURFACE32A, {0x40, 0x80, 0xFF, 0x80}},
                {BINKSURFACE4444, {0x84, 0x8F}},       {BINKSURFACE5551, {0x08, 0xFE}},          {BINKSURFACE555, {0x08, 0xFE}},
                {BINKSURFACE565, {0x08, 0xFC}}};
  for (const auto& rCase : aCases)
  {
    // Refilled for each type, so that any byte no longer 0xCD was written by this copy and not by
    // the one before.
    std::fill(aSurface.begin(), aSurface.end(), 0xCD);
    const size_t uiBytes = rCase.aPixel.size();
    ASSERT_EQ(BinkCopyToBuffer(hBink, aSurface.data(), 16, 2, 0, 0, rCase.uiType | BINKCOPYALL), 0) << rCase.uiType;
    EXPECT_EQ(std::vector<uint8_t>(aSurface.begin(), aSurface.begin() + std::ptrdiff_t(uiBytes)), rCase.aPixel) << rCase.uiType;
    EXPECT_EQ(std::vector<uint8_t>(aSurface.begin() + 16, aSurface.begin() + 16 + std::ptrdiff_t(uiBytes)), rCase.aPixel) << rCase.uiType;
    // Four pixels of 2 or 3 bytes end at byte 8 or 12, inside the 16-byte pitch. With 4 bytes they
    // fill the pitch, and byte 16 already belongs to the second row, so there is no gap to check.
    if (uiBytes < 4)
    {
      EXPECT_EQ(aSurface[4 * uiBytes], 0xCD) << "a row is the movie's width";
    }
    EXPECT_EQ(aSurface[32], 0xCD) << "two rows only";
  }

  // A surface smaller than the movie: cut to its pitch and rows, at an offset.
  std::vector<uint8_t> aSmall(3 * 8 + 8, 0xCD);
  // A pitch of 8 bytes holds two 32-bit pixels, so of the 4 x 2 movie placed at (1, 2) on three
  // rows only one pixel fits, at bytes 20 to 23. Byte 19 must stay, byte 23 is its alpha, and the
  // 8 bytes from 24 on are a guard behind the surface.
  ASSERT_EQ(BinkCopyToBuffer(hBink, aSmall.data(), 8, 3, 1, 2, BINKSURFACE32), 0);
  EXPECT_EQ(aSmall[2 * 8 + 3], 0xCD) << "x 0 of the row stays";
  EXPECT_EQ(aSmall[2 * 8 + 7], 0xFF);
  for (size_t i = 3 * 8; i < aSmall.size(); i++) EXPECT_EQ(aSmall[i], 0xCD) << i;
  EXPECT_EQ(BinkCopyToBuffer(hBink, aSmall.data(), 8, 3, 5, 0, BINKSURFACE32), 0) << "outside: nothing";
  EXPECT_EQ(BinkCopyToBuffer(hBink, aSmall.data(), 8, 3, 0, 0, 2), -1) << "unknown type";
  EXPECT_EQ(BinkCopyToBuffer(hBink, nullptr, 8, 3, 0, 0, BINKSURFACE32), -1);
  BinkClose(hBink);
}

TEST_F(BinkTest, DamagedMoviesFailWithAReason)
{
  const std::vector<uint8_t> oGood = MovieWriter::Write(MovieWriter::Solid(4, 4, 2, 0xFF00FF00));
  // Gives a copy of the good movie with the four bytes at a_uiAt replaced; oGood itself stays
  // intact for the next case.
  auto Patched = [&](size_t a_uiAt, uint32_t a_uiValue) {
    std::vector<uint8_t> oBytes = oGood;
    memcpy(oBytes.data() + a_uiAt, &a_uiValue, 4);
    return oBytes;
  };
  // The header's word at byte 44 is the file offset of the frame table. It is read from the good
  // movie so that the cases below can reach into the table wherever the writer put it.
  const uint32_t uiTable = [&] {
    uint32_t uiValue;
    memcpy(&uiValue, oGood.data() + 44, 4);
    return uiValue;
  }();
  // Each case damages the good movie in one way, so the reason tells which check refused it. The
  // limits are tried at the constant plus one, which catches a check that is off by one.
  const struct
  {
    const char* szName;
    std::vector<uint8_t> oBytes;
    const char* szReason;
  } aCases[] = {{"short", std::vector<uint8_t>(oGood.begin(), oGood.begin() + 20), "shorter than its header"},
                {"magic", Patched(0, 0x4B494258), "not a movie"},
                {"version", Patched(4, 2), "unknown version"},
                {"width", Patched(8, 5000), "size out of range"},
                {"height just past the largest", Patched(12, BinkFile::MAX_SIDE + 1), "size out of range"},
                {"rate", Patched(16, 0), "no frame rate"},
                {"frames", Patched(24, 0x7FFFFFFF), "frame count out of range"},
                {"frames just past the most", Patched(24, BinkFile::MAX_FRAMES + 1), "frame count out of range"},
                {"table", Patched(44, 0xFFFFFFF0), "frame table outside the file"},
                {"frame", Patched(uiTable + 12, 0x10000), "frame data outside the file"},
                {"track", Patched(28, 22050), "track format out of range"},
                {"truncated", std::vector<uint8_t>(oGood.begin(), oGood.end() - 4), "frame data outside the file"}};
  for (const auto& rCase : aCases)
  {
    BinkFile::Movie oMovie;
    std::string oError;
    EXPECT_FALSE(BinkFile::Read(rCase.oBytes.data(), rCase.oBytes.size(), oMovie, &oError)) << rCase.szName;
    EXPECT_EQ(oError, rCase.szReason) << rCase.szName;
  }

  // A frame that does not inflate to its size fails to decode; the next does.
  std::vector<uint8_t> oBad = oGood;
  uint32_t uiFirst;
  // The table's first word is the offset of the first frame's data. The flipped byte lies inside
  // that data, so the movie still opens and the damage shows only when the frame is decoded.
  memcpy(&uiFirst, oBad.data() + uiTable, 4);
  oBad[uiFirst + 4] ^= 0xFF;
  Write("bad.bik", oBad);
  HBINK hBink = BinkOpen("bad.bik", 0);
  ASSERT_NE(hBink, nullptr);
  EXPECT_EQ(BinkDoFrame(hBink), -1);
  // A failed decode does not count as a shown frame, so the number stays at 0.
  EXPECT_EQ(hBink->LastFrameNum, 0u);
  BinkNextFrame(hBink);
  EXPECT_EQ(BinkDoFrame(hBink), 0);
  BinkClose(hBink);
}

TEST_F(BinkTest, TheTrackPlaysOnTheSoundLayersMixerUnlessTurnedOff)
{
  FMODLayer::SetScripted(true);
  ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
  MovieWriter::Movie oMovie = MovieWriter::Solid(4, 4, 2, 0xFF000000);
  MovieWriter::AddToneTrack(oMovie, 440.0f, 22050, 0.5f);
  Write("tone.bik", MovieWriter::Write(oMovie));

  // Without FMOD's handle as the sound system the movie is silent.
  HBINK hBink = BinkOpen("tone.bik", 0);
  ASSERT_NE(hBink, nullptr);
  EXPECT_EQ(hBink->NumTracks, 0u);
  BinkClose(hBink);

  // The sound system applies to movies opened from now on, which is why the movie is closed and
  // opened again around this call.
  EXPECT_EQ(BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(FSOUND_GetOutputHandle())), 1);
  hBink = BinkOpen("tone.bik", 0);
  ASSERT_NE(hBink, nullptr);
  EXPECT_EQ(hBink->NumTracks, 1u);
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 1);
  std::vector<int16_t> aMixed;
  FMODLayer::Mix(2205, &aMixed);
  int iPeak = 0;
  for (int16_t iSample : aMixed) iPeak = std::max(iPeak, std::abs(int(iSample)));
  // Samples reach up to 32767, so a peak above 1000 leaves room for volume and resampling but
  // rules out silence.
  EXPECT_GT(iPeak, 1000) << "the tone is heard";
  BinkPause(hBink, 1);
  const std::vector<std::string> aPauses = FMODLayer::FindCalls("FSOUND_SetPaused(");
  // Calling back() on an empty list is undefined, so the test has to stop here if no call was
  // logged.
  ASSERT_FALSE(aPauses.empty());
  EXPECT_EQ(aPauses.back().back(), ')');
  EXPECT_NE(aPauses.back().find(",1)"), std::string::npos);
  BinkPause(hBink, 0);
  // The movie has been resumed by now, so the last logged call is expected to be the one that
  // turning the sound off makes, again with 1 as its last argument.
  BinkSetSoundOnOff(hBink, 0);
  EXPECT_NE(FMODLayer::FindCalls("FSOUND_SetPaused(").back().find(",1)"), std::string::npos);
  BinkClose(hBink);
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 0);

  // No tracks for the next open only.
  BinkSetSoundTrack(0, nullptr);
  hBink = BinkOpen("tone.bik", 0);
  EXPECT_EQ(hBink->NumTracks, 0u);
  BinkClose(hBink);
  hBink = BinkOpen("tone.bik", 0);
  EXPECT_EQ(hBink->NumTracks, 1u);
  BinkClose(hBink);
  // The movies are closed before the mixer that their tracks play on, and scripted mode is
  // switched off for the tests that follow.
  FSOUND_Close();
  FMODLayer::SetScripted(false);
}

}  // namespace
