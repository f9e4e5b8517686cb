/*
 * Checks native files against a known 5000-byte pattern: reads, buffered and direct writes, open
 * modes, dates, refused names and a disk that runs full. Most checks compare three things: the
 * count a call returns, the position Tell gives, and the bytes found on disk through TTempFolder
 * or a second open. Buffered files hold small writes back, so the order of Write, Tell, GetSize
 * and FlushBuffers decides what is on disk at a given moment. The fixture writes the pattern file
 * before the manager is created.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "File/TFileManager.h"
#include "File/TNativeFile.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using testsupport::TTempFolder;

namespace {

// The same seed gives the same bytes, so a test can cut its expected result from the source
// string. The byte comes from bits 16 to 23 of the state because the low bits of such a generator
// repeat quickly; the lowest one merely alternates.
std::string Pattern(size_t a_uiSize, unsigned a_uiSeed = 1)
{
  std::string oData(a_uiSize, '\0');
  unsigned uiState = a_uiSeed;
  for (char& rc : oData)
  {
    uiState = uiState * 1103515245u + 12345u;
    rc = char(uiState >> 16);
  }
  return oData;
}

// A file size limit stands in for a full disk while it exists.
class TFullDisk
{
public:
  // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
  // ignored, the write fails or comes up short instead. Just the soft limit is lowered and the
  // hard one is kept, since an ordinary process could not raise that again. The limit covers the
  // whole process, so keep the object's scope small.
  explicit TFullDisk(rlim_t a_uiBytes)
  {
    getrlimit(RLIMIT_FSIZE, &m_oOld);
    m_pfnOld = signal(SIGXFSZ, SIG_IGN);
    struct rlimit oLimit = {a_uiBytes, m_oOld.rlim_max};
    setrlimit(RLIMIT_FSIZE, &oLimit);
  }
  ~TFullDisk()
  {
    // The limit goes back before the signal handler, so there is no moment in which the low limit
    // is paired with the default action.
    setrlimit(RLIMIT_FSIZE, &m_oOld);
    signal(SIGXFSZ, m_pfnOld);
  }

private:
  struct rlimit m_oOld;
  void (*m_pfnOld)(int);
};

class TNativeFileTest : public testing::Test
{
protected:
  // Two blocks of 2048 and a rest of 904, so the last block is a partial one.
  static constexpr size_t kSize = 5000;

  void SetUp() override
  {
    TTempFolder::MakeFolder("Data");
    m_oData = Pattern(kSize);
    TTempFolder::WriteFile("Data/data.bin", m_oData);
    ASSERT_TRUE(TFileManager::Create());
  }

  void TearDown() override { TFileManager::Destroy(); }

  // Everything in the folder, as "name:size" (folders as "name/").
  static std::vector<std::string> FolderContents()
  {
    std::vector<std::string> oEntries;
    for (const auto& rEntry : std::filesystem::recursive_directory_iterator("."))
    {
      std::string oEntry = rEntry.path().string();
      if (rEntry.is_directory())
        oEntry += "/";
      else
        oEntry.append(":").append(std::to_string(rEntry.file_size()));
      oEntries.push_back(oEntry);
    }
    // Directory iteration has no fixed order, and the lists are compared as whole vectors.
    std::sort(oEntries.begin(), oEntries.end());
    return oEntries;
  }

  TTempFolder m_oFolder;
  std::string m_oData;
};

}  // namespace

TEST_F(TNativeFileTest, ReadsAcrossBlockEdgesReturnTheFileBytes)
{
  struct Case
  {
    TINT32 iStart;
    TUINT32 uiCount;
  };
  // Starts and counts sit around multiples of 2048 and around the end of the file: 2040 + 10
  // crosses an edge, 4095 + 905 ends exactly at 5000, and 6000 starts beyond it.
  const Case aCases[] = {
      {0, 10},    {2040, 10},  {2047, 1},  {2047, 2},   {2048, 2048}, {1, 4094},  {100, 5000},
      {0, 5000},  {4095, 905}, {4999, 5},  {5000, 10},  {6000, 10},   {0, 4096},  {3000, 1},
  };
  for (TUINT16 uiMode : {TUINT16(TFILEMODE_READ), TUINT16(TFILEMODE_READ | TFILEMODE_NOBUFFER)})
  {
    TFile* pFile = TFile::Create("Data/data.bin", uiMode);
    ASSERT_NE(pFile, nullptr);
    // Each case twice: once after a read elsewhere, once right after itself
    // (its block then held).
    for (int iPass = 0; iPass < 2; iPass++)
      for (const Case& rCase : aCases)
      {
        SCOPED_TRACE(testing::Message() << "mode " << uiMode << " at " << rCase.iStart << " count " << rCase.uiCount);
        // The eight extra '#' bytes, and those past a short read, must survive; they show a read
        // that stores more than it reports.
        std::string oBuffer(rCase.uiCount + 8, '#');
        ASSERT_TRUE(pFile->Seek(rCase.iStart, TSEEK_SET));
        // The start is tested first because kSize - 6000 would wrap to a huge unsigned value.
        // Otherwise the count is cut to what is left: 100 with 5000 gives 4900, and 4999 with 5
        // gives 1.
        const size_t uiExpected = size_t(rCase.iStart) >= kSize ? 0 : std::min<size_t>(rCase.uiCount, kSize - rCase.iStart);
        EXPECT_EQ(pFile->Read(oBuffer.data(), rCase.uiCount), uiExpected);
        // The start is clamped because substr throws when it lies beyond the string's size; at
        // exactly 5000 it returns an empty string.
        EXPECT_EQ(oBuffer.substr(0, uiExpected), m_oData.substr(std::min<size_t>(rCase.iStart, kSize), uiExpected));
        EXPECT_EQ(oBuffer.substr(uiExpected), std::string(rCase.uiCount + 8 - uiExpected, '#'));
        EXPECT_EQ(pFile->Tell(), TUINT32(rCase.iStart + uiExpected));
      }
    pFile->Destroy();
  }
}

TEST_F(TNativeFileTest, SmallSequentialReadsAndCharactersWalkTheWholeFile)
{
  // Step 7 ends with a short read of 2 bytes (714 * 7 = 4998), while 2048 and 2049 lie on either
  // side of a block. The loop stops at the first read that returns 0.
  for (TUINT32 uiStep : {1u, 7u, 2048u, 2049u})
  {
    TFile* pFile = TFile::Create("Data/data.bin", TFILEMODE_READ);
    ASSERT_NE(pFile, nullptr);
    std::string oRead;
    std::string oChunk(uiStep, '\0');
    while (TUINT32 uiGot = pFile->Read(oChunk.data(), uiStep)) oRead.append(oChunk, 0, uiGot);
    EXPECT_EQ(oRead, m_oData) << uiStep;
    pFile->Destroy();
  }

  TFile* pFile = TFile::Create("Data/data.bin", TFILEMODE_READ);
  std::string oChars;
  // Bytes come back as 0 to 255, so a 0xFF in the data is 255 and does not end the loop as -1
  // would.
  for (TINT32 iChar; (iChar = pFile->GetCChar()) != -1;) oChars.push_back(char(iChar));
  EXPECT_EQ(oChars, m_oData);

  // Characters and reads mix; an odd byte left at the end is no 16-bit character.
  ASSERT_TRUE(pFile->Seek(2045, TSEEK_SET));
  // Reading one byte from 2045 leaves the position at 2046, so the 16-bit character takes the last
  // two bytes of the first block and the next character is the first byte of the second.
  char aByte;
  EXPECT_EQ(pFile->Read(&aByte, 1), 1u);
  TWCHAR wcExpected;
  memcpy(&wcExpected, m_oData.data() + 2046, 2);
  EXPECT_EQ(pFile->GetWChar(), wcExpected);
  EXPECT_EQ(pFile->GetCChar(), TINT32(TUINT8(m_oData[2048])));
  ASSERT_TRUE(pFile->Seek(-1, TSEEK_END));
  // The failed 16-bit read still uses up the single byte left, which is why GetCChar then reports
  // the end.
  EXPECT_EQ(pFile->GetWChar(), 0xFFFF);
  EXPECT_EQ(pFile->GetCChar(), -1);
  pFile->Destroy();
}

TEST_F(TNativeFileTest, BufferedWritesStoreTheRightBytesAndTellCountsWaitingOnes)
{
  // The sizes add up to 17392, within the 32768 bytes of source. They include exact fills (1 +
  // 2047), whole blocks, writes larger than a block and a write of zero bytes, which must return 0
  // and leave the position alone.
  const TUINT32 aSizes[] = {1, 2047, 1, 2048, 4096, 3, 100, 2045, 2, 1, 5000, 0, 17, 2030, 1};
  const std::string oSource = Pattern(32768, 7);
  for (TUINT16 uiMode : {TUINT16(TFILEMODE_CREATENEW), TUINT16(TFILEMODE_CREATENEW | TFILEMODE_NOBUFFER)})
  {
    TFile* pFile = TFile::Create("Data/out.bin", uiMode);
    ASSERT_NE(pFile, nullptr);
    TUINT32 uiTotal = 0;
    for (TUINT32 uiSize : aSizes)
    {
      EXPECT_EQ(pFile->Write(oSource.data() + uiTotal, uiSize), uiSize);
      uiTotal += uiSize;
      EXPECT_EQ(pFile->Tell(), uiTotal);
    }
    pFile->Destroy();
    EXPECT_EQ(TTempFolder::ReadFile("Data/out.bin"), oSource.substr(0, uiTotal)) << uiMode;

    // Read back through the engine: identical.
    TFile* pBack = TFile::Create("data/OUT.bin", TFILEMODE_READ);
    ASSERT_NE(pBack, nullptr);
    std::string oBack(uiTotal, '\0');
    EXPECT_EQ(pBack->Read(oBack.data(), uiTotal), uiTotal);
    EXPECT_EQ(oBack, oSource.substr(0, uiTotal));
    pBack->Destroy();
  }
}

TEST_F(TNativeFileTest, WaitingBytesReachTheDiskWhenTheBufferFillsOrIsFlushed)
{
  TFile* pFile = TFile::Create("Data/out.bin", TFILEMODE_CREATENEW);
  ASSERT_NE(pFile, nullptr);
  const std::string oSource = Pattern(8192, 3);

  EXPECT_EQ(pFile->Write(oSource.data(), 100), 100u);
  EXPECT_EQ(pFile->GetSize(), 0u);
  // Tell itself sends the waiting bytes out: the size is 0 before this call and 100 after it.
  // Moving or dropping this line changes the sizes expected below.
  EXPECT_EQ(pFile->Tell(), 100u);
  EXPECT_EQ(pFile->GetSize(), 100u);

  EXPECT_EQ(pFile->Write(oSource.data() + 100, 1), 1u);
  // 1 waiting + 2047 reaches the buffer's size: the waiting byte goes first.
  EXPECT_EQ(pFile->Write(oSource.data() + 101, 2047), 2047u);
  // The 100 bytes plus the single one are on disk and the 2047 still wait; the flush brings the
  // size to 101 + 2047 = 2148.
  EXPECT_EQ(pFile->GetSize(), 101u);
  pFile->FlushBuffers();
  EXPECT_EQ(pFile->GetSize(), 2148u);

  // A write of a whole block passes the buffer.
  EXPECT_EQ(pFile->Write(oSource.data() + 2148, 4096), 4096u);
  EXPECT_EQ(pFile->GetSize(), 6244u);

  // Overwrite in the middle. GetSize moves the system's pointer; the bytes
  // waiting still land at the position.
  ASSERT_TRUE(pFile->Seek(10, TSEEK_SET));
  EXPECT_EQ(pFile->Write("XYZ", 3), 3u);
  EXPECT_EQ(pFile->GetSize(), 6244u);
  {
    // The counter is alive just for this write, so the assertion it saw comes from writing after
    // GetSize while bytes were waiting. The data must still be right: Tell gives 10 + 3 + 3 = 16.
    testsupport::TAssertCounter oCounter;
    EXPECT_EQ(pFile->Write("xyz", 3), 3u);
    EXPECT_TRUE(oCounter.Saw("TFALSE == m_WriteBuffered || m_WriteBufferUsed == 0"));
  }
  EXPECT_EQ(pFile->Tell(), 16u);

  // Then append at the end.
  ASSERT_TRUE(pFile->Seek(0, TSEEK_END));
  EXPECT_EQ(pFile->Tell(), 6244u);
  EXPECT_EQ(pFile->Write("END", 3), 3u);
  pFile->Destroy();

  std::string oExpected = oSource.substr(0, 6244);
  oExpected.append("END");
  oExpected.replace(10, 6, "XYZxyz");
  EXPECT_EQ(TTempFolder::ReadFile("Data/out.bin"), oExpected);
}

TEST_F(TNativeFileTest, ReadingBackThroughTheSameFileSeesItsWrites)
{
  TFile* pFile = TFile::Create("Data/data.bin", TFILEMODE_READWRITE);
  ASSERT_NE(pFile, nullptr);
  char aBuffer[8];
  EXPECT_EQ(pFile->Read(aBuffer, 8), 8u);
  // The first read has already loaded the start of the file, so the read after the write has to
  // return "abcd" and not the bytes held from before.
  ASSERT_TRUE(pFile->Seek(4, TSEEK_SET));
  EXPECT_EQ(pFile->Write("abcd", 4), 4u);
  ASSERT_TRUE(pFile->Seek(0, TSEEK_SET));
  EXPECT_EQ(pFile->Read(aBuffer, 8), 8u);
  EXPECT_EQ(std::string(aBuffer, 8), m_oData.substr(0, 4) + "abcd");
  pFile->Destroy();
}

TEST_F(TNativeFileTest, OpenModes)
{
  // Mode 0 opens an existing file for writing.
  TFile* pFile = TFile::Create("Data/data.bin", 0);
  ASSERT_NE(pFile, nullptr);
  char aBuffer[4];
  // Without TFILEMODE_READ a read returns 0 and does not move the position, so the "w" below lands
  // on byte 0.
  EXPECT_EQ(pFile->Read(aBuffer, 4), 0u);
  EXPECT_EQ(pFile->Write("w", 1), 1u);
  pFile->Destroy();
  std::string oExpected = m_oData;
  oExpected[0] = 'w';
  EXPECT_EQ(TTempFolder::ReadFile("Data/data.bin"), oExpected);
  EXPECT_EQ(TFile::Create("Data/none.bin", 0), nullptr);

  // Mode 8 replaces; 1 only opens what exists; 2 does not create.
  pFile = TFile::Create("Data/data.bin", TFILEMODE_CREATENEW);
  ASSERT_NE(pFile, nullptr);
  EXPECT_EQ(pFile->GetSize(), 0u);
  pFile->Destroy();
  EXPECT_EQ(TTempFolder::ReadFile("Data/data.bin"), "");
  EXPECT_EQ(TFile::Create("Data/none.bin", TFILEMODE_READ), nullptr);
  EXPECT_EQ(TFile::Create("Data/none.bin", TFILEMODE_WRITE), nullptr);
  EXPECT_FALSE(TTempFolder::Exists("Data/none.bin"));

  // A read-only file refuses writes.
  pFile = TFile::Create("Data/data.bin", TFILEMODE_READ | TFILEMODE_NOBUFFER);
  ASSERT_NE(pFile, nullptr);
  // The two calls report failure differently: Write returns a count of 0, PutCChar returns -1.
  EXPECT_EQ(pFile->Write("x", 1), 0u);
  EXPECT_EQ(pFile->PutCChar('x'), -1);
  EXPECT_NE(pFile->GetDate(), 0u);
  pFile->Destroy();
}

TEST_F(TNativeFileTest, TheDateIsTheLastWriteTime)
{
  TFile* pFile = TFile::Create("Data/data.bin", TFILEMODE_READ);
  ASSERT_NE(pFile, nullptr);
  struct stat oStat;
  ASSERT_EQ(stat("Data/data.bin", &oStat), 0);
  // The date counts units of 100 nanoseconds: seconds are multiplied by ten million and
  // nanoseconds divided by 100, rounding down, so 250 ns adds 2.
  const TUINT64 uiExpected = (TUINT64(oStat.st_mtim.tv_sec) + 11644473600ull) * 10000000ull + TUINT64(oStat.st_mtim.tv_nsec) / 100;
  EXPECT_EQ(pFile->GetDate(), uiExpected);
  pFile->Destroy();
}

TEST_F(TNativeFileTest, BadNamesAndPositionsFailWithoutTouchingAnything)
{
  TTempFolder::WriteFile("outside.bin", "keep");
  // Taken after outside.bin is written, so a refused create that still emptied it would show as a
  // size of 0 instead of 4.
  const std::vector<std::string> oBefore = FolderContents();
  for (const char* szName : {"Data", "data\\", "Data/../outside.bin", "../outside.bin",
                             "local:Data/../outside.bin", "C:\\outside.bin", "abs:/nonexistent-folder/x.bin"})
  {
    for (TUINT16 uiMode : {TUINT16(TFILEMODE_READ), TUINT16(TFILEMODE_CREATENEW), TUINT16(TFILEMODE_READWRITE)})
    {
      EXPECT_EQ(TFile::Create(szName, uiMode), nullptr) << szName << " mode " << uiMode;
    }
  }
  EXPECT_EQ(FolderContents(), oBefore);

  TFile* pFile = TFile::Create("Data/data.bin", TFILEMODE_READ);
  ASSERT_NE(pFile, nullptr);
  // A target below zero is refused and the position stays at 0, so the later step of 7 ends at 7.
  // The unknown origin 9 returns true without moving.
  EXPECT_FALSE(pFile->Seek(-1, TSEEK_SET));
  EXPECT_FALSE(pFile->Seek(-1, TSEEK_CUR));
  EXPECT_FALSE(pFile->Seek(-6000, TSEEK_END));
  EXPECT_TRUE(pFile->Seek(7, TSEEK_CUR));
  EXPECT_TRUE(pFile->Seek(3, TSEEK(9)));
  EXPECT_EQ(pFile->Tell(), 7u);
  char aBuffer[16];
  // Unlike a negative target, a position past the end is accepted; reading there simply yields
  // nothing.
  ASSERT_TRUE(pFile->Seek(100000, TSEEK_SET));
  EXPECT_EQ(pFile->Read(aBuffer, sizeof(aBuffer)), 0u);
  EXPECT_EQ(pFile->GetCChar(), -1);
  pFile->Destroy();
}

TEST_F(TNativeFileTest, AFullDiskFailsWritesAndKeepsWhatFitted)
{
  const std::string oSource = Pattern(6000, 5);
  TFile* pFile = TFile::Create("Data/full.bin", TFILEMODE_CREATENEW);
  ASSERT_NE(pFile, nullptr);
  // Results are kept in locals and checked once the limit is lifted, because it would also apply
  // to a test report written to a file.
  TUINT32 aResults[6] = {};
  TUINT32 uiDirect;
  TUINT32 uiTell;
  {
    TFullDisk oFull(3000);
    // Buffered: 1000 + 1000 wait; the third writes those 2000 out, and waits
    // with the fourth; the fifth can write only 1000 of the 2000 waiting, so
    // it and everything after it fail, and the position stays at 2000.
    for (int i = 0; i < 6; i++) aResults[i] = pFile->Write(oSource.data() + 1000 * i, i < 5 ? 1000 : 0);
    uiDirect = pFile->Write(oSource.data(), 4096);
    uiTell = pFile->Tell();
    // Destroyed while the limit still holds, so closing the file cannot store the bytes that did
    // not fit.
    pFile->Destroy();
  }
  EXPECT_EQ(aResults[0], 1000u);
  EXPECT_EQ(aResults[1], 1000u);
  EXPECT_EQ(aResults[2], 1000u);
  EXPECT_EQ(aResults[3], 1000u);
  EXPECT_EQ(aResults[4], 0u);
  EXPECT_EQ(aResults[5], 0u);
  EXPECT_EQ(uiDirect, 0u);
  EXPECT_EQ(uiTell, 2000u);
  // The 1000 bytes that fitted stay on disk although Tell had stopped at 2000.
  EXPECT_EQ(TTempFolder::ReadFile("Data/full.bin"), oSource.substr(0, 3000));
  std::vector<std::string> oExpected = {"./Data/", "./Data/data.bin:5000", "./Data/full.bin:3000"};
  EXPECT_EQ(FolderContents(), oExpected);

  // Unbuffered: the write that does not fit fails and the position stays.
  pFile = TFile::Create("Data/full.bin", TFILEMODE_CREATENEW | TFILEMODE_NOBUFFER);
  ASSERT_NE(pFile, nullptr);
  {
    TFullDisk oFull(1500);
    EXPECT_EQ(pFile->Write(oSource.data(), 1000), 1000u);
    EXPECT_EQ(pFile->Write(oSource.data() + 1000, 1000), 0u);
    EXPECT_EQ(pFile->Tell(), 1000u);
    // The retry starts at 1000, where the failed write left the position, and 500 bytes reach the
    // limit of 1500 exactly.
    EXPECT_EQ(pFile->Write(oSource.data() + 1000, 500), 500u);
  }
  pFile->Destroy();
  EXPECT_EQ(TTempFolder::ReadFile("Data/full.bin"), oSource.substr(0, 1500));
}
